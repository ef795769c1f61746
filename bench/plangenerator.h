/*
 * Builds a plan of classes and topics filled at random from fixed word pools, and writes it with
 * the program's own serializer. makePlan seeds the generator, picks one subject, makes the classes
 * and then the topics, each naming one of those classes. All text passes through cp, so every
 * field holds Windows-1250 bytes as a read of a real file would. snapshotOf adds fixed teacher,
 * subtitle and printer entries, and writePlan serializes the result and puts it on disk.
 */
#pragma once

#include "data/datafile.h"
#include "data/datafiledisk.h"
#include "data/win1250.h"

#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>

// Plans as a teacher would keep them: a handful of classes, topics spread
// over them, Croatian text in Windows-1250 and lists of several lines.
namespace plangenerator {

inline QByteArray cp(const QString &text)
{
    return Win1250::fromUnicode(text);
}

inline QString pick(QRandomGenerator &rng, const QStringList &list)
{
    // The list must not be empty; bounded gives an index from 0 to size minus one.
    return list.at(rng.bounded(int(list.size())));
}

inline LineList lines(QRandomGenerator &rng, const QStringList &pool, int least, int most)
{
    LineList list;
    // The count runs from least to most inclusive: with 2 and 5 it is 2 plus 0 to 3, so 2 to 5
    // lines.
    const int count = least + rng.bounded(most - least + 1);
    for (int i = 0; i < count; ++i)
        list.append(cp(pick(rng, pool)));
    return list;
}

struct Plan
{
    RazredList razredi;
    TemaList teme;
    QByteArray predmet;
};

inline Plan makePlan(int topics, quint32 seed = 2007)
{
    static const QStringList subjects = {QStringLiteral("Priroda i društvo"),
                                         QStringLiteral("Hrvatski jezik"), QStringLiteral("Matematika"),
                                         QStringLiteral("Likovna kultura")};
    static const QStringList what = {
        QStringLiteral("Jesen u zavičaju"),
        QStringLiteral("Čuvanje zdravlja"),
        QStringLiteral("Promet i sigurnost"),
        QStringLiteral("Zbrajanje do sto"),
        QStringLiteral("Biljke i životinje"),
        QStringLiteral("Voda u prirodi"),
        QStringLiteral("Moja obitelj"),
        QStringLiteral("Snalaženje u vremenu"),
        QStringLiteral("Pisanje pisma"),
        QStringLiteral("Množenje i dijeljenje"),
        QStringLiteral("Đurđevak i šumsko cvijeće"),
        QStringLiteral("Žitarice i kruh"),
    };
    static const QStringList keywords = {
        QStringLiteral("godišnja doba"),     QStringLiteral("lišće"),   QStringLiteral("plodovi"),
        QStringLiteral("zdrava prehrana"),   QStringLiteral("čistoća"), QStringLiteral("prometni znakovi"),
        QStringLiteral("pješački prijelaz"), QStringLiteral("zbroj"),   QStringLiteral("razlika"),
        QStringLiteral("ključne riječi"),    QStringLiteral("šuma"),    QStringLiteral("ždral"),
    };
    static const QStringList activities = {
        QStringLiteral("promatranje i opisivanje promjena u prirodi"),
        QStringLiteral("razgovor o doživljajima, crtanje i pisanje"),
        QStringLiteral("rješavanje zadataka u paru"),
        QStringLiteral("šetnja do obližnjeg parka i prikupljanje lišća"),
        QStringLiteral("izrada plakata u skupinama"),
        QStringLiteral("čitanje i prepričavanje priče"),
        QStringLiteral("igra uloga: pješak i vozač"),
    };
    static const QStringList correlation = {
        QStringLiteral("Hrvatski jezik – opisivanje"),
        QStringLiteral("Likovna kultura – crtež olovkom"),
        QStringLiteral("Glazbena kultura – pjesma o jeseni"),
        QStringLiteral("Tjelesna i zdravstvena kultura"),
        QStringLiteral("Matematika – brojenje do 20"),
    };
    static const QStringList units = {
        QStringLiteral("Jesen"),          QStringLiteral("Zima"),       QStringLiteral("Proljeće"),
        QStringLiteral("Ljeto"),          QStringLiteral("Ja i drugi"), QStringLiteral("Moj zavičaj"),
        QStringLiteral("Brojevi do 100"),
    };

    // A fixed seed gives the same plan for the same topic count, so benchmark runs compare like
    // with like.
    QRandomGenerator rng(seed);
    Plan plan;
    plan.predmet = cp(pick(rng, subjects));
    // One class per 40 topics, kept between 1 and 24: 100 topics give 2 classes, 2000 give 24, and
    // 0 topics still give 1.
    const int classes = std::max(1, std::min(24, topics / 40));
    for (int i = 0; i < classes; ++i)
        plan.razredi.append(std::make_unique<razred>(
            razred{cp(QStringLiteral("%1.%2").arg(1 + i / 3).arg(QChar(u'a' + i % 3)))}));
    for (int i = 0; i < topics; ++i) {
        auto t = std::make_unique<tema>();
        // The topic copies an existing class name, so it always matches its class.
        t->Razred = plan.razredi.at(rng.bounded(classes))->Naziv;
        t->Predmet = plan.predmet;
        // The part number cycles by index: topic 5 gets "(2. dio)".
        t->Naziv = cp(QStringLiteral("%1 (%2. dio)").arg(pick(rng, what)).arg(1 + i % 4));
        // Months 1 to 12 and years 2006 to 2009.
        t->Mjesec = 1 + rng.bounded(12);
        t->Godina = 2006 + rng.bounded(4);
        t->Keywords = lines(rng, keywords, 2, 5);
        t->Aktivnosti = lines(rng, activities, 1, 4);
        // Zero lines is allowed here, so some topics have an empty correlation list.
        t->Korelacija = lines(rng, correlation, 0, 2);
        t->Cjelina = lines(rng, units, 1, 2);
        // One to four hours, stored as text like the other byte fields.
        t->BrSati = QByteArray::number(1 + rng.bounded(4));
        plan.teme.append(std::move(t));
    }
    return plan;
}

inline DataFileSnapshot snapshotOf(const Plan &plan)
{
    DataFileEntries entries;
    entries.predmet = plan.predmet;
    // A non-empty printer, so planSnapshot keeps the entry and the write includes PRINTER;
    // printSettings false is written as 0.
    entries.printer = cp(QStringLiteral("Ured – laserski pisač"));
    entries.printSettings = false;
    entries.ucitelj = cp(QStringLiteral("Ana Kovačić"));
    entries.podnaslov = cp(QStringLiteral("OŠ Ivana Gorana Kovačića, Zagreb"));
    return planSnapshot(plan.razredi, plan.teme, entries);
}

// Writes the plan as the program would; says why on stderr if it could not.
inline bool writePlan(const QString &path, const Plan &plan)
{
    QString error;
    // The snapshot points at the plan's lists, so the plan must outlive it; here both live through
    // this one expression.
    if (writeDataFileBytes(path, serializeDataFile(snapshotOf(plan)), &error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

} // namespace plangenerator
