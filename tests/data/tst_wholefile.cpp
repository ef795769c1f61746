// Files written whole or not at all, on a real full file system and under a
// file size limit: whatever the size, the old file stays byte for byte when
// the new one cannot be written.
#include "data/wholefile.h"
#include "support/fullfilesystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// An empty result when the file cannot be opened makes the comparisons after it fail.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds only when every byte is written.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void replaces();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void cannotOpen_data();
    void cannotOpen();
};

void TestWholeFile::replaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.pdf"));
    QVERIFY(writeAll(path, "old"));
    WholeFile file(path);
    QVERIFY(file.openForWriting());
    file.write("new content");
    QVERIFY(file.finish());
    QCOMPARE(readAll(path), QByteArray("new content"));
    // Hidden files are listed too, so any leftover temporary file beside the target would fail
    // this.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.pdf"});
}

void TestWholeFile::failedWriteKeepsOldFile_data()
{
    // A false row puts a FileSizeLimit of half the size in place of the full file system.
    QTest::addColumn<bool>("fullDisk"); // or else a file size limit
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("reason");
    // Below and above the size that is held back until the end.
    for (const int size : {1000, 4096, 16 * 1024, 17 * 1024, 600 * 1024}) {
        QTest::addRow("full disk, %d bytes", size)
            << true << size << "na disku nema dovoljno slobodnog mjesta.";
        QTest::addRow("size limit, %d bytes", size)
            << false << size << "bila bi veća nego što disk ili sustav dopušta.";
    }
}

void TestWholeFile::failedWriteKeepsOldFile()
{
    QFETCH(bool, fullDisk);
    QFETCH(int, size);
    QFETCH(QString, reason);
    QTemporaryDir temporary;
    std::unique_ptr<FullFileSystem> disk;
    if (fullDisk) {
        disk = std::make_unique<FullFileSystem>();
        // Without a mounted full file system the row is skipped, with the mount error given as the
        // reason.
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->error()));
    }
    const QString folder = disk ? disk->path() : temporary.path();
    const QString path = QDir(folder).filePath(QStringLiteral("plan.odt"));
    const QByteArray old(300, 'o');
    QVERIFY(writeAll(path, old));

    WholeFile file(path);
    {
        // The limit lives only in this block, so it is lifted before the old file is read back and
        // the folder is listed.
        std::unique_ptr<FileSizeLimit> limit;
        if (disk)
            QVERIFY(disk->fill());
        else
            limit = std::make_unique<FileSizeLimit>(size / 2);
        QVERIFY(file.openForWriting());
        // In pieces, as a document writer writes.
        const QByteArray piece(100, 'n');
        // The return of write is not checked here; the failure is expected from finish instead.
        // For 4096 the loop writes 41 pieces, 4100 bytes.
        for (int written = 0; written < size; written += piece.size())
            file.write(piece);
        QVERIFY(!file.finish());
    }
    QCOMPARE(readAll(path), old);
    // The reason is the part of failureMessage after the colon, and the message goes on to say
    // that the old file is unchanged.
    QCOMPARE(file.reason(), reason);
    QCOMPARE(
        file.failureMessage(),
        QStringLiteral("Datoteku „%1“ nije moguće zapisati: %2\n\nDosadašnja datoteka tog imena ostala je "
                       "kakva je bila.")
            .arg(path, reason));
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // "filler" is dropped from the listing, so only plan.odt should be left and no temporary file.
    left.removeAll(QStringLiteral("filler"));
    QCOMPARE(left, QStringList{QStringLiteral("plan.odt")});
}

void TestWholeFile::cannotOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // %1 is filled with the full path in cannotOpen.
    QTest::newRow("no such folder") << "nema/plan.pdf"
                                    << "Datoteku „%1“ nije moguće zapisati: mapa u kojoj bi trebala biti ne "
                                       "postoji (je li disk izvađen?).";
    QTest::newRow("a folder of that name")
        << "mapa"
        << "Datoteku „%1“ nije moguće zapisati: na tom je mjestu mapa, a ne "
           "datoteka.";
}

void TestWholeFile::cannotOpen()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The "mapa" folder makes the second row name an existing folder; "nema" in the first row does
    // not exist.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mapa")));
    WholeFile file(dir.filePath(name));
    QVERIFY(!file.openForWriting());
    QCOMPARE(file.failureMessage(), message.arg(dir.filePath(name)));
    // A failed open must leave the folder standing.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("mapa"))).isDir());
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
