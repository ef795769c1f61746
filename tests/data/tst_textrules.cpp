/*
 * Tests the rules for the text that records hold. LineList splits bytes into lines and writes them
 * back with CR LF. Win1250 converts between text and the code page. storableTextProblem and
 * storableChangeProblem give a reason why a text or an edit may not be stored, or an empty string
 * when it may. joinedLines turns line breaks into spaces, and DuplicateTema copies a tema that
 * shares no data with its source.
 */
#include "data/linelist.h"
#include "data/records.h"
#include "data/storabletext.h"
#include "data/win1250.h"

#include <QSet>
#include <QTest>

class TestTextRules : public QObject
{
    Q_OBJECT

private slots:
    void lineListFromText_data();
    void lineListFromText();
    void win1250EveryByteRoundTrips();
    void win1250Letters();
    void storableText_data();
    void storableText();
    void storableChange_data();
    void storableChange();
    void joinedLines_data();
    void joinedLines();
    void duplicateTemaSharesNothing();
};

void TestTextRules::lineListFromText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("empty") << QByteArray() << QByteArrayList{};
    // A lone break makes one empty line, and a break at the end adds no extra line.
    QTest::newRow("one break") << QByteArray("\r\n") << QByteArrayList{""};
    QTest::newRow("no break at the end") << QByteArray("a") << QByteArrayList{"a"};
    QTest::newRow("break at the end") << QByteArray("a\r\n") << QByteArrayList{"a"};
    QTest::newRow("mixed breaks") << QByteArray("a\rb\nc\r\nd") << QByteArrayList{"a", "b", "c", "d"};
    QTest::newRow("LF LF") << QByteArray("\n\n") << QByteArrayList{"", ""};
    // CR ends "a", then CR LF counts as one break ending an empty line.
    QTest::newRow("CR then CR LF") << QByteArray("a\r\r\nb") << QByteArrayList{"a", "", "b"};
    // LF followed by CR is two breaks, unlike CR followed by LF.
    QTest::newRow("LF then CR is two") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("empty lines inside")
        << QByteArray("\r\na\r\n\r\nb\r\n\r\n") << QByteArrayList{"", "a", "", "b", ""};
    // The explicit size keeps the NUL and what follows in the input; reading stops at the NUL.
    QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 10) << QByteArrayList{"a", "b"};
    QTest::newRow("NUL first") << QByteArray("\0a", 2) << QByteArrayList{};
    // Spaces and tabs are not trimmed from lines.
    QTest::newRow("blanks kept") << QByteArray(" a \t\r\n ") << QByteArrayList{" a \t", " "};
}

// Setting from text, and setting again from the text form gives the same lines.
void TestTextRules::lineListFromText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, lines);
    LineList list;
    // A line added beforehand must be replaced by setText, not kept.
    list.append("left over");
    list.setText(text);
    QCOMPARE(list.lines(), lines);

    // text() ends every line with CR LF, so no lines give an empty text.
    QByteArray form;
    for (const QByteArray &line : lines)
        form += line + "\r\n";
    QCOMPARE(list.text(), form);
    LineList again;
    // Reading the written form back must give the same lines.
    again.setText(list.text());
    QCOMPARE(again.lines(), lines);
}

void TestTextRules::win1250EveryByteRoundTrips()
{
    QSet<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString text = Win1250::toUnicode(byte);
        // Each single byte decodes to exactly one UTF-16 unit.
        QCOMPARE(text.size(), 1);
        // The failure message names the byte that failed.
        QVERIFY2(Win1250::canEncode(text.at(0)), qPrintable(QString::number(b)));
        QCOMPARE(Win1250::fromUnicode(text), byte);
        seen.insert(text.at(0).unicode());
    }
    // 256 different characters means no two bytes decode to the same one.
    QCOMPARE(seen.size(), 256);
}

