#pragma once

#include <QString>

// The folder each file dialog opens in: the one last used for that kind of
// file, kept with the window places (never in the data file). The first
// time, and when that folder is gone (a removed stick), the user's
// documents folder; never the folder the program was started in.
namespace FileFolders {

// Where the dialog for files of `kind` opens.
QString folder(const QString &kind);
// `file` was chosen in a dialog for files of `kind`: its folder is where
// that dialog opens next time.
void remember(const QString &kind, const QString &file);
// The user's documents folder (XDG's), or the home folder when it is not
// there.
QString documentsFolder();

} // namespace FileFolders
