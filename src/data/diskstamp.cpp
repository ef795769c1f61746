/*
 * Tells whether the plan file on disk still matches what this run last read or wrote, and writes
 * only when it does. lookAtDisk() first compares a fresh stat with the known stamp and reads the
 * content only when the stamp differs, the time is in whole seconds, or nothing was known.
 * writePlanChecked() runs that look, then hands the bytes to writeDataFileBytes() and returns the
 * new file's stamp for the next check.
 */
#include "diskstamp.h"

#include "datafiledisk.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

DiskStamp stampOfStat(const struct stat &info, const QByteArray &bytes)
{
    DiskStamp stamp;
    stamp.exists = true;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    // Nanoseconds since the epoch: 12 s and 500 ns give 12000000500.
    stamp.mtimeNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.bytes = bytes;
    return stamp;
}

} // namespace

// A failed fstat gives an empty stamp (exists false), and lookAtDisk() reports any file found
// against such a stamp as Changed.
DiskStamp stampOfDescriptor(int fd, const QByteArray &bytes)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        return {};
    return stampOfStat(info, bytes);
}

DiskLook lookAtDisk(const QString &path, const DiskStamp &known)
{
    DiskLook look;
    struct stat info = {};
    // Only ENOENT with a file known to exist counts as Deleted; every other stat failure reports
    // None and leaves the error to the write.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        // Gone; any other reason to fail is the write's to tell.
        if (errno == ENOENT && known.exists)
            look.change = DiskChange::Deleted;
        return look;
    }
    if (known.exists) {
        const DiskStamp now = stampOfStat(info, {});
        const bool same = now.device == known.device && now.inode == known.inode && now.size == known.size &&
                          now.mtimeNs == known.mtimeNs;
        // A time in whole seconds (FAT, some network shares) cannot tell
        // two writes within a second apart: the content decides there.
        const bool coarse = known.mtimeNs % 1000000000 == 0;
        if (same && !coarse)
            return look;
        // A different size is Changed without comparing bytes; the content is read only to hand
        // back, and a failed read leaves it empty.
        if (now.size != known.size) {
            look.change = DiskChange::Changed;
            look.found = readRegularFile(path).bytes;
            return look;
        }
    }
    // Reached when the stamp differs at the same size, the time is coarse, or no file was known; a
    // file known missing but present now is always Changed.
    const FileReadResult file = readRegularFile(path);
    if (known.exists && file.ok && file.bytes == known.bytes)
        return look; // touched, or copied back as it was
    look.change = DiskChange::Changed;
    look.found = file.bytes;
    return look;
}

CheckedWrite writePlanChecked(const QString &path, const QByteArray &bytes, const DiskStamp &known,
                              bool force)
{
    CheckedWrite result;
    const DiskLook look = lookAtDisk(path, known);
    result.change = look.change;
    // None and Deleted both go on to write; Changed writes only with force.
    if (look.change == DiskChange::Changed && !force) {
        result.found = look.found;
        return result;
    }
    result.ok = writeDataFileBytes(path, bytes, &result.error, &result.stamp);
    return result;
}
