/*
 * Gives tests two kinds of refused writes. FullFileSystem mounts a tmpfs on its own temporary
 * folder, fill() writes a filler until one more byte fails with ENOSPC, and release() deletes it.
 * FileSizeLimit lowers this process's soft file size limit and ignores SIGXFSZ while it lives.
 */
#include "fullfilesystem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString kFiller = QStringLiteral("filler");

} // namespace

FullFileSystem::FullFileSystem(qint64 bytes)
{
    if (!m_dir.isValid()) {
        m_error = m_dir.errorString();
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_error = QStringLiteral("a tmpfs cannot be mounted here (%1); it needs root")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

FullFileSystem::~FullFileSystem()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool FullFileSystem::fill()
{
    const QByteArray name = QFile::encodeName(filePath(kFiller));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Large blocks first, then ever smaller ones, down to single bytes.
    static const char zeros[64 * 1024] = {};
    // For each block size, from 65536 halving down to 1, writes repeat until one is short or
    // fails; the last one-byte write must then fail with ENOSPC.
    for (size_t block = sizeof zeros; block > 0; block /= 2)
        while (::write(fd, zeros, block) == ssize_t(block)) {
        }
    const bool full = ::write(fd, zeros, 1) < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

void FullFileSystem::release()
{
    QFile::remove(filePath(kFiller));
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // SIGXFSZ is ignored before the limit drops, so a write past the limit returns an error
    // instead of ending the process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit comes back before the handler, so the lowered limit never holds while the default
    // action is back.
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}
