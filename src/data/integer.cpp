/*
 * Parses a whole byte string as a 32-bit signed integer in decimal or hexadecimal, refusing any
 * stray or trailing character.
 */
#include "integer.h"

std::optional<qint32> readInteger(const QByteArray &text, LeadingSpaces spaces)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (spaces == LeadingSpaces::Allowed)
        while (i < n && text[i] == ' ')
            ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    // The prefix follows the sign: "-$1F" and "-0x1f" both give -31.
    if (i < n && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < n && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing left after sign or prefix fails: "", "-" and "0x" give none.
    if (i >= n)
        return std::nullopt;
    // The negative limit is one larger, so "-2147483648" is read while "2147483648" and
    // "$80000000" are refused.
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        if (value > limit)
            return std::nullopt;
    }
    return qint32(negative ? -value : value);
}
