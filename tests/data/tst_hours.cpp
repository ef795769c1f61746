// Hours of a school year: reading "Broj sati", placing topics in the months
// of a school year, and the table of one row per class.

#include "data/hours.h"
#include "data/monthnames.h"

#include <QDate>
#include <QTest>

#include <limits>

namespace {

// Naziv joins class, month/year and hours text, so every topic stands apart in failure output. The
// raw pointer returned by TemaList::append is used to compare cell contents by identity.
tema *addTopic(TemaList &teme, const QByteArray &razred, qint32 mjesec, qint32 godina, const QByteArray &sati)
{
    auto t = std::make_unique<tema>();
    t->Razred = razred;
    t->Naziv = razred + " " + QByteArray::number(mjesec) + "/" + QByteArray::number(godina) + " " + sati;
    t->Mjesec = mjesec;
    t->Godina = godina;
    t->BrSati = sati;
    return teme.append(std::move(t));
}

void addClass(RazredList &razredi, const QByteArray &naziv)
{
    razredi.append(std::make_unique<razred>(razred{naziv}));
}

} // namespace

class TestHours : public QObject
{
    Q_OBJECT
private slots:
    void readHours_data();
    void readHours();
    void schoolMonths_data();
    void schoolMonths();
    void monthColumnsRunFromSeptember();
    void tableHasOneRowPerClassAndCountsTheYear();
    void yearsOnOfferAndTheFirstShown_data();
    void yearsOnOfferAndTheFirstShown();
};

void TestHours::readHours_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("hours");
    QTest::addColumn<bool>("exact");

    // hours is the number read, and exact tells whether the text read as a whole number. Leading
    // blanks, a trailing word, an ordinal dot or a range all keep it exact. A decimal comma or
    // point keeps the integer part but clears exact.
    QTest::newRow("number") << QByteArray("4") << qint64(4) << true;
    QTest::newRow("blanks around") << QByteArray(" 4 ") << qint64(4) << true;
    QTest::newRow("tab before") << QByteArray("\t4") << qint64(4) << true;
    QTest::newRow("no-break space before") << QByteArray("\xa0"
                                                         "3")
                                           << qint64(3) << true;
    QTest::newRow("words after") << QByteArray("4 sata") << qint64(4) << true;
    QTest::newRow("range counts its start") << QByteArray("4-5") << qint64(4) << true;
    QTest::newRow("ordinal dot") << QByteArray("4. sat") << qint64(4) << true;
    QTest::newRow("leading zero") << QByteArray("04") << qint64(4) << true;
    QTest::newRow("zero") << QByteArray("0") << qint64(0) << true;
    QTest::newRow("plus sign") << QByteArray("+4") << qint64(4) << true;
    QTest::newRow("largest") << QByteArray("2147483647") << qint64(2147483647) << true;
    QTest::newRow("decimal comma") << QByteArray("4,5") << qint64(4) << false;
    QTest::newRow("decimal point") << QByteArray("4.5") << qint64(4) << false;
    // A minus sign, a leading word, a lone sign or anything above 2147483647 gives 0 and inexact.
    // 2147483647 itself still reads exactly.
    QTest::newRow("negative") << QByteArray("-2") << qint64(0) << false;
    QTest::newRow("empty") << QByteArray() << qint64(0) << false;
    QTest::newRow("blanks only") << QByteArray("  ") << qint64(0) << false;
    QTest::newRow("word") << QByteArray("abc") << qint64(0) << false;
    QTest::newRow("word first") << QByteArray("oko 4") << qint64(0) << false;
    QTest::newRow("sign alone") << QByteArray("+") << qint64(0) << false;
    QTest::newRow("too large") << QByteArray("2147483648") << qint64(0) << false;
    QTest::newRow("twenty digits") << QByteArray("12345678901234567890") << qint64(0) << false;
}

void TestHours::readHours()
{
    QFETCH(QByteArray, text);
    QFETCH(qint64, hours);
    QFETCH(bool, exact);
    const HoursReading reading = ::readHours(text);
    QCOMPARE(reading.hours, hours);
    QCOMPARE(reading.exact, exact);
}

