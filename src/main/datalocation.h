#pragma once

#include <QString>

// Where data.xml is read from and written to. A copy run from its own folder
// (a build, a folder in the user's home, a USB stick) keeps it beside the
// executable, always: if that folder cannot be written, saving
// fails and says so rather than going somewhere the user would not look.
// Only an installed copy (in a system program folder) keeps it in the
// user's data folder, starting from a data.xml beside the executable if the
// user has none yet.
struct DataLocation
{
    QString readPath;
    QString writePath;
};

// `installed`: the executable lies in a system program folder.
DataLocation resolveDataLocation(const QString &executableFolder, const QString &userDataFolder,
                                 bool installed);

// A folder the system's packages install programs into (under /usr, /bin,
// /sbin): never a place for the user's data, even when root could write it.
bool isSystemProgramFolder(const QString &folder);

// The location for this run of the program.
DataLocation programDataLocation();
