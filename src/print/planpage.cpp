#include "planpage.h"

#include "data/records.h"
#include "data/win1250.h"
#include "planlayout.h"
#include "planquickfit.h"
#include "plantopictext.h"
#include "platform/pagecanvas.h"

#include <QFontMetrics>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <array>
#include <cmath>
#include <memory>

using namespace PlanLayout;

namespace {

// The fonts of the page.
enum Face { HeaderBold, HeaderItalic, SubtitleItalic, CreditBold, BodyBold, BodyRegular, FaceCount };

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

// A month outside 1..12 can only come from a hand-edited data file; it is
// held to the nearest real month rather than looked up past the twelve names.
QString monthName(qint32 month)
{
    return QLocale().standaloneMonthName(qBound(1, int(month), 12), QLocale::LongFormat);
}

// Control characters (tabs, breaks a hand-edited file may hold) are left to
// the painter's own text drawing, which knows what to do with them.
bool plainLine(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

// One line of text, shaped once and drawn as often as needed.
struct Line
{
    QTextLayout layout;
    int width = 0;    // as the font's metrics measure the whole text
    qreal ascent = 0; // of the laid-out line
};

// Draws text in the page's current font with its baseline at `baseline`,
// from its layout where it has one.
void drawLine(QPainter &page, int x, int baseline, const QString &text, const Line *line)
{
    if (line)
        line->layout.draw(&page, QPointF(x, baseline - line->ascent));
    else
        page.drawText(QPoint(x, baseline), text);
}

} // namespace

// The page's fonts, the one in use, and the lines laid out in each.
class PlanPagePainter::Fonts
{
public:
    Fonts()
    {
        const QString serif = QString::fromLatin1(SerifFamily);
        const QString sans = QString::fromLatin1(SansFamily);
        set(HeaderBold, PageCanvas::pageFont(serif, HeaderPoints, true));
        set(HeaderItalic, PageCanvas::pageFont(serif, HeaderPoints, false, true));
        set(SubtitleItalic, PageCanvas::pageFont(serif, SubtitlePoints, false, true));
        set(CreditBold, PageCanvas::pageFont(serif, CreditPoints, true));
        set(BodyBold, PageCanvas::pageFont(sans, BodyPoints, true));
        set(BodyRegular, PageCanvas::pageFont(sans, BodyPoints, false));
        m_bodyGlyphs = QRawFont::fromFont(m_faces[BodyRegular].font);
    }

    // The regular body font, for glyphs shaped ahead.
    const QRawFont &bodyGlyphs() const { return m_bodyGlyphs; }

    const QFont &font(Face face) const { return m_faces[face].font; }
    int height(Face face) const { return m_faces[face].height; }

    void use(QPainter &page, Face face)
    {
        m_current = &m_faces[face];
        page.setFont(m_current->font);
    }
    // Of the font in use: its cell above the baseline, and its whole cell.
    int ascent() const { return m_current->ascent; }
    int height() const { return m_current->height; }

