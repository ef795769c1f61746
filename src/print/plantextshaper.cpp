#include "plantextshaper.h"

#include "data/records.h"
#include "plantopictext.h"

#include <QThread>

namespace {

// How far the thread may run ahead: enough to never keep the drawing
// waiting, little enough to hold no more than a few pages in memory.
constexpr size_t kAhead = 16;

} // namespace

PlanTextShaper::PlanTextShaper(std::shared_ptr<const std::vector<tema>> topics)
    : m_topics(std::move(topics)), m_thread(QThread::create([this] { run(); }))
{
    m_thread->start();
}

PlanTextShaper::~PlanTextShaper()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stop = true;
        m_taken.wakeAll();
    }
    m_thread->wait();
}

void PlanTextShaper::run()
{
    for (const tema &topic : *m_topics) {
        auto text = PlanTopicText::shape(topic);
        QMutexLocker lock(&m_mutex);
        while (!m_stop && m_ready.size() >= kAhead)
            m_taken.wait(&m_mutex);
        if (m_stop)
            return;
        m_ready.push_back(std::move(text));
        m_shaped.wakeAll();
    }
}

std::shared_ptr<const PlanTopicText> PlanTextShaper::next()
{
    QMutexLocker lock(&m_mutex);
    while (m_ready.empty())
        m_shaped.wait(&m_mutex);
    auto text = std::move(m_ready.front());
    m_ready.pop_front();
    m_taken.wakeAll();
    return text;
}
