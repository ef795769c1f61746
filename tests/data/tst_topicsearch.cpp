// Finding topics by a piece of text, ignoring letter case and the marks on
// Croatian letters.

#include "data/topicsearch.h"
#include "data/win1250.h"

#include <QTest>

namespace {

// The fixtures are stored as code-page bytes, which is what matchesText reads.
QByteArray cp(const QString &text)
{
    return Win1250::fromUnicode(text);
}

} // namespace

class TestTopicSearch : public QObject
{
    Q_OBJECT
private slots:
    void matching_data();
    void matching();
    void searchesEveryTextFieldInClassOrder();
};

void TestTopicSearch::matching_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    // Case and marks are ignored on both the query side and the text side.
    QTest::newRow("marks dropped") << "cisc"
                                   << "Čišćenje" << true;
    QTest::newRow("marks in the query") << "ČIŠĆ"
                                        << "čišćenje" << true;
    // č and ć both fold to the same letter, so either one finds the other.
    QTest::newRow("č and ć alike") << "ć"
                                   << "čaj" << true;
    QTest::newRow("ž") << "zaba"
                       << "Žaba" << true;
    QTest::newRow("dž as dz") << "dz"
                              << "džep" << true;
    QTest::newRow("dz found by dž") << "DŽ"
                                    << "dzep" << true;
    // The single characters ǆ and ǉ match the two letters they are written as.
    QTest::newRow("ǆ stands for dž") << "ǆep"
                                     << "Džep" << true;
    QTest::newRow("ǉ stands for lj") << "ǉubav"
                                     << "Ljubav" << true;
    QTest::newRow("nj as two letters") << "nj"
                                       << "Konj" << true;
    QTest::newRow("in the middle") << "vac"
                                   << "Pisanje Kovačića" << true;
    QTest::newRow("not there") << "cisca"
                               << "Čišćenje" << false;

    // đ: written as d, as dj, or as itself.
    QTest::newRow("d finds đ") << "durdevak"
                               << "Đurđevak" << true;
    QTest::newRow("dj finds đ") << "djurdjevak"
                                << "Đurđevak" << true;
    QTest::newRow("d and dj mixed") << "djurdevak"
                                    << "Đurđevak" << true;
    QTest::newRow("đ finds d") << "Đurđ"
                               << "Durdevak" << true;
    QTest::newRow("đ finds dj") << "đurđevak"
                                << "Djurdjevak" << true;
    // A đ at the end of the query matches "dj" in the text.
    QTest::newRow("đ at the end finds dj") << "prođ"
                                           << "projekt prodj" << true;
    // "đa" finds "dja" inside "Odjava".
    QTest::newRow("đ then a letter finds dj") << "đa"
                                              << "Odjava" << true;
    // Here đ matches a plain d.
    QTest::newRow("đ then a letter finds d") << "rođa"
                                             << "roda" << true;
    // Both letters of "dj" must be in the text; a lone d does not match.
    QTest::newRow("dj does not find a lone d") << "odj"
                                               << "odmor" << false;
    QTest::newRow("dj is still dj") << "odje"
                                    << "Odjeća" << true;
    // A đ in the text followed by j matches a query written the same way.
    QTest::newRow("đ then j of the text") << "đja"
                                          << "đjak" << true;

    // Spaces around the query are trimmed before matching.
    QTest::newRow("query trimmed") << "  jesen "
                                   << "Jesen u zavičaju" << true;
    // A plain space in the query matches a no-break space in the text.
    QTest::newRow("space matches no-break space") << "jesen u"
                                                  << "Jesen\u00a0u zavičaju" << true;
    // A match must lie within one line.
    QTest::newRow("not across a line break") << "jesen u"
                                             << "jesen\r\nu" << false;
    QTest::newRow("within a later line") << "pis"
                                         << "crtanje\r\npisanje" << true;
    // An empty or blank query matches nothing.
    QTest::newRow("empty query") << ""
                                 << "Jesen" << false;
    QTest::newRow("blank query") << "   "
                                 << "a b" << false;
    // The text goes through cp, where a letter the code page lacks becomes '?', so no stored topic
    // can hold щ.
    QTest::newRow("letter no topic holds") << "щ"
                                           << "щука" << false;
}

void TestTopicSearch::matching()
{
    QFETCH(QString, query);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QCOMPARE(TopicQuery(query).matchesText(cp(text)), found);
}

void TestTopicSearch::searchesEveryTextFieldInClassOrder()
{
    RazredList razredi;
    for (const char *naziv : {"6.b", "5.a", "5.A"})
        razredi.append(std::make_unique<razred>(razred{naziv}));
    TemaList teme;
    auto add = [&](const QByteArray &razred, const QByteArray &naziv) {
        auto t = std::make_unique<tema>();
        t->Razred = razred;
        t->Predmet = cp(QStringLiteral("Šuma"));
        t->Naziv = naziv;
        t->BrSati = "2";
        // add returns the pointer the list gives back, so each case can keep its topic.
        return teme.append(std::move(t));
    };
    tema *title = add("5.a", cp(QStringLiteral("Šuma i voda")));
    // Class 9.z is not in the list, so this topic comes last.
    tema *keywords = add("9.z", "b");
    keywords->Keywords.setText(cp(QStringLiteral("lišće\r\nšuma")));
    tema *activities = add("6.b", "c");
    activities->Aktivnosti.setText(cp(QStringLiteral("šetnja šumom")));
    tema *correlation = add("5.A", "d");
    correlation->Korelacija.setText(cp(QStringLiteral("Priroda – ŠUMA")));
    tema *units = add("6.b", "e");
    units->Cjelina.setText(cp(QStringLiteral("Šume")));
    tema *hours = add("5.a", "f");
    // BrSati is searched as well.
    hours->BrSati = cp(QStringLiteral("2 (šuma)"));
    add(cp(QStringLiteral("Šuma")), "g"); // neither the class name nor the subject is searched

    const QList<tema *> found = findTopics(razredi, teme, TopicQuery(QStringLiteral("šum")));
    // 6.b first, then 5.a together with 5.A, then the topic of no class.
    QCOMPARE(found, QList<tema *>({activities, units, title, correlation, hours, keywords}));
    // An empty query finds no topic.
    QVERIFY(findTopics(razredi, teme, TopicQuery(QString())).isEmpty());
}

QTEST_APPLESS_MAIN(TestTopicSearch)
#include "tst_topicsearch.moc"
