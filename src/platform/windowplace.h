#pragma once

#include <QString>

class QWidget;

// Where the user last had a window: its place and size in the normal state
// and whether it was maximised, kept in the user's config folder (never in
// the data file).
namespace WindowPlace {

// Puts the window where it was when it was last hidden, if that place is
// still usable: its caption on one of the screens and its size not below
// the window's minimum (a size larger than that screen shrinks to fit).
// Otherwise the window keeps the place and size it has. From now on the
// window's place is stored each time it is hidden. The window's objectName
// names its entry.
void remember(QWidget *window);

// The file the places are kept in.
QString settingsFile();

} // namespace WindowPlace
