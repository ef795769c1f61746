/*
 * Upper-cases only ASCII a to z in a copy of the name.
 */
#include "classkey.h"

QByteArray classKey(const QByteArray &naziv)
{
    QByteArray key = naziv;
    for (char &c : key)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return key;
}
