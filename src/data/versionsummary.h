#pragma once

#include "collections.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct DataFileContent;
struct DataFileSnapshot;

// What the list of earlier versions shows of each one, without reading the
// whole plan again: how many classes and topics it has, and a fingerprint
// of each, from which its difference to the plan of now is counted. Values
// count as a read of the file gives them back (trimmed of blanks and
// control characters at both ends), so the plan of now and the same plan
// read from a version compare equal.
struct VersionSummary
{
    qint64 fileSize = 0;
    QByteArray contentHash;       // SHA-1 of the file's bytes; empty when not from a file
    quint64 subject = 0;          // fingerprint of the subject
    quint64 settings = 0;         // teacher, subtitle, printer and the set-up flag
    std::vector<quint64> classes; // class names, sorted
    std::vector<quint64> topics;  // whole topics, sorted

    qsizetype classCount() const { return qsizetype(classes.size()); }
    qsizetype topicCount() const { return qsizetype(topics.size()); }
};

// A plan read from a file, with the file's bytes.
VersionSummary summarizeFile(const QByteArray &bytes, const DataFileContent &content);
// The plan a write of `snapshot` would store.
VersionSummary summarizeSnapshot(const DataFileSnapshot &snapshot);

// How a version differs from the plan of now, counted from the version's
// side: topicsMore is 3 when it has three topics more. Topics and class
// names are matched as wholes, in any order; of those found on one side
// only, as many as pair up with one of the other side count as changed,
// and the rest as more or fewer.
struct VersionDifference
{
    qsizetype topicsMore = 0;
    qsizetype classesMore = 0;
    qsizetype topicsChanged = 0;
    qsizetype classesChanged = 0;
    bool subjectChanged = false;
    bool settingsChanged = false;

    bool isSame() const
    {
        return !topicsMore && !classesMore && !topicsChanged && !classesChanged && !subjectChanged &&
               !settingsChanged;
    }
};
VersionDifference versionDifference(const VersionSummary &version, const VersionSummary &now);

// "3 teme više, 1 razred manje, 5 tema izmijenjeno".
QString differenceText(const VersionDifference &difference);

// The summary as kept beside a version, and back; nullopt for anything
// that is not a whole summary.
QByteArray encodeSummary(const VersionSummary &summary);
std::optional<VersionSummary> decodeSummary(const QByteArray &bytes);
