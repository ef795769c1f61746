/*
 * Checks the data file reader and writer of data/datafile.h. The tests cover the literal reader's
 * element cutting and how integer fields, PSETTINGS, text values and line lists read. They also
 * send a TEMA through serializeDataFile and back through parseDataFile, and compare the results
 * byte for byte with golden fixture files and their line-end variants and with the blocks the
 * writer emits. Text is built with cp, which turns UTF-8 literals into Win1250 bytes, and files
 * are loaded with fixture, which stops the run if one cannot be opened. Whole contents are
 * compared through contentdump::dump.
 */
#include "contentdump.h"
#include "literalreader.h"

#include "data/datafile.h"
#include "data/win1250.h"

#include <QFile>
#include <QTest>

namespace {

QByteArray cp(const char *utf8)
{
    return Win1250::fromUnicode(QString::fromUtf8(utf8));
}

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(ZORVAN_FIXTURES "/datafile/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

LineList lineList(const QByteArrayList &lines)
{
    LineList list;
    for (const QByteArray &line : lines)
        list.append(line);
    return list;
}

std::unique_ptr<tema> makeTema(const char *razredUtf8, const char *nazivUtf8, qint32 mjesec, qint32 godina,
                               const QByteArrayList &keywords, const QByteArrayList &aktivnosti,
                               const QByteArrayList &korelacija, const QByteArrayList &cjelina,
                               const char *brSati)
{
    // Every TEMA built here gets the same Predmet; single text arguments go through cp, while line
    // list items are appended as given, so callers convert them themselves.
    auto t = std::make_unique<tema>();
    t->Razred = cp(razredUtf8);
    t->Predmet = cp("Priroda i društvo");
    t->Naziv = cp(nazivUtf8);
    t->Mjesec = mjesec;
    t->Godina = godina;
    t->Keywords = lineList(keywords);
    t->Aktivnosti = lineList(aktivnosti);
    t->Korelacija = lineList(korelacija);
    t->Cjelina = lineList(cjelina);
    t->BrSati = cp(brSati);
    return t;
}

// The one topic a file holding `content` as its only TEMA reads as.
std::unique_ptr<tema> onlyTopic(const QByteArray &content)
{
    // Wrapping the content in TEME and TEMA alone means no header element is present, so only the
    // TEMA fields under test vary.
    DataFileContent read = parseDataFile("<TEME><TEMA>" + content + "</TEMA></TEME>");
    if (read.teme.size() != 1)
        qFatal("expected one topic");
    return std::move(read.teme.front());
}

// One topic written with the file writer and read back.
DataFileContent roundTrip(std::unique_ptr<tema> t, const QByteArray &text)
{
    RazredList razredi;
    TemaList teme;
    razredi.append(std::make_unique<razred>(razred{text}));
    teme.append(std::move(t));
    DataFileEntries entries;
    // The same text goes into the one RAZRED name and all four header entries, so a single value
    // can be checked everywhere it is written; printSettings is fixed at false.
    entries.predmet = entries.printer = entries.ucitelj = entries.podnaslov = text;
    entries.printSettings = false;
    return parseDataFile(serializeDataFile(planSnapshot(razredi, teme, entries)));
}

} // namespace

class TestDataFile : public QObject
{
    Q_OBJECT

private slots:
    void extractElement_data();
    void extractElement();
    void integerFields_data();
    void integerFields();
    void missingFieldsTakeReaderDefaults();
    void printSettings_data();
    void printSettings();
    void textValues_data();
    void textValues();
    void lineLists_data();
    void lineLists();
    void everyByteSurvives();
    void goldenWrite();
    void goldenReadsBack();
    void otherLineEndsReadTheSame_data();
    void otherLineEndsReadTheSame();
    void lowerCaseTagsAreNotRecognised();
    void handEditedFile();
    void serializeBlocks_data();
    void serializeBlocks();
    void emptyFileTakesDefaults();
};

// The literal reader, which the real one is checked against, must itself cut
// elements as the format says.
void TestDataFile::extractElement_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("found") << QByteArray("a<X>v</X>b") << false << QByteArray("v")
                           << QByteArray("a<X>v</X>b");
    QTest::newRow("found, cut") << QByteArray("a<X>v</X>b") << true << QByteArray("v") << QByteArray("ab");
    QTest::newRow("no open tag") << QByteArray("a v</X>b") << true << QByteArray() << QByteArray("a v</X>b");
    QTest::newRow("no close tag") << QByteArray("a<X>v b") << true << QByteArray() << QByteArray("a<X>v b");
    QTest::newRow("close before open")
        << QByteArray("</X>v<X>") << true << QByteArray() << QByteArray("</X>v<X>");
    // The two searches are independent: an early close tag hides a later pair.
    QTest::newRow("stray close hides a pair")
        << QByteArray("</X><X>v</X>") << true << QByteArray() << QByteArray("</X><X>v</X>");
    QTest::newRow("empty element") << QByteArray("a<X></X>b") << true << QByteArray() << QByteArray("ab");
    // The first open tag at 0 and the first close tag at 6 bound the element, so the inner open
    // tag is content and the cut leaves the outer close tag behind.
    QTest::newRow("second open tag is content")
        << QByteArray("<X>a<X>b</X>c</X>") << true << QByteArray("a<X>b") << QByteArray("c</X>");
    // Every leading and trailing byte up to code 32 goes, control codes included, while the inner
    // space stays.
    QTest::newRow("trims codes 0 to 32")
        << QByteArray("<X>\x01\x1f \t\r\nv w\r\n \x20</X>") << false << QByteArray("v w")
        << QByteArray("<X>\x01\x1f \t\r\nv w\r\n \x20</X>");
    // Only codes 0 to 32 count as blanks: 127 and 0xa0 stay at the ends.
    QTest::newRow("keeps 127 and no-break space")
        << QByteArray("<X>\x7f v\xa0</X>") << false << QByteArray("\x7f v\xa0")
        << QByteArray("<X>\x7f v\xa0</X>");
    QTest::newRow("letter case counts")
        << QByteArray("<x>v</x>") << true << QByteArray() << QByteArray("<x>v</x>");
    // Cutting " v " out of the middle rejoins "<RA" and "ZRED>" into a tag that was not there
    // before.
    QTest::newRow("cut joins what was around it")
        << QByteArray("<RA<X> v </X>ZRED>") << true << QByteArray("v") << QByteArray("<RAZRED>");
}

