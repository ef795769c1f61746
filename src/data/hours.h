#pragma once

#include "collections.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

class QDate;

// "Broj sati" is free text. Its leading whole number is what counts: blanks
// before it are skipped and words after it ignored (" 4 ", "4 sata" → 4).
// `exact` is false when the text does not hold such a number as written: no
// number at all (empty, "abc", "-2", a number too large for any plan), which
// counts 0, or a decimal fraction ("4,5", "4.5"), of which the whole part
// counts. The overview marks the cells of such topics.
struct HoursReading
{
    qint64 hours = 0;
    bool exact = false;
};
HoursReading readHours(const QByteArray &brSati);

// A school year runs from September to the August after it and is named by
// the year it begins in. Its months are columns 0 (rujan) to 11 (kolovoz).
struct SchoolMonth
{
    qint64 schoolYear = 0;
    int column = 0;
};
// None for a month outside 1..12 (only a hand-edited file holds one).
std::optional<SchoolMonth> schoolMonthOf(qint32 mjesec, qint32 godina);
qint64 schoolYearOf(const QDate &date);
int calendarMonthOfColumn(int column);
// "2008./2009."
QString schoolYearName(qint64 schoolYear);

struct HoursCell
{
    qint64 hours = 0;
    QList<const tema *> topics;  // in the order of Teme
    QList<const tema *> inexact; // those whose hours were not read as written
};

struct HoursRow
{
    QString plan; // named when the table covers several plans
    QByteArray naziv;
    std::array<HoursCell, 12> months;
    HoursCell total;
};

// The hours of one school year, one row per class in the order of Razredi.
// A class that lists the same topics as an earlier one (the same name, or one
// that differs only in the case of a to z) is folded into that earlier row,
// so no topic is counted twice. Topics of no class are not counted.
struct HoursTable
{
    qint64 schoolYear = 0;
    QList<HoursRow> rows;
    // Topics of the listed classes whose month is outside 1..12, of any year:
    // they fall in no column and no school year.
    QList<const tema *> outsideMonths;
};
HoursTable hoursTable(const RazredList &razredi, const TemaList &teme, qint64 schoolYear);

// Several plans' tables of one school year as one: each plan's rows in
// turn, named by it, and the topics of no month of them all.
HoursTable joinedHoursTables(const QList<std::pair<QString, HoursTable>> &plans, qint64 schoolYear);

// The school years in which topics of the listed classes fall, ascending.
QList<qint64> schoolYearsWithTopics(const RazredList &razredi, const TemaList &teme);
// The year to show first: today's school year when it has topics, otherwise
// the latest one that has, otherwise today's.
qint64 defaultSchoolYear(const QList<qint64> &withTopics, const QDate &today);
