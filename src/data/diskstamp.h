#pragma once

#include <QByteArray>
#include <QString>

// What this run last knew of the plan file on disk, to tell before every
// write whether someone else has written it since: where it lies (device
// and inode, which change when a file is put in its place), its size and
// modification time, and the content itself, for where those cannot be
// trusted (a file system that keeps whole seconds or less) and to tell a
// file merely touched from one changed.
struct DiskStamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 mtimeNs = 0;
    QByteArray bytes;
};

// The stamp of an open file that holds `bytes`.
DiskStamp stampOfDescriptor(int fd, const QByteArray &bytes);

enum class DiskChange {
    None,    // as this run last read or wrote it (or still missing)
    Changed, // written, replaced or made by someone else
    Deleted, // gone since this run last read or wrote it
};

struct DiskLook
{
    DiskChange change = DiskChange::None;
    QByteArray found; // what is there now, when changed
};

// Compares the file at `path` with what this run knows of it.
DiskLook lookAtDisk(const QString &path, const DiskStamp &known);

struct CheckedWrite
{
    bool ok = false;
    QString error;                        // why the write failed
    DiskChange change = DiskChange::None; // what was found before writing
    QByteArray found;                     // the other content, when changed
    DiskStamp stamp;                      // of the file written, when ok
};

// Writes `bytes` as writeDataFileBytes() does, but only when the file is
// still what `known` says (a deleted file is written again). When someone
// else has changed it, nothing is written and `found` holds their content.
// `force` writes over it all the same.
CheckedWrite writePlanChecked(const QString &path, const QByteArray &bytes, const DiskStamp &known,
                              bool force);