void TestDataFile::extractElement()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, cut);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, after);
    // Each row checks both the returned content and what text became, so a cut that should not
    // happen is caught.
    QCOMPARE(literal::extractElement("X", text, cut), content);
    QCOMPARE(text, after);
}

void TestDataFile::integerFields_data()
{
    // Both MJESEC and GODINA are read from the same text; rows the reader rejects expect its
    // fallbacks 1 and 2006.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("mjesec");
    QTest::addColumn<int>("godina");

    QTest::newRow("decimal") << QByteArray("7") << 7 << 7;
    QTest::newRow("month 13 kept") << QByteArray("13") << 13 << 13;
    QTest::newRow("plus sign") << QByteArray("+7") << 7 << 7;
    QTest::newRow("minus sign") << QByteArray("-3") << -3 << -3;
    QTest::newRow("leading zeros") << QByteArray("007") << 7 << 7;
    QTest::newRow("blanks trimmed") << QByteArray(" \t7\r\n") << 7 << 7;
    // $7D7 is 7*256 + 13*16 + 7 = 2007; the hex forms take $, x, X, 0x or 0X with digits of either
    // case.
    QTest::newRow("$ hex") << QByteArray("$7D7") << 2007 << 2007;
    QTest::newRow("$ hex lower case") << QByteArray("$7d7") << 2007 << 2007;
    QTest::newRow("x hex") << QByteArray("x1F") << 31 << 31;
    QTest::newRow("X hex") << QByteArray("X1f") << 31 << 31;
    QTest::newRow("0x hex") << QByteArray("0x0C") << 12 << 12;
    QTest::newRow("0X hex") << QByteArray("0Xc") << 12 << 12;
    QTest::newRow("signed hex") << QByteArray("-$10") << -16 << -16;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647 << 2147483647;
    QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483648LL) << int(-2147483648LL);
    QTest::newRow("largest hex") << QByteArray("$7FFFFFFF") << 2147483647 << 2147483647;
    // Values beyond the signed 32-bit range, decimal or hex, are rejected rather than wrapped:
    // $80000000 is 2147483648, one above the largest.
    QTest::newRow("above range") << QByteArray("2147483648") << 1 << 2006;
    QTest::newRow("below range") << QByteArray("-2147483649") << 1 << 2006;
    QTest::newRow("hex above range") << QByteArray("$80000000") << 1 << 2006;
    QTest::newRow("far above range") << QByteArray("99999999999999999999") << 1 << 2006;
    QTest::newRow("empty") << QByteArray() << 1 << 2006;
    QTest::newRow("sign alone") << QByteArray("-") << 1 << 2006;
    QTest::newRow("prefix alone") << QByteArray("0x") << 1 << 2006;
    QTest::newRow("$ alone") << QByteArray("$") << 1 << 2006;
    // Digits A to F need a prefix, and any text left after the number rejects the whole value.
    QTest::newRow("hex digits without prefix") << QByteArray("1F") << 1 << 2006;
    QTest::newRow("trailing text") << QByteArray("12abc") << 1 << 2006;
    QTest::newRow("decimal point") << QByteArray("1.5") << 1 << 2006;
    QTest::newRow("inner space") << QByteArray("1 2") << 1 << 2006;
    QTest::newRow("word") << QByteArray("sijecanj") << 1 << 2006;
}

