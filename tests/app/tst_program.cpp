// The real program as the system meets it: data files that are not plain
// files or too large to read, and signals while a start-up error is shown.
// Nothing the program could not read is ever replaced.

#include "support/programrun.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// What a path is, and what it leads to, down to the inode: a replaced device
// or file shows as a change.
QString describe(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat link = {}, target = {};
    if (::lstat(native.constData(), &link) != 0)
        return QStringLiteral("missing");
    QString text = QStringLiteral("mode %1 inode %2 size %3 mtime %4.%5")
                       .arg(link.st_mode, 0, 8)
                       .arg(link.st_ino)
                       .arg(link.st_size)
                       .arg(link.st_mtim.tv_sec)
                       .arg(link.st_mtim.tv_nsec);
    if (S_ISLNK(link.st_mode) && ::stat(native.constData(), &target) == 0)
        text += QStringLiteral(" -> mode %1 inode %2 size %3 mtime %4.%5")
                    .arg(target.st_mode, 0, 8)
                    .arg(target.st_ino)
                    .arg(target.st_size)
                    .arg(target.st_mtim.tv_sec)
                    .arg(target.st_mtim.tv_nsec);
    return text;
}

bool sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT
private slots:
    void unreadableDataEndsBySignalUntouched_data();
    void unreadableDataEndsBySignalUntouched();
};

void TestProgram::unreadableDataEndsBySignalUntouched_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"folder", "fifo", "link to fifo", "link to device", "too large for memory"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestProgram::unreadableDataEndsBySignalUntouched()
{
    // The start-up error box is open while the signal comes: it must close,
    // and the program end as its exit button would, writing nothing.
    QFETCH(QString, kind);
    ProgramRun run;
    const QByteArray data = QFile::encodeName(run.dataPath());
    const QByteArray other = QFile::encodeName(QDir(run.folder()).filePath(QStringLiteral("other")));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(run.folder()).mkdir(QStringLiteral("data.xml")));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(data.constData(), 0600), 0);
    } else if (kind == QLatin1String("link to fifo")) {
        QCOMPARE(::mkfifo(other.constData(), 0600), 0);
        QCOMPARE(::symlink("other", data.constData()), 0);
    } else if (kind == QLatin1String("link to device")) {
        // A null device of our own: were it replaced, no real one is lost.
        if (::mknod(other.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        QCOMPARE(::symlink("other", data.constData()), 0);
    } else {
        if (sanitized())
            QSKIP("the address sanitizer cannot run under an address space limit");
        // A sparse file larger than the address space the program may use.
        QFile big(run.dataPath());
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(qint64(2) << 30));
        big.close();
        run.setChildSetup([]() {
            const struct rlimit limit = {qint64(1) << 30, qint64(1) << 30};
            ::setrlimit(RLIMIT_AS, &limit);
        });
    }
    const QString before = describe(run.dataPath());
    const QDir folder(run.folder());
    const auto entries = [&folder]() {
        return folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList entriesBefore = entries();

    QVERIFY(run.start());
    QVERIFY(run.waitForSignalHandler());
    run.signal(SIGTERM);
    QVERIFY2(run.waitForExit(), "the program did not end on SIGTERM");
    QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process().exitCode(), 0);
    QCOMPARE(describe(run.dataPath()), before);
    QCOMPARE(entries(), entriesBefore);
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
