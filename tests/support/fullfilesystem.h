#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

// A real file system of its own for a test: a small tmpfs mounted on a
// temporary folder, which fill() then fills to the last byte, so that the
// next write fails as on a full disk. Mounting needs root (CAP_SYS_ADMIN);
// without it isMounted() is false and error() says why.
class FullFileSystem
{
public:
    explicit FullFileSystem(qint64 bytes = 1024 * 1024);
    // Unmounts, and the folder goes.
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    bool isMounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    // Writes a filler file until not one more byte fits; false if the file
    // system still takes bytes afterwards.
    bool fill();
    // Removes the filler: the space is there again.
    void release();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_error;
};

// Makes the system refuse to grow any file of this process beyond `bytes`,
// as a file size limit set for the user would; the signal that would end
// the process is ignored, so writes fail with EFBIG instead. Holds for root
// too. The old limit and signal come back when this goes.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
