// What the list of earlier versions says of each: how it differs from the
// plan of now, in Croatian counting, counted from summaries that a plan
// and the same plan read back from its file agree on.

#include "data/datafile.h"
#include "data/versionsummary.h"
#include "support/planfile.h"

#include <QTest>

Q_DECLARE_METATYPE(VersionDifference)

namespace {

// Reads the bytes the way a saved plan is read back: the raw bytes and their parsed content both
// go to summarizeFile. Summaries built here can then be set against those built from a live
// snapshot.
VersionSummary ofFile(const QByteArray &bytes)
{
    return summarizeFile(bytes, parseDataFile(bytes));
}

// The arguments follow the brace order of VersionDifference. The defaults leave renamed classes at
// zero and subject and settings unchanged, so most rows give only the counts they test.
VersionDifference difference(qsizetype topicsMore, qsizetype classesMore, qsizetype topicsChanged,
                             qsizetype classesChanged = 0, bool subject = false, bool settings = false)
{
    return {topicsMore, classesMore, topicsChanged, classesChanged, subject, settings};
}

} // namespace

class TestVersionSummary : public QObject
{
    Q_OBJECT

private slots:
    void differenceText_data();
    void differenceText();
    void aDeletedClassAndAnEditedTopic();
    void aPlanAndItsFileReadBackAreTheSame();
    void aSummaryKeptOnDiskComesBackWhole();
};

void TestVersionSummary::differenceText_data()
{
    QTest::addColumn<VersionDifference>("difference");
    QTest::addColumn<QString>("text");

    // The rows pick Croatian plural forms by number. 1 and 21 take "tema"/"izmijenjena", 2–4 and
    // 22 take "teme"/"izmijenjene", and 5 and up, 11–14 included, take "tema"/"izmijenjeno". A
    // negative count prints as its absolute value with "manje".
    QTest::newRow("as in the window")
        << difference(3, -1, 5) << "3 teme više, 1 razred manje, 5 tema izmijenjeno";
    // An all-zero difference gives one whole phrase instead of an empty list.
    QTest::newRow("same") << difference(0, 0, 0) << "isto kao sadašnji plan";
    QTest::newRow("one") << difference(-1, 1, 1, 1)
                         << "1 tema manje, 1 razred više, 1 tema izmijenjena, "
                            "1 razred preimenovan";
    QTest::newRow("two to four")
        << difference(2, -4, 3, 2)
        << "2 teme više, 4 razreda manje, 3 teme izmijenjene, 2 razreda preimenovana";
    QTest::newRow("five and more")
        << difference(-5, 7, 20, 5)
        << "5 tema manje, 7 razreda više, 20 tema izmijenjeno, 5 razreda preimenovano";
    QTest::newRow("eleven to fourteen")
        << difference(11, 12, 14) << "11 tema više, 12 razreda više, 14 tema izmijenjeno";
    QTest::newRow("twenty-one, twenty-two") << difference(21, 0, 22) << "21 tema više, 22 teme izmijenjene";
    // The subject and settings flags add phrases that carry no count.
    QTest::newRow("the other values")
        << difference(0, 0, 0, 0, true, true) << "drugi naziv predmeta, druge postavke ispisa";
}

void TestVersionSummary::differenceText()
{
    QFETCH(VersionDifference, difference);
    QFETCH(QString, text);
    // The leading :: calls the free differenceText, not this slot of the same name.
    QCOMPARE(::differenceText(difference), text);
}

