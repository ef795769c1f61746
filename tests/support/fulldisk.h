#pragma once

#include <QString>

// A small file system of its own (a tmpfs) mounted over a folder, which a
// test can fill to the last byte and empty again, as a full disk behaves:
// files can still be made there, but no byte more can be written.
// Mounting needs root; where it is not possible, unavailable() says why, and
// a test then skips (or fails under CI, which runs as root). The file system
// is unmounted when this ends, whatever the test did.
class FullDisk
{
public:
    FullDisk(const QString &folder, qint64 bytes);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // Empty when the file system is mounted.
    QString unavailable() const { return m_unavailable; }
    // Writes a filler file until the system refuses even one byte more.
    bool fill();
    // Removes the filler: there is room again.
    void makeRoom();

private:
    QString m_folder;
    QString m_unavailable;
    bool m_mounted = false;
};

// Skips the test (fails it under CI=true) when the disk cannot be mounted.
#define FULLDISK_REQUIRE(disk)                                                                               \
    do {                                                                                                     \
        if (!(disk).unavailable().isEmpty()) {                                                               \
            const QByteArray why = "no file system of our own to fill: " + (disk).unavailable().toUtf8();    \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                         \
                QFAIL(why.constData());                                                                      \
            QSKIP(why.constData());                                                                          \
        }                                                                                                    \
    } while (false)
