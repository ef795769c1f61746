#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <deque>
#include <memory>
#include <vector>

class PlanTopicText;
class QThread;
struct tema;

// Shapes the own text of a run's topics (see PlanTopicText) on a thread of
// its own, a few pages ahead of the page being drawn, so that a long print
// run draws while the next pages are laid out. The topics are the run's own
// copies and are only read.
class PlanTextShaper
{
public:
    explicit PlanTextShaper(std::shared_ptr<const std::vector<tema>> topics);
    // Stops the thread and waits for it.
    ~PlanTextShaper();
    PlanTextShaper(const PlanTextShaper &) = delete;
    PlanTextShaper &operator=(const PlanTextShaper &) = delete;

    // The shaped text of the next topic, in order, waiting for it if need be.
    std::shared_ptr<const PlanTopicText> next();

private:
    void run();

    const std::shared_ptr<const std::vector<tema>> m_topics;
    QMutex m_mutex;
    QWaitCondition m_shaped; // a topic was shaped
    QWaitCondition m_taken;  // a shaped topic was taken
    std::deque<std::shared_ptr<const PlanTopicText>> m_ready;
    bool m_stop = false;
    std::unique_ptr<QThread> m_thread;
};
