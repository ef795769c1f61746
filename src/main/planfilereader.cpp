/*
 * Runs readPlanFile on a one-shot QThread. The result goes into a shared_ptr held by both the
 * thread's lambda and the finished handler. While a read is under way, start is ignored.
 */
#include "planfilereader.h"

#include "data/planimport.h"

#include <QThread>

#include <memory>
#include <utility>

PlanFileReader::PlanFileReader(QObject *parent) : QObject(parent)
{}

PlanFileReader::~PlanFileReader()
{
    // The destructor blocks until a read under way ends. Because the finished connection has this
    // as its receiver, done then never runs.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void PlanFileReader::start(const QString &path, std::function<void(PlanFileRead &)> done)
{
    if (m_thread)
        return;
    auto result = std::make_shared<PlanFileRead>();
    m_thread = QThread::create([result, path]() { *result = readPlanFile(path); });
    connect(m_thread, &QThread::finished, this, [this, result, done = std::move(done)]() {
        QThread *thread = std::exchange(m_thread, nullptr);
        thread->wait();
        // Not deleted here: this call belongs to one of its connections.
        thread->deleteLater();
        done(*result);
    });
    m_thread->start();
}
