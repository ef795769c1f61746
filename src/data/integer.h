#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// Reads an optional sign and decimal digits, or hexadecimal digits after a
// "$", "x" or "0x" prefix (letter case ignored), with nothing after them and
// within the 32-bit signed range. The data file trims its values first and
// allows no leading spaces; the topic grid reads typed text, which may start
// with spaces.
enum class LeadingSpaces { Refused, Allowed };
std::optional<qint32> readInteger(const QByteArray &text, LeadingSpaces spaces = LeadingSpaces::Refused);