void TestHours::schoolMonths_data()
{
    QTest::addColumn<qint32>("mjesec");
    QTest::addColumn<qint32>("godina");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<qint64>("schoolYear");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");

    const qint32 max = std::numeric_limits<qint32>::max();
    const qint32 min = std::numeric_limits<qint32>::min();
    // Columns count from September: September is 0, December 3, January 4 and August 11. January
    // to August belong to the school year that began in the previous calendar year.
    QTest::newRow("September begins") << 9 << 2008 << true << qint64(2008) << 0 << "2008./2009.";
    QTest::newRow("December") << 12 << 2008 << true << qint64(2008) << 3 << "2008./2009.";
    QTest::newRow("January belongs to the year before")
        << 1 << 2009 << true << qint64(2008) << 4 << "2008./2009.";
    QTest::newRow("August ends") << 8 << 2009 << true << qint64(2008) << 11 << "2008./2009.";
    // schoolYear is qint64, so max+1 in the name and min-1 for January of the smallest year fit
    // without overflow.
    QTest::newRow("latest year") << 9 << max << true << qint64(max) << 0 << "2147483647./2147483648.";
    QTest::newRow("earliest year") << 1 << min << true << qint64(min) - 1 << 4 << "-2147483649./-2147483648.";
    // Months outside 1..12 get no place, and the other columns of these rows are not checked.
    QTest::newRow("month 0") << 0 << 2008 << false << qint64(0) << 0 << QString();
    QTest::newRow("month 13") << 13 << 2008 << false << qint64(0) << 0 << QString();
    QTest::newRow("negative month") << -3 << 2008 << false << qint64(0) << 0 << QString();
}

void TestHours::schoolMonths()
{
    QFETCH(qint32, mjesec);
    QFETCH(qint32, godina);
    QFETCH(bool, placed);
    QFETCH(qint64, schoolYear);
    QFETCH(int, column);
    QFETCH(QString, name);
    const std::optional<SchoolMonth> place = schoolMonthOf(mjesec, godina);
    QCOMPARE(place.has_value(), placed);
    if (!placed)
        return;
    QCOMPARE(place->schoolYear, schoolYear);
    QCOMPARE(place->column, column);
    // calendarMonthOfColumn must undo the column mapping for every placed row.
    QCOMPARE(calendarMonthOfColumn(column), mjesec);
    QCOMPARE(schoolYearName(schoolYear), name);
}

void TestHours::monthColumnsRunFromSeptember()
{
    QStringList names;
    // Naming columns 0 to 11 in order gives the months in school-year order.
    for (int column = 0; column < 12; ++column)
        names << monthNameHr(calendarMonthOfColumn(column));
    QCOMPARE(names, QStringList({"rujan", "listopad", "studeni", "prosinac", "siječanj", "veljača", "ožujak",
                                 "travanj", "svibanj", "lipanj", "srpanj", "kolovoz"}));
    // A month outside 1..12 gets a plain name with its number rather than failing.
    QCOMPARE(monthNameHr(13), QStringLiteral("mjesec 13"));
}

