/*
 * Reads a data file's bytes into a DataFileContent by plain searching. wholeText normalises the
 * bytes first. extractElement finds the first open tag and the first close tag of a name and can
 * cut the element out. readDataFile takes the RAZREDI and TEME blocks and the header values, then
 * cuts RAZRED and TEMA elements out one at a time, passing each TEMA to parseTema. flag and the
 * integer fields turn element text into values, with fixed fallbacks when the text does not parse.
 */
#pragma once

#include "data/datafile.h"
#include "data/integer.h"

#include <QByteArray>

// The data file reader exactly as the format describes it, step by step, with
// the whole rest of the text copied at every cut. Quadratic, and kept only to
// check the real reader against it.
namespace literal {

inline QByteArray trimmed(QByteArray s)
{
    // Drops one byte at a time from each end while its code is 0 to 32, so "\t v \n" becomes "v"
    // and an all-blank value becomes empty.
    while (!s.isEmpty() && uchar(s.front()) <= 32)
        s.remove(0, 1);
    while (!s.isEmpty() && uchar(s.back()) <= 32)
        s.chop(1);
    return s;
}

inline QByteArray extractElement(const QByteArray &name, QByteArray &text, bool cut)
{
    const QByteArray open = "<" + name + ">";
    const QByteArray close = "</" + name + ">";
    const qsizetype o = text.indexOf(open);
    const qsizetype c = text.indexOf(close);
    // The two searches do not depend on each other: the element counts only if the first close tag
    // starts at or after the end of the first open tag. A missing element gives an empty result
    // and leaves text as it was; an empty element also gives an empty result but is still cut.
    if (o < 0 || c < 0 || c < o + open.size())
        return {};
    const QByteArray content = trimmed(text.mid(o + open.size(), c - o - open.size()));
    if (cut)
        text = text.left(o) + text.mid(c + close.size());
    return content;
}

// The text form of a line list set from the bytes.
inline QByteArray wholeText(QByteArray bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // CR LF must become LF before lone CRs do, or each CR LF would turn into two breaks; "a\rb"
    // ends as "a\r\nb\r\n".
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    bytes.replace("\n", "\r\n");
    return bytes;
}

inline bool flag(const QByteArray &content)
{
    if (const auto number = readInteger(content))
        return *number != 0;
    if (content.toLower() == "true")
        return true;
    if (content.toLower() == "false")
        return false;
    // Empty text, and any word other than true or false in any letter case, reads as set.
    return true;
}

inline std::unique_ptr<tema> parseTema(QByteArray content)
{
    auto t = std::make_unique<tema>();
    // Nothing is cut, so every field is searched in the whole TEMA content; a missing MJESEC or
    // GODINA, or one that readInteger rejects, gives 1 or 2006.
    t->Razred = extractElement("RAZRED", content, false);
    t->Predmet = extractElement("PREDMET", content, false);
    t->Naziv = extractElement("NAZIV", content, false);
    t->Mjesec = readInteger(extractElement("MJESEC", content, false)).value_or(1);
    t->Godina = readInteger(extractElement("GODINA", content, false)).value_or(2006);
    t->Keywords.setText(extractElement("KEYWORDS", content, false));
    t->Aktivnosti.setText(extractElement("AKTIVNOSTI", content, false));
    t->Korelacija.setText(extractElement("KORELACIJA", content, false));
    t->Cjelina.setText(extractElement("CJELINA", content, false));
    t->BrSati = extractElement("BRSATI", content, false);
    return t;
}

inline DataFileContent readDataFile(const QByteArray &bytes)
{
    DataFileContent result;
    QByteArray whole = wholeText(bytes);
    QByteArray razrediBlock = extractElement("RAZREDI", whole, false);
    QByteArray working = whole;
    // TEME is cut from a copy so that PREDMET is looked for only outside it, where a PREDMET
    // inside a TEMA cannot be found first; the other header values are searched in the whole text.
    QByteArray temeBlock = extractElement("TEME", working, true);
    result.predmet = extractElement("PREDMET", working, false);
    result.ucitelj = extractElement("UCITELJ", whole, false);
    result.podnaslov = extractElement("PODNASLOV", whole, false);
    result.printer = extractElement("PRINTER", whole, false);
    result.printSettings = flag(extractElement("PSETTINGS", whole, false));
    for (;;) {
        QByteArray content = extractElement("RAZRED", razrediBlock, true);
        // An empty RAZRED ends the loop just as a missing one does, so no RAZRED after it is read;
        // each cut copies the rest of the block.
        if (content.isEmpty())
            break;
        auto r = std::make_unique<razred>();
        r->Naziv = extractElement("NAZIV", content, false);
        result.razredi.push_back(std::move(r));
    }
    for (;;) {
        const QByteArray content = extractElement("TEMA", temeBlock, true);
        if (content.isEmpty())
            break;
        result.teme.push_back(parseTema(content));
    }
    return result;
}

} // namespace literal
