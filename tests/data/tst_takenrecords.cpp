// Records an undoable step takes out of a collection and puts back: the
// same records, at the same places, however often it alternates.

#include "data/collections.h"
#include "data/takenrecords.h"

#include <QTest>

namespace {

// Raw pointers let the test check that the very same objects return, not just equal names.
std::vector<razred *> pointers(const RazredList &list)
{
    std::vector<razred *> out;
    for (razred *r : list)
        out.push_back(r);
    return out;
}

// Each record's name is one letter, so a list reads as a string like "abcd".
QByteArray names(const RazredList &list)
{
    QByteArray out;
    for (const razred *r : list)
        out += r->Naziv;
    return out;
}

} // namespace

class TestTakenRecords : public QObject
{
    Q_OBJECT
private slots:
    void takeAndPutBack_data();
    void takeAndPutBack();
};

void TestTakenRecords::takeAndPutBack_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QList<int>>("taken"); // positions, in the order the step names them
    QTest::addColumn<QByteArray>("left");

    QTest::newRow("the last one, as an undone addition")
        << QByteArray("abcde") << QList<int>{4} << QByteArray("abcd");
    QTest::newRow("the last three, as an undone copy")
        << QByteArray("abcde") << QList<int>{2, 3, 4} << QByteArray("ab");
    QTest::newRow("the first") << QByteArray("abcde") << QList<int>{0} << QByteArray("bcde");
    QTest::newRow("scattered, named out of order")
        << QByteArray("abcdefg") << QList<int>{5, 1, 3} << QByteArray("aceg");
    QTest::newRow("all") << QByteArray("abc") << QList<int>{2, 0, 1} << QByteArray();
    QTest::newRow("the only one") << QByteArray("a") << QList<int>{0} << QByteArray();
    QTest::newRow("none") << QByteArray("abc") << QList<int>{} << QByteArray("abc");
    // A record the list does not hold (-1 below) is passed over.
    QTest::newRow("one not in the list") << QByteArray("abcd") << QList<int>{1, -1} << QByteArray("acd");
}

void TestTakenRecords::takeAndPutBack()
{
    QFETCH(QByteArray, list);
    QFETCH(QList<int>, taken);
    QFETCH(QByteArray, left);

    RazredList razredi;
    // One record per letter, owned by the list.
    for (const char c : list)
        razredi.append(std::make_unique<razred>(razred{QByteArray(1, c)}));
    // A record that is never in the list, used for a place of -1.
    razred stranger{"x"};
    const std::vector<razred *> before = pointers(razredi);
    std::vector<razred *> records;
    for (const int place : taken)
        records.push_back(place < 0 ? &stranger : before[size_t(place)]);

    // The step is given the records in the order the row names them.
    TakenRecords<razred> step(records);
    // Two rounds show that taking and putting back can alternate without drift.
    for (int round = 0; round < 2; ++round) {
        step.takeFrom(razredi);
        QCOMPARE(names(razredi), left);
        // Something counts as taken only if the list actually shrank: "none" leaves it false, and
        // the stranger alone would too.
        QCOMPARE(step.isTaken(), razredi.count() < list.size());
        // Taking twice takes nothing more.
        step.takeFrom(razredi);
        QCOMPARE(names(razredi), left);

        step.putBack(razredi);
        QCOMPARE(names(razredi), list);
        // Every record is back at its old index, as the same object.
        QVERIFY(pointers(razredi) == before);
        QVERIFY(!step.isTaken());
        // Putting back a second time changes nothing.
        step.putBack(razredi);
        QVERIFY(pointers(razredi) == before);
    }
    // The step's own record list, stranger included, keeps its order through all of this.
    QVERIFY(step.records() == records);
}

QTEST_APPLESS_MAIN(TestTakenRecords)
#include "tst_takenrecords.moc"
