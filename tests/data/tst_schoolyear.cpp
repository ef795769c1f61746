// Carrying classes into the next school year: the proposed class names, the
// raised years, which topics go where, and the one step that copies them.

#include "data/schoolyear.h"
#include "data/topiccopy.h"

#include <QTest>

#include <limits>

namespace {

razred *addClass(RazredList &razredi, const QByteArray &name)
{
    auto r = std::make_unique<razred>();
    r->Naziv = name;
    // append returns a pointer to the record the list now owns.
    return razredi.append(std::move(r));
}

tema *addTopic(TemaList &teme, const QByteArray &razred, const QByteArray &naziv, qint32 godina = 2008)
{
    auto t = std::make_unique<tema>();
    t->Razred = razred;
    t->Predmet = "Priroda";
    t->Naziv = naziv;
    t->Mjesec = 9;
    t->Godina = godina;
    // The empty middle line must survive copying, as checked at the end of the carry-over test.
    t->Keywords.setText("jesen\r\n\r\nlisce\r\n");
    t->BrSati = "2";
    return teme.append(std::move(t));
}

QByteArrayList names(const RazredList &razredi)
{
    QByteArrayList out;
    for (const razred *r : razredi)
        out << r->Naziv;
    return out;
}

// "class/title/year" of every topic from `from` on.
QByteArrayList topics(const TemaList &teme, qsizetype from = 0)
{
    QByteArrayList out;
    for (qsizetype i = from; i < teme.count(); ++i)
        out << teme.at(i)->Razred + '/' + teme.at(i)->Naziv + '/' + QByteArray::number(teme.at(i)->Godina);
    return out;
}

// "name new? count" of every target.
QByteArrayList targetList(const QList<CopyTarget> &targets)
{
    QByteArrayList out;
    for (const CopyTarget &t : targets)
        out << t.name + (t.isNew ? " new " : " old ") + QByteArray::number(t.topics);
    return out;
}

} // namespace

class TestSchoolYear : public QObject
{
    Q_OBJECT
private slots:
    void gradeNames_data();
    void gradeNames();
    void years_data();
    void years();
    void carryOverCopiesIntoNewAndExistingClasses();
    void targetsResolveAsTheTopicListMatches_data();
    void targetsResolveAsTheTopicListMatches();
};

void TestSchoolYear::gradeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("next");
    QTest::newRow("5.a") << QByteArray("5.a") << QByteArray("6.a");
    QTest::newRow("5.A") << QByteArray("5.A") << QByteArray("6.A");
    QTest::newRow("8.b") << QByteArray("8.b") << QByteArray("9.b");
    QTest::newRow("10.c") << QByteArray("10.c") << QByteArray("11.c");
    // The first run of digits is raised and everything around it is kept as it is; a name with no
    // digits stays as it was.
    QTest::newRow("a5") << QByteArray("a5") << QByteArray("a5");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("5") << QByteArray("5") << QByteArray("6");
    QTest::newRow("5.a razred") << QByteArray("5.a razred") << QByteArray("6.a razred");
    QTest::newRow("9.a carries") << QByteArray("9.a") << QByteArray("10.a");
    // Carries can make the number longer: 99 becomes 100.
    QTest::newRow("99 carries twice") << QByteArray("99") << QByteArray("100");
    QTest::newRow("blanks before kept") << QByteArray(" \t5.a") << QByteArray(" \t6.a");
    QTest::newRow("only blanks") << QByteArray("  ") << QByteArray("  ");
    // A leading zero keeps the width until a carry needs one more digit.
    QTest::newRow("leading zero") << QByteArray("08.a") << QByteArray("09.a");
    QTest::newRow("leading zero carried") << QByteArray("09.a") << QByteArray("10.a");
    QTest::newRow("longer than any integer")
        << QByteArray("99999999999999999999999.a") << QByteArray("100000000000000000000000.a");
    // Only the first number changes, even when a later one is equal to the new value.
    QTest::newRow("only the first number") << QByteArray("5. i 6. razred") << QByteArray("6. i 6. razred");
    QTest::newRow("letter of the code page") << QByteArray("7.\xe8") << QByteArray("8.\xe8"); // 7.č
    // A minus sign is not part of the number, so the name is left unchanged.
    QTest::newRow("sign is no number") << QByteArray("-5") << QByteArray("-5");
}

