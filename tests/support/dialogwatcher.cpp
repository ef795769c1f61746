/*
 * Installs an application-wide event filter that lasts as long as the DialogWatcher. Each Show
 * event of a QDialog that is a window queues a call. That call counts the dialog, hands it to the
 * inspect callback and rejects it. QPointer checks skip a dialog that is destroyed before the call
 * runs or during inspection.
 */
#include "support/dialogwatcher.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>

DialogWatcher::DialogWatcher(std::function<void(QDialog *)> inspect) : m_inspect(std::move(inspect))
{
    qApp->installEventFilter(this);
}

DialogWatcher::~DialogWatcher()
{
    qApp->removeEventFilter(this);
}

bool DialogWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow()) {
            QPointer<QDialog> guard(dialog);
            QMetaObject::invokeMethod(
                this,
                [this, guard]() {
                    if (!guard)
                        return;
                    ++m_count;
                    if (m_inspect)
                        m_inspect(guard);
                    if (guard)
                        guard->reject();
                },
                Qt::QueuedConnection);
        }
    }
    // Returns the base result, so the Show event still reaches the dialog.
    return QObject::eventFilter(watched, event);
}
