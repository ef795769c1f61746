// Other plans read from their files: where a topic found in a file read
// earlier is now, and what the shelf hands out once a read is in.

#include "data/planshelf.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// "class/title" pairs as topics.
TemaList topics(const QStringList &pairs)
{
    TemaList teme;
    for (const QString &pair : pairs) {
        auto t = std::make_unique<tema>();
        // section(u'/', 0, 0) takes the text before the first slash and section(u'/', 1) takes
        // everything after it, so a title that holds a slash stays whole.
        t->Razred = pair.section(u'/', 0, 0).toLatin1();
        t->Naziv = pair.section(u'/', 1).toLatin1();
        teme.append(std::move(t));
    }
    return teme;
}

} // namespace

class TestPlanShelf : public QObject
{
    Q_OBJECT
private slots:
    void placeOfTopic_data();
    void placeOfTopic();
    void readsOnceUntilChanged();
};

void TestPlanShelf::placeOfTopic_data()
{
    QTest::addColumn<QStringList>("now");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("found"); // class/title
    QTest::addColumn<int>("place");

    // Index 1 still holds the class and title that were found there, so the place stays 1.
    QTest::newRow("still there") << QStringList{"5.a/Voda", "5.a/Voda"} << 1 << "5.a/Voda" << 1;
    // Index 0 now holds another topic, so the search finds Voda at 1.
    QTest::newRow("moved") << QStringList{"5.a/Zrak", "5.a/Voda"} << 0 << "5.a/Voda" << 1;
    // A match needs both class and title: 6.b/Voda at index 0 has the right title only, so
    // 5.a/Voda at 1 is the answer.
    QTest::newRow("same title, other class") << QStringList{"6.b/Voda", "5.a/Voda"} << 0 << "5.a/Voda" << 1;
    // No topic matches, and -1 says the topic is gone.
    QTest::newRow("gone") << QStringList{"5.a/Zrak"} << 0 << "5.a/Voda" << -1;
    // Index 7 lies past the end of a one-topic list, yet the topic is still found at 0.
    QTest::newRow("file shorter now") << QStringList{"5.a/Voda"} << 7 << "5.a/Voda" << 0;
}

void TestPlanShelf::placeOfTopic()
{
    QFETCH(QStringList, now);
    QFETCH(int, index);
    QFETCH(QString, found);
    QFETCH(int, place);
    const TemaList teme = topics(now);
    // The title goes before the class in the call, while the test data writes them class first.
    QCOMPARE(
        ::placeOfTopic(teme, index, found.section(u'/', 1).toLatin1(), found.section(u'/', 0, 0).toLatin1()),
        qsizetype(place));
}

void TestPlanShelf::readsOnceUntilChanged()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("Matematika.xml"));
    const QString gone = dir.filePath(QStringLiteral("Glazbena.xml"));
    auto write = [&](const QByteArray &title) {
        QFile f(good);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "<RAZREDI><RAZRED><NAZIV>5.a</NAZIV></RAZRED></RAZREDI><TEME><TEMA><RAZRED>5.a</RAZRED><NAZIV>" +
            title + "</NAZIV></TEMA></TEME>");
    };
    write("Voda");

    PlanShelf shelf;
    QSignalSpy changed(&shelf, &PlanShelf::changed);
    // The first path is never written, so its entry must come back with an error and no plan;
    // entries follow the order of the paths asked for.
    shelf.want({gone, good});
    // want() only starts the read. The plans stay empty until the read ends and changed is
    // emitted.
    QVERIFY(shelf.isReading());
    QVERIFY(shelf.plans().isEmpty()); // nothing waits for the read
    // QTRY_COMPARE runs the event loop until the signal arrives or the wait times out.
    QTRY_COMPARE(changed.count(), 1);
    QList<PlanOnShelf> plans = shelf.plans();
    QCOMPARE(plans.size(), 2);
    QCOMPARE(plans[0].path, gone);
    QVERIFY(!plans[0].plan);
    QVERIFY(!plans[0].error.isEmpty());
    QCOMPARE(plans[1].plan->teme.at(0)->Naziv, QByteArray("Voda"));

    // Unchanged: nothing read again, the same records handed out.
    shelf.want({good});
    QVERIFY(!shelf.isReading());
    // The path that is no longer wanted drops out of the list.
    QCOMPARE(shelf.plans().size(), 1);
    QCOMPARE(shelf.plans().first().plan, plans[1].plan);

    // The new title gives the file new content, and the next want() must read it again.
    write("Voda i zrak");
    shelf.want({good});
    QVERIFY(shelf.isReading());
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(shelf.plans().first().plan->teme.at(0)->Naziv, QByteArray("Voda i zrak"));
}

QTEST_MAIN(TestPlanShelf)
#include "tst_planshelf.moc"
