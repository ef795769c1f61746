// `zorvan PATH`, as a file manager's "Open with" runs it: a plan from another
// folder is edited in place (its lock and its earlier versions beside it),
// joins the list of plans, and the next start without a file opens it again.

#include "data/datafile.h"
#include "data/win1250.h"
#include "main/planlock.h"
#include "main/recentplans.h"
#include "support/planfile.h"
#include "support/programrun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool hasFiles(const QString &folder)
{
    return !QDir(folder).entryList(QDir::Files).isEmpty();
}

} // namespace

class TestOpenPlan : public QObject
{
    Q_OBJECT
private slots:
    void planFromAnotherFolder();
};

void TestOpenPlan::planFromAnotherFolder()
{
    ProgramRun run;
    QTemporaryDir colleague;
    const QString path = colleague.filePath(QStringLiteral("Kolegica.xml"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(planFile({"3.c"}, {{"3.c", "Vodeni ciklus"}}, "Priroda"));
    }
    const QString lock = PlanLock::lockPathFor(path);

    QVERIFY(run.start({path}));
    QVERIFY(QTest::qWaitFor([&]() { return QFile::exists(lock); }, 20000));
    // Its earlier versions beside it, not beside the program's data.xml.
    const QString versions = colleague.filePath(QStringLiteral("Starije verzije/Kolegica"));
    QVERIFY(QTest::qWaitFor([&]() { return hasFiles(versions); }, 20000));
    QVERIFY(run.waitForSignalHandler());
    run.signal(SIGTERM);
    QVERIFY(run.waitForExit());
    QCOMPARE(run.process().exitCode(), 0);
    QVERIFY(!QFile::exists(lock));
    QVERIFY(!QFile::exists(run.dataPath()));
    const DataFileContent content = parseDataFile(readFile(path));
    QCOMPARE(content.teme.size(), size_t(1));
    QCOMPARE(Win1250::toUnicode(content.teme.front()->Naziv), QStringLiteral("Vodeni ciklus"));
    QCOMPARE(RecentPlans::list(run.folder()).value(0), path);

    // Started again without a file: the plan that was open last.
    QVERIFY(run.start());
    QVERIFY(QTest::qWaitFor([&]() { return QFile::exists(lock); }, 20000));
    QVERIFY(run.waitForSignalHandler());
    run.signal(SIGTERM);
    QVERIFY(run.waitForExit());
    QVERIFY(!QFile::exists(lock));
    QVERIFY(!QFile::exists(run.dataPath()));
}

QTEST_GUILESS_MAIN(TestOpenPlan)
#include "tst_openplan.moc"
