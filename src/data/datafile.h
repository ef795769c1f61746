#pragma once

#include "collections.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>

// The data file's format: the program's own tags, read by searching for the
// first occurrence of each tag, written whole at exit. Bytes in, records out;
// records in, bytes out (the disk is datafiledisk.h's).

// Every element name the format uses, for the input rule.
const QList<QByteArray> &dataFileElementNames();

// The entries that follow the plan's lists, as a read gives them and a
// write takes them.
struct DataFileEntries
{
    QByteArray predmet; // top-level PREDMET, taken after TEME is cut out
    QByteArray printer; // content of PRINTER; empty when missing, or none chosen
    bool printSettings = true;
    QByteArray ucitelj;
    QByteArray podnaslov;
};

// Everything a read yields. The window applies it to its collections and
// controls (the printer is looked up by name there, among the installed ones).
struct DataFileContent : DataFileEntries
{
    std::vector<std::unique_ptr<razred>> razredi;
    std::vector<std::unique_ptr<tema>> teme;
};

// Interprets the file's bytes (NUL ends the text; any line ends). Linear in
// the size of the bytes.
DataFileContent parseDataFile(const QByteArray &bytes);

// What a write needs from the window.
struct DataFileSnapshot
{
    const RazredList *razredi = nullptr;
    const TemaList *teme = nullptr;
    bool planBlock = false; // the entries up to and including PREDMET
    QByteArray predmetNaziv;
    std::optional<QByteArray> printer; // the selected printer entry, if any
    bool printSettings = false;
    QByteArray ucitelj;
    QByteArray podnaslov;
};

// A write of a whole plan, its block included: the lists, the subject and
// the other entries. An empty printer is left out, as none chosen.
DataFileSnapshot planSnapshot(const RazredList &razredi, const TemaList &teme,
                              const DataFileEntries &entries);

QByteArray serializeDataFile(const DataFileSnapshot &snapshot);

// Test seam: called each time the reader has built a record, so a test can
// make a read fail part-way as running out of memory would.
void setRecordBuiltHook(std::function<void()> hook);