void TestDataFile::integerFields()
{
    QFETCH(QByteArray, text);
    QFETCH(int, mjesec);
    QFETCH(int, godina);
    const auto t = onlyTopic("<MJESEC>" + text + "</MJESEC><GODINA>" + text + "</GODINA>");
    QCOMPARE(t->Mjesec, mjesec);
    QCOMPARE(t->Godina, godina);
}

// The struct's defaults belong to the add button; a read sets every field.
void TestDataFile::missingFieldsTakeReaderDefaults()
{
    const auto t = onlyTopic("nothing here");
    // expected keeps the struct's defaults except Mjesec, Godina and BrSati, which take what the
    // reader gives an empty TEMA; the dump comparison shows any other field the read leaves
    // different.
    tema expected;
    expected.Mjesec = 1;
    expected.Godina = 2006;
    expected.BrSati = "";
    QCOMPARE(contentdump::dump(*t), contentdump::dump(expected));
}

void TestDataFile::printSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("ticked");

    // A missing PSETTINGS reads as set, like an empty one, since flag gives true for empty text.
    QTest::newRow("missing") << QByteArray("<UCITELJ>a</UCITELJ>") << true;
    QTest::newRow("empty") << QByteArray("<PSETTINGS></PSETTINGS>") << true;
    QTest::newRow("0") << QByteArray("<PSETTINGS>0</PSETTINGS>") << false;
    QTest::newRow("0 with blanks") << QByteArray("<PSETTINGS> 0\t</PSETTINGS>") << false;
    QTest::newRow("hex 0") << QByteArray("<PSETTINGS>$0</PSETTINGS>") << false;
    QTest::newRow("-1") << QByteArray("<PSETTINGS>-1</PSETTINGS>") << true;
    QTest::newRow("1") << QByteArray("<PSETTINGS>1</PSETTINGS>") << true;
    QTest::newRow("7") << QByteArray("<PSETTINGS>7</PSETTINGS>") << true;
    QTest::newRow("False") << QByteArray("<PSETTINGS>False</PSETTINGS>") << false;
    QTest::newRow("fALSE") << QByteArray("<PSETTINGS>fALSE</PSETTINGS>") << false;
    QTest::newRow("True") << QByteArray("<PSETTINGS>True</PSETTINGS>") << true;
    QTest::newRow("tRUE") << QByteArray("<PSETTINGS>tRUE</PSETTINGS>") << true;
    // A word other than true or false, and "0.0", which is no integer, both read as set.
    QTest::newRow("other word") << QByteArray("<PSETTINGS>ne</PSETTINGS>") << true;
    QTest::newRow("not an integer") << QByteArray("<PSETTINGS>0.0</PSETTINGS>") << true;
    // Tags are matched with their letter case, so this PSETTINGS counts as missing.
    QTest::newRow("lower-case tag") << QByteArray("<psettings>0</psettings>") << true;
}

void TestDataFile::printSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, ticked);
    QCOMPARE(parseDataFile(file).printSettings, ticked);
}

