/*
 * Saves each top-level window's normal-state place, size and maximised flag in an INI file, in a
 * group named by its objectName, and keeps windows inside a screen's available area. remember()
 * restores the saved place, then attaches a PlaceKeeper. The keeper notes whether the window was
 * ever visible in the normal state and stores the place on each Hide the program causes.
 * keepWindowsOnScreen() installs a single application-wide ScreenKeeper, which catches each
 * QWindow's Show and passes the matching widget to fitOnScreen. That function measures the outer
 * frame with frameMargins and clamps it with fitInside. nextTo is a separate helper that finds a
 * spot beside an owner rectangle.
 */
#include "windowplace.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace {

// Keys inside each window's group.
const QString kPos = QStringLiteral("pos");
const QString kSize = QStringLiteral("size");
const QString kMaximized = QStringLiteral("maximized");

// Enough of the caption to grab the window by.
constexpr int kCaptionHeight = 20;
// The width of caption that must be visible, or the whole width for narrower windows.
constexpr int kGripWidth = 100;

// Each call opens the settings file anew, at the path settingsFile() gives.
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
        // The caption strip must show at least 10 of its 20 rows and 100 pixels across, or the
        // whole width when the window is narrower. The first screen in QGuiApplication's order
        // that meets this wins.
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
        // With no usable normal geometry nothing is written, and the previous entry stays.
        if (!normal.isValid())
            return;
        // For example, a frame offset of (4, 30) and a normal rectangle at (104, 130) store pos
        // (100, 100).
        const QPoint frameOffset = shownNormal ? window->geometry().topLeft() - window->pos() : QPoint();
        pos = normal.topLeft() - frameOffset;
        size = normal.size();
    }
    QSettings settings = openSettings();
    settings.beginGroup(window->objectName());
    settings.setValue(kPos, pos);
    settings.setValue(kSize, size);
    // Only maximised survives; a minimised or full-screen window is stored as not maximised.
    settings.setValue(kMaximized, bool(state & Qt::WindowMaximized));
    settings.endGroup();
}

