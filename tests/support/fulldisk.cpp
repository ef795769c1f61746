/*
 * Mounts a tmpfs of the given size over an existing folder, so a test can fill it with one filler
 * file until not one more byte is accepted, then delete that file to free the space. The
 * constructor either mounts or keeps the reason it could not in m_unavailable, and the destructor
 * unmounts only a mount that succeeded.
 */
#include "support/fulldisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const char *const kFiller = ".filler";

} // namespace

FullDisk::FullDisk(const QString &folder, qint64 bytes) : m_folder(folder)
{
    if (::geteuid() != 0) {
        m_unavailable = QStringLiteral("mounting a file system needs root");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_unavailable = QStringLiteral("mount: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

FullDisk::~FullDisk()
{
    // MNT_DETACH lets the unmount succeed even while files in it are still open; a failure only
    // warns.
    if (m_mounted && ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH) != 0)
        qWarning("cannot unmount %s: %s", qPrintable(m_folder), std::strerror(errno));
}

bool FullDisk::fill()
{
    const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(QLatin1String(kFiller)));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Large pieces first, then ever smaller ones, down to a single byte.
    static const char zeros[65536] = {};
    bool full = true;
    // A piece is written again until a write fails; ENOSPC halves it (65536, 32768, …, 1), so true
    // means even one byte was refused, and any other error ends with false.
    for (size_t piece = sizeof zeros; piece > 0 && full;) {
        const ssize_t written = ::write(fd, zeros, piece);
        if (written < 0) {
            full = errno == ENOSPC;
            piece /= 2;
        }
    }
    ::close(fd);
    return full;
}

void FullDisk::makeRoom()
{
    QFile::remove(QDir(m_folder).filePath(QLatin1String(kFiller)));
}