void TestDataFile::textValues_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("read");

    // Readable text survives the round trip byte for byte, Win1250 letters included.
    QTest::newRow("plain") << cp("Čuvanje zdravlja – đački") << cp("Čuvanje zdravlja – đački");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Trimming takes codes 0 to 32 from both ends, \x01 and \x1f as well as tabs, but keeps the
    // double space inside.
    QTest::newRow("blanks at ends dropped") << QByteArray("\t  a  b \x01\x1f") << QByteArray("a  b");
    QTest::newRow("only blanks") << QByteArray(" \t ") << QByteArray();
    QTest::newRow("no-break space kept") << QByteArray("\xa0x\xa0") << QByteArray("\xa0x\xa0");
    // Every line break inside a value reads back as CR LF, whether it was written as a lone LF or
    // a lone CR.
    QTest::newRow("lone LF becomes CR LF") << QByteArray("a\nb") << QByteArray("a\r\nb");
    QTest::newRow("lone CR becomes CR LF") << QByteArray("a\rb") << QByteArray("a\r\nb");
    // Angle brackets that form no complete tag stay as text.
    QTest::newRow("stray angle brackets") << QByteArray("a < b > c </ d") << QByteArray("a < b > c </ d");
}

// Every text value of the file: class name, topic fields, subject, printer,
// teacher and subtitle.
void TestDataFile::textValues()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, read);
    auto t = std::make_unique<tema>();
    // One value goes into every text field, so each value read back is compared with the same
    // expected result.
    t->Razred = t->Predmet = t->Naziv = t->BrSati = written;
    const DataFileContent c = roundTrip(std::move(t), written);
    QCOMPARE(c.razredi.size(), size_t(1));
    QCOMPARE(c.teme.size(), size_t(1));
    const tema &back = *c.teme.front();
    for (const QByteArray &value : {c.razredi.front()->Naziv, back.Razred, back.Predmet, back.Naziv,
                                    back.BrSati, c.predmet, c.printer, c.ucitelj, c.podnaslov})
        QCOMPARE(value, read);
}

void TestDataFile::lineLists_data()
{
    QTest::addColumn<QByteArrayList>("written");
    QTest::addColumn<QByteArrayList>("read");

    QTest::newRow("lines") << QByteArrayList{"a", cp("lišće")} << QByteArrayList{"a", cp("lišće")};
    QTest::newRow("empty list") << QByteArrayList{} << QByteArrayList{};
    QTest::newRow("empty lines inside kept")
        << QByteArrayList{"a", "", "", "b"} << QByteArrayList{"a", "", "", "b"};
    // Only the outer empty lines vanish, because blanks are trimmed from the list as one piece,
    // not from each line.
    QTest::newRow("empty lines at ends dropped")
        << QByteArrayList{"", "a", "", "b", ""} << QByteArrayList{"a", "", "b"};
    QTest::newRow("only empty lines") << QByteArrayList{"", "", ""} << QByteArrayList{};
    QTest::newRow("blank lines at ends dropped") << QByteArrayList{" \t", "a", "  "} << QByteArrayList{"a"};
    // Only the first line's leading blanks and the last line's trailing blanks go: "  a  ", "  b
    // ", "  c  " reads as "a  ", "  b  ", "  c".
    QTest::newRow("blanks trimmed only at list ends")
        << QByteArrayList{"  a  ", "  b  ", "  c  "} << QByteArrayList{"a  ", "  b  ", "  c"};
}

void TestDataFile::lineLists()
{
    QFETCH(QByteArrayList, written);
    QFETCH(QByteArrayList, read);
    // The same lines go into all four lists of one TEMA.
    const DataFileContent c =
        roundTrip(makeTema("1.a", "x", 1, 2007, written, written, written, written, "2"), "x");
    QCOMPARE(c.teme.size(), size_t(1));
    const tema &back = *c.teme.front();
    for (const LineList *list : {&back.Keywords, &back.Aktivnosti, &back.Korelacija, &back.Cjelina})
        QCOMPARE(list->lines(), read);
}

