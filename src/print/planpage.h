#pragma once

#include "planbreaks.h"
#include "platform/publisher.h"

#include <QString>
#include <QStringList>

#include <memory>

class PlanQuickFit;
class PlanTopicText;
class QPainter;
struct tema;

// What a plan page shows besides its topic. Taken once when a run starts, so
// every page of the run shows the same.
struct PlanPageTexts
{
    QString teacher;  // Ucitelj
    QString subtitle; // Podnaslov
    QString credit = publisherCreditLine();
};

// The texts of a page as the painter draws them, for whatever else shows a
// page's content (the editable document).

// The header's two lines: the teacher's name after its label, and the
// subtitle, each without blanks at its ends.
QString planTeacherLine(const PlanPageTexts &texts);
QString planSubtitleLine(const PlanPageTexts &texts);

// The rows of a page's table, top to bottom.
enum class PlanRow { When, Title, Keywords, Activities, Correlation, Units, Hours };
constexpr int PlanRowCount = 7;
// A row's label: one line, or two.
const QStringList &planRowLabel(PlanRow row);
// A row's value, line by line: the month, year and class; the title; a
// list, one entry per line (none for an empty list); the number of hours.
QStringList planRowValue(const tema &topic, PlanRow row);
// The first row's value: the month's name, the year and the class.
QString planWhenText(const tema &topic);

// Paints monthly plan pages: header, table and footer of one topic per page,
// on any painter whose coordinates are the page in hundredths of a millimetre
// from the sheet's top-left corner. Preview pages, thumbnails, print jobs and
// PDF files all come from here.
//
// A topic whose table would reach below the footer goes on to further
// sheets (see PlanBreaks); one that fits is drawn as a page always was.
//
// One painter serves a whole run: the texts that every page repeats (labels,
// header, footer) are laid out once and drawn again from that layout. The
// topic's own text (title and blocks) may come shaped already, from another
// thread (see PlanTopicText); laying out text is where most of a page's time
// would otherwise go. A painter is used on one thread, the one that paints.
class PlanPagePainter
{
public:
    explicit PlanPagePainter(PlanPageTexts texts);
    ~PlanPagePainter();
    PlanPagePainter(const PlanPagePainter &) = delete;
    PlanPagePainter &operator=(const PlanPagePainter &) = delete;

    // The lowest the table may reach: the footer's rule.
    int tableLimit() const { return m_limit; }
    // True where the topic certainly fits on one sheet, told without laying
    // out its text; false says only that it needs laying out to tell.
    bool surelyFits(const tema &topic) const;
    // How many sheets the topic takes, its own text shaped.
    int sheetCount(const PlanTopicText &text) const;

    // Sheet `sheet` (0-based) of one topic; the topic is only read. `text`
    // is the topic's own text, shaped; without it the page shapes it itself.
    void paint(QPainter &page, const tema &topic, int sheet = 0, const PlanTopicText *text = nullptr);

private:
    class Fonts;
    // The three zones, in the order paint() draws them; each sets every font
    // and pen it uses.
    void DrawPlanHeader(QPainter &page);
    void DrawPlanBody(QPainter &page, const tema &Topic, const PlanTopicText &text);
    void DrawPlanFooter(QPainter &page);
    // The body of one sheet of a topic that goes on to further sheets.
    void DrawSheetBody(QPainter &page, const tema &topic, const PlanTopicText &text,
                       const PlanBreaks::Sheet &sheet, bool first);
    // The rules, the month and the title: the top of the first sheet's table.
    void DrawTableTop(QPainter &page, const tema &topic, const PlanTopicText &text);
    // Text in the current font, the top-left corner of its cell at (x, y).
    void textOut(QPainter &page, int x, int y, const QString &text);
    void textOutRight(QPainter &page, int right, int y, const QString &text);
    void TextOutCentered(QPainter &Canvas, int X1, int X2, int Y, const QString &Text);
    void DrawLabel(QPainter &page, PlanRow row, int y);
    int DrawTextBlock(QPainter &page, const tema &topic, const PlanTopicText &text, int block, int top);
    void DrawBlockPiece(QPainter &page, const tema &topic, const PlanTopicText &text,
                        const PlanBreaks::Piece &piece);
    // The sheets of a topic that does not fit on one; none for one that does.
    QList<PlanBreaks::Sheet> sheetsOf(const PlanTopicText &text) const;

    PlanPageTexts m_texts;
    std::unique_ptr<Fonts> m_fonts;
    int m_limit = 0;
    std::unique_ptr<PlanQuickFit> m_quickFit;
};

// Where centred text `width` wide starts between X1 and X2: halves truncate
// toward zero.
int CenteredTextX(int X1, int X2, int width);
