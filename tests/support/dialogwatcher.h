#pragma once

#include <QObject>

#include <functional>

class QDialog;

// For dialogs that have no test hook of their own (Qt's file dialog, the
// real message boxes, the print window): every dialog window shown while
// this lives is handed to `inspect` and then closed as Escape would close
// it. Both happen from a queued call, so the dialog's own exec() is already
// running and returns normally.
class DialogWatcher : public QObject
{
public:
    explicit DialogWatcher(std::function<void(QDialog *)> inspect = {});
    ~DialogWatcher() override;

    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(QDialog *)> m_inspect;
    int m_count = 0;
};