void restore(QWidget *window)
{
    QSettings settings = openSettings();
    settings.beginGroup(window->objectName());
    // Missing keys give a null point and an invalid size, and the size check below then leaves the
    // window alone.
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
    // Shrinks to the screen but never below the minimum, so a large minimum can still exceed the
    // screen.
    size = size.boundedTo(screen->availableGeometry().size()).expandedTo(minimum);
    // pos includes the frame, matching what store() saved.
    window->move(pos);
    window->resize(size);
    // Maximising comes after the normal place is set, so restoring the window later returns it
    // there.
    if (maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

class PlaceKeeper : public QObject
{
public:
    // Parented to the window, so it is deleted along with it.
    explicit PlaceKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowStateChange:
            // Once set, m_shownNormal stays true, and later stores apply the frame offset.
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
        // Never consumes the event.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    bool m_shownNormal = false;
};

// Before a window's first appearance the desktop has not said how wide its
// frame is; a caption as tall as the tallest common ones, thin borders.
constexpr int kGuessedCaption = 38;
constexpr int kGuessedBorder = 4;

QScreen *screenOf(const QWidget *window, const QRect &frame)
{
    // The screen under the frame's centre; then the screen of the parent's top-level window; then
    // the window's own.
    if (QScreen *screen = QGuiApplication::screenAt(frame.center()))
        return screen;
    if (const QWidget *parent = window->parentWidget())
        return parent->window()->screen();
    return window->screen();
}

void fitOnScreen(QWidget *window)
{
    // Maximised, minimised and full-screen windows are left as the desktop places them.
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QMargins margins = WindowPlace::frameMargins(window);
    const QRect frame = window->geometry().marginsAdded(margins);
    QScreen *screen = screenOf(window, frame);
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (available.contains(frame))
        return;
    // The inner minimum plus the margins, to compare with outer sizes.
    const QSize minimum = window->minimumSize().expandedTo(window->minimumSizeHint()) +
                          QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QRect fitted = WindowPlace::fitInside(frame, available, minimum);
    // Removing the margins turns the outer rectangle back into the inner geometry setGeometry
    // expects.
    window->setGeometry(fitted.marginsRemoved(margins));
}

// Puts each window right as it is about to appear: its window's Show comes
// after the widget's own (where a dialog centres itself) and before the
// desktop is asked to show it.
class ScreenKeeper : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the application, so it sees the QWindow's Show as well as the
        // widget's.
        if (event->type() == QEvent::Show && watched->isWindowType()) {
            auto *handle = static_cast<QWindow *>(watched);
            const Qt::WindowType type = handle->type();
            // Popups, tooltips, the desktop and splash screens are not moved.
            if (type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && type != Qt::SplashScreen) {
                // Finds the top-level widget that owns this native window.
                for (QWidget *window : QApplication::topLevelWidgets()) {
                    if (window->windowHandle() == handle) {
                        fitOnScreen(window);
                        break;
                    }
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace WindowPlace {

void keepWindowsOnScreen()
{
    static ScreenKeeper *keeper = nullptr;
    // The static pointer limits installation to once. With no application object nothing happens,
    // and a later call can still install.
    if (keeper || !qApp)
        return;
    keeper = new ScreenKeeper(qApp);
    qApp->installEventFilter(keeper);
}

QMargins frameMargins(const QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    // Once the desktop has framed the window the two rectangles differ, and the real margins are
    // returned.
    if (outer != inner)
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    // Before that, the caption is at least kGuessedCaption or the style's title-bar height,
    // whichever is larger.
    const int caption = qMax(kGuessedCaption, window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    return QMargins(kGuessedBorder, caption, kGuessedBorder, kGuessedBorder);
}

QRect fitInside(const QRect &frame, const QRect &available, const QSize &minimum)
{
    const QSize size = frame.size().boundedTo(available.size()).expandedTo(minimum);
    QPoint at = frame.topLeft();
    // For example, with the available area from x 0 to 1919, width 800 and frame at x 1500,
    // min(1500, 1120) puts x at 1120. When the size exceeds the area, qMax keeps the left edge
    // visible.
    at.setX(qMax(available.left(), qMin(at.x(), available.right() + 1 - size.width())));
    at.setY(qMax(available.top(), qMin(at.y(), available.bottom() + 1 - size.height())));
    return QRect(at, size);
}

void remember(QWidget *window)
{
    restore(window);
    // The keeper is attached only after restore() has placed the window.
    new PlaceKeeper(window);
}

QPoint nextTo(const QRect &owner, const QSize &size, const QScreen *screen)
{
    const QRect available = screen ? screen->availableGeometry() : QRect(owner.topLeft(), size);
    const int gap = 8;
    const QList<QPoint> candidates = {
        {owner.center().x() - size.width() / 2, owner.bottom() + gap},
        {owner.right() + gap, owner.top()},
        {owner.center().x() - size.width() / 2, owner.top() - gap - size.height()},
        {owner.left() - gap - size.width(), owner.top()},
    };
    auto clamped = [&](QPoint p) {
        // qMax keeps qBound's upper limit at or above its lower one when the window is wider or
        // taller than the area.
        p.setX(qBound(available.left(), p.x(), qMax(available.left(), available.right() + 1 - size.width())));
        p.setY(qBound(available.top(), p.y(), qMax(available.top(), available.bottom() + 1 - size.height())));
        return p;
    };
    for (const QPoint &p : candidates) {
        const QRect place(clamped(p), size);
        // Clamping can pull a candidate onto the owner; such a place is rejected.
        if (available.contains(place) && !place.intersects(owner))
            return place.topLeft();
    }
    // Centred on the owner horizontally, with the window's bottom on the area's bottom, then
    // clamped.
    return clamped({owner.center().x() - size.width() / 2, available.bottom() + 1 - size.height()});
}

QString settingsFile()
{
    // A file in a subfolder of the user's generic config location.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("zorvan/zorvan.conf"));
}

} // namespace WindowPlace
