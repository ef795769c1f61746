// Taking topics from another plan file: which files are read, how their
// topics are offered, and the order the chosen ones are copied in.

#include "data/planimport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kOther = "<RAZREDI>\n"
                          "<RAZRED><NAZIV>5.a</NAZIV></RAZRED>\n"
                          "<RAZRED><NAZIV>6.b</NAZIV></RAZRED>\n"
                          "<RAZRED><NAZIV>5.A</NAZIV></RAZRED>\n"
                          "</RAZREDI>\n<TEME>\n"
                          "<TEMA><RAZRED>5.a</RAZRED><NAZIV>Biljke</NAZIV></TEMA>\n"
                          "<TEMA><RAZRED>7.c</RAZRED><NAZIV>Zrak</NAZIV></TEMA>\n"
                          "<TEMA><RAZRED>5.A</RAZRED><NAZIV>Jesen</NAZIV></TEMA>\n"
                          "<TEMA><RAZRED>7.C</RAZRED><NAZIV>Vjetar</NAZIV></TEMA>\n"
                          "<TEMA><NAZIV>Bez razreda</NAZIV></TEMA>\n"
                          "<TEMA><RAZRED>5.a</RAZRED><NAZIV>Voda</NAZIV></TEMA>\n"
                          "</TEME>\n<PREDMET>Priroda</PREDMET>\n<UCITELJ>Ana</UCITELJ>";

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
    return path;
}

} // namespace

class TestPlanImport : public QObject
{
    Q_OBJECT
private slots:
    void topicsAreGroupedAsTheTopicListShowsThem();
    void chosenTopicsAreCopiedInFileOrder();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
};

void TestPlanImport::topicsAreGroupedAsTheTopicListShowsThem()
{
    const DataFileContent content = parseDataFile(kOther);
    QCOMPARE(content.ucitelj, QByteArray("Ana"));
    QByteArrayList seen;
    for (const ImportGroup &g : importGroups(content)) {
        QByteArray line = g.name + (g.listed ? ":" : " (unlisted):");
        for (qsizetype i : g.topics)
            line += ' ' + content.teme[size_t(i)]->Naziv;
        seen << line;
    }
    // 5.A shows the same topics as 5.a, which has them; 7.c and 7.C are one
    // group, named as its first topic names it.
    QCOMPARE(seen, QByteArrayList({"5.a: Biljke Jesen Voda", "6.b:", "5.A:", "7.c (unlisted): Zrak Vjetar",
                                   " (unlisted): Bez razreda"}));
}

void TestPlanImport::chosenTopicsAreCopiedInFileOrder()
{
    const DataFileContent content = parseDataFile(kOther);
    // Group order is not file order: Zrak (1) and Vjetar (3) stand between
    // the topics of 5.a (0, 2, 5); 6.b is taken with no topics.
    const CopyPlan plan = importPlan(content, {{"5.a", {0, 5}}, {"6.b", {}}, {"8.c", {3, 1}}}, true);
    QCOMPARE(plan.targets, QByteArrayList({"5.a", "6.b", "8.c"}));
    QVERIFY(plan.raiseYear);
    QByteArrayList copies;
    for (const TopicCopy &c : plan.copies)
        copies << c.target + '/' + c.source->Naziv;
    QCOMPARE(copies, QByteArrayList({"5.a/Biljke", "8.c/Zrak", "8.c/Vjetar", "5.a/Voda"}));
    QVERIFY(plan.copies.front().source == content.teme.front().get());
}

void TestPlanImport::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // the start of the message; none when read
    QTest::newRow("plan file") << "plan" << QString();
    QTest::newRow("empty file reads as an empty plan") << "empty" << QString();
    QTest::newRow("missing") << "missing"
                             << "Datoteka „";
    QTest::newRow("folder") << "folder"
                            << "Datoteku „";
    QTest::newRow("pipe") << "fifo"
                          << "Datoteku „";
    QTest::newRow("device") << "device"
                            << "Datoteku „/dev/null“ nije moguće pročitati: to nije obična";
    QTest::newRow("unreadable") << "unreadable"
                                << "Datoteku „";
}

void TestPlanImport::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("drugi.xml"));
    if (kind == QLatin1String("plan") || kind == QLatin1String("unreadable"))
        path = writeFile(dir, QStringLiteral("drugi.xml"), kOther);
    else if (kind == QLatin1String("empty"))
        path = writeFile(dir, QStringLiteral("drugi.xml"), {});
    else if (kind == QLatin1String("folder"))
        path = dir.path();
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0); // nobody ever writes to it
    else if (kind == QLatin1String("device"))
        path = QStringLiteral("/dev/null");
    if (kind == QLatin1String("unreadable")) {
        if (geteuid() == 0)
            QSKIP("root reads any file");
        QVERIFY(QFile::setPermissions(path, {}));
    }

    const PlanFileRead read = readPlanFile(path);
    QCOMPARE(read.ok, error.isEmpty());
    QVERIFY2(read.error.startsWith(error), qPrintable(read.error));
    if (kind == QLatin1String("plan")) {
        QCOMPARE(read.content.razredi.size(), size_t(3));
        QCOMPARE(read.content.teme.size(), size_t(6));
    }
    if (kind == QLatin1String("fifo"))
        QVERIFY(read.error.contains(QStringLiteral("nije obična datoteka")));
    if (kind == QLatin1String("folder"))
        QVERIFY(read.error.contains(QStringLiteral("mapa, a ne datoteka")));
}

QTEST_GUILESS_MAIN(TestPlanImport)
#include "tst_planimport.moc"
