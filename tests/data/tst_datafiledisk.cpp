/*
 * Exercises readRegularFile and writeDataFileBytes against a real temporary folder, both reading
 * missing, readable and unreadable paths and writing over an existing file. A write can fail
 * through a missing folder, missing permissions, a file size limit or a full disk. In each case it
 * must return false and report an error that names the native path and gives a reason in the
 * user's language. It must also leave the old file's bytes and the folder listing as they were.
 * FileSizeLimit and NotRoot are scoped guards whose destructors undo their change to the process,
 * so they are kept around the write under test.
 */
#include "data/datafiledisk.h"
#include "support/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readRaw(const QString &path)
{
    QFile file(path);
    // An unreadable path gives empty bytes, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the system refuse to grow files beyond a few bytes, as a full disk
// would; unlike permissions this holds for root too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending
        // the process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Only the soft limit changes and the hard limit stays as it was, so the destructor can
        // raise the soft limit back.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the old handler, reversing the constructor's order.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
};

// Root writes wherever it likes: it becomes nobody for a while (every
// thread; its group stays root's), and the folder is opened to others so
// that nobody reaches it.
class NotRoot
{
public:
    explicit NotRoot(const QString &folder)
    {
        // A process that is not running as root is left as it is.
        if (::geteuid() != 0)
            return;
        // The owner keeps full rights while others get read and search, so user 65534 can reach
        // the folder's files once the effective user switches.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther);
        // m_wasRoot is set only when the switch worked, so the destructor switches back only then.
        m_wasRoot = ::seteuid(65534) == 0;
    }
    ~NotRoot()
    {
        // Failing to regain root stops the run, since later tests would otherwise run as the wrong
        // user.
        if (m_wasRoot && ::seteuid(0) != 0)
            qFatal("cannot become root again");
    }
    NotRoot(const NotRoot &) = delete;
    NotRoot &operator=(const NotRoot &) = delete;

private:
    bool m_wasRoot = false;
};

} // namespace

class TestDataFileDisk : public QObject
{
    Q_OBJECT

private slots:
    void readMissingFile();
    void readFile();
    void readUnreadable_data();
    void readUnreadable();
    void writeReplacesFile();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
};

void TestDataFileDisk::readMissingFile()
{
    QTemporaryDir dir;
    const FileReadResult r = readRegularFile(dir.filePath("data.xml"));
    QVERIFY(!r.exists);
    QVERIFY(!r.ok);
    // A missing file is not an error: exists and ok are both false and error stays empty.
    QVERIFY(r.bytes.isEmpty());
    QVERIFY(r.error.isEmpty());
}

void TestDataFileDisk::readFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.xml");
    // The explicit length keeps the NUL and what follows it, so the read must return bytes past a
    // NUL and above 127 unchanged.
    const QByteArray bytes("<UCITELJ>\x8a\0x</UCITELJ>\r\n", 23);
    QVERIFY(writeRaw(path, bytes));
    const FileReadResult r = readRegularFile(path);
    QVERIFY(r.exists);
    QVERIFY(r.ok);
    QCOMPARE(r.bytes, bytes);
    QVERIFY(r.error.isEmpty());
}

void TestDataFileDisk::readUnreadable_data()
{
    QTest::addColumn<bool>("asDirectory");
    QTest::newRow("a folder named data.xml") << true;
    QTest::newRow("no permission") << false;
}

void TestDataFileDisk::readUnreadable()
{
    QFETCH(bool, asDirectory);
    QTemporaryDir dir;
    const QString path = dir.filePath("data.xml");
    if (asDirectory) {
        // Something exists at the path, but it is a folder and cannot be read as a file.
        QVERIFY(QDir(dir.path()).mkdir("data.xml"));
    } else {
        if (geteuid() == 0)
            QSKIP("root reads files whatever their permissions");
        QVERIFY(writeRaw(path, "<UCITELJ>x</UCITELJ>"));
        // With no permission bits at all, a reader that is not root is refused.
        QVERIFY(QFile::setPermissions(path, {}));
    }
    const FileReadResult r = readRegularFile(path);
    QVERIFY(r.exists);
    QVERIFY(!r.ok);
    QVERIFY(r.bytes.isEmpty());
    QVERIFY2(r.error.startsWith(
                 QStringLiteral("Datoteku „%1“ nije moguće pročitati: ").arg(QDir::toNativeSeparators(path))),
             qPrintable(r.error));
    // The message starts with the path in native separators and must go on with the system's
    // reason.
    QVERIFY2(!r.error.endsWith(QStringLiteral(": ")), qPrintable(r.error)); // the system's reason follows
}

