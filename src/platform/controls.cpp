/*
 * Makes and names the controls of the main and print windows. It covers fonts set by pixel height,
 * buttons with an icon and optionally a caption loaded from ":/icons/<name>.svg", names for tests
 * and screen readers, and shortcuts that click a button. Both button makers call name.
 */
#include "controls.h"

#include <QIcon>
#include <QPushButton>
#include <QShortcut>

namespace Controls {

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

QPushButton *captionButton(QWidget *parent, const char *objectName, const QString &caption,
                           const QString &icon)
{
    auto *button = new QPushButton(QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)), caption, parent);
    // Every '&' is removed, so a caption "&Spremi" is read aloud as "Spremi".
    name(button, objectName, QString(caption).remove(QLatin1Char('&')));
    // Captioned buttons use bold Arial, 12 pixels high.
    button->setFont(font(QStringLiteral("Arial"), 12, true));
    return button;
}

void name(QWidget *widget, const char *objectName, const QString &accessibleName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setAccessibleName(accessibleName);
}

void shortcut(QWidget *scope, const QKeySequence &key, Qt::ShortcutContext context, QAbstractButton *button)
{
    auto *keys = new QShortcut(key, scope, button, &QAbstractButton::click, context);
    // The name comes from the button's, so the button should already be named.
    keys->setObjectName(button->objectName() + QStringLiteral("Shortcut"));
}

} // namespace Controls
