#include "datafile.h"

#include "integer.h"
#include "tagsearch.h"

using namespace tagsearch;

namespace {

// The ten field elements of a TEMA, in the order they are written.
enum TemaField { Razred, Predmet, Naziv, Mjesec, Godina, Keywords, Aktivnosti, Korelacija, Cjelina, BrSati };

const ElementSet &temaFields()
{
    static const ElementSet set({"RAZRED", "PREDMET", "NAZIV", "MJESEC", "GODINA", "KEYWORDS", "AKTIVNOSTI",
                                 "KORELACIJA", "CJELINA", "BRSATI"});
    return set;
}

// The elements read from the whole text.
enum TopLevel { RazrediBlock, TemeBlock, Ucitelj, Podnaslov, Printer, PSettings };

const ElementSet &topLevel()
{
    static const ElementSet set({"RAZREDI", "TEME", "UCITELJ", "PODNASLOV", "PRINTER", "PSETTINGS"});
    return set;
}

bool readFlag(QByteArrayView content)
{
    if (const auto number = readInteger(content.toByteArray()))
        return *number != 0;
    return content.compare("false", Qt::CaseInsensitive) != 0;
}

void appendOpen(QByteArray &out, QByteArrayView name)
{
    out += '<';
    out += name;
    out += '>';
}

void appendClose(QByteArray &out, QByteArrayView name)
{
    out += "</";
    out += name;
    out += '>';
}

void appendElement(QByteArray &out, QByteArrayView name, QByteArrayView value)
{
    appendOpen(out, name);
    out += value;
    appendClose(out, name);
}

// A line list in its text form: every line followed by CR LF.
void appendElement(QByteArray &out, QByteArrayView name, const LineList &list)
{
    appendElement(out, name, QByteArrayView(list.text()));
}

void appendEntry(QByteArray &out, QByteArrayView name, QByteArrayView value)
{
    appendElement(out, name, value);
    out += "\r\n";
}

void appendTema(QByteArray &out, const tema &t)
{
    const ElementSet &fields = temaFields();
    out += "<TEMA>";
    appendElement(out, fields.name(Razred), t.Razred);
    appendElement(out, fields.name(Predmet), t.Predmet);
    appendElement(out, fields.name(Naziv), t.Naziv);
    appendElement(out, fields.name(Mjesec), QByteArrayView(QByteArray::number(t.Mjesec)));
    appendElement(out, fields.name(Godina), QByteArrayView(QByteArray::number(t.Godina)));
    appendElement(out, fields.name(Keywords), t.Keywords);
    appendElement(out, fields.name(Aktivnosti), t.Aktivnosti);
    appendElement(out, fields.name(Korelacija), t.Korelacija);
    appendElement(out, fields.name(Cjelina), t.Cjelina);
    appendElement(out, fields.name(BrSati), t.BrSati);
    out += "</TEMA>";
}

// Room for a whole write, so the text is never copied as it grows.
qsizetype sizeOfWrite(const DataFileSnapshot &s)
{
    qsizetype size = 256 + s.predmetNaziv.size() + s.ucitelj.size() + s.podnaslov.size() +
                     (s.printer ? s.printer->size() : 0);
    if (s.razredi)
        for (const razred *r : *s.razredi)
            size += 40 + r->Naziv.size();
    if (s.teme)
        for (const tema *t : *s.teme) {
            size += 240 + t->Razred.size() + t->Predmet.size() + t->Naziv.size() + t->BrSati.size();
            for (const LineList *list : {&t->Keywords, &t->Aktivnosti, &t->Korelacija, &t->Cjelina})
                size += list->text().size();
        }
    return size;
}

// Class and subject names repeat from topic to topic: the topics of one file
// share one copy of each (the strings are copied on write, so this is safe).
class RepeatedTexts
{
public:
    QByteArray get(QByteArrayView text)
    {
        for (const QByteArray &known : m_known)
            if (known == text)
                return known;
        QByteArray fresh = text.toByteArray();
        if (m_known.size() < 64)
            m_known.append(fresh);
        return fresh;
    }

private:
    QList<QByteArray> m_known;
};

// Each field from the first occurrence of its tags, as ten separate searches
// of the content would find them, in one pass. The text of a whole file is
// already in its normal form, so the lists can take it as it is.
std::unique_ptr<tema> parseTema(QByteArrayView content, RepeatedTexts &repeated)
{
    const FirstTags tags(content, temaFields());
    const auto shared = [&](TemaField f) { return repeated.get(tags.content(f)); };
    // Read in place, without a copy.
    const auto view = [&](TemaField f) {
        const QByteArrayView v = tags.content(f);
        return QByteArray::fromRawData(v.data(), v.size());
    };
    auto t = std::make_unique<tema>();
    t->Razred = shared(Razred);
    t->Predmet = shared(Predmet);
    t->Naziv = tags.content(Naziv).toByteArray();
    t->Mjesec = readInteger(view(Mjesec)).value_or(1);
    t->Godina = readInteger(view(Godina)).value_or(2006);
    t->Keywords.setNormalisedText(tags.content(Keywords));
    t->Aktivnosti.setNormalisedText(tags.content(Aktivnosti));
    t->Korelacija.setNormalisedText(tags.content(Korelacija));
    t->Cjelina.setNormalisedText(tags.content(Cjelina));
    t->BrSati = shared(BrSati);
    return t;
}

// A file as the program writes it already is its own normal form, and
// checking that is much cheaper than splitting it into lines.
bool isNormalised(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    if (bytes.isEmpty())
        return true;
    if (bytes.size() < 2 || end[-2] != '\r' || end[-1] != '\n')
        return false;
    for (; p < end; ++p) {
        const char c = *p;
        if (uchar(c) > '\r')
            continue;
        if (c == '\0' || (c == '\r' && p[1] != '\n') ||
            (c == '\n' && (p == bytes.constData() || p[-1] != '\r')))
            return false;
    }
    return true;
}

const Tags &nazivTags()
{
    static const Tags tags("NAZIV");
    return tags;
}

} // namespace

