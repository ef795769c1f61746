/*
 * Reduces a plan file to a VersionSummary of 64-bit fingerprints, compares two summaries into
 * counts and flags, words the result in Croatian, and stores summaries as bytes. Each class and
 * each topic gets its own FNV-1a print of its trimmed fields. The prints are kept sorted, so
 * unmatched can pair equal prints in one merge whatever the order of the records. encodeSummary
 * and decodeSummary write and read the same fixed layout in host byte order.
 */
#include "versionsummary.h"

#include "datafile.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>

namespace {

// FNV-1a: stable from run to run and from one Qt to the next, which the
// summaries kept on disk need (qHash is seeded anew in every process).
class Fingerprint
{
public:
    void add(QByteArrayView bytes)
    {
        // The length goes in first, so the values "ab","c" and "a","bc" give different prints.
        addNumber(quint64(bytes.size()));
        for (const char c : bytes)
            addByte(uchar(c));
    }
    // A value as a read gives it back.
    void addValue(QByteArrayView value)
    {
        qsizetype from = 0;
        qsizetype to = value.size();
        // Bytes 0 to 32 are trimmed at both ends, so "  7.a " and "7.a" print alike, and an
        // all-blank value prints as an empty one.
        while (from < to && uchar(value[from]) <= 32)
            ++from;
        while (to > from && uchar(value[to - 1]) <= 32)
            --to;
        add(value.sliced(from, to - from));
    }
    void addNumber(quint64 n)
    {
        // Writes eight bytes, lowest first, whatever the host's byte order.
        for (int i = 0; i < 8; ++i)
            addByte(uchar(n >> (8 * i)));
    }
    quint64 value() const { return m_hash; }

private:
    void addByte(uchar b)
    {
        // XOR comes before the multiply by the 64-bit FNV prime, as FNV-1a requires; the product
        // wraps modulo 2^64.
        m_hash ^= b;
        m_hash *= 0x100000001b3ULL;
    }
    quint64 m_hash = 0xcbf29ce484222325ULL;
};

quint64 classPrint(const razred &r)
{
    Fingerprint f;
    f.addValue(r.Naziv);
    return f.value();
}

quint64 topicPrint(const tema &t)
{
    Fingerprint f;
    // Fields go in a fixed order, and changing that order changes every stored print.
    f.addValue(t.Razred);
    f.addValue(t.Predmet);
    f.addValue(t.Naziv);
    f.addNumber(quint64(quint32(t.Mjesec)));
    f.addNumber(quint64(quint32(t.Godina)));
    f.addValue(t.Keywords.text());
    f.addValue(t.Aktivnosti.text());
    f.addValue(t.Korelacija.text());
    f.addValue(t.Cjelina.text());
    f.addValue(t.BrSati);
    return f.value();
}

quint64 valuePrint(QByteArrayView value)
{
    Fingerprint f;
    f.addValue(value);
    return f.value();
}

quint64 settingsPrint(QByteArrayView ucitelj, QByteArrayView podnaslov, QByteArrayView printer,
                      bool printSettings)
{
    Fingerprint f;
    f.addValue(ucitelj);
    f.addValue(podnaslov);
    f.addValue(printer);
    f.addNumber(printSettings ? 1 : 0);
    return f.value();
}

template <typename Classes, typename Topics>
void addRecords(VersionSummary &s, const Classes &classes, const Topics &topics)
{
    for (const auto &r : classes)
        s.classes.push_back(classPrint(*r));
    for (const auto &t : topics)
        s.topics.push_back(topicPrint(*t));
    // Once sorted, two files holding the same records in another order summarize alike, and
    // unmatched relies on this order.
    std::sort(s.classes.begin(), s.classes.end());
    std::sort(s.topics.begin(), s.topics.end());
}

// The numbers of entries found on one side only, each side.
std::pair<qsizetype, qsizetype> unmatched(const std::vector<quint64> &a, const std::vector<quint64> &b)
{
    qsizetype onlyA = 0;
    qsizetype onlyB = 0;
    auto i = a.begin();
    auto j = b.begin();
    // Walks both sorted lists as a merge, so each equal pair cancels once. For a={1,2,2,5} and
    // b={2,3,5} the 1 and one 2 are only in a, and the 3 only in b, giving {2,1}.
    while (i != a.end() && j != b.end()) {
        if (*i < *j) {
            ++onlyA;
            ++i;
        } else if (*j < *i) {
            ++onlyB;
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    onlyA += a.end() - i;
    onlyB += b.end() - j;
    return {onlyA, onlyB};
}

// Croatian counts: 1, 21 tema; 2, 3, 4, 22 teme; 5 to 20, 25 tema.
enum class Form { One, Few, Many };

Form formOf(qsizetype n)
{
    const qsizetype lastTwo = n % 100;
    const qsizetype last = n % 10;
    // For example, 21 gives One, 11 and 12 give Many, 22 gives Few, and 0 gives Many.
    if (last == 1 && lastTwo != 11)
        return Form::One;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return Form::Few;
    return Form::Many;
}

QString counted(qsizetype n, const char *one, const char *few, const char *many)
{
    const Form form = formOf(n);
    const char *word = form == Form::One ? one : form == Form::Few ? few : many;
    // Writes the digits, a space and the word for the form, as in "22 teme".
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(word);
}

// encodeSummary writes this first, and decodeSummary rejects bytes that do not start with it.
constexpr quint32 kMagic = 0x5a565331; // "ZVS1"

template <typename T> void put(QByteArray &out, const T &value)
{
    // Copies the value's bytes as they lie in memory, in host byte order.
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

template <typename T> bool take(const char *&p, const char *end, T &value)
{
    // Fails without moving p when fewer bytes remain than the value needs.
    if (end - p < qsizetype(sizeof value))
        return false;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return true;
}

void putList(QByteArray &out, const std::vector<quint64> &list)
{
    put(out, quint64(list.size()));
    out.append(reinterpret_cast<const char *>(list.data()), qsizetype(list.size() * sizeof(quint64)));
}

bool takeList(const char *&p, const char *end, std::vector<quint64> &list)
{
    quint64 count = 0;
    // A count larger than the remaining bytes can hold is refused before the resize, so a damaged
    // length cannot ask for a huge allocation.
    if (!take(p, end, count) || count > quint64(end - p) / sizeof(quint64))
        return false;
    list.resize(size_t(count));
    // An empty vector's data() may be null, which memcpy must never see.
    if (count > 0)
        std::memcpy(list.data(), p, size_t(count) * sizeof(quint64));
    p += count * sizeof(quint64);
    return true;
}

} // namespace

VersionSummary summarizeFile(const QByteArray &bytes, const DataFileContent &content)
{
    VersionSummary s;
    s.fileSize = bytes.size();
    // fileSize and contentHash are filled only here; summarizeSnapshot leaves them at their
    // defaults.
    s.contentHash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    s.subject = valuePrint(content.predmet);
    s.settings = settingsPrint(content.ucitelj, content.podnaslov, content.printer, content.printSettings);
    addRecords(s, content.razredi, content.teme);
    return s;
}

VersionSummary summarizeSnapshot(const DataFileSnapshot &snapshot)
{
    VersionSummary s;
    // Without its plan block a file has no subject, and reads as an empty one.
    s.subject = valuePrint(snapshot.planBlock ? QByteArrayView(snapshot.predmetNaziv) : QByteArrayView());
    s.settings = settingsPrint(snapshot.ucitelj, snapshot.podnaslov,
                               snapshot.printer ? QByteArrayView(*snapshot.printer) : QByteArrayView(),
                               snapshot.printSettings);
    // Records count only when the plan block and both lists are present; otherwise the summary has
    // no classes or topics.
    if (snapshot.planBlock && snapshot.razredi && snapshot.teme)
        addRecords(s, *snapshot.razredi, *snapshot.teme);
    return s;
}

VersionDifference versionDifference(const VersionSummary &version, const VersionSummary &now)
{
    VersionDifference d;
    const auto [topicsOnlyThere, topicsOnlyNow] = unmatched(version.topics, now.topics);
    // A version with 10 topics, 3 of them found only there, against 8 now with 1 found only now,
    // gives 1 topic changed and 2 more.
    d.topicsChanged = std::min(topicsOnlyThere, topicsOnlyNow);
    d.topicsMore = version.topicCount() - now.topicCount();
    const auto [classesOnlyThere, classesOnlyNow] = unmatched(version.classes, now.classes);
    d.classesChanged = std::min(classesOnlyThere, classesOnlyNow);
    d.classesMore = version.classCount() - now.classCount();
    d.subjectChanged = version.subject != now.subject;
    d.settingsChanged = version.settings != now.settings;
    return d;
}

QString differenceText(const VersionDifference &d)
{
    if (d.isSame())
        return QStringLiteral("isto kao sadašnji plan");
    QStringList parts;
    const auto moreOrFewer = [](qsizetype n) {
        return n > 0 ? QStringLiteral(" više") : QStringLiteral(" manje");
    };
    // Parts come in a fixed order: topic and class counts, then changes, subject and settings. A
    // negative difference is written by its size with "manje".
    if (d.topicsMore)
        parts << counted(qAbs(d.topicsMore), "tema", "teme", "tema") + moreOrFewer(d.topicsMore);
    if (d.classesMore)
        parts << counted(qAbs(d.classesMore), "razred", "razreda", "razreda") + moreOrFewer(d.classesMore);
    if (d.topicsChanged)
        parts << counted(d.topicsChanged, "tema izmijenjena", "teme izmijenjene", "tema izmijenjeno");
    if (d.classesChanged)
        parts << counted(d.classesChanged, "razred preimenovan", "razreda preimenovana",
                         "razreda preimenovano");
    if (d.subjectChanged)
        parts << QStringLiteral("drugi naziv predmeta");
    if (d.settingsChanged)
        parts << QStringLiteral("druge postavke ispisa");
    return parts.join(QStringLiteral(", "));
}

QByteArray encodeSummary(const VersionSummary &s)
{
    QByteArray out;
    // Reserves room for the fixed fields plus eight bytes per print.
    out.reserve(qsizetype(64 + (s.classes.size() + s.topics.size()) * sizeof(quint64)));
    // The layout is magic, file size, 32-bit hash length, hash bytes, subject, settings, then the
    // class list and the topic list, each a 64-bit count followed by its prints.
    put(out, kMagic);
    put(out, s.fileSize);
    put(out, quint32(s.contentHash.size()));
    out += s.contentHash;
    put(out, s.subject);
    put(out, s.settings);
    putList(out, s.classes);
    putList(out, s.topics);
    return out;
}

std::optional<VersionSummary> decodeSummary(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    VersionSummary s;
    quint32 magic = 0;
    quint32 hashSize = 0;
    // The hash length is checked against the bytes left before any are copied.
    if (!take(p, end, magic) || magic != kMagic || !take(p, end, s.fileSize) || !take(p, end, hashSize) ||
        hashSize > quint32(end - p))
        return std::nullopt;
    s.contentHash = QByteArray(p, qsizetype(hashSize));
    p += hashSize;
    // Trailing bytes after the topic list make the whole summary invalid.
    if (!take(p, end, s.subject) || !take(p, end, s.settings) || !takeList(p, end, s.classes) ||
        !takeList(p, end, s.topics) || p != end)
        return std::nullopt;
    return s;
}
