#include "linelist.h"

QByteArray LineList::text() const
{
    QByteArray out;
    qsizetype size = 0;
    for (const QByteArray &line : m_lines)
        size += line.size() + 2;
    out.reserve(size);
    for (const QByteArray &line : m_lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

void LineList::setText(const QByteArray &text)
{
    m_lines.clear();
    const char *p = text.constData();
    const char *end = p + text.size();
    const char *start = p;
    while (p < end && *p != '\0') {
        if (*p == '\r' || *p == '\n') {
            m_lines.append(QByteArray(start, p - start));
            if (*p == '\r' && p + 1 < end && p[1] == '\n')
                ++p;
            start = ++p;
        } else {
            ++p;
        }
    }
    if (p > start)
        m_lines.append(QByteArray(start, p - start));
}
