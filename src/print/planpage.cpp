#include "planpage.h"

#include "data/records.h"
#include "data/win1250.h"
#include "planlayout.h"
#include "platform/pagecanvas.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <cmath>

using namespace PlanLayout;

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
int lineHeight(const QPainter &page)
{
    return page.fontMetrics().height();
}

// Draws text with the top-left corner of its cell at (x, y).
void textOut(QPainter &page, int x, int y, const QString &text)
{
    page.drawText(QPoint(x, y + page.fontMetrics().ascent()), text);
}

void textOutRight(QPainter &page, int right, int y, const QString &text)
{
    textOut(page, right - page.fontMetrics().horizontalAdvance(text), y, text);
}

void setPageFont(QPainter &page, const QString &family, int points, bool bold, bool italic = false)
{
    page.setFont(PageCanvas::pageFont(family, points, bold, italic));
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
    QString text = Win1250::toUnicode(list.text());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// A two-line label, right-aligned against the label edge.
void DrawLabel(QPainter &page, const QString &first, const QString &second, int y)
{
    textOutRight(page, LabelEdge, y, first);
    textOutRight(page, LabelEdge, y + lineHeight(page), second);
}

// Measures and draws one word-wrapped block of the table with the same call,
// so the height used for the layout is that of the drawn text. Returns the
// block's bottom.
int DrawTextBlock(QPainter &page, const LineList &lines, int top)
{
    setPageFont(page, kSans, BodyPoints, false);
    page.setPen(PageCanvas::pen(page, TablePen));
    QRectF drawn;
    // A word longer than the width stays whole and runs past the right edge.
    page.drawText(QRectF(ValueLeft, top, BlockRight - ValueLeft, 0),
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextDontClip,
                  blockText(lines), &drawn);
    const int measured = int(std::ceil(drawn.height()));
    const int bottom = top + qMax(measured, MinBlockHeight);
    page.drawLine(BodyLeft, bottom + SeparatorBelowBlock, BodyRight, bottom + SeparatorBelowBlock);
    setPageFont(page, kSans, BodyPoints, true);
    return bottom;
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
    textOut(*Canvas, CenteredTextX(X1, X2, width), Y, Text);
}

void DrawPlanHeader(QPainter &page, const PlanPageTexts &texts)
{
    setPageFont(page, kSerif, HeaderPoints, true);
    TextOutCentered(&page, HeaderLeft, HeaderRight, HeaderTop,
                    trimmedText(QStringLiteral("Učitelj: ") + texts.teacher));

    page.setPen(PageCanvas::pen(page, RulePen));
    const int h = lineHeight(page);
    setPageFont(page, kSerif, HeaderPoints, false, true);
    page.drawLine(HeaderLeft, HeaderTop + h, HeaderRight, HeaderTop + h);

    setPageFont(page, kSerif, SubtitlePoints, false, true);
    TextOutCentered(&page, HeaderLeft, HeaderRight, HeaderTop + h + SubtitleGap, trimmedText(texts.subtitle));
}

void DrawPlanFooter(QPainter &page, const PlanPageTexts &texts)
{
    setPageFont(page, kSerif, CreditPoints, true);
    const int h = lineHeight(page);
    TextOutCentered(&page, FooterLeft, FooterRight, FooterBottom - h, texts.credit);
    page.setPen(PageCanvas::pen(page, RulePen));
    page.drawLine(FooterLeft, FooterBottom - h, FooterRight, FooterBottom - h);
}

void DrawPlanBody(QPainter &page, const tema &Topic)
{
    page.setPen(PageCanvas::pen(page, TablePen));
    page.drawLine(BodyLeft, FirstRule, BodyRight, FirstRule);
    page.drawLine(BodyLeft, SecondRule, BodyRight, SecondRule);

    setPageFont(page, kSans, BodyPoints, true);
    DrawLabel(page, QStringLiteral("Mjesec i"), QStringLiteral("razred:"), MonthRow);
    const QString when = monthName(Topic.Mjesec) + QLatin1Char(' ') + QString::number(Topic.Godina) +
                         QStringLiteral(". - ") + Win1250::toUnicode(Topic.Razred);
    textOut(page, ValueLeft, MonthRow, when);

    textOutRight(page, LabelEdge, TitleRow, QStringLiteral("Naziv teme:"));
    setPageFont(page, kSans, BodyPoints, false);
    textOut(page, ValueLeft, TitleRow, Win1250::toUnicode(Topic.Naziv));

    setPageFont(page, kSans, BodyPoints, true);
    DrawLabel(page, QStringLiteral("Ključni"), QStringLiteral("pojmovi:"), KeywordsRow);
    const int B1 = DrawTextBlock(page, Topic.Keywords, KeywordsRow);

    DrawLabel(page, QStringLiteral("Aktivnosti"), QStringLiteral("učenika:"), B1 + LabelBelowBlock);
    const int B2 = DrawTextBlock(page, Topic.Aktivnosti, B1 + BlockBelowBlock);

    DrawLabel(page, QStringLiteral("Moguća"), QStringLiteral("korelacija:"), B2 + LabelBelowBlock);
    const int B3 = DrawTextBlock(page, Topic.Korelacija, B2 + BlockBelowBlock);

    DrawLabel(page, QStringLiteral("Nastavne"), QStringLiteral("cjeline:"), B3 + LabelBelowBlock);
    const int B4 = DrawTextBlock(page, Topic.Cjelina, B3 + BlockBelowBlock);

    textOutRight(page, LabelEdge, B4 + LabelBelowBlock, QStringLiteral("Broj sati:"));
    textOut(page, ValueLeft, B4 + LabelBelowBlock, Win1250::toUnicode(Topic.BrSati));
    setPageFont(page, kSans, BodyPoints, false);

    page.drawLine(ColumnRuleX, ColumnRuleTop, ColumnRuleX, B4 + ColumnRuleBelowHours);
}

void paintPlanPage(QPainter &page, const tema &topic, const PlanPageTexts &texts)
{
    DrawPlanHeader(page, texts);
    DrawPlanBody(page, topic);
    DrawPlanFooter(page, texts);
}
