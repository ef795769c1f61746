#include "datafiledisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString readFailureMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Datoteku „%1“ nije moguće pročitati: %2").arg(nativePath(path), reason);
}

QString outOfMemoryReason()
{
    return QStringLiteral("za njezin sadržaj nema dovoljno memorije.");
}

QString systemReason(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return QStringLiteral("nemate dopuštenje da je čitate.");
    case ENOMEM:
        return outOfMemoryReason();
    case EIO:
        return QStringLiteral("uređaj na kojem se nalazi javlja pogrešku pri čitanju.");
    case ELOOP:
        return QStringLiteral("poveznice koje vode do nje kruže u krug.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("otvoreno je previše datoteka.");
    default:
        return QStringLiteral("sustav javlja pogrešku (%1).").arg(qt_error_string(errorNumber));
    }
}

FileReadResult readRegularFile(const QString &path)
{
    FileReadResult result;
    if (!QFileInfo::exists(path))
        return result; // nothing there yet (a link to nothing included)
    result.exists = true;
    auto fail = [&result, &path](const QString &reason) {
        result.bytes.clear();
        result.error = readFailureMessage(path, reason);
        return result;
    };

    // Opened without waiting and then looked at, rather than looked at and
    // then opened: a FIFO or device behind the name must never be read (it
    // may block or never end) and so never be replaced at exit either.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(systemReason(errno));
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return fail(folder ? QStringLiteral("na tom je mjestu mapa, a ne datoteka.")
                           : QStringLiteral("to nije obična datoteka, nego uređaj, cijev ili utičnica."));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(systemReason(EIO));
    }
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("pogreška pri čitanju (%1).").arg(file.errorString()));
    result.ok = true;
    result.stamp = stampOfDescriptor(file.handle(), result.bytes);
    return result;
}

QString writeFailureMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Datoteku „%1“ nije moguće spremiti: %2").arg(nativePath(path), reason);
}

QString systemWriteReason(int errorNumber, const QString &errorText)
{
    static const int known[] = {EACCES, EPERM,   EROFS,  ENOSPC,       EDQUOT, EFBIG,  EIO,
                                ENOENT, ENOTDIR, EISDIR, ENAMETOOLONG, EMFILE, ENFILE, ENOMEM};
    if (!errorText.isEmpty()) {
        // Qt's text is the system's own for the number, which may have been
        // overwritten since.
        for (int candidate : known) {
            if (errorText.contains(qt_error_string(candidate))) {
                errorNumber = candidate;
                break;
            }
        }
    }
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return QStringLiteral("nemate dopuštenje za pisanje u mapu u kojoj se nalazi.");
    case EROFS:
        return QStringLiteral("disk na kojem se nalazi može se samo čitati.");
    case ENOSPC:
        return QStringLiteral("na disku nema dovoljno slobodnog mjesta.");
    case EDQUOT:
        return QStringLiteral("potrošen je sav prostor na disku koji vam je dodijeljen.");
    case EFBIG:
        return QStringLiteral("bila bi veća nego što disk ili sustav dopušta.");
    case EIO:
        return QStringLiteral("uređaj na kojem se nalazi javlja pogrešku pri pisanju.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("mapa u kojoj bi trebala biti ne postoji (je li disk izvađen?).");
    case EISDIR:
        return QStringLiteral("na tom je mjestu mapa, a ne datoteka.");
    case ENAMETOOLONG:
        return QStringLiteral("put do nje je predug.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("otvoreno je previše datoteka.");
    case ENOMEM:
        return QStringLiteral("nema dovoljno memorije.");
    default:
        return QStringLiteral("sustav javlja pogrešku (%1).")
            .arg(errorText.isEmpty() ? qt_error_string(errorNumber) : errorText);
    }
}

bool writeDataFileBytes(const QString &path, const QByteArray &bytes, QString *error, DiskStamp *written)
{
    // An existing file that may not be written is refused by QSaveFile too,
    // but only after it has made up a message of its own.
    const QByteArray native = QFile::encodeName(path);
    struct stat existing = {};
    if (::stat(native.constData(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES) {
        if (error)
            *error = writeFailureMessage(path, QStringLiteral("datoteka je zaštićena od pisanja."));
        return false;
    }
    // Never straight into the old file, not even where no new file can be
    // made beside it (that is QSaveFile's default; said here so it stays).
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered: a small plan would otherwise wait in the device's buffer,
    // and a disk that refuses it at the flush inside commit() goes unheard,
    // so an empty or cut file replaces the old one. Each step is checked,
    // with the system's own error number, before the old file is touched.
    int failure = 0;
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()) {
        failure = errno;
    } else if (::fsync(file.handle()) != 0) {
        // On disk before it takes the old file's name: a power cut after the
        // rename must not leave an empty file behind.
        failure = errno;
    } else if (DiskStamp stamp = stampOfDescriptor(file.handle(), bytes); errno = 0, file.commit()) {
        // Taken from the new file before it takes the name, so nobody
        // else's file can be taken for it; the rename keeps all of it.
        if (written)
            *written = stamp;
        return true;
    } else {
        failure = errno;
    }
    if (error)
        *error = writeFailureMessage(path, systemWriteReason(failure, file.errorString()));
    file.cancelWriting();
    return false;
}