void TestSchoolYear::gradeNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, next);
    QCOMPARE(nextGradeName(name), next);
}

void TestSchoolYear::years_data()
{
    QTest::addColumn<qint32>("year");
    QTest::addColumn<qint32>("next");
    QTest::newRow("2007") << 2007 << 2008;
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -1 << 0;
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min() << std::numeric_limits<qint32>::min() + 1;
    // At the largest qint32 the year stays where it is instead of overflowing.
    QTest::newRow("largest stays") << std::numeric_limits<qint32>::max()
                                   << std::numeric_limits<qint32>::max();
}

void TestSchoolYear::years()
{
    QFETCH(qint32, year);
    QFETCH(qint32, next);
    QCOMPARE(nextYear(year), next);
}

void TestSchoolYear::carryOverCopiesIntoNewAndExistingClasses()
{
    RazredList razredi;
    TemaList teme;
    for (const char *name : {"5.a", "8.b", "6.a", "7.c"})
        addClass(razredi, name);
    addTopic(teme, "5.a", "Biljke");
    addTopic(teme, "8.b", "Voda");
    addTopic(teme, "7.c", "Zrak");
    // 5.A equals 5.a when letters a to z ignore case, so the Jesen topic is carried with 5.a.
    addTopic(teme, "5.A", "Jesen", 2009); // shown under 5.a, so it goes with it
    addTopic(teme, "6.a", "Stara");
    // 0xe1 is not in the a-to-z range, so this class does not match 5.a and Druga is not copied.
    // 7.c is not chosen, so Zrak stays too.
    addTopic(teme, "5.\xe1", "Druga"); // 5.á: another class

    // 5.a into the existing 6.a, 8.b into a new 9.b, and 5.A chosen as well:
    // its topics went with 5.a already, but its class is still made. 6.a
    // goes on to 7.a with its own topic only, not with the copies it gets.
    const CopyPlan plan =
        carryOverPlan(teme, {{"5.a", "6.a"}, {"5.A", "6.x"}, {"6.a", "7.a"}, {"8.b", "9.b"}});
    QCOMPARE(targetList(copyTargets(razredi, plan)),
             QByteArrayList({"6.a old 2", "6.x new 0", "7.a new 1", "9.b new 1"}));
    const QByteArrayList before = topics(teme);

    const CopyResult result = applyCopyPlan(razredi, teme, plan);
    // New classes are appended after the existing ones, in the order of the targets.
    QCOMPARE(names(razredi), QByteArrayList({"5.a", "8.b", "6.a", "7.c", "6.x", "7.a", "9.b"}));
    QCOMPARE(topics(teme, 0).first(before.size()), before);
    // Copies follow the order of their sources: Biljke, Voda, Jesen, Stara. Each year is raised by
    // one, so 2008 becomes 2009 and 2009 becomes 2010.
    QCOMPARE(topics(teme, before.size()),
             QByteArrayList({"6.a/Biljke/2009", "9.b/Voda/2009", "6.a/Jesen/2010", "7.a/Stara/2009"}));
    QCOMPARE(result.addedClasses, std::vector<razred *>({razredi.at(4), razredi.at(5), razredi.at(6)}));
    // The targets include the existing 6.a at index 2 as well as the three classes just made.
    QCOMPARE(result.targets,
             std::vector<razred *>({razredi.at(2), razredi.at(4), razredi.at(5), razredi.at(6)}));
    QCOMPARE(result.addedTopics, std::vector<tema *>({teme.at(6), teme.at(7), teme.at(8), teme.at(9)}));

    // Every other field is the source's, in lists of its own.
    const tema *copy = teme.at(6);
    QCOMPARE(copy->Predmet, QByteArray("Priroda"));
    QCOMPARE(copy->Mjesec, 9);
    QCOMPARE(copy->BrSati, QByteArray("2"));
    // The key terms come back without CRLF and keep the empty line.
    QCOMPARE(copy->Keywords.lines(), QByteArrayList({"jesen", "", "lisce"}));
}

