// The plans of a folder: which names a plan may have, which files are
// plans, and the order of the list she switches through.

#include "data/planfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPlanFiles : public QObject
{
    Q_OBJECT
private slots:
    void nameProblem_data();
    void nameProblem();
    void folderAndTakenNames();
    void switchList_data();
    void switchList();
};

void TestPlanFiles::nameProblem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allowed");
    // allowed means nameProblem returns an empty message.
    QTest::newRow("subject") << QStringLiteral("Matematika") << true;
    QTest::newRow("croatian, spaces, digits") << QStringLiteral("Priroda i društvo 4.b") << true;
    QTest::newRow("beyond the file's letters") << QStringLiteral("Глазба ♪") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank") << QStringLiteral("   ") << false;
    QTest::newRow("leading space") << QStringLiteral(" Matematika") << false;
    QTest::newRow("slash") << QStringLiteral("1/2") << false;
    QTest::newRow("backslash") << QStringLiteral("a\\b") << false;
    QTest::newRow("colon") << QStringLiteral("Sat: razrednika") << false;
    QTest::newRow("question") << QStringLiteral("Što?") << false;
    QTest::newRow("quote") << QStringLiteral("\"TZK\"") << false;
    QTest::newRow("control") << QStringLiteral("a\tb") << false;
    QTest::newRow("hidden") << QStringLiteral(".skriveni") << false;
    QTest::newRow("dot") << QStringLiteral(".") << false;
    QTest::newRow("dots") << QStringLiteral("..") << false;
    QTest::newRow("trailing dot") << QStringLiteral("Likovni.") << false;
    // Device names are refused on their own or with an extension, in any case. A longer word that
    // only begins like one is allowed.
    QTest::newRow("device") << QStringLiteral("con") << false;
    QTest::newRow("device with dot") << QStringLiteral("LPT1.plan") << false;
    QTest::newRow("device-like word") << QStringLiteral("Console") << true;
    // DATA is refused; folderAndTakenNames shows data.xml listed as the first plan of a folder.
    QTest::newRow("the first plan's") << QStringLiteral("DATA") << false;
    // Row names count the name's UTF-8 bytes plus four. 251 m's are called 255 bytes and 252 are
    // called 256. 126 letters of U+0161, two bytes each, give 252 bytes and so fail like 252 m's.
    QTest::newRow("255 bytes") << QString(251, QLatin1Char('m')) << true;
    QTest::newRow("256 bytes") << QString(252, QLatin1Char('m')) << false;
    QTest::newRow("long in two-byte letters") << QString(126, QChar(0x0161)) << false;
}

void TestPlanFiles::nameProblem()
{
    QFETCH(QString, name);
    QFETCH(bool, allowed);
    QCOMPARE(PlanFiles::nameProblem(name).isEmpty(), allowed);
}

void TestPlanFiles::folderAndTakenNames()
{
    QTemporaryDir dir;
    // Opening for writing is enough to create an empty file.
    const auto touch = [&](const QString &name) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    touch(QStringLiteral("Priroda.xml"));
    touch(QStringLiteral("matematika.xml"));
    touch(QStringLiteral(".data.xml.lock"));
    touch(QStringLiteral("popis.txt"));
    // A folder with a plan-like name must not be listed. Neither must the hidden lock file or the
    // .txt file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Mapa.xml")));
    // data.xml first though it does not exist yet; folders and other files
    // are no plans.
    QCOMPARE(PlanFiles::inFolder(dir.path()), QStringList({dir.filePath(QStringLiteral("data.xml")),
                                                           dir.filePath(QStringLiteral("matematika.xml")),
                                                           dir.filePath(QStringLiteral("Priroda.xml"))}));
    // takenBy matches names regardless of case and returns the existing file's path, or an empty
    // string when the name is free.
    QCOMPARE(PlanFiles::takenBy(dir.path(), QStringLiteral("Matematika")),
             dir.filePath(QStringLiteral("matematika.xml")));
    QCOMPARE(PlanFiles::takenBy(dir.path(), QStringLiteral("Glazbena")), QString());
    QCOMPARE(PlanFiles::nameOf(dir.filePath(QStringLiteral("Priroda.xml"))), QStringLiteral("Priroda"));
    // data.xml has no plan name of its own.
    QCOMPARE(PlanFiles::nameOf(dir.filePath(QStringLiteral("data.xml"))), QString());
}

void TestPlanFiles::switchList_data()
{
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QStringList>("outside");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("expected");
    const QStringList folder = {"/p/data.xml", "/p/A.xml", "/p/B.xml", "/p/C.xml"};
    // With no history, the folder order stands, data.xml first.
    QTest::newRow("nothing used yet") << QStringList() << QStringList() << 5 << folder;
    QTest::newRow("recent first") << QStringList({"/p/C.xml", "/p/data.xml"}) << QStringList() << 5
                                  << QStringList({"/p/C.xml", "/p/data.xml", "/p/A.xml", "/p/B.xml"});
    // A recent file that is neither in the folder nor in outside is dropped. The rest of the
    // folder follows in folder order.
    QTest::newRow("gone from the folder") << QStringList({"/p/Old.xml", "/p/B.xml"}) << QStringList() << 5
                                          << QStringList({"/p/B.xml", "/p/data.xml", "/p/A.xml", "/p/C.xml"});
    // Paths from other folders are kept only if they are in outside, and at most limit of them. 1
    // and 2 stay, gone is dropped, and 3 would be the third. They keep their place among the
    // recent entries.
    QTest::newRow("other folders while they exist, up to the limit")
        << QStringList({"/x/1.xml", "/p/A.xml", "/x/gone.xml", "/x/2.xml", "/x/3.xml"})
        << QStringList({"/x/1.xml", "/x/2.xml", "/x/3.xml"}) << 2
        << QStringList({"/x/1.xml", "/p/A.xml", "/x/2.xml", "/p/data.xml", "/p/B.xml", "/p/C.xml"});
    // A path repeated in the history appears only once.
    QTest::newRow("twice in the history") << QStringList({"/p/B.xml", "/p/B.xml"}) << QStringList() << 5
                                          << QStringList({"/p/B.xml", "/p/data.xml", "/p/A.xml", "/p/C.xml"});
}

void TestPlanFiles::switchList()
{
    QFETCH(QStringList, recent);
    QFETCH(QStringList, outside);
    QFETCH(int, limit);
    QFETCH(QStringList, expected);
    const QStringList folder = {"/p/data.xml", "/p/A.xml", "/p/B.xml", "/p/C.xml"};
    QCOMPARE(PlanFiles::switchList(recent, folder, outside, limit), expected);
}

QTEST_GUILESS_MAIN(TestPlanFiles)
#include "tst_planfiles.moc"
