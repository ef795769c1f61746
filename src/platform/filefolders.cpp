/*
 * For each kind of file, remembers the last folder used in a dialog under "FileFolders/<kind>" in
 * the settings file shared with the window places. When that folder is unusable it falls back to
 * the documents folder, or else the home folder.
 */
#include "filefolders.h"

#include "windowplace.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString key(const QString &kind)
{
    return QStringLiteral("FileFolders/") + kind;
}

} // namespace

namespace FileFolders {

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // An empty location, or one that is not an existing folder, gives the home folder instead.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString folder(const QString &kind)
{
    const QSettings settings(WindowPlace::settingsFile(), QSettings::IniFormat);
    const QString last = settings.value(key(kind)).toString();
    // A relative path, or a folder that no longer exists, falls back to the documents folder.
    if (!last.isEmpty() && QDir::isAbsolutePath(last) && QFileInfo(last).isDir())
        return last;
    return documentsFolder();
}

void remember(const QString &kind, const QString &file)
{
    if (file.isEmpty())
        return;
    QSettings settings(WindowPlace::settingsFile(), QSettings::IniFormat);
    // Only the file's folder is stored. A relative file name is resolved against the current
    // folder, so the stored path is always absolute.
    settings.setValue(key(kind), QFileInfo(file).absolutePath());
}

} // namespace FileFolders
