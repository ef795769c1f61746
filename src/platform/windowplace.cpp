#include "windowplace.h"

#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace {

const QString kPos = QStringLiteral("pos");
const QString kSize = QStringLiteral("size");
const QString kMaximized = QStringLiteral("maximized");

// Enough of the caption to grab the window by.
constexpr int kCaptionHeight = 20;
constexpr int kGripWidth = 100;

QSettings openSettings()
{
    return QSettings(WindowPlace::settingsFile(), QSettings::IniFormat);
}

// The screen whose available area shows enough of the window's caption to
// move it, or null.
QScreen *screenShowingCaption(const QPoint &pos, int width)
{
    const QRect caption(pos, QSize(width, kCaptionHeight));
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(caption);
        if (seen.height() >= kCaptionHeight / 2 && seen.width() >= qMin(kGripWidth, width))
            return screen;
    }
    return nullptr;
}

void store(QWidget *window, bool shownNormal)
{
    const Qt::WindowStates state = window->windowState();
    QPoint pos = window->pos();
    QSize size = window->size();
    // pos() includes the frame and size() does not, the pair the windows are
    // designed with. Out of the normal state Qt knows the normal place only
    // as an inner rectangle: offset by the frame once the window has been
    // shown in that state, the very place it was given before.
    if (state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        const QRect normal = window->normalGeometry();
        if (!normal.isValid())
            return;
        const QPoint frameOffset = shownNormal ? window->geometry().topLeft() - window->pos() : QPoint();
        pos = normal.topLeft() - frameOffset;
        size = normal.size();
    }
    QSettings settings = openSettings();
    settings.beginGroup(window->objectName());
    settings.setValue(kPos, pos);
    settings.setValue(kSize, size);
    settings.setValue(kMaximized, bool(state & Qt::WindowMaximized));
    settings.endGroup();
}

void restore(QWidget *window)
{
    QSettings settings = openSettings();
    settings.beginGroup(window->objectName());
    const QPoint pos = settings.value(kPos).toPoint();
    QSize size = settings.value(kSize).toSize();
    const bool maximized = settings.value(kMaximized).toBool();
    settings.endGroup();

    const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint());
    if (!size.isValid() || size.width() < minimum.width() || size.height() < minimum.height())
        return;
    QScreen *screen = screenShowingCaption(pos, size.width());
    if (!screen)
        return;
    size = size.boundedTo(screen->availableGeometry().size()).expandedTo(minimum);
    window->move(pos);
    window->resize(size);
    if (maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

class PlaceKeeper : public QObject
{
public:
    explicit PlaceKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowStateChange:
            if (m_window->isVisible() &&
                !(m_window->windowState() &
                  (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
                m_shownNormal = true;
            break;
        case QEvent::Hide:
            // A window minimised by the user is hidden spontaneously; its
            // place is stored when the program hides it.
            if (!event->spontaneous())
                store(m_window, m_shownNormal);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    bool m_shownNormal = false;
};

} // namespace

namespace WindowPlace {

void remember(QWidget *window)
{
    restore(window);
    new PlaceKeeper(window);
}

QString settingsFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("zorvan/zorvan.conf"));
}

} // namespace WindowPlace
