#pragma once

#include <QList>

#include <array>

// Where the table of a plan page breaks when a topic's texts do not fit on
// one sheet above the footer: plain arithmetic over the lines of the topic's
// four blocks, in page units. The painter draws what it says.
//
// The first sheet shows the table as one page always has; the rows that do
// not fit go on to further sheets, each starting its table with a rule and
// the row's label again. A block breaks between its lines, never inside one;
// a row starts on a sheet only where its label fits beside it, and the hours
// row stays with at least the last line of the block above it.
namespace PlanBreaks {

// The four blocks: Keywords, Aktivnosti, Korelacija, Cjelina.
constexpr int BlockCount = 4;

// A line of a block: its top and bottom, from the top of the block's text.
struct Line
{
    qreal top = 0;
    qreal bottom = 0;
};
using Lines = QList<Line>;

// The lines [first, end) of a block, as one sheet shows them.
struct Piece
{
    int block = 0;
    int first = 0;
    int end = 0;
    int top = 0;      // of the first line's cell on the sheet
    int labelTop = 0; // of the row's label
    int bottom = 0;   // of the block on the sheet; its separator runs below it
};

// One sheet of a topic. The first has the month and title rows above its
// pieces; each later one starts its table with a rule at ContinuedTableTop.
struct Sheet
{
    QList<Piece> pieces;
    int hoursTop = -1;    // of the hours row, when this sheet shows it
    int columnBottom = 0; // where the rule between labels and values ends
};

// Whether the table of a topic whose blocks are as tall as `heights` ends at
// or above `limit` on one sheet, as a page has always been drawn.
bool fitsOneSheet(const std::array<int, BlockCount> &heights, int limit);

// The sheets of a topic with these lines, its table never reaching below
// `limit`. There is always at least one; a line taller than a whole sheet
// gets a sheet of its own (and runs past the limit) rather than none.
QList<Sheet> sheets(const std::array<Lines, BlockCount> &blocks, int limit);

} // namespace PlanBreaks
