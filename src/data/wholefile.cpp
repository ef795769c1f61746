#include "wholefile.h"

#include "datafiledisk.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

WholeFile::WholeFile(const QString &fileName) : QSaveFile(fileName)
{
    // Never write straight into the old file, not even where no file can be
    // made beside it.
    setDirectWriteFallback(false);
}

bool WholeFile::openForWriting()
{
    const QFileInfo target(fileName());
    m_existed = target.exists();
    m_errno = 0;
    m_failed = false;
    errno = 0;
    if (QSaveFile::open(QIODevice::WriteOnly))
        return true;
    const int error = errno;
    // What the system said last is not always about the file; what can be
    // seen of the place says more.
    if (target.isDir())
        noteFailure(EISDIR);
    else if (!target.dir().exists())
        noteFailure(ENOENT);
    else if (m_existed && !target.isWritable())
        noteFailure(EACCES);
    else
        noteFailure(error);
    return false;
}

qint64 WholeFile::writeData(const char *data, qint64 len)
{
    errno = 0;
    const qint64 written = QSaveFile::writeData(data, len);
    if (written != len)
        noteFailure(errno);
    return written;
}

bool WholeFile::finish()
{
    if (!isOpen())
        return false;
    errno = 0;
    if (!m_failed && !flush())
        noteFailure(errno);
    if (m_failed) {
        cancelWriting();
        commit(); // discards the new file
        return false;
    }
    errno = 0;
    if (!commit()) {
        noteFailure(errno);
        return false;
    }
    return true;
}

void WholeFile::noteFailure(int errorNumber)
{
    // The first failure is the cause; later ones follow from it.
    if (!m_failed)
        m_errno = errorNumber;
    m_failed = true;
}

QString WholeFile::reason() const
{
    return m_errno ? systemWriteReason(m_errno) : QStringLiteral("pisanje nije uspjelo.");
}

QString WholeFile::failureMessage() const
{
    QString message = QStringLiteral("Datoteku „%1“ nije moguće zapisati: %2")
                          .arg(QDir::toNativeSeparators(fileName()), reason());
    if (m_existed && !QFileInfo(fileName()).isDir())
        message += QStringLiteral("\n\nDosadašnja datoteka tog imena ostala je kakva je bila.");
    return message;
}
