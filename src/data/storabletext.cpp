/*
 * Decides whether typed text can go into the data file and flattens pasted text for one-line
 * fields. A character is refused when it is NUL, lies outside the basic plane, is rejected by
 * Win1250::canEncode, or is a line break in a one-line field; storableChangeProblem counts refused
 * characters and data-file tags in `given` and reports the first that `edited` holds more of.
 */
#include "storabletext.h"

#include "datafile.h"
#include "win1250.h"

#include <QHash>
#include <QStringList>

namespace {

// Everything that ends a line somewhere: CR, LF, vertical tab, form feed,
// next line, and the Unicode line and paragraph separators.
bool isLineBreak(char32_t u)
{
    switch (u) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool isRefused(char32_t u, TextLines lines)
{
    // The || order matters: a code point above 0xFFFF is refused before the cast to char16_t could
    // cut it down to another character.
    return (lines == TextLines::One && isLineBreak(u)) || u == 0 || u > 0xFFFF ||
           !Win1250::canEncode(QChar(char16_t(u)));
}

QString characterReason(char32_t u, TextLines lines)
{
    if (lines == TextLines::One && isLineBreak(u))
        return QStringLiteral("Ovo polje ima samo jedan redak: prijelom retka ne može se unijeti.");
    return QStringLiteral("Znak „%1“ ne može se spremiti u datoteku s podacima.")
        .arg(QString::fromUcs4(&u, 1));
}

const QStringList &tagTexts()
{
    static const QStringList tags = [] {
        QStringList out;
        for (const QByteArray &name : dataFileElementNames()) {
            out << QLatin1Char('<') + QString::fromLatin1(name) + QLatin1Char('>');
            out << QLatin1String("</") + QString::fromLatin1(name) + QLatin1Char('>');
        }
        return out;
    }();
    return tags;
}

} // namespace

QString storableTextProblem(const QString &text, TextLines lines)
{
    // With nothing given, every refused character and every tag in the text counts as new.
    return storableChangeProblem(QString(), text, lines);
}

QString storableChangeProblem(const QString &given, const QString &edited, TextLines lines)
{
    // By code point, so a character outside the basic plane is named whole.
    QHash<char32_t, int> allowed;
    // Refused characters already in `given` form an allowance: if it holds two of one, `edited`
    // may hold two, and a third is reported.
    for (char32_t u : given.toUcs4())
        if (isRefused(u, lines))
            ++allowed[u];
    for (char32_t u : edited.toUcs4()) {
        if (!isRefused(u, lines))
            continue;
        if (int &left = allowed[u]; left > 0)
            --left;
        else
            return characterReason(u, lines);
    }
    // Every tag begins with '<', so text without one skips the per-tag counting.
    if (edited.contains(QLatin1Char('<'))) {
        for (const QString &tag : tagTexts())
            if (edited.count(tag) > given.count(tag))
                return QStringLiteral("Oznaka %1 ne može se spremiti u datoteku s podacima.").arg(tag);
    }
    return {};
}

QString joinedLines(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (QChar c : text) {
        // Every line break lies in the basic plane.
        if (!isLineBreak(c.unicode()))
            out += c;
        else if (!inBreak)
            out += QLatin1Char(' ');
        // Only the first break of a run adds a space: "a", CR, LF, "b" becomes "a b".
        inBreak = isLineBreak(c.unicode());
    }
    return out;
}