void TestTextRules::win1250Letters()
{
    const QString letters = QStringLiteral("čćđšžČĆĐŠŽ€–„“");
    const QByteArray bytes("\xe8\xe6\xf0\x9a\x9e\xc8\xc6\xd0\x8a\x8e\x80\x96\x84\x93");
    // The letters and the byte string must convert into each other in both directions.
    QCOMPARE(Win1250::fromUnicode(letters), bytes);
    QCOMPARE(Win1250::toUnicode(bytes), letters);
    // These bytes decode to the code point with the same number.
    QCOMPARE(Win1250::toUnicode("\x81\x83\x88\x90\x98"), QStringLiteral("\u0081\u0083\u0088\u0090\u0098"));
    QVERIFY(!Win1250::canEncode(QChar(u'→')));
    // A character the code page lacks is written as '?'.
    QCOMPARE(Win1250::fromUnicode(QStringLiteral("a→b")), QByteArray("a?b"));
}

void TestTextRules::storableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem"); // a part of the reason; empty when storable

    QTest::newRow("Croatian text") << QStringLiteral("Čuvanje zdravlja – đački šešir, 5 € „x“") << QString();
    QTest::newRow("line breaks and tabs") << QStringLiteral("a\r\nb\tc") << QString();
    // Only the file's own tags written in capitals are refused; lower case, a broken tag and an
    // unknown tag all pass.
    QTest::newRow("lower-case tag") << QStringLiteral("<naziv>") << QString();
    QTest::newRow("half a tag") << QStringLiteral("<NAZIV and TEMA>") << QString();
    QTest::newRow("unknown tag") << QStringLiteral("<B>") << QString();
    // A character outside the code page is quoted in the reason.
    QTest::newRow("arrow") << QStringLiteral("a → b") << QStringLiteral("„→“");
    QTest::newRow("Cyrillic") << QStringLiteral("Жаба") << QStringLiteral("„Ж“");
    // A character outside the basic plane is named whole, not as half a surrogate pair.
    QTest::newRow("outside the basic plane")
        << QStringLiteral("ok \U0001F600") << QStringLiteral("„\U0001F600“");
    QTest::newRow("NUL") << QStringLiteral("a").append(QChar(0)) << QStringLiteral("Znak");
    QTest::newRow("opening tag") << QStringLiteral("vidi <NAZIV> ovdje") << QStringLiteral("<NAZIV>");
    QTest::newRow("closing tag") << QStringLiteral("x</TEMA>") << QStringLiteral("</TEMA>");
    QTest::newRow("settings tag") << QStringLiteral("<PSETTINGS>") << QStringLiteral("<PSETTINGS>");
}

void TestTextRules::storableText()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    // An empty reason means the text may be stored; on failure the reason is printed.
    const QString reason = storableTextProblem(text);
    if (problem.isEmpty())
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    else
        QVERIFY2(reason.contains(problem), qPrintable(reason));
}

void TestTextRules::storableChange_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<QString>("problem"); // a part of the reason; empty when the change may be kept

    QTest::newRow("typed tag") << ""
                               << "<TEMA>" << false << "<TEMA>";
    // A tag already in the value may stay while other text is added.
    QTest::newRow("added to a value holding a tag") << "a<TEMA>b"
                                                    << "a<TEMA>bc" << false << "";
    // A second copy of the same tag counts as brought in.
    QTest::newRow("a second copy of that tag") << "a<TEMA>"
                                               << "a<TEMA>b<TEMA>" << false << "<TEMA>";
    QTest::newRow("another tag beside it") << "a<TEMA>"
                                           << "a<TEMA></TEMA>" << false << "</TEMA>";
    // A deletion that joins pieces into a tag is refused too.
    QTest::newRow("tag made by deleting") << "<TE-MA>"
                                          << "<TEMA>" << false << "<TEMA>";
    QTest::newRow("that tag removed") << "a<TEMA>b"
                                      << "ab" << false << "";
    QTest::newRow("character outside the code page") << "a"
                                                     << "a\u0436" << false << "„\u0436“";
    // A value that may have many lines accepts LF and CR LF.
    QTest::newRow("line break in a list") << "a"
                                          << "a\nb\r\nc" << false << "";
    QTest::newRow("line break in one line") << "a"
                                            << "a\nb" << true << "prijelom retka";
    // U+2028 counts as a line break for a one-line value.
    QTest::newRow("line separator in one line") << "a"
                                                << "a\u2028" << true << "prijelom retka";
    // A CR LF that was already in the value may stay in a one-line value.
    QTest::newRow("break read from the file stays") << "a\r\nb"
                                                    << "a\r\nbc" << true << "";
    QTest::newRow("but takes no other break") << "a\r\nb"
                                              << "a\r\nb\n"
                                              << true << "prijelom retka";
}

