#include "planbreaks.h"

#include "planlayout.h"

#include <cmath>

using namespace PlanLayout;

namespace PlanBreaks {

namespace {

// The height of lines [first, end) set one below the other.
int textHeight(const Lines &lines, int first, int end)
{
    if (end <= first)
        return 0;
    return int(std::ceil(lines.at(end - 1).bottom - lines.at(first).top));
}

} // namespace

bool fitsOneSheet(const std::array<int, BlockCount> &heights, int limit)
{
    int bottom = KeywordsRow + qMax(heights[0], MinBlockHeight);
    for (int b = 1; b < BlockCount; ++b)
        bottom += BlockBelowBlock + qMax(heights[size_t(b)], MinBlockHeight);
    return bottom + ColumnRuleBelowHours <= limit;
}

QList<Sheet> sheets(const std::array<Lines, BlockCount> &blocks, int limit)
{
    QList<Sheet> result(1);
    // The bottom of the row above the next one. The first block stands where
    // it would below the second rule; a later sheet's top rule stands where
    // the separator below a row would.
    int above = SecondRule - SeparatorBelowBlock;
    // A later sheet with nothing on it yet.
    bool fresh = false;
    const auto nextSheet = [&] {
        result.last().columnBottom = above + SeparatorBelowBlock;
        result.append(Sheet());
        above = ContinuedTableTop - SeparatorBelowBlock;
        fresh = true;
    };
    // The lowest a block's bottom may be: its separator goes below it.
    const int lowest = limit - SeparatorBelowBlock;

    for (int b = 0; b < BlockCount; ++b) {
        const Lines &lines = blocks[size_t(b)];
        const int n = int(lines.size());
        // The hours row goes below the last block.
        const int reserve = b == BlockCount - 1 ? ColumnRuleBelowHours - SeparatorBelowBlock : 0;
        int i = 0;
        while (true) {
            // The first block's label stands level with its text.
            const bool firstRow = b == 0 && i == 0 && result.size() == 1;
            const int top = firstRow ? KeywordsRow : above + BlockBelowBlock;
            const int labelTop = firstRow ? KeywordsRow : above + LabelBelowBlock;
            const auto bottomOf = [&](int end) {
                return top + qMax(textHeight(lines, i, end), MinBlockHeight);
            };
            const auto place = [&](int end) {
                result.last().pieces.append({b, i, end, top, labelTop, bottomOf(end)});
                above = result.last().pieces.last().bottom;
                fresh = false;
                i = end;
            };
            if (bottomOf(n) + reserve <= lowest) {
                place(n);
                break;
            }
            // As many lines as fit; the rest, at least one line, goes on.
            int end = i;
            while (end + 1 < n && bottomOf(end + 1) <= lowest)
                ++end;
            if (end > i) {
                place(end);
                nextSheet();
                continue;
            }
            if (!fresh) {
                nextSheet();
                continue;
            }
            // Not even one line fits on an empty sheet: it takes one anyway,
            // so that every sheet takes something and the run ends.
            place(n - i <= 1 ? n : i + 1);
            if (i == n)
                break;
            nextSheet();
        }
    }
    if (!fresh && above + ColumnRuleBelowHours > limit)
        nextSheet();
    result.last().hoursTop = above + LabelBelowBlock;
    result.last().columnBottom = above + ColumnRuleBelowHours;
    return result;
}

} // namespace PlanBreaks
