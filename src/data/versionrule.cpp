#include "versionrule.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

qint64 weekKey(const QDate &date)
{
    int year = 0;
    const int week = date.weekNumber(&year);
    return qint64(year) * 100 + week;
}

} // namespace

std::vector<bool> versionsToKeep(const std::vector<VersionStamp> &versions, const QDateTime &now,
                                 qint64 sizeLimit)
{
    std::vector<bool> keep(versions.size(), false);
    // Newest first; of two taken at the same moment the later one given is
    // the newer.
    std::vector<size_t> order(versions.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&versions](size_t a, size_t b) {
        return versions[a].taken > versions[b].taken || (versions[a].taken == versions[b].taken && a > b);
    });

    const QDateTime allSince = now.addDays(-2);
    const QDateTime dailySince = now.addMonths(-2);
    const QDateTime weeklySince = now.addYears(-2);
    // A day or week counts as had once any version of it, kept in any tier,
    // is newer: so a version once dropped would never be kept again later.
    QSet<qint64> daysHad;
    QSet<qint64> weeksHad;
    for (const size_t i : order) {
        const QDateTime &taken = versions[i].taken;
        const QDate day = taken.date();
        const qint64 dayKey = day.toJulianDay();
        const qint64 week = weekKey(day);
        if (taken >= allSince)
            keep[i] = true;
        else if (taken >= dailySince)
            keep[i] = !daysHad.contains(dayKey);
        else if (taken >= weeklySince)
            keep[i] = !weeksHad.contains(week);
        daysHad.insert(dayKey);
        weeksHad.insert(week);
    }

    qint64 total = 0;
    bool newest = true;
    bool full = false;
    for (const size_t i : order) {
        if (!keep[i])
            continue;
        total += versions[i].size;
        if (full || (total > sizeLimit && !newest)) {
            full = true;
            keep[i] = false;
        }
        newest = false;
    }
    return keep;
}