const QList<QByteArray> &dataFileElementNames()
{
    static const QList<QByteArray> names = {
        "RAZREDI", "RAZRED",  "NAZIV",     "TEME",       "TEMA",       "PREDMET",
        "MJESEC",  "GODINA",  "KEYWORDS",  "AKTIVNOSTI", "KORELACIJA", "CJELINA",
        "BRSATI",  "PRINTER", "PSETTINGS", "UCITELJ",    "PODNASLOV",
    };
    return names;
}

namespace {

std::function<void()> &recordBuiltHook()
{
    static std::function<void()> hook;
    return hook;
}

void recordBuilt()
{
    if (const auto &hook = recordBuiltHook())
        hook();
}

} // namespace

void setRecordBuiltHook(std::function<void()> hook)
{
    recordBuiltHook() = std::move(hook);
}

DataFileContent parseDataFile(const QByteArray &bytes)
{
    // Any line ends read as CR LF, and a NUL ends the text.
    QByteArray whole = bytes;
    if (!isNormalised(bytes)) {
        LineList lines;
        lines.setText(bytes);
        whole = lines.text();
    }

    DataFileContent result;
    const FirstTags top(whole, topLevel());
    result.ucitelj = top.content(Ucitelj).toByteArray();
    result.podnaslov = top.content(Podnaslov).toByteArray();
    result.printer = top.content(Printer).toByteArray();
    result.printSettings = readFlag(top.content(PSettings));

    // Every TEMA holds a PREDMET of its own, so the subject is looked for
    // only once the TEME element has been cut out of the text.
    static const Tags teme("TEME");
    static const Tags predmet("PREDMET");
    const qsizetype temeOpen = top.open(TemeBlock);
    const qsizetype temeClose = top.close(TemeBlock);
    if (isElement(temeOpen, temeClose, teme.open.size())) {
        const QByteArrayView before = QByteArrayView(whole).first(temeOpen);
        const QByteArrayView after = QByteArrayView(whole).sliced(temeClose + teme.close.size());
        result.predmet = SplitText{before, after}.content(predmet);
    } else {
        result.predmet = tagsearch::content(whole, predmet).toByteArray();
    }

    CutText razredi(top.content(RazrediBlock), "RAZRED");
    for (QByteArrayView content = razredi.cutNext(); !content.isEmpty(); content = razredi.cutNext()) {
        auto r = std::make_unique<razred>();
        r->Naziv = tagsearch::content(content, nazivTags()).toByteArray();
        result.razredi.push_back(std::move(r));
        recordBuilt();
    }

    CutText topics(top.content(TemeBlock), "TEMA");
    RepeatedTexts repeated;
    for (QByteArrayView content = topics.cutNext(); !content.isEmpty(); content = topics.cutNext()) {
        result.teme.push_back(parseTema(content, repeated));
        recordBuilt();
    }
    return result;
}

DataFileSnapshot planSnapshot(const RazredList &razredi, const TemaList &teme, const DataFileEntries &entries)
{
    DataFileSnapshot s;
    s.razredi = &razredi;
    s.teme = &teme;
    s.planBlock = true;
    s.predmetNaziv = entries.predmet;
    if (!entries.printer.isEmpty())
        s.printer = entries.printer;
    s.printSettings = entries.printSettings;
    s.ucitelj = entries.ucitelj;
    s.podnaslov = entries.podnaslov;
    return s;
}

QByteArray serializeDataFile(const DataFileSnapshot &snapshot)
{
    QByteArray out;
    out.reserve(sizeOfWrite(snapshot));
    if (snapshot.planBlock) {
        out += "<RAZREDI>\r\n";
        if (snapshot.razredi)
            for (const razred *r : *snapshot.razredi) {
                appendOpen(out, "RAZRED");
                appendElement(out, "NAZIV", r->Naziv);
                appendClose(out, "RAZRED");
                out += "\r\n";
            }
        out += "</RAZREDI>\r\n<TEME>\r\n";
        if (snapshot.teme)
            for (const tema *t : *snapshot.teme) {
                appendTema(out, *t);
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
