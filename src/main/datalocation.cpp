/*
 * Picks where data.xml is read from and written to. A copy outside the system program folders
 * keeps it beside the executable. An installed copy keeps it in the user's data folder, and reads
 * the file beside the executable only until the user has one.
 */
#include "datalocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kFileName = QStringLiteral("data.xml");

} // namespace

DataLocation resolveDataLocation(const QString &executableFolder, const QString &userDataFolder,
                                 bool installed)
{
    const QString beside = QDir(executableFolder).filePath(kFileName);
    if (!installed)
        return {beside, beside};
    const QString own = QDir(userDataFolder).filePath(kFileName);
    // Installed, no file in the user's folder, but one beside the executable: read from beside it,
    // write to the user's own.
    if (!QFileInfo::exists(own) && QFileInfo::exists(beside))
        return {beside, own};
    return {own, own};
}

bool isSystemProgramFolder(const QString &folder)
{
    // The trailing slash keeps "/usrlocal" from matching while "/usr" itself does.
    const QString path = QDir::cleanPath(folder) + QLatin1Char('/');
    for (const char *root : {"/usr/", "/bin/", "/sbin/"})
        if (path.startsWith(QLatin1String(root)))
            return true;
    return false;
}

DataLocation programDataLocation()
{
    const QString exeFolder = QCoreApplication::applicationDirPath();
    const bool installed = isSystemProgramFolder(exeFolder);
    QString userFolder;
    if (installed) {
        userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Created now, so the first save finds the folder.
        QDir().mkpath(userFolder);
    }
    return resolveDataLocation(exeFolder, userFolder, installed);
}
