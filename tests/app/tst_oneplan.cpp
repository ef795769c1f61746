// One copy per plan, with real processes: a second start on a plan that is
// open ends at once, writes nothing and brings the first copy forward,
// whose changes all reach the file; a copy killed without a word leaves a
// lock the next start takes over without asking; a lock from another
// computer is never taken over silently.

#include "data/datafile.h"
#include "main/autosave.h"
#include "main/main.h"
#include "main/planlock.h"
#include "main/versionkeeper.h"
#include "platform/boxes.h"
#include "platform/printerobject.h"
#include "support/planfile.h"
#include "support/programrun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kChildFolder = "ZORVAN_FIRST_COPY";

// A lock as a copy on another computer leaves it.
const QByteArray kForeignLock = "4242\nzorvan\nucionica-7\n0123456789abcdef0123456789abcdef\n"
                                "9f0c5a4e-1111-2222-3333-444455556666\n";

void say(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The first copy: the program's window over the folder, claimed as the
// program claims it, taking orders on its input ("add": a class, "quit")
// and telling on its output when a save ended and when it was asked to
// come forward.
int firstCopy(int argc, char **argv)
{
    QApplication app(argc, argv);
    Printers::setFakePrinters({QStringLiteral("Ured")}, 0);
    Boxes::setRecording(true);
    const QString folder = qEnvironmentVariable(kChildFolder);
    PlanLock lock(QDir(folder).filePath(QStringLiteral("data.xml")));
    if (lock.claim() != PlanLock::Access::Edit)
        return 3;
    TMainForm form;
    form.setDataFolder(folder);
    QObject::connect(&lock, &PlanLock::raiseRequested, [] { say("raised"); });
    QObject::connect(form.findChild<AutoSave *>(), &AutoSave::writeEnded,
                     [](bool ok) { say(ok ? "saved" : "failed"); });
    // Ready once the version taken at start is in its folder: nothing of
    // the first copy's own start lands in the folder later.
    QObject::connect(form.versionKeeper(), &VersionKeeper::kept, [] { say("ready"); });
    form.show();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&]() {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            const QByteArray order = pending.left(end);
            if (order == "add")
                form.BitBtn2Click();
            else if (order == "quit")
                form.close();
        }
    });
    return app.exec();
}

bool waitForLine(QProcess &process, const QByteArray &line)
{
    forever
    {
        while (process.canReadLine())
            if (process.readLine().trimmed() == line)
                return true;
        if (!process.waitForReadyRead(20000))
            return false;
    }
}

// The file down to its inode and time, and the folder's names.
QString folderState(const QString &folder)
{
    QString text;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        struct stat info = {};
        ::lstat(QFile::encodeName(dir.filePath(name)).constData(), &info);
        text += QStringLiteral("%1 %2 %3 %4.%5\n")
                    .arg(name)
                    .arg(info.st_ino)
                    .arg(info.st_size)
                    .arg(info.st_mtim.tv_sec)
                    .arg(info.st_mtim.tv_nsec);
    }
    return text;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 lockPid(const QString &planPath)
{
    return contents(PlanLock::lockPathFor(planPath)).split('\n').value(0).toLongLong();
}

} // namespace

class TestOnePlan : public QObject
{
    Q_OBJECT
private slots:
    void aSecondStartHandsOverAndWritesNothing();
    void aKilledCopysLockIsTakenOverWithoutAQuestion();
    void aLockFromAnotherComputerIsNeverTakenSilently();
};

void TestOnePlan::aSecondStartHandsOverAndWritesNothing()
{
    ProgramRun second;
    {
        QFile data(second.dataPath());
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(planFile({"5.a"}, {{"5.a", "Biljke"}}));
    }
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFolder), second.folder());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(first.waitForStarted());
    QVERIFY2(waitForLine(first, "ready"), "the first copy did not start");

    const int rounds = 5;
    const int limitMs = runningSanitized() ? 10000 : 2000;
    for (int round = 0; round < rounds; ++round) {
        first.write("add\n");
        QVERIFY2(waitForLine(first, "saved"), "the first copy did not save its change");
        const QString before = folderState(second.folder());

        QElapsedTimer took;
        took.start();
        QVERIFY(second.start());
        QVERIFY2(second.waitForExit(limitMs), "the second start did not end at once");
        QVERIFY2(took.elapsed() < limitMs, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process().exitCode(), 0);
        QVERIFY2(waitForLine(first, "raised"), "the first copy was not brought forward");
        QCOMPARE(folderState(second.folder()), before);
    }

    first.write("quit\n");
    QVERIFY(first.waitForFinished(20000));
    QCOMPARE(first.exitCode(), 0);
    const DataFileContent saved = parseDataFile(contents(second.dataPath()));
    QCOMPARE(int(saved.razredi.size()), 1 + rounds);
    QVERIFY(!QFile::exists(PlanLock::lockPathFor(second.dataPath())));
}

void TestOnePlan::aKilledCopysLockIsTakenOverWithoutAQuestion()
{
    ProgramRun run;
    const QByteArray plan = planFile({"5.a", "6.b"}, {{"5.a", "Biljke"}});
    {
        QFile data(run.dataPath());
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(plan);
    }
    QVERIFY(run.start());
    const qint64 killed = run.process().processId();
    QTRY_COMPARE_WITH_TIMEOUT(lockPid(run.dataPath()), killed, 20000);
    ::kill(pid_t(killed), SIGKILL);
    QVERIFY(run.waitForExit());
    QCOMPARE(lockPid(run.dataPath()), killed); // left behind

    // A box before the window would hold the lock back: the new copy takes
    // it at once, and ends on a signal as usual.
    QVERIFY(run.start());
    const qint64 next = run.process().processId();
    QTRY_COMPARE_WITH_TIMEOUT(lockPid(run.dataPath()), next, 20000);
    QVERIFY(run.waitForSignalHandler());
    run.signal(SIGTERM);
    QVERIFY(run.waitForExit());
    QCOMPARE(run.process().exitCode(), 0);
    QVERIFY(!QFile::exists(PlanLock::lockPathFor(run.dataPath())));
    QCOMPARE(parseDataFile(contents(run.dataPath())).razredi.size(), size_t(2));
}

void TestOnePlan::aLockFromAnotherComputerIsNeverTakenSilently()
{
    // The question it asks is answered in the window's own tests; here, a
    // signal while it is open ends the run, leaving the plan and the other
    // computer's lock as they were.
    ProgramRun run;
    {
        QFile data(run.dataPath());
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(planFile({"5.a"}, {}));
        QFile lock(PlanLock::lockPathFor(run.dataPath()));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(kForeignLock);
    }
    const QString before = folderState(run.folder());
    QVERIFY(run.start());
    QVERIFY(run.waitForSignalHandler());
    run.signal(SIGTERM);
    QVERIFY(run.waitForExit());
    QCOMPARE(run.process().exitCode(), 0);
    QCOMPARE(folderState(run.folder()), before);
    QCOMPARE(contents(PlanLock::lockPathFor(run.dataPath())), kForeignLock);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kChildFolder))
        return firstCopy(argc, argv);
    QCoreApplication app(argc, argv);
    TestOnePlan test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_oneplan.moc"
