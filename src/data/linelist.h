#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// An ordered list of 8-bit lines, none holding a line break. Four topic
// fields are kept this way; the grid, the data file and the printed page all
// pass through text().
//
// The list is held as its text form, one buffer per list: a year of plans
// has tens of thousands of short lines, and one allocation each would cost
// more than the text itself.
class LineList
{
public:
    // Every line followed by CR LF; an empty list gives the empty text.
    const QByteArray &text() const { return m_text; }
    // Cuts at CR LF, lone CR and lone LF; a break at the very end starts no
    // further line, and a NUL ends the text.
    void setText(const QByteArray &text);
    // The same for a text known to break lines with CR LF only and to hold no
    // NUL (a piece of a file already read into that form); only the break
    // after the last line may be missing. Much cheaper than setText().
    void setNormalisedText(QByteArrayView text);

    qsizetype count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    QByteArray at(qsizetype i) const;
    QList<QByteArray> lines() const;
    void append(const QByteArray &line);
    void clear();

    bool operator==(const LineList &other) const { return m_text == other.m_text; }

private:
    QByteArray m_text;
    qsizetype m_count = 0;
};
