// The real program as the system meets it: data files that are not plain
// files or too large to read, signals while a start-up error is shown, and a
// folder it may not write to. Nothing the program could not read is ever
// replaced, and a save never goes anywhere but where the file was read.

#include "support/programrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QByteArray kPlans =
    "<RAZREDI>\r\n<RAZRED><NAZIV>5.a</NAZIV></RAZRED>\r\n</RAZREDI>\r\n<TEME>\r\n</TEME>\r\n"
    "<PREDMET>Priroda</PREDMET>\r\n<PSETTINGS>0</PSETTINGS>\r\n<UCITELJ>Ana</UCITELJ>\r\n"
    "<PODNASLOV></PODNASLOV>\r\n";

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

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT
private slots:
    void unreadableDataEndsBySignalUntouched_data();
    void unreadableDataEndsBySignalUntouched();
    void readOnlyFolderKeepsItsFile();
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
        if (runningSanitized())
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

void TestProgram::readOnlyFolderKeepsItsFile()
{
    // A copy run from a folder it may not write to still keeps its data
    // there: the save fails and the file stays whole, and nothing is written
    // anywhere else.
    ProgramRun run;
    QTemporaryDir home;
    {
        QFile data(run.dataPath());
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(kPlans);
    }
    const bool root = ::geteuid() == 0;
    if (root) {
        // Root writes anywhere: run as nobody, who may not.
        QCOMPARE(::chown(QFile::encodeName(home.path()).constData(), 65534, 65534), 0);
        run.setChildSetup([]() {
            ::setgroups(0, nullptr);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(97);
        });
    }
    QVERIFY(QFile::setPermissions(run.folder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    run.setEnvironment(QStringLiteral("HOME"), home.path());
    run.setEnvironment(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    run.setEnvironment(QStringLiteral("XDG_DATA_HOME"),
                       QDir(home.path()).filePath(QStringLiteral(".local/share")));

    QVERIFY(run.start());
    QVERIFY(run.waitForSignalHandler());
    // One signal, as a logout sends: the save fails, and nothing waits for
    // an answer.
    run.signal(SIGTERM);
    QVERIFY2(run.waitForExit(), "the program did not end on SIGTERM");
    QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.process().exitCode(), 0);
    QFile data(run.dataPath());
    QVERIFY(data.open(QIODevice::ReadOnly));
    QCOMPARE(data.readAll(), kPlans);
    QVERIFY(!QFile::exists(QDir(home.path()).filePath(QStringLiteral(".local/share/zorvan/data.xml"))));
    QCOMPARE(QDir(run.folder()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    QFile::setPermissions(run.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
