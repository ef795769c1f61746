#pragma once

#include <QByteArray>
#include <QList>

// An ordered list of 8-bit lines, none holding a line break. Four topic
// fields are kept this way; the grid, the data file and the printed page all
// pass through text().
class LineList
{
public:
    // Every line followed by CR LF; an empty list gives the empty text.
    QByteArray text() const;
    // Cuts at CR LF, lone CR and lone LF; a break at the very end starts no
    // further line, and a NUL ends the text.
    void setText(const QByteArray &text);

    qsizetype count() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const QByteArray &at(qsizetype i) const { return m_lines.at(i); }
    const QList<QByteArray> &lines() const { return m_lines; }
    void append(const QByteArray &line) { m_lines.append(line); }
    void clear() { m_lines.clear(); }

    bool operator==(const LineList &other) const = default;

private:
    QList<QByteArray> m_lines;
};
