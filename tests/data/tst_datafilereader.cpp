/*
 * Checks that parseDataFile and literal::readDataFile give the same contentdump text on three
 * kinds of input: fixture files, random tag soup, and well-formed files put through random damage.
 * Each random case makes its own QRandomGenerator from the loop seed. tagSoup, wellFormedFile and
 * damage all draw from that one stream, in call order, so a seed rebuilds the same input only if
 * the draw order stays the same. On a mismatch, disagreement builds the message: the escaped input
 * and both dumps. largeDamagedFile compares the dumps itself, and also counts topics so a pass
 * cannot come from files the damage left nearly empty.
 */
#include "contentdump.h"
#include "literalreader.h"

#include "data/datafile.h"
#include "data/win1250.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

// The reader must give exactly what the literal, quadratic algorithm gives,
// on every input: well-formed, damaged or nonsense. Every random case has its
// own seed, printed on failure, so it can be replayed alone.
namespace {

// These are all the names a random tag may carry. randomName also picks from kBusyNames half the
// time, so the names listed in both come up more often than the others.
const QByteArrayList kNames = {"RAZREDI",   "RAZRED",  "NAZIV",     "TEME",     "TEMA",
                               "PREDMET",   "MJESEC",  "GODINA",    "KEYWORDS", "BRSATI",
                               "PSETTINGS", "UCITELJ", "PODNASLOV", "PRINTER"};
// The loop elements and their blocks come up more often, where cutting matters.
const QByteArrayList kBusyNames = {"RAZRED", "TEMA", "RAZREDI", "TEME", "PREDMET"};

// Picks an index uniformly. Each call takes one draw from rng, so changing the order of calls
// changes what a seed produces.
QByteArray pick(QRandomGenerator &rng, const QByteArrayList &list)
{
    return list.at(rng.bounded(int(list.size())));
}

QByteArray randomName(QRandomGenerator &rng)
{
    // The chance of RAZRED, which is in both lists, is 1/2·1/5 + 1/2·1/14, about 0.136. A name
    // found only in kNames has a chance of 1/28, about 0.036.
    return rng.bounded(2) ? pick(rng, kBusyNames) : pick(rng, kNames);
}

QByteArray randomTag(QRandomGenerator &rng)
{
    const QByteArray name = randomName(rng);
    // The tag is opening or closing with equal odds. It has no spaces or attributes, so it is
    // exactly the bytes a reader matches.
    return rng.bounded(2) ? "<" + name + ">" : "</" + name + ">";
}

QByteArray randomWord(QRandomGenerator &rng)
{
    // Filler for between tags: numbers in several spellings, booleans, every line-end form, lone
    // tag brackets, an empty entry, and Croatian text encoded with Win1250::fromUnicode.
    static const QByteArrayList words = {"a",
                                         "1",
                                         "-1",
                                         "13",
                                         "$1f",
                                         "0x0C",
                                         "True",
                                         "false",
                                         " ",
                                         "\t",
                                         "\r\n",
                                         "\n",
                                         "\r",
                                         "<",
                                         "</",
                                         ">",
                                         "/",
                                         "",
                                         Win1250::fromUnicode(QStringLiteral("čćđšž")),
                                         Win1250::fromUnicode(QStringLiteral("Učenici"))};
    return pick(rng, words);
}

// The top level gets 0 to 29 tokens and each nested level 0 to 7. At depth 3 the inner slot takes
// one word instead of another soup, which bounds the recursion.
QByteArray tagSoup(QRandomGenerator &rng, int depth = 0)
{
    QByteArray out;
    const int tokens = rng.bounded(depth ? 8 : 30);
    for (int i = 0; i < tokens; ++i) {
        // There are thirteen cases. Plain tags take 3 draws in 13, and the default (cases 8 to 12)
        // adds a word 5 times in 13. Each remaining case gets 1 draw in 13.
        switch (rng.bounded(13)) {
        case 0:
        case 1:
        case 2:
            out += randomTag(rng);
            break;
        case 3: { // a tag cut in two around something
            const QByteArray tag = randomTag(rng);
            // at runs from 1 to size-1, so both halves are non-empty. For "<TEMA>" (6 bytes) the
            // cut falls after 1 to 5 bytes, for example "<TE" + inner + "MA>".
            const int at = 1 + rng.bounded(int(tag.size()) - 1);
            out += tag.left(at) + (depth < 3 ? tagSoup(rng, depth + 1) : randomWord(rng)) + tag.mid(at);
            break;
        }
        case 4: { // a whole element
            const QByteArray name = randomName(rng);
            out += "<" + name + ">" + (depth < 3 ? tagSoup(rng, depth + 1) : randomWord(rng)) + "</" + name +
                   ">";
            break;
        }
        case 5:
            // Adds a lower-case copy of a random tag, so the two readers must also agree on how
            // case is matched.
            out += randomTag(rng).toLower();
            break;
        case 6:
            // A NUL byte goes in only on one draw in ten. Otherwise this case adds nothing.
            if (rng.bounded(10) == 0)
                out += '\0';
            break;
        case 7: { // a loop element inside a tag of its own kind
            const QByteArray name = pick(rng, {"RAZRED", "TEMA"});
            const QByteArray tag = rng.bounded(2) ? "<" + name + ">" : "</" + name + ">";
            const int at = 1 + rng.bounded(int(tag.size()) - 1);
            // Example: "<TE" + "<TEMA>1x</TEMA>" + "MA>". The outer tag only becomes whole once
            // the inner element has been cut out.
            out += tag.left(at) + "<" + name + ">" + randomWord(rng) + "x</" + name + ">" + tag.mid(at);
            break;
        }
        default:
            out += randomWord(rng);
        }
    }
    return out;
}

QByteArray randomText(QRandomGenerator &rng)
{
    QByteArray out;
    // Zero to three words joined by single spaces; zero words gives an empty value. Seven draws in
    // eight give a plausible word, and the eighth gives any filler from randomWord.
    const int words = rng.bounded(4);
    for (int i = 0; i < words; ++i)
        out += (i ? " " : "") +
               (rng.bounded(8) ? pick(rng, {"Jesen", "plodovi", "1.a", "2", "  "}) : randomWord(rng));
    return out;
}

LineList randomList(QRandomGenerator &rng)
{
    LineList list;
    const int lines = rng.bounded(4);
    for (int i = 0; i < lines; ++i)
        list.append(rng.bounded(4) ? randomText(rng) : QByteArray());
    return list;
}

// A file as the program writes it, with values that are sometimes odd.
QByteArray wellFormedFile(QRandomGenerator &rng, int razredCount, int temaCount)
{
    RazredList razredi;
    TemaList teme;
    for (int i = 0; i < razredCount; ++i)
        razredi.append(std::make_unique<razred>(razred{randomText(rng)}));
    for (int i = 0; i < temaCount; ++i) {
        auto t = std::make_unique<tema>();
        t->Razred = randomText(rng);
        t->Predmet = randomText(rng);
        t->Naziv = randomText(rng);
        // Mjesec runs from -1 to 13, so months outside 1..12 reach the serializer too.
        t->Mjesec = rng.bounded(15) - 1;
        t->Godina = 2000 + rng.bounded(30);
        t->Keywords = randomList(rng);
        t->Aktivnosti = randomList(rng);
        t->Korelacija = randomList(rng);
        t->Cjelina = randomList(rng);
        t->BrSati = randomText(rng);
        teme.append(std::move(t));
    }
    DataFileEntries entries;
    entries.predmet = randomText(rng);
    entries.printSettings = rng.bounded(2);
    entries.ucitelj = randomText(rng);
    entries.podnaslov = randomText(rng);
    DataFileSnapshot s = planSnapshot(razredi, teme, entries);
    // planBlock is forced on whenever there is a class or a topic. Otherwise it is a coin toss, so
    // empty plans are written both with and without it.
    s.planBlock = razredCount + temaCount > 0 || rng.bounded(2);
    if (rng.bounded(2))
        s.printer = randomText(rng); // an empty entry as well
    return serializeDataFile(s);
}

// Where the tags are: [start, end) of each.
QList<std::pair<qsizetype, qsizetype>> tagsIn(const QByteArray &file)
{
    QList<std::pair<qsizetype, qsizetype>> tags;
    // Every '<' starts a span that ends at the first '>' at or after it. In "<a<b>" both spans end
    // at the same '>': [0,5) and [2,5). The scan stops at the first '<' that has no '>' after it.
    for (qsizetype at = file.indexOf('<'); at >= 0; at = file.indexOf('<', at + 1)) {
        const qsizetype end = file.indexOf('>', at);
        if (end < 0)
            break;
        tags.append({at, end + 1});
    }
    return tags;
}

// Mild damage keeps the file whole: no NUL, not cut short.
void damage(QRandomGenerator &rng, QByteArray &file, bool mild = false)
{
    // tags and anywhere are taken before the single change is made. anywhere runs from 0 to size
    // inclusive, so an insert can also land at the very end.
    const auto tags = tagsIn(file);
    const qsizetype anywhere = rng.bounded(int(file.size()) + 1);
    const auto someTag = [&] { return tags.at(rng.bounded(int(tags.size()))); };
    // With no tags, only kinds 0 to 2 can come up, so someTag never draws from an empty list.
    // Kinds 3 to 11 become possible once there is a tag.
    int kind = rng.bounded(tags.isEmpty() ? 3 : 12);
    // Mild damage turns the NUL byte (1) and truncation (9) into stray tag fragments (0), so the
    // file keeps its full length and text.
    if (mild && (kind == 1 || kind == 9))
        kind = 0;
    switch (kind) {
    case 0: // stray bits of tags
        file.insert(anywhere, pick(rng, {"<", "</", ">", "<TE", "MA>", "</RAZ", "RED>"}));
        break;
    case 1:
        file.insert(anywhere, '\0');
        break;
    case 2: // other line ends, or none at the end
        // Each outcome has a chance of 1/3: every CRLF becomes LF, every CRLF becomes CR, or the
        // last two bytes are dropped whatever they are.
        if (rng.bounded(3) == 0)
            file.replace("\r\n", "\n");
        else if (rng.bounded(2))
            file.replace("\r\n", "\r");
        else
            file.chop(2);
        break;
    case 3: { // missing
        const auto [from, to] = someTag();
        file.remove(from, to - from);
        break;
    }
    case 4: { // doubled
        const auto [from, to] = someTag();
        // Half the time the copy follows the original directly. Otherwise it goes to anywhere,
        // which was drawn on the shorter file and so stays in range.
        file.insert(rng.bounded(2) ? to : anywhere, file.mid(from, to - from));
        break;
    }
    case 5: { // swapped
        auto a = someTag();
        auto b = someTag();
        if (a.first > b.first)
            std::swap(a, b);
        // Spans that overlap are left alone. This covers those that share an end in tagsIn and the
        // same tag drawn twice.
        if (a.second > b.first)
            break;
        const QByteArray second = file.mid(b.first, b.second - b.first);
        // b is replaced first. It lies after a, so its replacement cannot move a's offsets. In the
        // other order, tags of different lengths would shift b.
        file.replace(b.first, b.second - b.first, file.mid(a.first, a.second - a.first));
        file.replace(a.first, a.second - a.first, second);
        break;
    }
    case 6: { // misordered: a tag moved elsewhere
        const auto [from, to] = someTag();
        const QByteArray tag = file.mid(from, to - from);
        file.remove(from, to - from);
        // The new position is drawn on the shortened file, so the tag may land back where it was.
        file.insert(rng.bounded(int(file.size()) + 1), tag);
        break;
    }
    case 7: { // lower case
        const auto [from, to] = someTag();
        file.replace(from, to - from, file.mid(from, to - from).toLower());
        break;
    }
    case 8: { // a tag that forms only once the element inside it is cut out
        const auto [from, to] = someTag();
        // at runs from from+1 to to-1, strictly inside the tag, so the inserted element always
        // splits it in two.
        const qsizetype at = from + 1 + rng.bounded(int(to - from - 1));
        const QByteArray name = pick(rng, {"RAZRED", "TEMA"});
        file.insert(at, "<" + name + ">" + randomText(rng) + "<NAZIV>x</NAZIV></" + name + ">");
        break;
    }
    case 9: // cut short
        file.truncate(anywhere);
        break;
    case 10: { // a value emptied or made odd
        const auto [from, to] = someTag();
        // The value is the bytes between the tag's end and the next '<'. If there is no next '<',
        // or it follows the tag directly, nothing changes.
        const qsizetype next = file.indexOf('<', to);
        if (next > to)
            file.replace(to, next - to, pick(rng, {"", " ", "0", "False", "$FFFFFFFF", "\r\n\r\n"}));
        break;
    }
    default: // a piece of the file copied elsewhere
        // Copies up to 199 bytes from a random start. mid stops at the end of the file, so a start
        // at size copies nothing.
        file.insert(anywhere, file.mid(rng.bounded(int(file.size()) + 1), rng.bounded(200)));
    }
}

QByteArray shown(const QByteArray &bytes)
{
    const QByteArray e = contentdump::escaped(bytes);
    // Long inputs are cut to 4000 escaped bytes to keep failure messages readable.
    return e.size() > 4000 ? e.left(4000) + "..." : e;
}

// Empty when both readers agree, otherwise what to print.
QByteArray disagreement(const QByteArray &file)
{
    // Both results go through the same dump and are compared as text. An empty return tells the
    // caller there is nothing to report.
    const QByteArray fast = contentdump::dump(parseDataFile(file));
    const QByteArray slow = contentdump::dump(literal::readDataFile(file));
    if (fast == slow)
        return {};
    return "\ninput: " + shown(file) + "\nreader:\n" + fast + "literal:\n" + slow;
}

} // namespace

