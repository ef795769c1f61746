/*
 * Turns topics' free-text hours into per-class, per-month totals of one school year. readHours()
 * parses each topic's text, schoolMonthOf() places its month and year in a September-first column,
 * and hoursTable() adds the reading to that month's cell and to the row's total. Rows are keyed by
 * classKey(), so classes sharing a key share one row. schoolYearsWithTopics() and
 * defaultSchoolYear() pick the year to show, and joinedHoursTables() puts several plans' tables
 * one after another.
 */
#include "hours.h"

#include "classkey.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <limits>

HoursReading readHours(const QByteArray &brSati)
{
    const qsizetype n = brSati.size();
    qsizetype i = 0;
    // Blanks and control codes before the number, the no-break space too.
    while (i < n && (quint8(brSati[i]) <= 0x20 || quint8(brSati[i]) == 0xA0))
        ++i;
    if (i < n && brSati[i] == '+')
        ++i;
    const qsizetype digits = i;
    qint64 value = 0;
    // The check after each digit keeps value at most the 32-bit maximum before the next multiply,
    // so value * 10 + 9 never overflows qint64.
    for (; i < n && brSati[i] >= '0' && brSati[i] <= '9'; ++i) {
        value = value * 10 + (brSati[i] - '0');
        // No plan has that many hours: such a number is a typing slip, not
        // something to add up.
        if (value > std::numeric_limits<qint32>::max())
            return {};
    }
    // No digit after the blanks and sign: "-2" stops at '-', "abc" at 'a', and both read as {0,
    // false}.
    if (i == digits)
        return {};
    // Only a comma or point followed by a digit counts: "4,5" gives {4, false}, while "4." and "4,
    // sata" stay exact.
    const bool fraction =
        i + 1 < n && (brSati[i] == ',' || brSati[i] == '.') && brSati[i + 1] >= '0' && brSati[i + 1] <= '9';
    return {value, !fraction};
}

std::optional<SchoolMonth> schoolMonthOf(qint32 mjesec, qint32 godina)
{
    if (mjesec < 1 || mjesec > 12)
        return std::nullopt;
    // September to December fill columns 0..3 of that year; January to August fill columns 4..11
    // of the year before, so March 2009 gives {2008, 6}.
    if (mjesec >= 9)
        return SchoolMonth{godina, mjesec - 9};
    // The widening keeps godina - 1 from overflowing for the smallest qint32.
    return SchoolMonth{qint64(godina) - 1, mjesec + 3};
}

qint64 schoolYearOf(const QDate &date)
{
    return date.month() >= 9 ? date.year() : date.year() - 1;
}

int calendarMonthOfColumn(int column)
{
    // The inverse of schoolMonthOf(): column 0 gives (0 + 8) % 12 + 1 = 9, column 4 gives 1.
    return (column + 8) % 12 + 1;
}

QString schoolYearName(qint64 schoolYear)
{
    return QStringLiteral("%1./%2.").arg(schoolYear).arg(schoolYear + 1);
}

namespace {

// Row of each class key, the first class of a key taking its topics.
QHash<QByteArray, int> rowsByKey(const RazredList &razredi, QList<HoursRow> *rows)
{
    QHash<QByteArray, int> byKey;
    for (const razred *r : razredi) {
        const QByteArray key = classKey(r->Naziv);
        if (byKey.contains(key))
            continue;
        // Without rows the count of keys so far is used, which is the same index the row would
        // have had.
        byKey.insert(key, rows ? int(rows->size()) : int(byKey.size()));
        if (rows)
            rows->append(HoursRow{{}, r->Naziv, {}, {}});
    }
    return byKey;
}

void add(HoursCell &cell, const tema *t, const HoursReading &reading)
{
    cell.hours += reading.hours;
    cell.topics.append(t);
    if (!reading.exact)
        cell.inexact.append(t);
}

} // namespace

HoursTable hoursTable(const RazredList &razredi, const TemaList &teme, qint64 schoolYear)
{
    HoursTable table;
    table.schoolYear = schoolYear;
    const QHash<QByteArray, int> byKey = rowsByKey(razredi, &table.rows);
    for (const tema *t : teme) {
        const auto row = byKey.constFind(classKey(t->Razred));
        if (row == byKey.constEnd())
            continue;
        const std::optional<SchoolMonth> place = schoolMonthOf(t->Mjesec, t->Godina);
        if (!place) {
            table.outsideMonths.append(t);
            continue;
        }
        // Topics of other school years are skipped here, but those outside 1..12 were already
        // collected whatever their year.
        if (place->schoolYear != schoolYear)
            continue;
        const HoursReading reading = readHours(t->BrSati);
        HoursRow &r = table.rows[*row];
        // The same reading goes into the month's cell and the row's total, so the total is the sum
        // of the twelve cells.
        add(r.months[size_t(place->column)], t, reading);
        add(r.total, t, reading);
    }
    return table;
}

QList<qint64> schoolYearsWithTopics(const RazredList &razredi, const TemaList &teme)
{
    const QHash<QByteArray, int> byKey = rowsByKey(razredi, nullptr);
    QList<qint64> years;
    for (const tema *t : teme) {
        const std::optional<SchoolMonth> place = schoolMonthOf(t->Mjesec, t->Godina);
        if (place && byKey.contains(classKey(t->Razred)))
            years.append(place->schoolYear);
    }
    std::sort(years.begin(), years.end());
    // Sorting first puts equal years side by side, so unique() leaves each year once.
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

qint64 defaultSchoolYear(const QList<qint64> &withTopics, const QDate &today)
{
    const qint64 current = schoolYearOf(today);
    if (withTopics.isEmpty() || withTopics.contains(current))
        return current;
    // withTopics is ascending as schoolYearsWithTopics() gives it, so its last entry is the latest
    // year.
    return withTopics.last();
}

HoursTable joinedHoursTables(const QList<std::pair<QString, HoursTable>> &plans, qint64 schoolYear)
{
    HoursTable joined;
    joined.schoolYear = schoolYear;
    for (const auto &[name, table] : plans) {
        // The row is taken by value so naming its plan leaves the given tables untouched.
        for (HoursRow row : table.rows) {
            row.plan = name;
            joined.rows.append(std::move(row));
        }
        joined.outsideMonths += table.outsideMonths;
    }
    return joined;
}
