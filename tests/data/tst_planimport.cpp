// Taking topics from another plan file: which files are read, how their
// topics are offered, and the order the chosen ones are copied in.

#include "data/incoming.h"
#include "data/planimport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file has three listed classes, two differing only in case, and six topics, one of them with
// no RAZRED. The indexes below are positions in TEME: Biljke 0, Zrak 1, Jesen 2, Vjetar 3, Bez
// razreda 4, Voda 5.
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

// Writes the bytes whole or aborts the run, and returns the full path.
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
    void incomingValues_data();
    void incomingValues();
    void screeningLeavesOutRefusedTopicsAndClasses();
    void existingCopiesMatchTitleAndMonthInTheirTarget();
};

void TestPlanImport::topicsAreGroupedAsTheTopicListShowsThem()
{
    const DataFileContent content = parseDataFile(kOther);
    QCOMPARE(content.ucitelj, QByteArray("Ana"));
    QByteArrayList seen;
    // Each group prints as its name, a colon or the unlisted mark, then the Naziv of each topic
    // looked up by index in content.teme.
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
    // Copies follow topic index order across all targets (0, 1, 3, 5), not the order in which the
    // selection listed them.
    QCOMPARE(copies, QByteArrayList({"5.a/Biljke", "8.c/Zrak", "8.c/Vjetar", "5.a/Voda"}));
    // A copy's source is the parsed topic itself, the same pointer held in content.teme.
    QVERIFY(plan.copies.front().source == content.teme.front().get());
}

void TestPlanImport::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // the start of the message; none when read
    QTest::newRow("plan file") << "plan" << QString();
    QTest::newRow("empty file reads as an empty plan") << "empty" << QString();
    // Errors are matched only by how they start, since the rest carries the path.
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
    // Each kind sets up its path. missing leaves drugi.xml unwritten, and unreadable writes it
    // here and locks it below.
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
        // Running as root ignores the permission bits, so the file would still be read.
        if (geteuid() == 0)
            QSKIP("root reads any file");
        // Empty permissions clear every access bit, the owner's included.
        QVERIFY(QFile::setPermissions(path, {}));
    }

    const PlanFileRead read = readPlanFile(path);
    // ok must be true exactly when no error is expected. An empty prefix matches any error text,
    // including none.
    QCOMPARE(read.ok, error.isEmpty());
    QVERIFY2(read.error.startsWith(error), qPrintable(read.error));
    if (kind == QLatin1String("plan")) {
        // These counts come from kOther: 3 classes and 6 topics.
        QCOMPARE(read.content.razredi.size(), size_t(3));
        QCOMPARE(read.content.teme.size(), size_t(6));
    }
    if (kind == QLatin1String("fifo"))
        QVERIFY(read.error.contains(QStringLiteral("nije obična datoteka")));
    if (kind == QLatin1String("folder"))
        QVERIFY(read.error.contains(QStringLiteral("mapa, a ne datoteka")));
}

void TestPlanImport::incomingValues_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<bool>("fromOtherFile");
    QTest::addColumn<QString>("problem");
    const QString tag = QStringLiteral("oznaka %1 ne može se spremiti u datoteku s podacima.");
    // Non-ASCII bytes pass in both rows, whatever characters they stand for.
    QTest::newRow("plain") << QByteArray("Biljke \x9a") << true << true << QString();
    QTest::newRow("undefined byte") << QByteArray("7.b\x81") << true << true << QString();
    // An upper-case tag in a value is refused and named in the message. A lower-case one passes.
    QTest::newRow("opening tag") << QByteArray("7.c <TEME>") << true << true << tag.arg("<TEME>");
    QTest::newRow("closing tag in a list")
        << QByteArray("a\r\n</TEMA>\r\n") << false << true << tag.arg("</TEMA>");
    // A tag is refused even in her own plan, while the line-length limit applies only to values
    // from another file.
    QTest::newRow("tag in her own plan") << QByteArray("<UCITELJ>") << true << false << tag.arg("<UCITELJ>");
    QTest::newRow("lower-case tag") << QByteArray("<teme>") << true << true << QString();
    QTest::newRow("line break in a one-line value")
        << QByteArray("a\r\nb") << true << true
        << QStringLiteral("ima više redaka, a smije imati samo jedan.");
    QTest::newRow("line breaks in a list") << QByteArray("a\r\nb\r\n") << false << true << QString();
    // kLongestIncomingLine bytes pass and one more fails. The message writes both counts with a
    // dot as the thousands separator.
    QTest::newRow("longest line") << QByteArray(kLongestIncomingLine, 'x') << true << true << QString();
    QTest::newRow("line too long") << QByteArray(kLongestIncomingLine + 1, 'x') << true << true
                                   << "ima 1.001 znakova, a može ih imati najviše 1.000.";
    QTest::newRow("her own long line")
        << QByteArray(kLongestIncomingLine + 1, 'x') << true << false << QString();
    // Lists have their own, larger limit, kLongestIncomingText.
    QTest::newRow("list too long") << QByteArray(kLongestIncomingText + 1, 'x') << false << true
                                   << "ima 30.001 znakova, a može ih imati najviše 30.000.";
}