    // The text laid out in the font in use, the first time it is asked for;
    // null for text that is drawn plainly. Valid until the next call.
    const Line *line(const QString &text)
    {
        if (!plainLine(text))
            return nullptr;
        auto &lines = m_current->lines;
        if (auto found = lines.constFind(text); found != lines.cend())
            return found->get();
        // Labels and the header repeat on every page, months and classes on
        // many; anything else is rare enough to start again when it fills up.
        if (lines.size() >= 512)
            lines.clear();
        auto line = std::make_unique<Line>();
        line->width = QFontMetrics(m_current->font).horizontalAdvance(text);
        line->layout.setText(text);
        line->layout.setFont(m_current->font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        line->layout.setTextOption(option);
        // Keeps the shaped glyphs after the layout, or every drawing would
        // shape the text again.
        line->layout.setCacheEnabled(true);
        line->layout.beginLayout();
        QTextLine laid = line->layout.createLine();
        laid.setLineWidth(PageWidth * 16);
        line->ascent = laid.ascent();
        line->layout.endLayout();
        return lines.insert(text, std::move(line))->get();
    }

private:
    struct FaceData
    {
        QFont font;
        int ascent = 0;
        int height = 0;
        QHash<QString, std::shared_ptr<Line>> lines;
    };
    void set(Face face, const QFont &font)
    {
        const QFontMetrics metrics(font);
        m_faces[face].font = font;
        m_faces[face].ascent = metrics.ascent();
        m_faces[face].height = metrics.height();
    }

    std::array<FaceData, FaceCount> m_faces;
    FaceData *m_current = &m_faces[BodyRegular];
    QRawFont m_bodyGlyphs;
};

PlanPagePainter::PlanPagePainter(PlanPageTexts texts)
    : m_texts(std::move(texts)), m_fonts(std::make_unique<Fonts>()),
      m_limit(FooterBottom - m_fonts->height(CreditBold)), m_quickFit(std::make_unique<PlanQuickFit>(m_limit))
{
    m_texts.teacher = planTeacherLine(m_texts);
    m_texts.subtitle = planSubtitleLine(m_texts);
}

PlanPagePainter::~PlanPagePainter() = default;

void PlanPagePainter::textOut(QPainter &page, int x, int y, const QString &text)
{
    drawLine(page, x, y + m_fonts->ascent(), text, m_fonts->line(text));
}

void PlanPagePainter::textOutRight(QPainter &page, int right, int y, const QString &text)
{
    const Line *line = m_fonts->line(text);
    const int width = line ? line->width : page.fontMetrics().horizontalAdvance(text);
    drawLine(page, right - width, y + m_fonts->ascent(), text, line);
}

void PlanPagePainter::TextOutCentered(QPainter &Canvas, int X1, int X2, int Y, const QString &Text)
{
    const Line *line = m_fonts->line(Text);
    const int width = line ? line->width : Canvas.fontMetrics().horizontalAdvance(Text);
    drawLine(Canvas, CenteredTextX(X1, X2, width), Y + m_fonts->ascent(), Text, line);
}

void PlanPagePainter::DrawLabel(QPainter &page, PlanRow row, int y)
{
    const QStringList &label = planRowLabel(row);
    for (qsizetype i = 0; i < label.size(); ++i)
        textOutRight(page, LabelEdge, y + int(i) * m_fonts->height(), label.at(i));
}

// Draws one word-wrapped block of the table; the height used for the layout
// is that of the drawn text. Returns the block's bottom.
int PlanPagePainter::DrawTextBlock(QPainter &page, const tema &topic, const PlanTopicText &text, int block,
                                   int top)
{
    m_fonts->use(page, BodyRegular);
    page.setPen(PageCanvas::pen(page, TablePen));
    int measured = text.drawBlock(page, block, QPointF(ValueLeft, top), m_fonts->bodyGlyphs());
    if (measured < 0) {
        // Measured and drawn with the same call. A word longer than the
        // width stays whole and runs past the right edge.
        QRectF drawn;
        page.drawText(QRectF(ValueLeft, top, BlockRight - ValueLeft, 0), PlanTopicText::PlainFlags,
                      PlanTopicText::blockText(topic, block), &drawn);
        measured = int(std::ceil(drawn.height()));
    }
    const int bottom = top + qMax(measured, MinBlockHeight);
    page.drawLine(BodyLeft, bottom + SeparatorBelowBlock, BodyRight, bottom + SeparatorBelowBlock);
    m_fonts->use(page, BodyBold);
    return bottom;
}

void PlanPagePainter::DrawPlanHeader(QPainter &page)
{
    m_fonts->use(page, HeaderBold);
    TextOutCentered(page, HeaderLeft, HeaderRight, HeaderTop, m_texts.teacher);

    page.setPen(PageCanvas::pen(page, RulePen));
    const int h = m_fonts->height();
    m_fonts->use(page, HeaderItalic);
    page.drawLine(HeaderLeft, HeaderTop + h, HeaderRight, HeaderTop + h);

    m_fonts->use(page, SubtitleItalic);
    TextOutCentered(page, HeaderLeft, HeaderRight, HeaderTop + h + SubtitleGap, m_texts.subtitle);
}

void PlanPagePainter::DrawPlanFooter(QPainter &page)
{
    m_fonts->use(page, CreditBold);
    const int h = m_fonts->height();
    TextOutCentered(page, FooterLeft, FooterRight, FooterBottom - h, m_texts.credit);
    page.setPen(PageCanvas::pen(page, RulePen));
    page.drawLine(FooterLeft, FooterBottom - h, FooterRight, FooterBottom - h);
}

void PlanPagePainter::DrawTableTop(QPainter &page, const tema &topic, const PlanTopicText &text)
{
    page.setPen(PageCanvas::pen(page, TablePen));
    page.drawLine(BodyLeft, FirstRule, BodyRight, FirstRule);
    page.drawLine(BodyLeft, SecondRule, BodyRight, SecondRule);

    m_fonts->use(page, BodyBold);
    DrawLabel(page, PlanRow::When, MonthRow);
    textOut(page, ValueLeft, MonthRow, planWhenText(topic));

    DrawLabel(page, PlanRow::Title, TitleRow);
    m_fonts->use(page, BodyRegular);
    if (!text.drawTitle(page, QPointF(ValueLeft, TitleRow), m_fonts->ascent(), m_fonts->bodyGlyphs()))
        page.drawText(QPoint(ValueLeft, TitleRow + m_fonts->ascent()), Win1250::toUnicode(topic.Naziv));
}

void PlanPagePainter::DrawPlanBody(QPainter &page, const tema &Topic, const PlanTopicText &text)
{
    DrawTableTop(page, Topic, text);

    m_fonts->use(page, BodyBold);
    DrawLabel(page, PlanRow::Keywords, KeywordsRow);
    const int B1 = DrawTextBlock(page, Topic, text, 0, KeywordsRow);

    DrawLabel(page, PlanRow::Activities, B1 + LabelBelowBlock);
    const int B2 = DrawTextBlock(page, Topic, text, 1, B1 + BlockBelowBlock);

    DrawLabel(page, PlanRow::Correlation, B2 + LabelBelowBlock);
    const int B3 = DrawTextBlock(page, Topic, text, 2, B2 + BlockBelowBlock);

    DrawLabel(page, PlanRow::Units, B3 + LabelBelowBlock);
    const int B4 = DrawTextBlock(page, Topic, text, 3, B3 + BlockBelowBlock);

    DrawLabel(page, PlanRow::Hours, B4 + LabelBelowBlock);
    textOut(page, ValueLeft, B4 + LabelBelowBlock, Win1250::toUnicode(Topic.BrSati));
    m_fonts->use(page, BodyRegular);

    page.drawLine(ColumnRuleX, ColumnRuleTop, ColumnRuleX, B4 + ColumnRuleBelowHours);
}

// Lines of a block as the sheet shows them, at the places PlanBreaks gave.
void PlanPagePainter::DrawBlockPiece(QPainter &page, const tema &topic, const PlanTopicText &text,
                                     const PlanBreaks::Piece &piece)
{
    m_fonts->use(page, BodyRegular);
    page.setPen(PageCanvas::pen(page, TablePen));
    const QPointF topLeft(ValueLeft, piece.top);
    if (!text.drawBlockLines(page, piece.block, piece.first, piece.end, topLeft, m_fonts->bodyGlyphs())) {
        QTextLayout layout;
        PlanTopicText::layOutPlainly(layout, PlanTopicText::blockText(topic, piece.block),
                                     m_fonts->font(BodyRegular));
        const int end = qMin(piece.end, layout.lineCount());
        for (int i = piece.first; i < end; ++i)
            layout.lineAt(i).draw(&page, topLeft - QPointF(0, layout.lineAt(piece.first).y()));
    }
    const int separator = piece.bottom + SeparatorBelowBlock;
    page.drawLine(BodyLeft, separator, BodyRight, separator);
    m_fonts->use(page, BodyBold);
}

void PlanPagePainter::DrawSheetBody(QPainter &page, const tema &topic, const PlanTopicText &text,
                                    const PlanBreaks::Sheet &sheet, bool first)
{
    if (first) {
        DrawTableTop(page, topic, text);
    } else {
        page.setPen(PageCanvas::pen(page, TablePen));
        page.drawLine(BodyLeft, ContinuedTableTop, BodyRight, ContinuedTableTop);
    }
    // A row that goes on shows its label again, so that every sheet's
    // values stand beside what they are.
    m_fonts->use(page, BodyBold);
    for (const PlanBreaks::Piece &piece : sheet.pieces) {
        DrawLabel(page, PlanRow(int(PlanRow::Keywords) + piece.block), piece.labelTop);
        DrawBlockPiece(page, topic, text, piece);
    }
    if (sheet.hoursTop >= 0) {
        DrawLabel(page, PlanRow::Hours, sheet.hoursTop);
        textOut(page, ValueLeft, sheet.hoursTop, Win1250::toUnicode(topic.BrSati));
    }
    m_fonts->use(page, BodyRegular);
    page.drawLine(ColumnRuleX, first ? ColumnRuleTop : ContinuedTableTop, ColumnRuleX, sheet.columnBottom);
}

QList<PlanBreaks::Sheet> PlanPagePainter::sheetsOf(const PlanTopicText &text) const
{
    std::array<int, PlanBreaks::BlockCount> heights{};
    for (int b = 0; b < PlanBreaks::BlockCount; ++b)
        heights[size_t(b)] = text.blockHeight(b);
    if (PlanBreaks::fitsOneSheet(heights, m_limit))
        return {};
    std::array<PlanBreaks::Lines, PlanBreaks::BlockCount> lines;
    for (int b = 0; b < PlanBreaks::BlockCount; ++b)
        lines[size_t(b)] = text.blockLines(b);
    return PlanBreaks::sheets(lines, m_limit);
}

bool PlanPagePainter::surelyFits(const tema &topic) const
{
    return m_quickFit->fits(topic);
}

int PlanPagePainter::sheetCount(const PlanTopicText &text) const
{
    return qMax(1, int(sheetsOf(text).size()));
}

void PlanPagePainter::paint(QPainter &page, const tema &topic, int sheet, const PlanTopicText *text)
{
    std::shared_ptr<const PlanTopicText> own;
    if (!text) {
        own = PlanTopicText::shape(topic);
        text = own.get();
    }
    DrawPlanHeader(page);
    const QList<PlanBreaks::Sheet> sheets = sheetsOf(*text);
    if (sheets.isEmpty()) {
        if (sheet == 0)
            DrawPlanBody(page, topic, *text);
    } else if (sheet >= 0 && sheet < sheets.size()) {
        DrawSheetBody(page, topic, *text, sheets.at(sheet), sheet == 0);
    }
    DrawPlanFooter(page);
}

QString planTeacherLine(const PlanPageTexts &texts)
{
    return trimmedText(QStringLiteral("Učitelj: ") + texts.teacher);
}

QString planSubtitleLine(const PlanPageTexts &texts)
{
    return trimmedText(texts.subtitle);
}

const QStringList &planRowLabel(PlanRow row)
{
    static const QStringList labels[PlanRowCount] = {
        {QStringLiteral("Mjesec i"), QStringLiteral("razred:")},
        {QStringLiteral("Naziv teme:")},
        {QStringLiteral("Ključni"), QStringLiteral("pojmovi:")},
        {QStringLiteral("Aktivnosti"), QStringLiteral("učenika:")},
        {QStringLiteral("Moguća"), QStringLiteral("korelacija:")},
        {QStringLiteral("Nastavne"), QStringLiteral("cjeline:")},
        {QStringLiteral("Broj sati:")},
    };
    return labels[int(row)];
}

QString planWhenText(const tema &topic)
{
    return monthName(topic.Mjesec) + QLatin1Char(' ') + QString::number(topic.Godina) +
           QStringLiteral(". - ") + Win1250::toUnicode(topic.Razred);
}

QStringList planRowValue(const tema &topic, PlanRow row)
{
    switch (row) {
    case PlanRow::When:
        return {planWhenText(topic)};
    case PlanRow::Title:
        return {Win1250::toUnicode(topic.Naziv)};
    case PlanRow::Hours:
        return {Win1250::toUnicode(topic.BrSati)};
    default: {
        const QString text = PlanTopicText::blockText(topic, int(row) - int(PlanRow::Keywords));
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    }
}

int CenteredTextX(int X1, int X2, int width)
{
    // C++ integer division truncates toward zero, as the layout wants.
    return X1 + (X2 - X1) / 2 - width / 2;
}
