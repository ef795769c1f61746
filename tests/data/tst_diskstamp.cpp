// Whether data.xml is still what this run last read or wrote: a file put in
// its place, written over, made or deleted is told apart from one merely
// touched, also on a file system that keeps whole seconds; a checked write
// never goes over someone else's file unless told to.

#include "data/datafiledisk.h"
#include "data/diskstamp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Writes the whole array or stops the run with qFatal. A short write counts as a failure too.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void setTime(const QString &path, qint64 ns)
{
    // Access and modification time are set to the same instant, split into seconds and
    // nanoseconds: 1765000000123456789 ns becomes {1765000000, 123456789}. Flags 0 makes utimensat
    // follow a symbolic link.
    const struct timespec times[2] = {{ns / 1000000000, ns % 1000000000}, {ns / 1000000000, ns % 1000000000}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

} // namespace

class TestDiskStamp : public QObject
{
    Q_OBJECT
private slots:
    void outsideChangesAreToldApart_data();
    void outsideChangesAreToldApart();
    void aCheckedWriteLeavesSomeoneElsesFile();
};

void TestDiskStamp::outsideChangesAreToldApart_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("change");
    // Each row name is also the what value the test branches on, so the names must match the
    // strings compared below exactly.
    const auto row = [](const char *what, DiskChange change) { QTest::newRow(what) << what << int(change); };
    row("nothing", DiskChange::None);
    row("touched", DiskChange::None);
    row("copied back as it was", DiskChange::None);
    row("written over, longer", DiskChange::Changed);
    // Size and nanosecond time both match, and the file is still expected to count as Changed.
    row("put in its place, same size and time", DiskChange::Changed);
    // The file is written with the same size and the same whole-second time, as a coarse file
    // system would record it, and only the content differs.
    row("whole seconds, same size and time", DiskChange::Changed);
    row("deleted", DiskChange::Deleted);
    row("made where there was none", DiskChange::Changed);
    row("still none", DiskChange::None);
}

void TestDiskStamp::outsideChangesAreToldApart()
{
    QFETCH(QString, what);
    QFETCH(int, change);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("data.xml"));
    const QString other = QDir(folder.path()).filePath(QStringLiteral("other"));
    const QByteArray mine = "<UCITELJ>Ana</UCITELJ>\r\n";
    const QByteArray theirs = "<UCITELJ>Iva</UCITELJ>\r\n";
    // One time has a nanosecond part and one falls on the whole second. The touched row later
    // moves the first by five seconds.
    const qint64 time = qint64(1765000000) * 1000000000 + 123456789;
    const qint64 wholeSecond = qint64(1765000000) * 1000000000;

    DiskStamp known;
    // Rows whose name contains "none" begin with no file, so known keeps its default. Every other
    // row writes mine, sets the time, and takes its stamp from a real read.
    if (!what.contains(QLatin1String("none"))) {
        put(path, mine);
        setTime(path, what.startsWith(QLatin1String("whole")) ? wholeSecond : time);
        const FileReadResult read = readRegularFile(path);
        QVERIFY(read.ok);
        known = read.stamp;
        QVERIFY(known.exists);
    }

    if (what == QLatin1String("touched")) {
        // Only the time moves, by 5 s; the content is the same, and None is expected.
        setTime(path, time + 5000000000);
    } else if (what == QLatin1String("copied back as it was")) {
        put(other, mine);
        // A new file with the same bytes replaces the old one, and no change is expected.
        QVERIFY(QFile::remove(path) && QFile::rename(other, path));
    } else if (what == QLatin1String("written over, longer")) {
        put(path, theirs + theirs);
    } else if (what == QLatin1String("put in its place, same size and time")) {
        put(other, theirs);
        setTime(other, time);
        // ::rename replaces path in one step and keeps the time just set on other.
        QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    } else if (what.startsWith(QLatin1String("whole"))) {
        put(path, theirs);
        setTime(path, wholeSecond);
    } else if (what == QLatin1String("deleted")) {
        QVERIFY(QFile::remove(path));
    } else if (what == QLatin1String("made where there was none")) {
        put(path, theirs);
    }

    const DiskLook look = lookAtDisk(path, known);
    QCOMPARE(int(look.change), change);
    // Only Changed carries the bytes found. The test expects theirs, doubled for the longer row,
    // or an empty array when no file is there.
    if (look.change == DiskChange::Changed)
        QCOMPARE(look.found, QFile::exists(path)
                                 ? theirs.repeated(what.contains(QLatin1String("longer")) ? 2 : 1)
                                 : QByteArray());
}

void TestDiskStamp::aCheckedWriteLeavesSomeoneElsesFile()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("data.xml"));
    // Reads through readRegularFile, so the checks see the bytes the same way the code under test
    // does.
    const auto read = [&path]() { return readRegularFile(path).bytes; };

    // Written where there was none, then again over its own file.
    CheckedWrite first = writePlanChecked(path, "a\r\n", {}, false);
    // The default stamp stands for no known file. The first write succeeds, and its stamp matches
    // the disk at once.
    QVERIFY(first.ok);
    QCOMPARE(lookAtDisk(path, first.stamp).change, DiskChange::None);
    // Passing the stamp from the previous write lets the write go over its own file.
    CheckedWrite second = writePlanChecked(path, "bb\r\n", first.stamp, false);
    QVERIFY(second.ok);
    QCOMPARE(read(), QByteArray("bb\r\n"));

    // Someone else's content is left, and handed back.
    put(path, "theirs\r\n");
    // After put, the stamp from the second write no longer matches. Without force the write is
    // refused: it reports Changed with the bytes found and no error text, and the file is left as
    // it was.
    const CheckedWrite refused = writePlanChecked(path, "ccc\r\n", second.stamp, false);
    QVERIFY(!refused.ok);
    QCOMPARE(refused.change, DiskChange::Changed);
    QCOMPARE(refused.found, QByteArray("theirs\r\n"));
    QVERIFY(refused.error.isEmpty());
    QCOMPARE(read(), QByteArray("theirs\r\n"));
    // With force set, the same stale stamp no longer stops the write.
    const CheckedWrite forced = writePlanChecked(path, "ccc\r\n", second.stamp, true);
    QVERIFY(forced.ok);
    QCOMPARE(read(), QByteArray("ccc\r\n"));

    // A deleted file is written again, and says it was gone.
    QVERIFY(QFile::remove(path));
    // The file is gone, so the write creates it and reports Deleted as the change it met.
    const CheckedWrite again = writePlanChecked(path, "dddd\r\n", forced.stamp, false);
    QVERIFY(again.ok);
    QCOMPARE(again.change, DiskChange::Deleted);
    QCOMPARE(read(), QByteArray("dddd\r\n"));
}

QTEST_GUILESS_MAIN(TestDiskStamp)
#include "tst_diskstamp.moc"