void TestHours::tableHasOneRowPerClassAndCountsTheYear()
{
    RazredList razredi;
    // 5.a and 5.A are both listed. The expected rows show only 5.a, the first of them.
    for (const char *naziv : {"5.a", "6.b", "5.A", "7.c"})
        addClass(razredi, naziv);
    TemaList teme;
    const tema *sept = addTopic(teme, "5.a", 9, 2008, "4");
    addTopic(teme, "5.A", 10, 2008, "2 sata"); // listed under 5.a as in the topic list
    const tema *jan = addTopic(teme, "5.a", 1, 2009, "abc");
    const tema *janHalf = addTopic(teme, "5.a", 1, 2009, "1,5");
    addTopic(teme, "6.b", 8, 2009, "3");
    addTopic(teme, "6.b", 9, 2009, "5");  // the next school year
    addTopic(teme, "5.a", 8, 2008, "1");  // the year before
    addTopic(teme, "9.z", 9, 2008, "10"); // no such class
    addTopic(teme, "\xe8", 9, 2008, "7"); // č: no class, Č and č differ
    const tema *outside = addTopic(teme, "6.b", 13, 2008, "2");

    // School year 2008 covers September 2008 to August 2009, so topics dated 9/2009 and 8/2008
    // fall outside it.
    const HoursTable table = hoursTable(razredi, teme, 2008);
    QCOMPARE(table.schoolYear, qint64(2008));
    QStringList rows;
    for (const HoursRow &row : table.rows) {
        QStringList cells{QString::fromLatin1(row.naziv)};
        for (const HoursCell &cell : row.months)
            cells << (cell.topics.isEmpty() ? QString() : QString::number(cell.hours));
        cells << QString::number(row.total.hours);
        rows << cells.join(u'|');
    }
    // 5.a has September 4, October 2 (5.A's "2 sata") and January 1 ("abc" reads 0, "1,5" reads
    // 1), for a total of 7. 6.b has only August 3. 7.c has no topics, so its cells are empty and
    // its total is 0.
    QCOMPARE(rows, QStringList({"5.a|4|2|||1||||||||7", "6.b||||||||||||3|3", "7.c|||||||||||||0"}));
    QCOMPARE(table.rows[0].months[0].topics, QList<const tema *>({sept}));
    QCOMPARE(table.rows[0].months[4].topics, QList<const tema *>({jan, janHalf}));
    // Both January topics are inexact, and the row total collects them too. September's exact 4
    // stays off the list.
    QCOMPARE(table.rows[0].months[4].inexact, QList<const tema *>({jan, janHalf}));
    QCOMPARE(table.rows[0].total.inexact, QList<const tema *>({jan, janHalf}));
    QVERIFY(table.rows[0].months[0].inexact.isEmpty());
    // Month 13 of a listed class goes to outsideMonths. Topics of unknown classes appear neither
    // in the rows nor here.
    QCOMPARE(table.outsideMonths, QList<const tema *>({outside}));
}

void TestHours::yearsOnOfferAndTheFirstShown_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<qint64>("shown");

    // Topics fall in 2007./2008. and 2008./2009.
    QTest::newRow("today's year has topics") << QDate(2008, 10, 1) << qint64(2008);
    // 31 August 2008 still falls in school year 2007, which has topics, so that year is shown.
    QTest::newRow("August still counts to the year") << QDate(2008, 8, 31) << qint64(2007);
    QTest::newRow("today's year is empty: the latest") << QDate(2025, 3, 1) << qint64(2008);
    QTest::newRow("empty and before all of them: the latest") << QDate(2000, 9, 1) << qint64(2008);
}

void TestHours::yearsOnOfferAndTheFirstShown()
{
    QFETCH(QDate, today);
    QFETCH(qint64, shown);
    RazredList razredi;
    addClass(razredi, "5.a");
    TemaList teme;
    addTopic(teme, "5.a", 2, 2009, "1");
    addTopic(teme, "5.a", 5, 2008, "1");
    addTopic(teme, "5.a", 9, 2008, "1");
    addTopic(teme, "5.a", 13, 2015, "1"); // no school year
    addTopic(teme, "9.z", 9, 2012, "1");  // no class
    // 2/2009 and 9/2008 give 2008, and 5/2008 gives 2007. Month 13 and the unknown class add
    // nothing. The list comes out ascending with no repeats.
    const QList<qint64> years = schoolYearsWithTopics(razredi, teme);
    QCOMPARE(years, QList<qint64>({2007, 2008}));
    QCOMPARE(defaultSchoolYear(years, today), shown);
    // With no years on offer, the default is today's school year.
    QCOMPARE(defaultSchoolYear({}, today), schoolYearOf(today));
}

QTEST_APPLESS_MAIN(TestHours)
#include "tst_hours.moc"
