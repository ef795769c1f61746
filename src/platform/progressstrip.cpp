/*
 * A framed strip with a text, a progress bar and a cancel button for long runs. begin() arms a
 * single-shot timer, so the strip appears only when a run outlasts the shared delay. end() stops
 * that timer and hides the strip, so a run that finishes first is never seen. Cancel only emits
 * cancelRequested; stopping the run is left to whoever listens.
 */
#include "progressstrip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Long enough for a run of a few pages to pass unseen, short enough that
// she never wonders whether anything happens.
int &delay()
{
    // One value for the whole process, shared by every strip. setDelay changes it for later
    // begin() calls, and zero or less shows the strip at once.
    static int ms = 400;
    return ms;
}

} // namespace

ProgressStrip::ProgressStrip(QWidget *parent)
    : QFrame(parent), m_text(new QLabel(this)), m_bar(new QProgressBar(this)), m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("ProgressStrip"));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::StyledPanel);
    m_text->setObjectName(QStringLiteral("ProgressStripText"));
    m_text->setTextFormat(Qt::PlainText);
    m_bar->setObjectName(QStringLiteral("ProgressStripBar"));
    m_bar->setAccessibleName(QStringLiteral("Napredak"));
    m_bar->setTextVisible(false);
    m_bar->setMaximumWidth(160);
    m_cancel->setObjectName(QStringLiteral("ProgressStripCancel"));
    m_cancel->setText(QStringLiteral("Odustani"));
    m_cancel->setAccessibleName(QStringLiteral("Odustani"));
    m_cancel->setAutoDefault(false);
    m_cancel->setFocusPolicy(Qt::TabFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressStrip::cancelRequested);
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &QWidget::show);
    hide();
}

void ProgressStrip::begin(const QString &text, int steps)
{
    m_running = true;
    m_text->setText(text);
    setAccessibleName(text);
    m_bar->setRange(0, steps);
    m_bar->setValue(0);
    if (delay() <= 0) {
        show();
    } else {
        m_delay.start(delay());
    }
}

void ProgressStrip::setValue(int step)
{
    m_bar->setValue(step);
}

void ProgressStrip::end()
{
    m_running = false;
    // Stopped before hiding: a timeout still pending would otherwise show the strip after its run
    // has ended.
    m_delay.stop();
    hide();
}

void ProgressStrip::setDelay(int ms)
{
    delay() = ms;
}
