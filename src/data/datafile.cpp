#include "datafile.h"

#include "integer.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {

struct Tags
{
    explicit Tags(QByteArrayView name)
        : open('<' + name.toByteArray() + '>'), close("</" + name.toByteArray() + '>')
    {
    }
    QByteArray open;
    QByteArray close;
};

// Tags are looked for with memchr on '<': tags are rare in the text, so most
// of the scan runs at memory speed. Worst case stays linear (tags are short).
qsizetype findTag(QByteArrayView text, QByteArrayView tag, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = tag.size();
    const char *base = text.data();
    while (from + m <= n) {
        const void *hit = std::memchr(base + from, tag[0], size_t(n - m + 1 - from));
        if (!hit)
            return -1;
        const qsizetype at = static_cast<const char *>(hit) - base;
        if (std::memcmp(base + at, tag.data(), size_t(m)) == 0)
            return at;
        from = at + 1;
    }
    return -1;
}

QByteArrayView trimmedView(QByteArrayView v)
{
    qsizetype begin = 0;
    qsizetype end = v.size();
    while (begin < end && uchar(v[begin]) <= 32)
        ++begin;
    while (end > begin && uchar(v[end - 1]) <= 32)
        --end;
    return v.sliced(begin, end - begin);
}

// The element's place in text: the open tag at *open and the close tag at
// *close, each the first occurrence of its tag in the whole text.
bool locate(QByteArrayView text, const Tags &tags, qsizetype *open, qsizetype *close)
{
    *open = findTag(text, tags.open, 0);
    *close = findTag(text, tags.close, 0);
    return *open >= 0 && *close >= 0 && *close >= *open + tags.open.size();
}

QByteArrayView contentIn(QByteArrayView text, const Tags &tags)
{
    qsizetype open, close;
    if (!locate(text, tags, &open, &close))
        return {};
    const qsizetype begin = open + tags.open.size();
    return trimmedView(text.sliced(begin, close - begin));
}

// A text held as two pieces, searched as if they were joined.
struct SplitText
{
    QByteArrayView head;
    QByteArrayView tail;

    qsizetype size() const { return head.size() + tail.size(); }

    qsizetype find(QByteArrayView tag, qsizetype from) const
    {
        const qsizetype h = head.size();
        if (from < h) {
            const qsizetype inHead = findTag(head, tag, from);
            if (inHead >= 0)
                return inHead;
            // An occurrence that starts in the head and ends in the tail.
            const qsizetype seamStart = std::max(from, h - tag.size() + 1);
            QByteArray seam = head.sliced(seamStart).toByteArray();
            seam += tail.first(std::min(tail.size(), tag.size() - 1));
            const qsizetype inSeam = findTag(seam, tag, 0);
            if (inSeam >= 0)
                return seamStart + inSeam;
            from = h;
        }
        const qsizetype inTail = findTag(tail, tag, from - h);
        return inTail < 0 ? -1 : h + inTail;
    }

    QByteArray slice(qsizetype begin, qsizetype end) const
    {
        const qsizetype h = head.size();
        QByteArray out;
        if (begin < h)
            out += head.sliced(begin, std::min(end, h) - begin);
        if (end > h) {
            const qsizetype from = std::max(begin, h) - h;
            out += tail.sliced(from, end - h - from);
        }
        return out;
    }

    QByteArray content(const Tags &tags) const
    {
        const qsizetype open = find(tags.open, 0);
        const qsizetype close = find(tags.close, 0);
        if (open < 0 || close < 0 || close < open + tags.open.size())
            return {};
        return trimmedView(slice(open + tags.open.size(), close)).toByteArray();
    }
};

// The working text of the class and topic loops, which cut one element after
// another out of a block. Copying the rest of the block at every cut would be
// quadratic, so the text is what the cuts kept (append-only but for a few
// bytes at its end) followed by the untouched rest of the block.
//
// After an element that began at o has been cut, no occurrence of either tag
// can start before o - (close length - 1): anything wholly before o was there
// already and came before the first occurrences. Only the last few kept bytes
// can join the rest into a new tag, so each search resumes there.
class CutText
{
public:
    CutText(QByteArrayView block, QByteArrayView name) : m_tags(name), m_block(block) {}