class TestDataFileReader : public QObject
{
    Q_OBJECT

private slots:
    void fixtures();
    void tagSoup();
    void damagedFiles();
    void largeDamagedFile();
};

void TestDataFileReader::fixtures()
{
    // ZORVAN_FIXTURES must expand to a string literal for this concatenation. An empty folder
    // fails the test, so a wrong path cannot pass unnoticed.
    const QDir dir(QStringLiteral(ZORVAN_FIXTURES "/datafile"));
    const QStringList names = dir.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QByteArray diff = disagreement(bytes);
        QVERIFY2(diff.isEmpty(), qPrintable(name + QString::fromLatin1(diff)));
    }
}

void TestDataFileReader::tagSoup()
{
    for (quint32 seed = 1; seed <= 20000; ++seed) {
        QRandomGenerator rng(seed);
        QByteArray file = ::tagSoup(rng);
        // The coin is drawn after the first soup, from the same stream. Half the seeds wrap that
        // soup in RAZREDI and TEME blocks, with more soup before, between and after them.
        if (rng.bounded(2))
            file = ::tagSoup(rng) + "<RAZREDI>" + file + "</RAZREDI><TEME>" + ::tagSoup(rng) + "</TEME>" +
                   ::tagSoup(rng);
        const QByteArray diff = disagreement(file);
        QVERIFY2(diff.isEmpty(), qPrintable("tag soup seed " + QByteArray::number(seed) + diff));
    }
}