void TestSchoolYear::targetsResolveAsTheTopicListMatches_data()
{
    QTest::addColumn<QByteArrayList>("existing");
    QTest::addColumn<QByteArrayList>("chosen");
    QTest::addColumn<QByteArrayList>("targets"); // name, new or old, copies
    QTest::addColumn<QByteArrayList>("made");
    QTest::addColumn<QByteArrayList>("copiedInto");

    QTest::newRow("existing by exact name")
        << QByteArrayList{"6.a"} << QByteArrayList{"6.a"} << QByteArrayList{"6.a old 1"} << QByteArrayList{}
        << QByteArrayList{"6.a"};
    QTest::newRow("a to z case takes the existing name")
        << QByteArrayList{"6.a"} << QByteArrayList{"6.A"} << QByteArrayList{"6.a old 1"} << QByteArrayList{}
        << QByteArrayList{"6.a"};
    QTest::newRow("first of two twins")
        << QByteArrayList{"6.A", "6.a"} << QByteArrayList{"6.a"} << QByteArrayList{"6.A old 1"}
        << QByteArrayList{} << QByteArrayList{"6.A"};
    // č and Č: the topic list tells them apart, so a new class is made.
    QTest::newRow("case beyond a to z is another class")
        << QByteArrayList{"6.\xe8"} << QByteArrayList{"6.\xc8"} << QByteArrayList{"6.\xc8 new 1"}
        << QByteArrayList{"6.\xc8"} << QByteArrayList{"6.\xc8"};
    // 6.B matches the 6.b made a moment before, so one class is made and the 6.B copy goes into
    // 6.b.
    QTest::newRow("new names made once")
        << QByteArrayList{} << QByteArrayList{"6.b", "6.B", "7"} << QByteArrayList{"6.b new 2", "7 new 1"}
        << QByteArrayList{"6.b", "7"} << QByteArrayList{"6.b", "6.b", "7"};
    // The trailing blank makes another name. The listed text shows two spaces because " new "
    // follows it.
    QTest::newRow("blanks count") << QByteArrayList{"6.a"} << QByteArrayList{"6.a "}
                                  << QByteArrayList{"6.a  new 1"} << QByteArrayList{"6.a "}
                                  << QByteArrayList{"6.a "};
    // The empty name matches the existing empty class, and its listed text begins with the space
    // of " old ".
    QTest::newRow("empty name is a name")
        << QByteArrayList{"", "6.a"} << QByteArrayList{"", "6.a"} << QByteArrayList{" old 1", "6.a old 1"}
        << QByteArrayList{} << QByteArrayList{"", "6.a"};
}

// One topic goes to each chosen name; the step makes what the list promised.
void TestSchoolYear::targetsResolveAsTheTopicListMatches()
{
    QFETCH(QByteArrayList, existing);
    QFETCH(QByteArrayList, chosen);
    QFETCH(QByteArrayList, targets);
    QFETCH(QByteArrayList, made);
    QFETCH(QByteArrayList, copiedInto);
    RazredList razredi;
    TemaList teme;
    for (const QByteArray &name : existing)
        addClass(razredi, name);
    const tema *source = addTopic(teme, "1.a", "Tema");
    CopyPlan plan;
    for (const QByteArray &name : chosen) {
        plan.targets << name;
        // The plan is built by hand, with one copy of the single source per chosen name.
        plan.copies.push_back({source, name});
    }
    QCOMPARE(targetList(copyTargets(razredi, plan)), targets);

    const CopyResult result = applyCopyPlan(razredi, teme, plan);
    // Only the classes the list marked new are appended, in order, after the existing ones.
    QCOMPARE(names(razredi), existing + made);
    QCOMPARE(result.addedClasses.size(), size_t(made.size()));
    QCOMPARE(result.targets.size(), size_t(targets.size()));
    QByteArrayList into;
    for (const tema *t : result.addedTopics)
        into << t->Razred;
    QCOMPARE(into, copiedInto);
    QCOMPARE(teme.at(1)->Godina, 2008); // the plan did not ask for it
}

QTEST_APPLESS_MAIN(TestSchoolYear)
#include "tst_schoolyear.moc"
