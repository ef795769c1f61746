/*
 * Brings copy lists of classes and topics level with the live lists, index by index: surplus
 * copies are destroyed from the end, differing records are overwritten in place, and missing ones
 * are appended as fresh copies. A difference is judged by shared-buffer identity rather than
 * content, so an unchanged record costs only pointer comparisons.
 */
#include "recordcopy.h"

namespace {

bool same(const QByteArray &a, const QByteArray &b)
{
    // Same size and same data pointer mean one shared buffer; equal text held in two separate
    // buffers counts as changed.
    return a.size() == b.size() && a.constData() == b.constData();
}

bool same(const LineList &a, const LineList &b)
{
    return a.count() == b.count() && same(a.text(), b.text());
}

bool same(const razred &a, const razred &b)
{
    return same(a.Naziv, b.Naziv);
}

bool same(const tema &a, const tema &b)
{
    return same(a.Razred, b.Razred) && same(a.Predmet, b.Predmet) && same(a.Naziv, b.Naziv) &&
           a.Mjesec == b.Mjesec && a.Godina == b.Godina && same(a.Keywords, b.Keywords) &&
           same(a.Aktivnosti, b.Aktivnosti) && same(a.Korelacija, b.Korelacija) &&
           same(a.Cjelina, b.Cjelina) && same(a.BrSati, b.BrSati);
}

template <typename T> void update(RecordList<T> &copy, const RecordList<T> &source)
{
    while (copy.count() > source.count())
        copy.take(copy.count() - 1);
    for (qsizetype i = 0; i < copy.count(); ++i)
        if (!same(*copy.at(i), *source.at(i)))
            *copy.at(i) = *source.at(i);
    for (qsizetype i = copy.count(); i < source.count(); ++i)
        copy.append(std::make_unique<T>(*source.at(i)));
}

} // namespace

void updateCopy(RazredList &copy, const RazredList &source)
{
    update(copy, source);
}

void updateCopy(TemaList &copy, const TemaList &source)
{
    update(copy, source);
}