// A change is judged by what it brings in, so a value read from the file that
// already breaks the rule can be edited, and nothing more can be added.
void TestTextRules::storableChange()
{
    QFETCH(QString, given);
    QFETCH(QString, edited);
    QFETCH(bool, oneLine);
    QFETCH(QString, problem);
    const QString reason = storableChangeProblem(given, edited, oneLine ? TextLines::One : TextLines::Many);
    if (problem.isEmpty())
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    else
        QVERIFY2(reason.contains(problem), qPrintable(reason));
}

void TestTextRules::joinedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("joined");
    QTest::newRow("no break") << "a\tb c"
                              << "a\tb c";
    QTest::newRow("CR LF") << "a\r\nb"
                           << "a b";
    // A run of breaks of any mix becomes a single space.
    QTest::newRow("a run of breaks") << "a\r\n\r\n\n\rb"
                                     << "a b";
    // VT, FF, NEL, U+2028 and U+2029 count as breaks along with CR and LF, and the tab in the
    // first row is kept.
    QTest::newRow("every kind") << "a\nb\rc\u000bd\u000ce\u0085f\u2028g\u2029h"
                                << "a b c d e f g h";
    // Breaks at either end become spaces; nothing is trimmed.
    QTest::newRow("at both ends") << "\r\na\n"
                                  << " a ";
}

void TestTextRules::joinedLines()
{
    QFETCH(QString, text);
    QFETCH(QString, joined);
    // The leading :: calls the free function rather than this slot of the same name.
    QCOMPARE(::joinedLines(text), joined);
}

void TestTextRules::duplicateTemaSharesNothing()
{
    tema source;
    source.Razred = "1.a";
    source.Predmet = "Priroda";
    source.Naziv = "Jesen";
    // These values are copied exactly as given.
    source.Mjesec = 13;
    source.Godina = 1999;
    // Empty lines, including leading and trailing ones, must survive the copy.
    source.Keywords.setText("\r\na\r\n\r\n");
    source.Aktivnosti.setText("b");
    source.Cjelina.setText("\r\n");
    source.BrSati = "3";

    // Only Razred is taken from the second argument.
    const auto copy = DuplicateTema(source, "2.b");
    QCOMPARE(copy->Razred, QByteArray("2.b"));
    QCOMPARE(copy->Predmet, source.Predmet);
    QCOMPARE(copy->Naziv, source.Naziv);
    QCOMPARE(copy->Mjesec, 13);
    QCOMPARE(copy->Godina, 1999);
    QCOMPARE(copy->Keywords.lines(), QByteArrayList({"", "a", ""}));
    QCOMPARE(copy->Aktivnosti, source.Aktivnosti);
    // A line list never set stays empty in the copy.
    QVERIFY(copy->Korelacija.isEmpty());
    QCOMPARE(copy->Cjelina.lines(), QByteArrayList{""});
    QCOMPARE(copy->BrSati, source.BrSati);

    // Changing the copy's lines and bytes must leave the source as it was.
    copy->Keywords.append("new");
    copy->Naziv[0] = 'X';
    copy->Aktivnosti.clear();
    QCOMPARE(source.Keywords.lines(), QByteArrayList({"", "a", ""}));
    QCOMPARE(source.Naziv, QByteArray("Jesen"));
    QCOMPARE(source.Aktivnosti.lines(), QByteArrayList{"b"});
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"