void TestDataFileReader::damagedFiles()
{
    for (quint32 seed = 1; seed <= 4000; ++seed) {
        QRandomGenerator rng(seed);
        // Each seed gets up to 4 classes, 6 topics and 4 damages. Each damage reads the tags of
        // the file as the previous one left it.
        QByteArray file = wellFormedFile(rng, rng.bounded(5), rng.bounded(7));
        const int damages = rng.bounded(5);
        for (int i = 0; i < damages; ++i)
            damage(rng, file);
        const QByteArray diff = disagreement(file);
        QVERIFY2(diff.isEmpty(), qPrintable("damaged file seed " + QByteArray::number(seed) + diff));
    }
}

void TestDataFileReader::largeDamagedFile()
{
    qsizetype topics = 0;
    for (quint32 seed = 1; seed <= 8; ++seed) {
        QRandomGenerator rng(seed);
        // 200 classes and 600 topics, with three mild damages, so most of each file stays readable
        // and the loops stay long.
        QByteArray file = wellFormedFile(rng, 200, 600);
        for (int i = 0; i < 3; ++i)
            damage(rng, file, true);
        const QByteArray fast = contentdump::dump(parseDataFile(file));
        const QByteArray slow = contentdump::dump(literal::readDataFile(file));
        QVERIFY2(fast == slow, qPrintable("large damaged file seed " + QByteArray::number(seed)));
        // Counts "tema " in the reader's dump, summed over all eight seeds.
        topics += fast.count("tema ");
    }
    // 4800 topics are written in all, so more than 2000 read back means over two in five survived.
    QVERIFY(topics > 2000); // the damage left long loops to run
}

QTEST_GUILESS_MAIN(TestDataFileReader)
#include "tst_datafilereader.moc"