void TestDataFileDisk::writeReplacesFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.xml");
    // The old content is longer, so the check also shows that no old bytes remain past the new
    // ones.
    QVERIFY(writeRaw(path, "old content that is longer than the new one"));
    QString error;
    QVERIFY(writeDataFileBytes(path, "new", &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(readRaw(path), QByteArray("new"));
    // Listing hidden files too shows that the write leaves no other file beside data.xml.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.xml"});
}

void TestDataFileDisk::failedWriteKeepsOldFile_data()
{
    // The reason is the user's language, whatever the system says.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << QStringLiteral("missing") << QStringLiteral("ne postoji");
    QTest::newRow("read-only folder") << QStringLiteral("read-only") << QStringLiteral("nemate dopuštenje");
    QTest::newRow("read-only file") << QStringLiteral("read-only file")
                                    << QStringLiteral("datoteka je zaštićena od pisanja");
    QTest::newRow("disk refuses the data")
        << QStringLiteral("full") << QStringLiteral("veća nego što disk ili sustav dopušta");
}

void TestDataFileDisk::failedWriteKeepsOldFile()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString folder = dir.path();
    const QByteArray old("<UCITELJ>Ana</UCITELJ>\r\n");
    // 100000 bytes is far beyond the 4096-byte limit of the full row.
    const QByteArray bytes(100000, 'x');
    if (how == "missing") {
        // The folder is never created, so there is no old file to keep.
        folder = dir.filePath("missing");
    } else {
        QVERIFY(writeRaw(folder + "/data.xml", old));
    }
    const QString path = folder + "/data.xml";

    bool written;
    QString error;
    if (how == "read-only") {
        // Her own file, in a folder she may not write to.
        if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
        {
            const NotRoot notRoot(folder);
            written = writeDataFileBytes(path, bytes, &error);
        }
        // Write permission comes back so the temporary folder can be removed.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else if (how == "read-only file") {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther));
        // NotRoot lives to the end of this branch, which holds only the write.
        const NotRoot notRoot(folder);
        written = writeDataFileBytes(path, bytes, &error);
    } else if (how == "full") {
        const FileSizeLimit limit(4096);
        written = writeDataFileBytes(path, bytes, &error);
    } else {
        written = writeDataFileBytes(path, bytes, &error);
    }

    QVERIFY(!written);
    QVERIFY2(error.startsWith(
                 QStringLiteral("Datoteku „%1“ nije moguće spremiti: ").arg(QDir::toNativeSeparators(path))),
             qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    if (how == "missing") {
        // With no folder there is nothing to keep, but the failed write must not have created it.
        QVERIFY(!QFileInfo::exists(folder));
    } else {
        QCOMPARE(readRaw(path), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"data.xml"});
    }
}

void TestDataFileDisk::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("size");
    // Rows run from 1 KB to 600 KB of old content; the new bytes are that size plus one short
    // element.
    for (const int kb : {1, 4, 16, 17, 600})
        QTest::addRow("%d KB", kb) << kb * 1024;
}

// Small writes wait in a buffer until the file is closed: a refusal of the
// disk must be noticed there too, and the old file stay as it was.
void TestDataFileDisk::fullDiskKeepsOldFile()
{
    QFETCH(int, size);
    QTemporaryDir dir;
    // 2 << 20 is 2097152 bytes.
    FullDisk disk(dir.path(), 2 << 20);
    FULLDISK_REQUIRE(disk);
    const QString path = dir.filePath("data.xml");
    const QByteArray old(size, 'o');
    const QByteArray bytes = QByteArray(size, 'n') + "<UCITELJ>Ana</UCITELJ>\r\n";
    QVERIFY(writeRaw(path, old));
    QVERIFY(disk.fill());

    // The write fails twice in a row, so a failed attempt must leave nothing that changes the next
    // one; only .filler may stand beside data.xml.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        QVERIFY(!writeDataFileBytes(path, bytes, &error));
        QVERIFY2(error.contains(QStringLiteral("nema dovoljno slobodnog mjesta")), qPrintable(error));
        QCOMPARE(readRaw(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{".filler", "data.xml"}));
    }

    // Once room is made, the same bytes must be written in full.
    disk.makeRoom();
    QString error;
    QVERIFY2(writeDataFileBytes(path, bytes, &error), qPrintable(error));
    QCOMPARE(readRaw(path), bytes);
}

QTEST_GUILESS_MAIN(TestDataFileDisk)
#include "tst_datafiledisk.moc"
