/*
 * Decodes Windows-1250 text and turns every CR or LF into a space.
 */
#include "recordtext.h"

#include "data/win1250.h"

QString oneLineText(const QByteArray &win1250)
{
    QString line = Win1250::toUnicode(win1250);
    for (QChar &c : line)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return line;
}