// Every byte but NUL, CR and LF (which the reader takes for an end or a line
// break) comes back unchanged inside a value; at a value's ends only codes 0
// to 32 are lost.
void TestDataFile::everyByteSurvives()
{
    // all holds bytes 1 to 255 without CR and LF: it starts with blank codes, which trimming at
    // its start removes, and ends with 255, which trimming keeps.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all += char(b);
    // '!' is code 33, the first byte past the blanks, so expected is all with its leading blanks
    // gone.
    const QByteArray expected = all.mid(all.indexOf('!'));

    auto t = makeTema("", "", 1, 1, {all, "x"}, {"x", all}, {all}, {}, "");
    t->Naziv = all;
    const DataFileContent c = roundTrip(std::move(t), all);
    QCOMPARE(c.razredi.front()->Naziv, expected);
    QCOMPARE(c.ucitelj, expected);
    const tema &back = *c.teme.front();
    QCOMPARE(back.Naziv, expected);
    // As the first line of Keywords, all loses its leading blanks at the element's start; as the
    // last line of Aktivnosti it keeps them, since they follow "x" inside the element and its last
    // byte, 255, is no blank.
    QCOMPARE(back.Keywords.lines(), QByteArrayList({expected, "x"}));
    QCOMPARE(back.Aktivnosti.lines(), QByteArrayList({"x", all}));

    for (int b = 1; b < 256; ++b) {
        if (b == '\r' || b == '\n')
            continue;
        // Wrapping each byte in 'a' and 'z' keeps it away from the ends, so even a blank code must
        // come back unchanged.
        const QByteArray value = 'a' + QByteArray(1, char(b)) + 'z';
        auto t = makeTema("", "", 1, 1, {value}, {}, {}, {}, "");
        t->Naziv = value;
        const DataFileContent one = roundTrip(std::move(t), value);
        QVERIFY2(one.teme.front()->Naziv == value &&
                     one.teme.front()->Keywords.lines() == QByteArrayList{value},
                 qPrintable(QStringLiteral("byte %1").arg(b)));
    }
}

void TestDataFile::goldenWrite()
{
    RazredList razredi;
    for (const char *name : {"1.a", "2.b", "Izborna nastava – šah"})
        razredi.append(std::make_unique<razred>(razred{cp(name)}));
    TemaList teme;
    teme.append(makeTema("1.a", "Jesen u zavičaju", 10, 2007, {"jesen", cp("lišće"), "plodovi"},
                         {"promatranje", "crtanje"}, {"Hrvatski jezik"}, {cp("Godišnja doba")}, "2"));
    teme.append(makeTema("1.a", "Zima – snijeg i led", 1, 2008, {"zima", "", "snijeg"}, {}, {},
                         {cp("Godišnja doba")}, "1,5"));
    teme.append(makeTema("2.b", "Čuvanje zdravlja", 12, -1, {cp("Đurđica"), cp("žlica")},
                         {"razgovor o prehrani"}, {}, {}, ""));
    DataFileEntries entries;
    entries.predmet = cp("Priroda i društvo");
    entries.printer = QByteArray("PDF ispis");
    entries.printSettings = true;
    entries.ucitelj = cp("Ana Kovačić");
    entries.podnaslov = cp("OŠ Ivana Gorana Kovačića");
    // The writer's output must equal golden.xml byte for byte; the data covers an empty keyword
    // line, a GODINA of -1, an empty BrSati and lists with no lines.
    QCOMPARE(serializeDataFile(planSnapshot(razredi, teme, entries)), fixture("golden.xml"));
}

// Reading the golden file and writing what was read gives the same bytes.
void TestDataFile::goldenReadsBack()
{
    const QByteArray golden = fixture("golden.xml");
    DataFileContent c = parseDataFile(golden);
    QCOMPARE(c.razredi.size(), size_t(3));
    QCOMPARE(c.teme.size(), size_t(3));
    // The empty middle keyword and the negative GODINA must read back as written.
    QCOMPARE(c.teme[1]->Keywords.lines(), QByteArrayList({"zima", "", "snijeg"}));
    QCOMPARE(c.teme[2]->Godina, -1);

    RazredList razredi;
    TemaList teme;
    // Moving each pointer out leaves a null one in c, which is then passed as the entries
    // argument.
    for (auto &r : c.razredi)
        razredi.append(std::move(r));
    for (auto &t : c.teme)
        teme.append(std::move(t));
    QCOMPARE(serializeDataFile(planSnapshot(razredi, teme, c)), golden);
}

