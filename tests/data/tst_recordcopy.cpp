// The copies a save writes from while the user goes on editing: after any
// change, brought up to date, they are the live records again, field for
// field, and none of them is a live record.

#include "data/collections.h"
#include "data/recordcopy.h"

#include <QTest>

#include <functional>

namespace {

using Change = std::function<void(RazredList &, TemaList &)>;

std::unique_ptr<tema> topic(const QByteArray &title)
{
    auto t = std::make_unique<tema>();
    t->Razred = "5.a";
    t->Naziv = title;
    // Two key terms given with CRLF line ends.
    t->Keywords.setText("voda\r\nzrak\r\n");
    return t;
}

QMap<QString, Change> changes()
{
    // QMap orders the rows by name. changes() builds a new map on every call, so the data and test
    // functions each get their own lambdas.
    QMap<QString, Change> c;
    c[QStringLiteral("nothing")] = [](RazredList &, TemaList &) {};
    c[QStringLiteral("a title typed")] = [](RazredList &, TemaList &t) { t.at(1)->Naziv = "Oblaci"; };
    // This change and the next alter the title's bytes while the record object stays the same.
    c[QStringLiteral("a title grown in place")] = [](RazredList &, TemaList &t) { t.at(1)->Naziv += "x"; };
    c[QStringLiteral("a title shortened in place")] = [](RazredList &, TemaList &t) {
        t.at(1)->Naziv.chop(1);
    };
    c[QStringLiteral("key terms set again")] = [](RazredList &, TemaList &t) {
        t.at(0)->Keywords.setText("voda\r\nzemlja\r\n");
    };
    c[QStringLiteral("a line added")] = [](RazredList &, TemaList &t) {
        t.at(2)->Aktivnosti.append("crtanje");
    };
    c[QStringLiteral("month and year")] = [](RazredList &, TemaList &t) {
        t.at(2)->Mjesec = 12;
        t.at(0)->Godina = 2010;
    };
    c[QStringLiteral("moved to another class")] = [](RazredList &, TemaList &t) { t.at(0)->Razred = "6.b"; };
    // Changes one byte of the first class name in place, making "5.a" into "7.a".
    c[QStringLiteral("a class renamed")] = [](RazredList &r, TemaList &) { r.at(0)->Naziv[0] = '7'; };
    // Swaps the first and third topics, so the same records sit at new indexes.
    c[QStringLiteral("topics exchanged")] = [](RazredList &, TemaList &t) { t.exchange(0, 2); };
    c[QStringLiteral("a topic added")] = [](RazredList &, TemaList &t) { t.append(topic("Tlo")); };
    c[QStringLiteral("the first topic deleted")] = [](RazredList &, TemaList &t) { t.take(0); };
    c[QStringLiteral("every topic deleted")] = [](RazredList &, TemaList &t) { t.clear(); };
    c[QStringLiteral("a class put back in the middle")] = [](RazredList &r, TemaList &) {
        std::vector<std::unique_ptr<razred>> back;
        back.push_back(std::make_unique<razred>(razred{"5.b"}));
        // Inserts the new class at index 1, between 5.a and 6.b.
        r.insertAt({1}, std::move(back));
    };
    return c;
}

} // namespace

class TestRecordCopy : public QObject
{
    Q_OBJECT
private slots:
    void copiesFollowEveryChange_data();
    void copiesFollowEveryChange();
};

void TestRecordCopy::copiesFollowEveryChange_data()
{
    QTest::addColumn<QString>("change");
    for (const QString &name : changes().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestRecordCopy::copiesFollowEveryChange()
{
    QFETCH(QString, change);
    RazredList razredi;
    razredi.append(std::make_unique<razred>(razred{"5.a"}));
    razredi.append(std::make_unique<razred>(razred{"6.b"}));
    TemaList teme;
    for (const QByteArray title : {"Biljke", "Voda", "Zrak"})
        teme.append(topic(title));
    RazredList razrediCopy;
    TemaList temeCopy;
    // The first updateCopy fills empty copies. The second, after the change, must bring existing
    // copies up to date.
    updateCopy(razrediCopy, razredi);
    updateCopy(temeCopy, teme);

    changes().value(change)(razredi, teme);
    updateCopy(razrediCopy, razredi);
    updateCopy(temeCopy, teme);

    QCOMPARE(razrediCopy.count(), razredi.count());
    for (qsizetype i = 0; i < razredi.count(); ++i) {
        // The record is equal in content, yet it is a different object, so a save reading the copy
        // never touches a live record.
        QVERIFY(*razrediCopy.at(i) == *razredi.at(i));
        QVERIFY(razrediCopy.at(i) != razredi.at(i));
    }
    QCOMPARE(temeCopy.count(), teme.count());
    for (qsizetype i = 0; i < teme.count(); ++i) {
        QVERIFY(*temeCopy.at(i) == *teme.at(i));
        QVERIFY(temeCopy.at(i) != teme.at(i));
    }
}

QTEST_APPLESS_MAIN(TestRecordCopy)
#include "tst_recordcopy.moc"
