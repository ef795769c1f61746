// Any bytes as a data file: the reader must neither crash nor hang, must read
// what the literal reader reads (where that is cheap), and what it reads,
// written and read again, must come back the same.
#include "data/datafile.h"
#include "data/literalreader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool sameTema(const tema &a, const tema &b)
{
    return a.Razred == b.Razred && a.Predmet == b.Predmet && a.Naziv == b.Naziv && a.Mjesec == b.Mjesec &&
           a.Godina == b.Godina && a.Keywords == b.Keywords && a.Aktivnosti == b.Aktivnosti &&
           a.Korelacija == b.Korelacija && a.Cjelina == b.Cjelina && a.BrSati == b.BrSati;
}

bool same(const DataFileContent &a, const DataFileContent &b)
{
    if (a.razredi.size() != b.razredi.size() || a.teme.size() != b.teme.size())
        return false;
    for (std::size_t i = 0; i < a.razredi.size(); ++i)
        if (a.razredi[i]->Naziv != b.razredi[i]->Naziv)
            return false;
    for (std::size_t i = 0; i < a.teme.size(); ++i)
        if (!sameTema(*a.teme[i], *b.teme[i]))
            return false;
    return a.predmet == b.predmet && a.printer == b.printer && a.printSettings == b.printSettings &&
           a.ucitelj == b.ucitelj && a.podnaslov == b.podnaslov;
}

// Values that hold a tag need not survive; the program refuses such text
// where it is typed.
bool storable(const QByteArray &value)
{
    static const QByteArrayList tags = [] {
        QByteArrayList all;
        for (const QByteArray &name : dataFileElementNames())
            all << '<' + name + '>' << "</" + name + '>';
        return all;
    }();
    if (!value.contains('<'))
        return true;
    for (const QByteArray &tag : tags)
        if (value.contains(tag))
            return false;
    return true;
}

bool storable(const DataFileContent &c)
{
    for (const auto &r : c.razredi)
        if (!storable(r->Naziv))
            return false;
    for (const auto &t : c.teme) {
        for (const QByteArray *v : {&t->Razred, &t->Predmet, &t->Naziv, &t->BrSati})
            if (!storable(*v))
                return false;
        for (const LineList *list : {&t->Keywords, &t->Aktivnosti, &t->Korelacija, &t->Cjelina})
            if (!storable(list->text()))
                return false;
    }
    return storable(c.predmet) && storable(c.ucitelj) && storable(c.podnaslov) && storable(c.printer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DataFileContent first = parseDataFile(bytes);
    // The literal reader copies the rest of the text at every cut.
    if (size <= 64 * 1024 && !same(first, literal::readDataFile(bytes)))
        std::abort();
    if (!storable(first))
        return 0;

    RazredList razredi;
    TemaList teme;
    for (const auto &r : first.razredi)
        razredi.append(std::make_unique<razred>(*r));
    for (const auto &t : first.teme)
        teme.append(std::make_unique<tema>(*t));
    const DataFileContent second = parseDataFile(serializeDataFile(planSnapshot(razredi, teme, first)));
    if (!same(first, second))
        std::abort();
    return 0;
}
