/*
 * Turns a read's content into printable text with one line per class, per topic and per file-wide
 * field. escaped makes each byte visible, lines brackets a list, and the two dump overloads build
 * topic lines and the whole account from them.
 */
#pragma once

#include "data/datafile.h"

#include <QByteArray>

// A readable, complete account of what a read yielded, so that two reads
// compare with one QCOMPARE and a failure shows where they differ.
namespace contentdump {

inline QByteArray escaped(const QByteArray &bytes)
{
    QByteArray out;
    for (char c : bytes) {
        const uchar u = uchar(c);
        // Backslash and '|' are escaped as well, since one starts an escape and the other
        // separates list items: a newline becomes \x0a and '|' becomes \x7c.
        if (u >= 32 && u < 127 && c != '\\' && c != '|')
            out += c;
        else
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return out;
}

inline QByteArray lines(const LineList &list)
{
    // For example, {"a","b"} gives [a|b], and an empty list gives [].
    QByteArray out = "[";
    for (qsizetype i = 0; i < list.count(); ++i)
        out += (i ? "|" : "") + escaped(list.at(i));
    return out + "]";
}

inline QByteArray dump(const tema &t)
{
    // Fields are joined by " / " in a fixed order, with Mjesec and Godina as decimal numbers.
    return "tema " + escaped(t.Razred) + " / " + escaped(t.Predmet) + " / " + escaped(t.Naziv) + " / " +
           QByteArray::number(t.Mjesec) + " / " + QByteArray::number(t.Godina) + " / " + lines(t.Keywords) +
           " / " + lines(t.Aktivnosti) + " / " + lines(t.Korelacija) + " / " + lines(t.Cjelina) + " / " +
           escaped(t.BrSati) + "\n";
}

inline QByteArray dump(const DataFileContent &c)
{
    // Classes come first, then topics in their c.teme order, then the file-wide fields.
    QByteArray out;
    for (const auto &r : c.razredi)
        out += "razred " + escaped(r->Naziv) + "\n";
    for (const auto &t : c.teme)
        out += dump(*t);
    out += "predmet " + escaped(c.predmet) + "\n";
    out += "printer " + escaped(c.printer) + "\n";
    out += QByteArray("psettings ") + (c.printSettings ? "1" : "0") + "\n";
    out += "ucitelj " + escaped(c.ucitelj) + "\n";
    out += "podnaslov " + escaped(c.podnaslov) + "\n";
    return out;
}

} // namespace contentdump
