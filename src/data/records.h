#pragma once

#include "linelist.h"

#include <QByteArray>
#include <QtGlobal>

#include <memory>

// The plan records. Text is held as the file holds it: Windows-1250 bytes.

// A class or other category; topics refer to it by name alone.
struct razred
{
    QByteArray Naziv;

    bool operator==(const razred &other) const = default;
};

// The subject as read from the data file; nothing reads it afterwards.
struct predmet
{
    QByteArray Naziv;
};

// One teaching topic.
struct tema
{
    QByteArray Razred;
    QByteArray Predmet;
    QByteArray Naziv;
    qint32 Mjesec = 1;
    qint32 Godina = 2007;
    LineList Keywords;
    LineList Aktivnosti;
    LineList Korelacija;
    LineList Cjelina;
    QByteArray BrSati = "20";

    bool operator==(const tema &other) const = default;
};

// A copy that shares nothing with the source, carrying the given class name;
// the caller places it.
std::unique_ptr<tema> DuplicateTema(const tema &source, const QByteArray &razredNaziv);
