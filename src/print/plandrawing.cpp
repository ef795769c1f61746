// The monthly plan page: header, table and footer of one topic, in page
// units of a hundredth of a millimetre on whatever canvas PP1 offers.
#include "print.h"

#include "data/records.h"
#include "data/win1250.h"
#include "platform/pagecanvas.h"
#include "platform/preview.h"
#include "publisher.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QStringList>

#include <cmath>

namespace {

const QString kSerif = QStringLiteral("Times New Roman");
const QString kSans = QStringLiteral("Verdana");

// Removes every character at or below the blank from both ends.
QString trimmedText(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

// Height of a line: the font's cell, ascent plus descent.
int lineHeight(const QPainter *canvas)
{
    return canvas->fontMetrics().height();
}

// Draws text with the top-left corner of its cell at (x, y).
void textOut(QPainter *canvas, int x, int y, const QString &text)
{
    canvas->drawText(QPoint(x, y + canvas->fontMetrics().ascent()), text);
}

void textOutRight(QPainter *canvas, int right, int y, const QString &text)
{
    textOut(canvas, right - canvas->fontMetrics().horizontalAdvance(text), y, text);
}

void setPageFont(QPainter *canvas, const QString &family, qreal points, bool bold, bool italic = false)
{
    canvas->setFont(PageCanvas::pageFont(family, points, bold, italic));
}

// A month outside 1..12 can only come from a hand-edited data file; it is
// held to the nearest real month rather than looked up past the twelve names.
QString monthName(qint32 month)
{
    return QLocale().standaloneMonthName(qBound(1, int(month), 12), QLocale::LongFormat);
}

// The lines of a list, one per line: the break after the last line starts no
// further line.
QString blockText(const LineList &list)
{
    QStringList lines;
    lines.reserve(list.count());
    for (const QByteArray &line : list.lines())
        lines.append(Win1250::toUnicode(line));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

int CenteredTextX(int X1, int X2, int width)
{
    // C++ integer division truncates toward zero, as the layout wants.
    return X1 + (X2 - X1) / 2 - width / 2;
}

void TextOutCentered(QPainter *Canvas, int X1, int X2, int Y, const QString &Text)
{
    const int width = Canvas->fontMetrics().horizontalAdvance(Text);
    textOut(Canvas, CenteredTextX(X1, X2, width), Y, Text);
}

bool TPrintForm::BeginPlanDocument()
{
    if (!PP1->beginDoc())
        return false;
    // The layout is written in hundredths of a millimetre, whatever the
    // component would otherwise measure in.
    const QPoint scale =
        PP1->convertUnits(QPoint(10, 10), PrintPreview::mmLoMetric, PrintPreview::mmHiMetric);
    MmX = scale.x();
    MmY = scale.y();
    return true;
}

void TPrintForm::DrawPlanHeader()
{
    QPainter *canvas = PP1->canvas();
    if (!canvas)
        return;
    const QRect page = PP1->pageRect();
    const int L = page.left() + 20 * MmX;
    const int R = page.left() + page.width() - 20 * MmX;
    const int T = page.top() + 10 * MmY;

    setPageFont(canvas, kSerif, 12, true);
    const QString teacher = m_source ? m_source->teacherText() : QString();
    TextOutCentered(canvas, L, R, T, trimmedText(QStringLiteral("Učitelj: ") + teacher));

    canvas->setPen(PageCanvas::pen(*canvas, 1));
    const int h = lineHeight(canvas);
    setPageFont(canvas, kSerif, 12, false, true);
    canvas->drawLine(L, T + h, R, T + h);

    setPageFont(canvas, kSerif, 8, false, true);
    const QString subtitle = m_source ? m_source->subtitleText() : QString();
    TextOutCentered(canvas, L, R, T + h + 1 * MmY, trimmedText(subtitle));
}

void TPrintForm::DrawPlanFooter()
{
    QPainter *canvas = PP1->canvas();
    if (!canvas)
        return;
    const QRect page = PP1->pageRect();
    const int L = page.left() + 20 * MmX;
    const int R = page.left() + page.width() - 20 * MmX;
    const int B = page.top() + page.height() - 20 * MmY;

    setPageFont(canvas, kSerif, 8, true);
    const int h = lineHeight(canvas);
    TextOutCentered(canvas, L, R, B - h, publisherCreditLine());
    canvas->setPen(PageCanvas::pen(*canvas, 1));
    canvas->drawLine(L, B - h, R, B - h);
}

void TPrintForm::DrawLabel(QPainter *canvas, const QString &first, const QString &second, int y)
{
    const QRect page = PP1->pageRect();
    const int X = page.left() + 30 * MmX + 44 * MmX;
    textOutRight(canvas, X, y, first);
    textOutRight(canvas, X, y + lineHeight(canvas), second);
}

// Measures and draws one word-wrapped block of the table with the same call,
// so the height used for the layout is that of the drawn text. Returns the
// block's bottom.
int TPrintForm::DrawTextBlock(QPainter *canvas, const LineList &lines, int top)
{
    const QRect page = PP1->pageRect();
    const int L = page.left() + 30 * MmX;
    const int R = page.left() + page.width() - 30 * MmX;
    const int V = L + 44 * MmX + 5 * MmX;
    const int E = R - 4 * MmX;

    setPageFont(canvas, kSans, 12, false);
    canvas->setPen(PageCanvas::pen(*canvas, 2));
    QRectF drawn;
    // A word longer than the width stays whole and runs past the right edge.
    canvas->drawText(QRectF(V, top, E - V, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextDontClip,
                     blockText(lines), &drawn);
    const int measured = int(std::ceil(drawn.height()));
    const int bottom = top + qMax(measured, 16 * MmY);
    canvas->drawLine(L, bottom + 1 * MmY, R, bottom + 1 * MmY);
    setPageFont(canvas, kSans, 12, true);
    return bottom;
}

void TPrintForm::DrawPlanBody(const tema &Topic)
{
    QPainter *canvas = PP1->canvas();
    if (!canvas)
        return;
    const QRect page = PP1->pageRect();
    const int L = page.left() + 30 * MmX;
    const int R = page.left() + page.width() - 30 * MmX;
    const int T = page.top() + 20 * MmY;
    const int X = L + 44 * MmX; // labels end here
    const int V = X + 5 * MmX;  // values start here

    canvas->setPen(PageCanvas::pen(*canvas, 2));
    canvas->drawLine(L, T + 45 * MmY, R, T + 45 * MmY);
    canvas->drawLine(L, T + 65 * MmY, R, T + 65 * MmY);

    setPageFont(canvas, kSans, 12, true);
    DrawLabel(canvas, QStringLiteral("Mjesec i"), QStringLiteral("razred:"), T + 28 * MmY);
    const QString when = monthName(Topic.Mjesec) + QLatin1Char(' ') + QString::number(Topic.Godina) +
                         QStringLiteral(". - ") + Win1250::toUnicode(Topic.Razred);
    textOut(canvas, V, T + 28 * MmY, when);

    textOutRight(canvas, X, T + 48 * MmY, QStringLiteral("Naziv teme:"));
    setPageFont(canvas, kSans, 12, false);
    textOut(canvas, V, T + 48 * MmY, Win1250::toUnicode(Topic.Naziv));

    setPageFont(canvas, kSans, 12, true);
    DrawLabel(canvas, QStringLiteral("Ključni"), QStringLiteral("pojmovi:"), T + 68 * MmY);
    const int B1 = DrawTextBlock(canvas, Topic.Keywords, T + 68 * MmY);

    DrawLabel(canvas, QStringLiteral("Aktivnosti"), QStringLiteral("učenika:"), B1 + 5 * MmY);
    const int B2 = DrawTextBlock(canvas, Topic.Aktivnosti, B1 + 4 * MmY);

    DrawLabel(canvas, QStringLiteral("Moguća"), QStringLiteral("korelacija:"), B2 + 5 * MmY);
    const int B3 = DrawTextBlock(canvas, Topic.Korelacija, B2 + 4 * MmY);

    DrawLabel(canvas, QStringLiteral("Nastavne"), QStringLiteral("cjeline:"), B3 + 5 * MmY);
    const int B4 = DrawTextBlock(canvas, Topic.Cjelina, B3 + 4 * MmY);

    textOutRight(canvas, X, B4 + 5 * MmY, QStringLiteral("Broj sati:"));
    textOut(canvas, V, B4 + 5 * MmY, Win1250::toUnicode(Topic.BrSati));
    setPageFont(canvas, kSans, 12, false);

    canvas->drawLine(L + 46 * MmX, T + 25 * MmY, L + 46 * MmX, B4 + 15 * MmY);
}