void TestVersionSummary::aDeletedClassAndAnEditedTopic()
{
    const QByteArray yesterday =
        planFile({"5.a", "8.b", "6.c"}, {{"5.a", "Voda"}, {"8.b", "Zrak"}, {"8.b", "Tlo"}, {"6.c", "Kiša"}});
    // Today 8.b has gone with its topics, and "Kiša" has a new title.
    const QByteArray today = planFile({"5.a", "6.c"}, {{"5.a", "Voda"}, {"6.c", "Snijeg"}});

    // Yesterday's plan has 3 classes and 4 topics against today's 2 and 2, giving "2 teme više"
    // and "1 razred više". "Kiša" becoming "Snijeg" in 6.c is the one edited topic. Swapping the
    // arguments flips više to manje but keeps the edit count.
    const VersionSummary version = ofFile(yesterday);
    QCOMPARE(version.classCount(), 3);
    QCOMPARE(version.topicCount(), 4);
    QCOMPARE(::differenceText(versionDifference(version, ofFile(today))),
             QStringLiteral("2 teme više, 1 razred više, 1 tema izmijenjena"));
    QCOMPARE(::differenceText(versionDifference(ofFile(today), version)),
             QStringLiteral("2 teme manje, 1 razred manje, 1 tema izmijenjena"));
    // Order is not a difference; the same topic twice is two topics.
    QCOMPARE(::differenceText(versionDifference(
                 ofFile(planFile({"6.c", "5.a"}, {{"6.c", "Snijeg"}, {"5.a", "Voda"}, {"5.a", "Voda"}})),
                 ofFile(today))),
             QStringLiteral("1 tema više"));
}

void TestVersionSummary::aPlanAndItsFileReadBackAreTheSame()
{
    // Values with blanks at their ends, which a read trims away.
    RazredList razredi;
    // Each value has blanks at its ends, so the summary of the snapshot must match the trimmed
    // values that a read gives.
    razredi.append(std::make_unique<razred>(razred{" 5.a "}));
    TemaList teme;
    auto t = std::make_unique<tema>();
    t->Razred = "5.a";
    t->Naziv = "\tVoda ";
    t->Keywords.setText("\r\nkiša\r\nsnijeg\r\n\r\n");
    teme.append(std::move(t));
    DataFileEntries entries;
    entries.predmet = "Priroda ";
    entries.ucitelj = " Ana";
    entries.printer = "Ured";

    // Both with and without the plan block, a plan and its own file must agree. Without the block
    // the summary holds no topics, so the count is 0.
    for (const bool planBlock : {true, false}) {
        DataFileSnapshot snapshot = planSnapshot(razredi, teme, entries);
        snapshot.planBlock = planBlock;
        const VersionSummary now = summarizeSnapshot(snapshot);
        const VersionSummary read = ofFile(serializeDataFile(snapshot));
        QVERIFY(versionDifference(read, now).isSame());
        QCOMPARE(read.topics, now.topics);
        QCOMPARE(now.topicCount(), planBlock ? 1 : 0);
    }
    // Yet a real change shows.
    DataFileSnapshot snapshot = planSnapshot(razredi, teme, entries);
    // The file is written before the teacher changes, so it stands for the earlier version.
    const QByteArray file = serializeDataFile(snapshot);
    entries.ucitelj = "Ana Horvat";
    // Only the teacher differs, and it shows as the settings phrase with no counts.
    QCOMPARE(::differenceText(
                 versionDifference(ofFile(file), summarizeSnapshot(planSnapshot(razredi, teme, entries)))),
             QStringLiteral("druge postavke ispisa"));
}

void TestVersionSummary::aSummaryKeptOnDiskComesBackWhole()
{
    // An empty plan keeps empty lists, which must come back as well as full ones.
    const QList<QByteArray> files = {
        planFile({"5.a", "8.b"}, {{"5.a", "Voda"}, {"8.b", "Zrak"}, {"8.b", "Tlo"}}), planFile({}, {})};
    for (const QByteArray &file : files) {
        const VersionSummary s = ofFile(file);
        // An encoded summary must decode to the same size, hash, class list and topic list. This
        // holds for the empty plan as well as the full one.
        const QByteArray encoded = encodeSummary(s);
        const std::optional<VersionSummary> back = decodeSummary(encoded);
        QVERIFY(back);
        QCOMPARE(back->fileSize, file.size());
        QCOMPARE(back->contentHash, s.contentHash);
        QCOMPARE(back->classes, s.classes);
        QCOMPARE(back->topics, s.topics);
        QVERIFY(versionDifference(*back, s).isSame());
        // Anything cut short, or with more after it, is no summary.
        for (qsizetype size = 0; size < encoded.size(); size += 7)
            QVERIFY(!decodeSummary(encoded.first(size)));
        QVERIFY(!decodeSummary(encoded + "x"));
    }
}

QTEST_GUILESS_MAIN(TestVersionSummary)
#include "tst_versionsummary.moc"
