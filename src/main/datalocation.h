#pragma once

#include <QString>

// Where data.xml is read from and written to. Beside the executable when that
// folder can be written (a copy run from its own folder or a USB stick);
// otherwise, as for an installed copy, in the user's data folder, starting
// from a data.xml beside the executable if the user has none yet.
struct DataLocation
{
    QString readPath;
    QString writePath;
};

DataLocation resolveDataLocation(const QString &executableFolder, const QString &userDataFolder,
                                 bool executableFolderWritable);

// Whether a file can really be created in the folder (permission bits alone
// do not tell on a read-only mount).
bool folderIsWritable(const QString &folder);

// A folder the system's packages install programs into (under /usr, /bin,
// /sbin): never a place for the user's data, even when root could write it.
bool isSystemProgramFolder(const QString &folder);

// The location for this run of the program.
DataLocation programDataLocation();