    // ExtractElement in cut mode on the working text.
    QByteArray cutNext()
    {
        const SplitText text{m_kept, m_block.sliced(m_pos)};
        const qsizetype open = text.find(m_tags.open, m_from);
        const qsizetype close = text.find(m_tags.close, m_from);
        if (open < 0 || close < 0 || close < open + m_tags.open.size())
            return {};
        QByteArray content = trimmedView(text.slice(open + m_tags.open.size(), close)).toByteArray();

        const qsizetype kept = m_kept.size();
        if (open <= kept)
            m_kept.truncate(open);
        else
            m_kept += m_block.sliced(m_pos, open - kept);
        m_pos += close + m_tags.close.size() - kept;
        m_from = std::max<qsizetype>(0, open - (m_tags.close.size() - 1));
        return content;
    }

private:
    Tags m_tags;
    QByteArrayView m_block;
    QByteArray m_kept;
    qsizetype m_pos = 0;  // the rest of the block starts here
    qsizetype m_from = 0; // no tag starts before this place in the working text
};

bool readFlag(QByteArrayView content)
{
    if (const auto number = readInteger(content.toByteArray()))
        return *number != 0;
    return content.compare("false", Qt::CaseInsensitive) != 0;
}

void appendElement(QByteArray &out, const Tags &tags, QByteArrayView value)
{
    out += tags.open;
    out += value;
    out += tags.close;
}

void appendEntry(QByteArray &out, QByteArrayView name, QByteArrayView value)
{
    appendElement(out, Tags(name), value);
    out += "\r\n";
}

struct TemaTags
{
    Tags tema{"TEMA"};
    Tags razred{"RAZRED"};
    Tags predmet{"PREDMET"};
    Tags naziv{"NAZIV"};
    Tags mjesec{"MJESEC"};
    Tags godina{"GODINA"};
    Tags keywords{"KEYWORDS"};
    Tags aktivnosti{"AKTIVNOSTI"};
    Tags korelacija{"KORELACIJA"};
    Tags cjelina{"CJELINA"};
    Tags brSati{"BRSATI"};
};

const TemaTags &temaTags()
{
    static const TemaTags tags;
    return tags;
}

