#pragma once

#include <QByteArray>
#include <QString>

// Our own Windows-1250 table: records hold the bytes, widgets show Unicode,
// and every one of the 256 bytes maps to one code point and back.
namespace Win1250 {

QString toUnicode(const QByteArray &bytes);
// Characters the code page cannot hold become '?'; callers that must not lose
// text check canEncode() first (see storabletext.h).
QByteArray fromUnicode(const QString &text);
bool canEncode(QChar c);

} // namespace Win1250
