/*
 * Keeps a list of opened plan paths for each plan folder in the settings INI file, newest first
 * and capped at kKept entries. Each call reads the list again, edits it and writes it back whole,
 * so nothing is held between calls.
 */
#include "recentplans.h"

#include "data/planfiles.h"
#include "platform/windowplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// More than the menu shows: plans of the folder are listed by it anyway.
constexpr int kKept = 30;

// The key hashes the folder's cleaned absolute path, so "plans", "./plans" and "plans/" share one
// list, and no character of the path appears in the INI key.
QString keyFor(const QString &homeFolder)
{
    const QByteArray folder = QDir::cleanPath(QDir(homeFolder).absolutePath()).toUtf8();
    return QStringLiteral("Planovi/") +
           QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex());
}

void store(const QString &homeFolder, const QStringList &paths)
{
    QSettings settings(WindowPlace::settingsFile(), QSettings::IniFormat);
    // Only the first kKept entries are written; older ones fall off the end.
    settings.setValue(keyFor(homeFolder), paths.mid(0, kKept));
}

} // namespace

namespace RecentPlans {

QStringList list(const QString &homeFolder)
{
    QSettings settings(WindowPlace::settingsFile(), QSettings::IniFormat);
    return settings.value(keyFor(homeFolder)).toStringList();
}

void opened(const QString &homeFolder, const QString &path)
{
    QStringList paths = list(homeFolder);
    // Removing before prepending keeps each path once: reopening the third plan moves it to the
    // front instead of adding a copy.
    paths.removeAll(path);
    paths.prepend(path);
    store(homeFolder, paths);
}

void replace(const QString &homeFolder, const QString &path, const QString &renamedTo)
{
    QStringList paths = list(homeFolder);
    const qsizetype at = paths.indexOf(path);
    // A path that is not in the list leaves the settings untouched.
    if (at < 0)
        return;
    if (renamedTo.isEmpty())
        paths.removeAt(at);
    else
        paths[at] = renamedTo;
    store(homeFolder, paths);
}

QString startPlan(const QString &homeFolder)
{
    const QStringList paths = list(homeFolder);
    // Only the most recent entry is tried. If that file is gone, the folder's first file is used
    // even when older entries still exist.
    if (!paths.isEmpty() && QFileInfo(paths.first()).isFile())
        return paths.first();
    return QDir(homeFolder).filePath(PlanFiles::firstFileName());
}

} // namespace RecentPlans
