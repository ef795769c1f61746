#pragma once

#include <QFont>
#include <QString>

class QAbstractButton;
class QKeySequence;
class QPushButton;
class QWidget;

// Small helpers that make and name the windows' controls, shared by the main
// and the print window.
namespace Controls {

// A font by family, character height in pixels, and boldness.
QFont font(const QString &family, int pixelHeight, bool bold = false);
// A picture-only button: the hint is its tooltip and accessible name, and
// the Tab key passes it by.
QPushButton *pictureButton(QWidget *parent, const char *objectName, const QString &icon, const QString &hint);
// A button with a picture and a caption in the windows' bold button font;
// `caption` may mark its mnemonic with '&', which the accessible name leaves
// out.
QPushButton *captionButton(QWidget *parent, const char *objectName, const QString &caption,
                           const QString &icon);
// Names a control for tests and for screen readers.
void name(QWidget *widget, const char *objectName, const QString &accessibleName);
// A key that presses `button` while the focus is in `scope`: in the scope
// itself only (Qt::WidgetShortcut, so an editor open inside a list keeps
// its keys), or anywhere within it (Qt::WidgetWithChildrenShortcut).
void shortcut(QWidget *scope, const QKeySequence &key, Qt::ShortcutContext context, QAbstractButton *button);

} // namespace Controls