std::unique_ptr<tema> parseTema(QByteArrayView content)
{
    const TemaTags &tags = temaTags();
    auto t = std::make_unique<tema>();
    t->Razred = contentIn(content, tags.razred).toByteArray();
    t->Predmet = contentIn(content, tags.predmet).toByteArray();
    t->Naziv = contentIn(content, tags.naziv).toByteArray();
    t->Mjesec = readInteger(contentIn(content, tags.mjesec).toByteArray()).value_or(1);
    t->Godina = readInteger(contentIn(content, tags.godina).toByteArray()).value_or(2006);
    t->Keywords.setText(contentIn(content, tags.keywords).toByteArray());
    t->Aktivnosti.setText(contentIn(content, tags.aktivnosti).toByteArray());
    t->Korelacija.setText(contentIn(content, tags.korelacija).toByteArray());
    t->Cjelina.setText(contentIn(content, tags.cjelina).toByteArray());
    t->BrSati = contentIn(content, tags.brSati).toByteArray();
    return t;
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

const QList<QByteArray> &dataFileElementNames()
{
    static const QList<QByteArray> names = {
        "RAZREDI",    "RAZRED",     "NAZIV",   "TEME",   "TEMA",    "PREDMET",   "MJESEC",  "GODINA", "KEYWORDS",
        "AKTIVNOSTI", "KORELACIJA", "CJELINA", "BRSATI", "PRINTER", "PSETTINGS", "UCITELJ", "PODNASLOV",
    };
    return names;
}

QByteArray ExtractElement(const QByteArray &name, QByteArray &text, bool cut)
{
    const Tags tags(name);
    qsizetype open, close;
    if (!locate(text, tags, &open, &close))
        return {};
    const qsizetype begin = open + tags.open.size();
    QByteArray content = trimmedView(QByteArrayView(text).sliced(begin, close - begin)).toByteArray();
    if (cut)
        text = text.first(open) + text.sliced(close + tags.close.size());
    return content;
}

std::unique_ptr<razred> ParseRazred(const QByteArray &content)
{
    static const Tags naziv("NAZIV");
    auto r = std::make_unique<razred>();
    r->Naziv = contentIn(content, naziv).toByteArray();
    return r;
}

std::unique_ptr<tema> ParseTema(const QByteArray &content)
{
    return parseTema(content);
}

QByteArray RazredToXml(const razred &r)
{
    return "<RAZRED><NAZIV>" + r.Naziv + "</NAZIV></RAZRED>";
}

QByteArray TemaToXml(const tema &t)
{
    const TemaTags &tags = temaTags();
    QByteArray out = tags.tema.open;
    appendElement(out, tags.razred, t.Razred);
    appendElement(out, tags.predmet, t.Predmet);
    appendElement(out, tags.naziv, t.Naziv);
    appendElement(out, tags.mjesec, QByteArray::number(t.Mjesec));
    appendElement(out, tags.godina, QByteArray::number(t.Godina));
    appendElement(out, tags.keywords, t.Keywords.text());
    appendElement(out, tags.aktivnosti, t.Aktivnosti.text());
    appendElement(out, tags.korelacija, t.Korelacija.text());
    appendElement(out, tags.cjelina, t.Cjelina.text());
    appendElement(out, tags.brSati, t.BrSati);
    out += tags.tema.close;
    return out;
}

DataFileContent parseDataFile(const QByteArray &bytes)
{
    // Any line ends read as CR LF, and a NUL ends the text.
    LineList lines;
    lines.setText(bytes);
    const QByteArray whole = lines.text();

    DataFileContent result;
    const QByteArrayView razrediBlock = contentIn(whole, Tags("RAZREDI"));

    // Every TEMA holds a PREDMET of its own, so the subject is looked for
    // only once the TEME element has been cut out of the text.
    const Tags teme("TEME");
    QByteArrayView temeBlock;
    SplitText withoutTeme{whole, {}};
    qsizetype open, close;
    if (locate(whole, teme, &open, &close)) {
        const qsizetype begin = open + teme.open.size();
        temeBlock = trimmedView(QByteArrayView(whole).sliced(begin, close - begin));
        withoutTeme = {QByteArrayView(whole).first(open), QByteArrayView(whole).sliced(close + teme.close.size())};
    }
    result.predmet = withoutTeme.content(Tags("PREDMET"));

    result.ucitelj = contentIn(whole, Tags("UCITELJ")).toByteArray();
    result.podnaslov = contentIn(whole, Tags("PODNASLOV")).toByteArray();
    result.printer = contentIn(whole, Tags("PRINTER")).toByteArray();
    result.printSettings = readFlag(contentIn(whole, Tags("PSETTINGS")));

    CutText razredi(razrediBlock, "RAZRED");
    for (QByteArray content = razredi.cutNext(); !content.isEmpty(); content = razredi.cutNext())
        result.razredi.push_back(ParseRazred(content));

    CutText topics(temeBlock, "TEMA");
    for (QByteArray content = topics.cutNext(); !content.isEmpty(); content = topics.cutNext())
        result.teme.push_back(parseTema(content));
    return result;
}

QByteArray serializeDataFile(const DataFileSnapshot &snapshot)
{
    QByteArray out;
    if (snapshot.planBlock) {
        out += "<RAZREDI>\r\n";
        if (snapshot.razredi)
            for (const razred *r : *snapshot.razredi) {
                out += RazredToXml(*r);
                out += "\r\n";
            }
        out += "</RAZREDI>\r\n<TEME>\r\n";
        if (snapshot.teme)
            for (const tema *t : *snapshot.teme) {
                out += TemaToXml(*t);
                out += "\r\n";
            }
        out += "</TEME>\r\n";
        appendEntry(out, "PREDMET", snapshot.predmetNaziv);
    }
    if (snapshot.printer)
        appendEntry(out, "PRINTER", *snapshot.printer);
    appendEntry(out, "PSETTINGS", snapshot.printSettings ? "-1" : "0");
    appendEntry(out, "UCITELJ", snapshot.ucitelj);
    appendEntry(out, "PODNASLOV", snapshot.podnaslov);
    return out;
}

FileReadResult readDataFileBytes(const QString &path)
{
    FileReadResult result;
    if (!QFileInfo::exists(path))
        return result;
    result.exists = true;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        result.bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) {
            result.ok = true;
            return result;
        }
    }
    result.bytes.clear();
    result.error =
        QStringLiteral("Datoteku „%1“ nije moguće pročitati: %2").arg(nativePath(path), file.errorString());
    return result;
}

bool writeDataFileBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Datoteku „%1“ nije moguće spremiti: %2").arg(nativePath(path), file.errorString());
    file.cancelWriting();
    return false;
}