void TestDataFile::otherLineEndsReadTheSame_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("LF, no break at the end") << QStringLiteral("golden-lf.xml");
    QTest::newRow("CR") << QStringLiteral("golden-cr.xml");
}

void TestDataFile::otherLineEndsReadTheSame()
{
    QFETCH(QString, name);
    // Files that differ from golden.xml only in their line ends must read into the same content.
    QCOMPARE(contentdump::dump(parseDataFile(fixture(name))),
             contentdump::dump(parseDataFile(fixture("golden.xml"))));
}

void TestDataFile::lowerCaseTagsAreNotRecognised()
{
    // With every tag in lower case nothing is found, so the content must equal what empty input
    // gives.
    QCOMPARE(contentdump::dump(parseDataFile(fixture("golden-lowercase.xml"))),
             contentdump::dump(parseDataFile({})));
}

// LF ends, loose blanks, numbers in every form, elements out of order, and
// tags that only form once the element between their halves is cut out.
void TestDataFile::handEditedFile()
{
    const DataFileContent c = parseDataFile(fixture("handedited.xml"));
    // The second TEMA has no GODINA of its own and takes the fallback 2006; bytes above 127 appear
    // as \x escapes in the dump.
    QCOMPARE(contentdump::dump(c),
             QByteArray("razred 3.c\n"
                        "razred 4.d\n"
                        "tema 3.c /  / Mjesec trinaest / 13 / 2007 / [] / [] / [] / [] / \n"
                        "tema  /  /  / 12 / 2006 / [prvi redak||drugi redak] / [] / [] / [] / \n"
                        "predmet Likovna kultura\n"
                        "printer \n"
                        "psettings 0\n"
                        "ucitelj Marija \\x8aimi\\xe6\n"
                        "podnaslov O\\x8a Vladimira Nazora\n"));
}

void TestDataFile::serializeBlocks_data()
{
    QTest::addColumn<bool>("planBlock");
    QTest::addColumn<bool>("withPrinter");
    QTest::addColumn<QByteArray>("expected");

    // smallest.xml holds what the writer gives with no plan block and no printer.
    QTest::newRow("smallest file") << false << false << fixture("smallest.xml");
    // Without the plan block no RAZREDI, TEME or PREDMET is written; PRINTER appears in this row,
    // where a printer is set, and not in the next row, where it is empty.
    QTest::newRow("printer") << false << true
                             << QByteArray("<PRINTER>P</PRINTER>\r\n<PSETTINGS>0</PSETTINGS>\r\n"
                                           "<UCITELJ></UCITELJ>\r\n<PODNASLOV></PODNASLOV>\r\n");
    QTest::newRow("plan block with nothing in it")
        << true << false
        << QByteArray("<RAZREDI>\r\n</RAZREDI>\r\n<TEME>\r\n</TEME>\r\n<PREDMET></PREDMET>\r\n"
                      "<PSETTINGS>0</PSETTINGS>\r\n<UCITELJ></UCITELJ>\r\n<PODNASLOV></PODNASLOV>\r\n");
}

void TestDataFile::serializeBlocks()
{
    QFETCH(bool, planBlock);
    QFETCH(bool, withPrinter);
    QFETCH(QByteArray, expected);
    RazredList razredi;
    TemaList teme;
    DataFileEntries entries;
    entries.printSettings = false;
    if (withPrinter)
        entries.printer = QByteArray("P");
    DataFileSnapshot s = planSnapshot(razredi, teme, entries);
    // planBlock is set after planSnapshot returns, so the row decides it whatever planSnapshot
    // chose.
    s.planBlock = planBlock;
    QCOMPARE(serializeDataFile(s), expected);
}

void TestDataFile::emptyFileTakesDefaults()
{
    const DataFileContent c = parseDataFile({});
    QVERIFY(c.razredi.empty());
    QVERIFY(c.teme.empty());
    QVERIFY(c.predmet.isEmpty() && c.printer.isEmpty() && c.ucitelj.isEmpty() && c.podnaslov.isEmpty());
    // An empty file reads PSETTINGS as set, just as a missing element does.
    QVERIFY(c.printSettings);
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
