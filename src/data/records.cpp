/*
 * Builds a standalone topic from another under a new class name, copying every other field; the
 * four line lists are filled through setText with their source's text.
 */
#include "records.h"

std::unique_ptr<tema> DuplicateTema(const tema &source, const QByteArray &razredNaziv)
{
    auto copy = std::make_unique<tema>();
    copy->Razred = razredNaziv;
    copy->Predmet = source.Predmet;
    copy->Naziv = source.Naziv;
    copy->Mjesec = source.Mjesec;
    copy->Godina = source.Godina;
    copy->Keywords.setText(source.Keywords.text());
    copy->Aktivnosti.setText(source.Aktivnosti.text());
    copy->Korelacija.setText(source.Korelacija.text());
    copy->Cjelina.setText(source.Cjelina.text());
    copy->BrSati = source.BrSati;
    return copy;
}
