#pragma once

#include "diskstamp.h"

#include <QByteArray>
#include <QString>

// Reading the data file from disk and writing it back, with the system's
// reason on failure.

struct FileReadResult
{
    bool exists = false;
    bool ok = false;
    QByteArray bytes;
    QString error;
    DiskStamp stamp; // of the file read, when ok
};
// Only a regular file (also behind a link) is read; anything else that
// exists there is a failure. Running out of memory is left to the caller,
// which also has the records to build.
FileReadResult readRegularFile(const QString &path);
// "The file ... cannot be read: <reason>", naming the file.
QString readFailureMessage(const QString &path, const QString &reason);
QString outOfMemoryReason();
// A system error number in the user's words.
QString systemReason(int errorNumber);

// Replaces the file only once the new content is completely on disk;
// otherwise the old file stays as it was and `error` names the file and why.
// `written` receives the stamp of the new file.
bool writeDataFileBytes(const QString &path, const QByteArray &bytes, QString *error,
                        DiskStamp *written = nullptr);
// "The file ... cannot be saved: <reason>", naming the file.
QString writeFailureMessage(const QString &path, const QString &reason);
// Why a file could not be written, in the user's words: from the system's
// error number where one is known (0 when not), else from the error text
// Qt gave, which it builds from that number.
QString systemWriteReason(int errorNumber, const QString &errorText = QString());
