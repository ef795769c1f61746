#include "help.h"

#include "helpwindow.h"
#include "windowplace.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QVariant>

namespace {

const char kTopicProperty[] = "helpTopic";

QPointer<HelpWindow> &guide()
{
    static QPointer<HelpWindow> window;
    return window;
}

// The window the guide belongs to: a modal dialog blocks every window but
// its own children, so the guide must be one of them; otherwise the program's
// first window, which outlives the others.
QWidget *ownerFor(QWidget *from)
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *owner = from->window();
    while (owner->parentWidget())
        owner = owner->parentWidget()->window();
    return owner;
}

} // namespace

namespace Help {

void setTopic(QWidget *widget, const QString &topic)
{
    widget->setProperty(kTopicProperty, topic);
}

QString topicFor(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant topic = w->property(kTopicProperty);
        if (topic.isValid())
            return topic.toString();
        // The tab bar, and a window of tabs as a whole, belong to the page shown.
        const auto *tabs = qobject_cast<const QTabWidget *>(w);
        if (!tabs && w->isWindow())
            tabs = w->findChild<const QTabWidget *>(QString(), Qt::FindDirectChildrenOnly);
        if (tabs && tabs->currentWidget()) {
            const QVariant page = tabs->currentWidget()->property(kTopicProperty);
            if (page.isValid())
                return page.toString();
        }
    }
    return QString();
}

void install(QWidget *window, const QString &topic)
{
    if (!topic.isEmpty())
        setTopic(window, topic);
    auto *action = new QAction(window);
    action->setObjectName(QStringLiteral("HelpAction"));
    action->setShortcut(QKeySequence::HelpContents);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, [window]() {
        QWidget *focus = QApplication::focusWidget();
        show(focus && focus->window() == window ? focus : window);
    });
    window->addAction(action);
}

HelpWindow *show(QWidget *from)
{
    QWidget *owner = ownerFor(from);
    QPointer<HelpWindow> &window = guide();
    if (!window) {
        window = new HelpWindow(owner);
        WindowPlace::remember(window);
    } else if (window->parentWidget() != owner) {
        // A new owner hides the window; it comes back where it was.
        const QRect place = window->geometry();
        window->setParent(owner, window->windowFlags());
        window->setGeometry(place);
    }
    window->show();
    window->raise();
    window->activateWindow();
    window->showTopic(topicFor(from));
    return window;
}

HelpWindow *window()
{
    return guide();
}

} // namespace Help
