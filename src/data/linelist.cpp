/*
 * Keeps a list of lines as one buffer with every line ended by CR LF, plus a line count that each
 * change updates with it. setText() copies text already in that form and otherwise rebuilds it one
 * line at a time through append(); at() and lines() find lines by searching for CR LF, so at()
 * walks from the start each time.
 */
#include "linelist.h"

#include <algorithm>

namespace {

// The number of lines when text is already a text form (every line ended by
// CR LF, no other CR, LF or NUL), otherwise -1.
qsizetype linesOfTextForm(const QByteArray &text)
{
    qsizetype count = 0;
    const char *p = text.constData();
    const char *end = p + text.size();
    while (p < end) {
        const char c = *p;
        if (c == '\r') {
            // A lone CR, or a CR as the last byte, is not the text form.
            if (p + 1 == end || p[1] != '\n')
                return -1;
            ++count;
            p += 2;
        } else if (c == '\n' || c == '\0') {
            return -1;
        } else {
            ++p;
        }
    }
    // Text whose last line has no break is not the form either: "a\r\nb" gives -1 and is rebuilt
    // as "a\r\nb\r\n".
    return (text.isEmpty() || text.endsWith("\r\n")) ? count : -1;
}

} // namespace

void LineList::setText(const QByteArray &text)
{
    const qsizetype count = linesOfTextForm(text);
    if (count >= 0) {
        // A copy, not a share: the text may be a view into a buffer that
        // goes away (the file being read).
        m_text = QByteArray(text.constData(), text.size());
        m_count = count;
        return;
    }
    clear();
    m_text.reserve(text.size() + 2);
    const char *p = text.constData();
    const char *end = p + text.size();
    const char *start = p;
    // Bytes from the first NUL on are dropped.
    while (p < end && *p != '\0') {
        if (*p == '\r' || *p == '\n') {
            append(QByteArray::fromRawData(start, p - start));
            // CR LF is one break, so "a\r\r\nb" gives "a", "" and "b".
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                ++p;
            start = ++p;
        } else {
            ++p;
        }
    }
    // A last piece with no break still becomes a line; a break at the very end adds none.
    if (p > start)
        append(QByteArray::fromRawData(start, p - start));
}

void LineList::setNormalisedText(QByteArrayView text)
{
    const bool closed = text.isEmpty() || text.endsWith('\n');
    // Each CR ends one line, plus one for a last line without its break: "a\r\nb" counts 2.
    m_count = std::count(text.begin(), text.end(), '\r') + (closed ? 0 : 1);
    m_text.clear();
    m_text.reserve(text.size() + 2);
    m_text.append(text);
    if (!closed)
        m_text.append("\r\n");
}

QByteArray LineList::at(qsizetype i) const
{
    qsizetype start = 0;
    for (qsizetype n = 0; n < i; ++n)
        start = m_text.indexOf("\r\n", start) + 2;
    return m_text.mid(start, m_text.indexOf("\r\n", start) - start);
}

QList<QByteArray> LineList::lines() const
{
    QList<QByteArray> out;
    out.reserve(m_count);
    qsizetype start = 0;
    while (start < m_text.size()) {
        const qsizetype end = m_text.indexOf("\r\n", start);
        out.append(m_text.mid(start, end - start));
        // Every line ends in CR LF, so end is found for every line and the loop stops exactly at
        // the buffer's end.
        start = end + 2;
    }
    return out;
}

void LineList::append(const QByteArray &line)
{
    m_text += line;
    m_text += "\r\n";
    ++m_count;
}

void LineList::clear()
{
    m_text.clear();
    m_count = 0;
}
