// The words spelling looks at, which of them it asks the dictionary about,
// the forms of a word typed without its marks, and a plan's unknown words
// and their replacement. A small word set stands in for the dictionary.

#include "data/plancheck.h"
#include "data/spellwords.h"
#include "data/win1250.h"

#include <QSet>
#include <QTest>

namespace {

// Both "škola" and "Škola" are in the set, and so are "čist" and "ćist", so that restoring marks
// on "cist" finds two known forms whose order can be checked.
const QSet<QString> kWords = {
    QStringLiteral("škola"),      QStringLiteral("Škola"),   QStringLiteral("učenici"),
    QStringLiteral("društvo"),    QStringLiteral("zavičaj"), QStringLiteral("četvrtak"),
    QStringLiteral("džep"),       QStringLiteral("đak"),     QStringLiteral("međutim"),
    QStringLiteral("danas"),      QStringLiteral("je"),      QStringLiteral("u"),
    QStringLiteral("plan"),       QStringLiteral("kuća"),    QStringLiteral("kuca"),
    QStringLiteral("Koprivnica"), QStringLiteral("rad"),     QStringLiteral("skupini"),
    QStringLiteral("čist"),       QStringLiteral("ćist"),
};

// As a dictionary does, a word also counts with a capital first letter.
bool known(const QString &word)
{
    // A capital first letter is lowered and the lookup is tried again. For example, "Danas"
    // becomes "danas", which is in the set, while "Skola" becomes "skola", which is not, so
    // "Skola" stays unknown.
    return kWords.contains(word) ||
           (!word.isEmpty() && word[0].isUpper() && kWords.contains(word[0].toLower() + word.mid(1)));
}

// Cuts each word out of the text by its start and length and joins them with '|', so an empty list
// gives the empty string that the rows expect.
QString joined(const QString &text, const QList<SpellWord> &words)
{
    QStringList parts;
    for (const SpellWord &w : words)
        parts << text.mid(w.start, w.length);
    return parts.join(u'|');
}

// The topic fields take their text as bytes in this code page, so the fixtures are converted
// before they are stored.
QByteArray cp(const QString &text)
{
    return Win1250::fromUnicode(text);
}

} // namespace

// QTest runs each private slot as a test; a slot named with _data fills rows for the slot of the
// same name, which then runs once per row.
class TestSpellWords : public QObject
{
    Q_OBJECT
private slots:
    void wordsOfAText_data();
    void wordsOfAText();
    void unknownWordsAmongThoseLookedUp_data();
    void unknownWordsAmongThoseLookedUp();
    void marksRestoredFewestChangesFirst_data();
    void marksRestoredFewestChangesFirst();
    void formsOfALongWordStayBounded();
    void suggestionsPutRestoredFormsFirst();
    void replacingTakesWholeWordsOnly_data();
    void replacingTakesWholeWordsOnly();
    void planScanListsEachWordOnceWithItsTopics();
    void replacingInATopicKeepsItsLines();
};

void TestSpellWords::wordsOfAText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("words");

    QTest::newRow("spaces and punctuation") << "Danas je, u četvrtak: plan!"
                                            << "Danas|je|u|četvrtak|plan";
    // A hyphen splits a word, including a part after an abbreviation.
    QTest::newRow("hyphen parts") << "crno-bijeli PDF-om"
                                  << "crno|bijeli|PDF|om";
    // A dot splits words, and digits on their own still count as a word here; choosing which words
    // to look up happens later.
    QTest::newRow("dots part") << "5.a razred, npr. ovo"
                               << "5|a|razred|npr|ovo";
    QTest::newRow("digits stay in") << "2x3 u 4D"
                                    << "2x3|u|4D";
    // An apostrophe between letters stays in the word; quotes at a word's edge, including a
    // typographic one, are not part of it.
    QTest::newRow("apostrophe inside") << "O'Brien i ’ajde 'to'"
                                       << "O'Brien|i|ajde|to";
    // A combining caron stays with its letter, so the word is not cut after the "s".
    QTest::newRow("decomposed marks stay in")
        << QString::fromUtf8("s\u030Ckola") << QString::fromUtf8("s\u030Ckola");
    QTest::newRow("line breaks") << "prvi\nredak\r\ndrugi"
                                 << "prvi|redak|drugi";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSpellWords::wordsOfAText()
{
    QFETCH(QString, text);
    QFETCH(QString, words);
    QCOMPARE(joined(text, spellWords(text)), words);
}

