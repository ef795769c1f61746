#include "planquickfit.h"

#include "data/records.h"
#include "data/win1250.h"
#include "planbreaks.h"
#include "planlayout.h"
#include "platform/pagecanvas.h"

#include <QFontMetricsF>
#include <QRawFont>

#include <cmath>
#include <cstring>

using namespace PlanLayout;

namespace {

// More than kerning or rounding ever adds to a character, as a share of
// the font's size.
constexpr qreal kWidthMargin = 0.1;

} // namespace

bool PlanQuickFit::surelyBreaks(QChar before, QChar after)
{
    // Not before a digit: between two numbers with blanks between them Qt
    // keeps the line whole.
    return (before.isLetterOrNumber() || QStringView(u",.;:!?)]").contains(before)) &&
           (after.isLetter() || QStringView(u"([").contains(after));
}

PlanQuickFit::PlanQuickFit(int limit) : m_limit(limit), m_blockWidth(BlockRight - ValueLeft)
{
    const QFont font = PageCanvas::pageFont(QString::fromLatin1(SansFamily), BodyPoints);
    const QFontMetricsF metrics(font);
    const QRawFont raw = QRawFont::fromFont(font);
    const qreal margin = kWidthMargin * font.pixelSize();
    const auto text = [](int byte) { return Win1250::toUnicode(QByteArray(1, char(byte))).at(0); };
    for (int byte = 0; byte < 256; ++byte) {
        const QChar c = text(byte);
        const char16_t u = c.unicode();
        // Control characters, a soft hyphen (a hyphen where it breaks) and
        // characters another font draws are the painter's to measure.
        const bool plain =
            u >= 0x20 && (u < 0x7f || u >= 0xa0) && c != QChar::SoftHyphen && raw.supportsCharacter(c);
        m_width[size_t(byte)] = plain ? metrics.horizontalAdvance(c) + margin : -1;
    }
    // The break asks one thing of each side alone.
    for (int after = 0; after < 256; ++after)
        m_startsWord[size_t(after)] = surelyBreaks(QLatin1Char('a'), text(after));
    for (int before = 0; before < 256; ++before)
        m_breaksAfter[size_t(before)] = surelyBreaks(text(before), QLatin1Char('a'));
    // A line's cell and the leading, each line on the next whole unit.
    m_lineStep = metrics.height() + qMax<qreal>(0, metrics.leading()) + 2;
}

int PlanQuickFit::wrappedLines(const char *begin, const char *end) const
{
    const qreal blank = m_width[' '];
    int lines = 1;
    qreal line = 0;    // of the line so far, without blanks at its end
    qreal hanging = 0; // of the blanks at its end
    bool empty = true; // nothing on the line yet
    const char *p = begin;
    while (p < end) {
        // A word: up to blanks after which the page may certainly break.
        qreal word = 0;
        qreal blanks = 0;
        while (p < end) {
            for (; p < end && *p != ' '; ++p) {
                const qreal width = m_width[uchar(*p)];
                if (width < 0)
                    return -1;
                word += blanks + width;
                blanks = 0;
            }
            const char *last = p - 1;
            for (; p < end && *p == ' '; ++p)
                blanks += blank;
            if (p < end && last >= begin && m_breaksAfter[uchar(*last)] && m_startsWord[uchar(*p)])
                break;
        }
        // A word wider than a line is wrapped in ways not counted here.
        if (word > m_blockWidth)
            return -1;
        if (!empty && line + hanging + word > m_blockWidth) {
            ++lines;
            line = word;
        } else {
            line += hanging + word;
        }
        hanging = blanks;
        empty = false;
    }
    return lines;
}

int PlanQuickFit::blockHeight(const LineList &list) const
{
    const QByteArray &text = list.text();
    int lines = 0;
    const char *p = text.constData();
    const char *end = p + text.size();
    while (p < end) {
        // Every line of the text form ends with CR LF and holds neither.
        const char *eol = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
        if (!eol)
            eol = end;
        const int wrapped = wrappedLines(p, eol);
        if (wrapped < 0)
            return -1;
        lines += wrapped;
        p = eol + 2;
    }
    // An empty list takes a line's height.
    return int(std::ceil(qMax(lines, 1) * m_lineStep));
}

bool PlanQuickFit::fits(const tema &topic) const
{
    std::array<int, PlanBreaks::BlockCount> heights{};
    const LineList *lists[] = {&topic.Keywords, &topic.Aktivnosti, &topic.Korelacija, &topic.Cjelina};
    for (size_t b = 0; b < heights.size(); ++b) {
        heights[b] = blockHeight(*lists[b]);
        if (heights[b] < 0)
            return false;
    }
    return PlanBreaks::fitsOneSheet(heights, m_limit);
}
