#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QScreen;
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

// From now on every window and dialog of the program opens wholly inside the
// available area of its screen (the one under its middle, else its
// parent's): one that would reach past an edge is moved in, and one larger
// than the area shrinks to it (not below its minimum size). A window is put
// right just before it appears, after its own placing (a remembered place, a
// dialog centred on its parent). Installed once; later calls do nothing.
void keepWindowsOnScreen();

// The frame the desktop draws around the window: as last seen, or a
// generous guess while it has not been shown yet.
QMargins frameMargins(const QWidget *window);

// `frame` (a window's outer rectangle) moved inside `available`, and first
// shrunk to it where larger, but not below `minimum` (an outer size).
QRect fitInside(const QRect &frame, const QRect &available, const QSize &minimum);

// Where a window of that size covers none of its owner: below it, to its
// right, above or to its left, whichever first fits on the screen; failing
// all, at the bottom of the screen, where it hides the least of the owner's
// upper part.
QPoint nextTo(const QRect &owner, const QSize &size, const QScreen *screen);

} // namespace WindowPlace
