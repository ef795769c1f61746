#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <vector>

// Which earlier versions of a plan are kept: every version of the last two
// days, then the newest of each day for two months, then the newest of each
// week for two years; older ones go. Over all of it, the versions together
// never take more than a limit in size: past it the oldest go first, but the
// newest one always stays, so the plan as it was a moment ago is never
// thrown away for being large.
struct VersionStamp
{
    QDateTime taken;
    qint64 size = 0;
};

// 100 MB for one plan: a plan of a few hundred topics takes under a
// megabyte, so this holds every version the rule keeps many times over.
constexpr qint64 kVersionSizeLimit = 100LL * 1024 * 1024;

// One flag per version, in the order given: true when it is kept at `now`.
// A version dated after `now` (a clock set back) counts as new.
std::vector<bool> versionsToKeep(const std::vector<VersionStamp> &versions, const QDateTime &now,
                                 qint64 sizeLimit = kVersionSizeLimit);
