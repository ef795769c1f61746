#pragma once

#include <QString>
#include <QStringList>

// The plans she opened, most recent first, kept with the window places in
// the user's config folder (never in a plan file); one list for each
// folder of plans, so that a copy on a USB stick and an installed copy do
// not mix theirs.
namespace RecentPlans {

QStringList list(const QString &homeFolder);
// `path` becomes the most recent.
void opened(const QString &homeFolder, const QString &path);
// `path` is no longer a plan (deleted), or is now called `renamedTo`.
void replace(const QString &homeFolder, const QString &path, const QString &renamedTo = QString());
// The plan to start with: the last one open while it still exists, else
// the folder's data.xml.
QString startPlan(const QString &homeFolder);

} // namespace RecentPlans
