#pragma once

#include <QChar>

#include <array>

class LineList;
struct tema;

// Tells at a glance, without laying out any text, that a topic's page
// certainly fits on one sheet. Laying out is what a page costs most, and a
// run must count its sheets before it shows the first; nearly every topic is
// far shorter than a sheet.
//
// It errs only one way: every character is taken a little wider than the
// font draws it, lines break only between words where the page may break
// them too (so never more often), and lines stand no closer than the page
// sets them. A topic it is not sure of is laid out and measured.
class PlanQuickFit
{
public:
    // `limit`: the lowest the table may reach, in page units. Made on the
    // thread that uses it.
    explicit PlanQuickFit(int limit);

    bool fits(const tema &topic) const;

    // Whether the page's line breaking may always break between blanks that
    // follow `before` and the word `after` starts; false where it may not,
    // or where it is not known.
    static bool surelyBreaks(QChar before, QChar after);

private:
    // At least the height of the list's text wrapped in its block; -1 where
    // it cannot tell.
    int blockHeight(const LineList &list) const;
    // At least the number of lines one line of a list wraps into; -1 where
    // it cannot tell.
    int wrappedLines(const char *begin, const char *end) const;

    int m_limit = 0;
    // Of each byte of the code page, at least its width as drawn; -1 for a
    // byte that needs more than the page's font or has no width of its own.
    std::array<qreal, 256> m_width{};
    // Of each byte: before it, blanks after a word may break a line.
    std::array<bool, 256> m_startsWord{};
    // Of each byte: after it and blanks, a word may start a line.
    std::array<bool, 256> m_breaksAfter{};
    qreal m_lineStep = 0;   // at least the step from one line to the next
    qreal m_blockWidth = 0; // to wrap at
};
