#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// A strip inside a window that shows how far a long piece of work is, with
// "Odustani". It appears only once the work has taken a moment, so that a
// short one passes without a flicker, and never takes the focus.
class ProgressStrip : public QFrame
{
    Q_OBJECT
public:
    explicit ProgressStrip(QWidget *parent = nullptr);

    // Work of `steps` steps begins: the strip shows `text` if the work is
    // still going after the delay.
    void begin(const QString &text, int steps);
    void setValue(int step);
    // The work is over: the strip goes.
    void end();
    bool isRunning() const { return m_running; }

    // How long work goes before the strip shows, in ms. Tests set 0: the
    // strip then shows at once.
    static void setDelay(int ms);

signals:
    void cancelRequested();

private:
    QLabel *m_text;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    QTimer m_delay;
    bool m_running = false;
};