void TestSpellWords::unknownWordsAmongThoseLookedUp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unknown");

    QTest::newRow("misspelt words") << "Danas je skola u zavicaju"
                                    << "skola|zavicaju";
    QTest::newRow("known words") << "Škola je u Koprivnica"
                                 << "";
    // Numbers, including ones with a comma or a dot inside, are never looked up.
    QTest::newRow("numbers") << "2024 i 3,5 i 1.000"
                             << "";
    // Words that hold a digit are passed over, so only "razred" is asked about, and it is not in
    // the set.
    QTest::newRow("words with digits") << "5a razred 2x plan3"
                                       << "razred";
    // Roman numerals are skipped whether in capitals or in lower case ("iii", "xii"), with or
    // without a dot.
    QTest::newRow("roman numerals") << "XIV. stoljeće, IV, MMXXIV, iii, xii"
                                    << "stoljeće";
    // Words written wholly in capitals are taken as abbreviations and not looked up.
    QTest::newRow("abbreviations in capitals") << "HNOS i OŠ i TZK"
                                               << "";
    QTest::newRow("single letters") << "a b c x Ž"
                                    << "";
    // Only one "om" is reported: an ending hyphenated to an abbreviation or a number is not looked
    // up, but the one after "plan" is.
    QTest::newRow("ending on an abbreviation") << "PDF-om i 5-ica i plan-om"
                                               << "om";
    // Abbreviations followed by their dot are skipped, also with a capital first letter.
    QTest::newRow("abbreviation with its dot") << "npr. tj. itd. Npr."
                                               << "";
    QTest::newRow("abbreviation without its dot") << "npr tj"
                                                  << "npr|tj";
    // These words use only roman-numeral letters but, unlike "iii" and "xii", are lower-case words
    // that are not numerals, so they are looked up.
    QTest::newRow("lowercase words of roman letters") << "civil mix"
                                                      << "civil|mix";
    QTest::newRow("capitalised unknown word") << "Skola"
                                              << "Skola";
}

void TestSpellWords::unknownWordsAmongThoseLookedUp()
{
    QFETCH(QString, text);
    QFETCH(QString, unknown);
    QCOMPARE(joined(text, unknownWords(text, known)), unknown);
}

void TestSpellWords::marksRestoredFewestChangesFirst_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("restored");

    QTest::newRow("s as š") << "skola" << QStringList{"škola"};
    QTest::newRow("capital S as Š") << "Skola" << QStringList{"Škola"};
    QTest::newRow("c as č") << "ucenici" << QStringList{"učenici"};
    QTest::newRow("s and another") << "drustvo" << QStringList{"društvo"};
    QTest::newRow("z and c") << "zavicaj" << QStringList{"zavičaj"};
    QTest::newRow("c at the start") << "cetvrtak" << QStringList{"četvrtak"};
    QTest::newRow("dz as dž") << "dzep" << QStringList{"džep"};
    QTest::newRow("d as đ") << "dak" << QStringList{"đak"};
    QTest::newRow("dj as đ") << "medjutim" << QStringList{"međutim"};
    // When several forms are known they all come back, with č tried before ć.
    QTest::newRow("both č and ć known: č first") << "cist" << QStringList{"čist", "ćist"};
    // None of its forms is in the set, so the list is empty.
    QTest::newRow("nothing to restore") << "Koprivnica" << QStringList{};
    QTest::newRow("no form known") << "xyz" << QStringList{};
}

void TestSpellWords::marksRestoredFewestChangesFirst()
{
    QFETCH(QString, word);
    QFETCH(QStringList, restored);
    // Only forms that the lookup accepts are returned, in the order in which the forms are made.
    QCOMPARE(restoredForms(word, known), restored);
}

void TestSpellWords::formsOfALongWordStayBounded()
{
    // Twenty letters of three forms each would be 3^20 words.
    const QStringList forms = diacriticForms(QString(20, u'c'));
    // The list is capped, yet still holds the forms with the fewest changes.
    QVERIFY(!forms.isEmpty());
    QVERIFY(forms.size() <= 2000);
    // The first form changes a single letter, the first one, and to č before ć.
    QCOMPARE(forms.first(), QStringLiteral("č") + QString(19, u'c'));
    // A word with nothing to restore has no forms, and never itself.
    QVERIFY(diacriticForms(QStringLiteral("plan")).isEmpty());
    QVERIFY(!diacriticForms(QStringLiteral("skola")).contains(QStringLiteral("skola")));
}

// The restored forms lead, followed by the engine's suggestions in their own order without
// repeating "škola". In the first call six distinct words remain and the list stops at five, so
// "sokola" is left out. With a limit of 2 and nothing restored, the first two engine words are
// kept as they are.
void TestSpellWords::suggestionsPutRestoredFormsFirst()
{
    const QStringList engine = {"skala", "škola", "smola", "skoka", "kola", "sokola"};
    QCOMPARE(spellingSuggestions("skola", {"škola"}, engine),
             QStringList({"škola", "skala", "smola", "skoka", "kola"}));
    QCOMPARE(spellingSuggestions("skola", {}, engine, 2), QStringList({"skala", "škola"}));
    QCOMPARE(spellingSuggestions("skola", {}, {}), QStringList());
}

