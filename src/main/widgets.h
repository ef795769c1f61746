#pragma once

#include "platform/textguard.h"

#include <QFont>
#include <QString>

class QAbstractButton;
class QKeySequence;
class QPushButton;
class QWidget;

// Small helpers shared by the window's tabs.
namespace Ui {

// A font by family, character height in pixels, and boldness.
QFont font(const QString &family, int pixelHeight, bool bold = false);
// A picture-only button: the hint is its tooltip and accessible name, and
// the Tab key passes it by.
QPushButton *pictureButton(QWidget *parent, const char *objectName, const QString &icon, const QString &hint);
// Names a control for tests and for screen readers.
void name(QWidget *widget, const char *objectName, const QString &accessibleName);
// The input rule of every field that holds a stored value: only what the
// data file can hold, and one line in a one-line field.
TextGuard storableTextGuard();
// A key that presses `button` while the focus is in `scope`: in the scope
// itself only (Qt::WidgetShortcut, so an editor open inside a list keeps
// its keys), or anywhere within it (Qt::WidgetWithChildrenShortcut).
void shortcut(QWidget *scope, const QKeySequence &key, Qt::ShortcutContext context, QAbstractButton *button);

} // namespace Ui
