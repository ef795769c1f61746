#include "data/datafiledisk.h"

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
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readRaw(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the system refuse to grow files beyond a few bytes, as a full disk
// would; unlike permissions this holds for root too.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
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
};

void TestDataFileDisk::readMissingFile()
{
    QTemporaryDir dir;
    const FileReadResult r = readDataFileBytes(dir.filePath("data.xml"));
    QVERIFY(!r.exists);
    QVERIFY(!r.ok);
    QVERIFY(r.bytes.isEmpty());
    QVERIFY(r.error.isEmpty());
}

void TestDataFileDisk::readFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.xml");
    const QByteArray bytes("<UCITELJ>\x8a\0x</UCITELJ>\r\n", 23);
    QVERIFY(writeRaw(path, bytes));
    const FileReadResult r = readDataFileBytes(path);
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
        QVERIFY(QDir(dir.path()).mkdir("data.xml"));
    } else {
        if (geteuid() == 0)
            QSKIP("root reads files whatever their permissions");
        QVERIFY(writeRaw(path, "<UCITELJ>x</UCITELJ>"));
        QVERIFY(QFile::setPermissions(path, {}));
    }
    const FileReadResult r = readDataFileBytes(path);
    QVERIFY(r.exists);
    QVERIFY(!r.ok);
    QVERIFY(r.bytes.isEmpty());
    QVERIFY2(r.error.startsWith(
                 QStringLiteral("Datoteku „%1“ nije moguće pročitati: ").arg(QDir::toNativeSeparators(path))),
             qPrintable(r.error));
    QVERIFY2(!r.error.endsWith(QStringLiteral(": ")), qPrintable(r.error)); // the system's reason follows
}

void TestDataFileDisk::writeReplacesFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.xml");
    QVERIFY(writeRaw(path, "old content that is longer than the new one"));
    QString error;
    QVERIFY(writeDataFileBytes(path, "new", &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(readRaw(path), QByteArray("new"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.xml"});
}

void TestDataFileDisk::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("missing folder") << QStringLiteral("missing");
    QTest::newRow("read-only folder") << QStringLiteral("read-only");
    QTest::newRow("disk refuses the data") << QStringLiteral("full");
}

void TestDataFileDisk::failedWriteKeepsOldFile()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    QString folder = dir.path();
    const QByteArray old("<UCITELJ>Ana</UCITELJ>\r\n");
    const QByteArray bytes(100000, 'x');
    if (how == "missing") {
        folder = dir.filePath("missing");
    } else {
        QVERIFY(writeRaw(folder + "/data.xml", old));
    }
    const QString path = folder + "/data.xml";

    bool written;
    QString error;
    if (how == "read-only") {
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        written = writeDataFileBytes(path, bytes, &error);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
    QVERIFY2(!error.endsWith(QStringLiteral(": ")), qPrintable(error));
    if (how == "missing") {
        QVERIFY(!QFileInfo::exists(folder));
    } else {
        QCOMPARE(readRaw(path), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"data.xml"});
    }
}

QTEST_GUILESS_MAIN(TestDataFileDisk)
#include "tst_datafiledisk.moc"