void TestSpellWords::replacingTakesWholeWordsOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");

    // "skolarac" only contains the word, so it is left alone, and two replacements are counted.
    QTest::newRow("every whole word") << "skola, skola i skolarac"
                                      << "škola, škola i skolarac" << 2;
    // Matching is case sensitive: "Skola" is not "skola".
    QTest::newRow("letter case counts") << "Skola i skola"
                                        << "Skola i škola" << 1;
    QTest::newRow("hyphen parts") << "skola-vrtić"
                                  << "škola-vrtić" << 1;
    // The CR LF between the words is kept exactly as it was.
    QTest::newRow("line breaks kept") << "skola\r\nskola"
                                      << "škola\r\nškola" << 2;
    QTest::newRow("not there") << "plan"
                               << "plan" << 0;
}

void TestSpellWords::replacingTakesWholeWordsOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(int, count);
    // The count starts at -1 so that the test sees replaceWord write it, including a count of 0.
    int replaced = -1;
    QCOMPARE(replaceWord(text, QStringLiteral("skola"), QStringLiteral("škola"), &replaced), result);
    QCOMPARE(replaced, count);
}

void TestSpellWords::planScanListsEachWordOnceWithItsTopics()
{
    // Topic a's title gives Skola, u and zavicaju; its Aktivnosti give rad, u, skupini and skola.
    // Topic b gives zavicaj twice and plan once, and c gives nothing.
    tema a;
    a.Naziv = cp("Skola u zavicaju");
    a.Aktivnosti.setText(cp("rad u skupini\r\nskola"));
    tema b;
    b.Keywords.setText(cp("zavicaj\r\nplan"));
    b.Cjelina.setText(cp("zavicaj"));
    tema c; // nothing unknown

    int asked = 0;
    // Counts calls to the lookup, so the test can see how many words were actually asked about.
    PlanSpellScan scan([&asked](const QString &word) {
        ++asked;
        return known(word);
    });
    for (const tema *t : {&a, &b, &c})
        scan.add(topicTexts(*t));

    const QList<UnknownWord> &words = scan.words();
    // Words are listed in the order first met, title text before Aktivnosti; "Skola" and "skola"
    // differ in case and are kept apart.
    QCOMPARE(words.size(), 4);
    QCOMPARE(words[0].word, QStringLiteral("Skola"));
    QCOMPARE(words[1].word, QStringLiteral("zavicaju"));
    QCOMPARE(words[2].word, QStringLiteral("skola"));
    QCOMPARE(words[2].places.size(), 1);
    QCOMPARE(words[2].places[0].topic, &a);
    QCOMPARE(words[2].places[0].fields, QList<TopicField>{TopicField::Aktivnosti});
    const UnknownWord &zavicaj = words[3];
    QCOMPARE(zavicaj.word, QStringLiteral("zavicaj"));
    // The two uses of "zavicaj" in b form one place, which lists the fields it was found in, in
    // order.
    QCOMPARE(zavicaj.count, 2);
    QCOMPARE(zavicaj.places.size(), 1);
    QCOMPARE(zavicaj.places[0].topic, &b);
    QCOMPARE(zavicaj.places[0].count, 2);
    QCOMPARE(zavicaj.places[0].fields, (QList<TopicField>{TopicField::Keywords, TopicField::Cjelina}));
    // 1 + 1 + 1 + 2 = 5 uses of unknown words.
    QCOMPARE(scan.occurrences(), 5);
    // Each distinct word was asked about once.
    QCOMPARE(asked, 7);
}

void TestSpellWords::replacingInATopicKeepsItsLines()
{
    tema t;
    t.Naziv = cp("Skola i skola");
    t.Aktivnosti.setText(cp("skola\r\n\r\nrad u skola"));
    t.Korelacija.setText(cp("ništa"));
    const tema before = t;
    // The title gives 1 (case counts), and Aktivnosti gives 2 across its lines, so 3 in all.
    QCOMPARE(replaceWordInTopic(t, QStringLiteral("skola"), QStringLiteral("škola")), 3);
    QCOMPARE(t.Naziv, cp("Skola i škola"));
    // The empty middle line survives the replacement.
    QCOMPARE(t.Aktivnosti.lines(), (QList<QByteArray>{cp("škola"), QByteArray(), cp("rad u škola")}));
    QCOMPARE(t.Korelacija, before.Korelacija);
    // The field's text has each line ended by "\n", the empty line included.
    QCOMPARE(topicFieldText(t, TopicField::Aktivnosti), QStringLiteral("škola\n\nrad u škola\n"));
    // When the word is not there, the topic is untouched and 0 comes back.
    QCOMPARE(replaceWordInTopic(t, QStringLiteral("nema"), QStringLiteral("ima")), 0);
}

QTEST_GUILESS_MAIN(TestSpellWords)
#include "tst_spellwords.moc"
