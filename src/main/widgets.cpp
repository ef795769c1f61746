/*
 * Builds and names controls for the window's tabs: fonts set by pixel height, icon-only buttons
 * loaded from the ":/icons" resources, object and accessible names, key shortcuts that click a
 * button, and the input guard for fields that hold stored values. Each helper stands alone.
 * pictureButton calls name, so a button's hint serves as both its tooltip and its accessible name.
 */
#include "widgets.h"

#include "data/storabletext.h"

#include <QIcon>
#include <QPushButton>
#include <QShortcut>

namespace Ui {

QFont font(const QString &family, int pixelHeight, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    return f;
}

QPushButton *pictureButton(QWidget *parent, const char *objectName, const QString &icon, const QString &hint)
{
    auto *button = new QPushButton(parent);
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)));
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::ClickFocus);
    button->setToolTip(hint);
    name(button, objectName, hint);
    return button;
}

void name(QWidget *widget, const char *objectName, const QString &accessibleName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setAccessibleName(accessibleName);
}

TextGuard storableTextGuard()
{
    TextGuard guard;
    // The guard's bool becomes a TextLines value, so storableChangeProblem judges a one-line field
    // by one-line rules.
    guard.problem = [](const QString &given, const QString &edited, bool oneLine) {
        return storableChangeProblem(given, edited, oneLine ? TextLines::One : TextLines::Many);
    };
    guard.oneLine = joinedLines;
    return guard;
}

void shortcut(QWidget *scope, const QKeySequence &key, Qt::ShortcutContext context, QAbstractButton *button)
{
    // The shortcut is parented to scope, so it lives as long as scope does. Its name comes from
    // the button's, so a button named "saveButton" gives "saveButtonShortcut". The button should
    // therefore be named first.
    auto *keys = new QShortcut(key, scope, button, &QAbstractButton::click, context);
    keys->setObjectName(button->objectName() + QStringLiteral("Shortcut"));
}

} // namespace Ui