void TestPlanImport::incomingValues()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, oneLine);
    QFETCH(bool, fromOtherFile);
    QFETCH(QString, problem);
    QCOMPARE(incomingValueProblem(value, oneLine ? TextLines::One : TextLines::Many,
                                  fromOtherFile ? ValueSource::OtherFile : ValueSource::ThisPlan),
             problem);
}

void TestPlanImport::screeningLeavesOutRefusedTopicsAndClasses()
{
    DataFileContent content = parseDataFile(kOther);
    // A tag on the second line of Zrak's activities must get that topic refused.
    content.teme[1]->Aktivnosti.setText("igra\r\n<PODNASLOV>\r\n");
    RazredList razredi;
    auto own = std::make_unique<razred>();
    own->Naziv = "8.C <TEME>"; // her own class, as her file may hold it
    razredi.append(std::move(own));
    // Zrak holds a tag; "8.c <teme>" is no tag, but it is her class's name
    // as the topic list matches names, and the copies would take that name.
    const CopyPlan plan = importPlan(content, {{"5.a", {0, 1}}, {"8.c <teme>", {3}}, {"9.a", {5}}}, false);
    QList<LeftOut> leftOut;
    // screening drops the "8.c <teme>" target with Vjetar, and Zrak for its activities. 9.a,
    // though missing from her classes, stays with Voda.
    const CopyPlan screened = screenCopyPlan(razredi, plan, ValueSource::OtherFile, &leftOut);
    QCOMPARE(screened.targets, QByteArrayList({"5.a", "9.a"}));
    QByteArrayList copies;
    for (const TopicCopy &c : screened.copies)
        copies << c.target + '/' + c.source->Naziv;
    QCOMPARE(copies, QByteArrayList({"5.a/Biljke", "9.a/Voda"}));
    // Here the refused class comes first in leftOut, named as her own list spells it, followed by
    // the refused topic.
    QCOMPARE(leftOut.size(), 2);
    QCOMPARE(leftOut[0].what, QStringLiteral("razred „8.C <TEME>“ sa svojim temama"));
    QCOMPARE(leftOut[1].what, QStringLiteral("tema „Zrak“"));
    QCOMPARE(leftOut[1].reason,
             QStringLiteral("aktivnosti: oznaka <PODNASLOV> ne može se spremiti u datoteku s podacima."));
}

void TestPlanImport::existingCopiesMatchTitleAndMonthInTheirTarget()
{
    const DataFileContent content = parseDataFile(kOther);
    RazredList razredi;
    TemaList teme;
    const auto add = [&teme](const QByteArray &razred, const QByteArray &naziv, qint32 month, qint32 year) {
        auto t = std::make_unique<tema>();
        t->Razred = razred;
        t->Naziv = naziv;
        t->Mjesec = month;
        t->Godina = year;
        teme.append(std::move(t));
    };
    add("5.A", "Biljke", 1, 2031); // the file's Biljke has month 1 too (no MJESEC): another year still counts
    add("5.a", "Jesen", 2, 2008);  // another month
    add("6.b", "Voda", 1, 2008);   // another class
    // The plan copies Biljke, Jesen and Voda to 5.a.
    const CopyPlan plan = importPlan(content, {{"5.a", {0, 2, 5}}}, false);
    const std::vector<bool> existing = existingCopies(razredi, teme, plan);
    // A copy counts as existing when its target, matched regardless of case, already holds the
    // same title in the same month, whatever the year. Only Biljke matches.
    QCOMPARE(existing, (std::vector<bool>{true, false, false}));
    // withoutCopies drops only the flagged copies and leaves the targets as they were. The
    // remaining copies keep their order, Jesen first.
    const CopyPlan left = withoutCopies(plan, existing);
    QCOMPARE(left.targets, plan.targets);
    QCOMPARE(left.copies.size(), size_t(2));
    QCOMPARE(left.copies[0].source->Naziv, QByteArray("Jesen"));
}

QTEST_GUILESS_MAIN(TestPlanImport)
#include "tst_planimport.moc"
