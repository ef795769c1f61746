/*
 * Keeps read-only copies of other plan files, read on one worker thread at a time. want stores the
 * wanted paths, drops entries no longer wanted and calls readStale. readStale compares each file's
 * size-and-time stamp with the stored one and reads only those that differ. When the thread ends,
 * the results are stored on this object's thread, readStale runs again for anything that changed
 * meanwhile, and changed is emitted.
 */
#include "planshelf.h"

#include "planimport.h"

#include <QFileInfo>
#include <QThread>

#include <utility>
#include <vector>

namespace {

// Moves the records out of `content`, which is left with emptied entries; the result is shared as
// const so several results can hold it.
std::shared_ptr<const ShelvedPlan> shelve(DataFileContent &content)
{
    auto plan = std::make_shared<ShelvedPlan>();
    for (auto &r : content.razredi)
        plan->razredi.append(std::move(r));
    for (auto &t : content.teme)
        plan->teme.append(std::move(t));
    return plan;
}

} // namespace

PlanShelf::PlanShelf(QObject *parent) : QObject(parent)
{}

PlanShelf::~PlanShelf()
{
    if (m_thread) {
        // Waits because the thread writes into the jobs that the finished handler reads.
        m_thread->wait();
        delete m_thread;
    }
}

PlanShelf::Stamp PlanShelf::stampOf(const QString &path)
{
    QFileInfo info(path);
    // Caching off so that a later stamp in the same session sees the current size and time.
    info.setCaching(false);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

void PlanShelf::want(const QStringList &paths)
{
    m_wanted = paths;
    forgetUnwanted();
    readStale();
}

void PlanShelf::forgetUnwanted()
{
    // Results still showing them keep their records.
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = m_wanted.contains(it.key()) ? std::next(it) : m_entries.erase(it);
}

QList<PlanOnShelf> PlanShelf::plans() const
{
    QList<PlanOnShelf> out;
    for (const QString &path : m_wanted) {
        const auto found = m_entries.constFind(path);
        if (found != m_entries.cend())
            out.append(found->shelved);
    }
    return out;
}

void PlanShelf::readStale()
{
    if (m_thread)
        return; // looked at again once the read under way is in
    struct Job
    {
        QString path;
        Stamp stamp;
        PlanFileRead read;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    for (const QString &path : std::as_const(m_wanted)) {
        // Taken before the read: a write during it makes the plan stale.
        const Stamp stamp = stampOf(path);
        const auto found = m_entries.constFind(path);
        if (found == m_entries.cend() || !(found->stamp == stamp))
            jobs->push_back({path, stamp, {}});
    }
    if (jobs->empty())
        return;
    // Captures only the shared jobs, not this, so the thread touches no member.
    m_thread = QThread::create([jobs]() {
        for (Job &job : *jobs)
            job.read = readPlanFile(job.path);
    });
    connect(m_thread, &QThread::finished, this, [this, jobs]() {
        // Cleared before readStale below so that a new read can start.
        QThread *thread = std::exchange(m_thread, nullptr);
        thread->wait();
        thread->deleteLater();
        for (Job &job : *jobs) {
            PlanOnShelf shelved{job.path, nullptr, job.read.error};
            if (job.read.ok)
                shelved.plan = shelve(job.read.content);
            // Results for paths no longer wanted are stored too; forgetUnwanted next removes them.
            m_entries.insert(job.path, {job.stamp, std::move(shelved)});
        }
        forgetUnwanted();
        readStale();
        emit changed();
    });
    m_thread->start();
}

qsizetype placeOfTopic(const TemaList &teme, qsizetype index, const QByteArray &naziv,
                       const QByteArray &razred)
{
    const auto same = [&](qsizetype i) {
        const tema *t = teme.at(i);
        return t->Naziv == naziv && t->Razred == razred;
    };
    // The stored index is tried first, so a topic still in its place is found even when an earlier
    // topic has the same title and class.
    if (index >= 0 && index < teme.count() && same(index))
        return index;
    for (qsizetype i = 0; i < teme.count(); ++i)
        if (same(i))
            return i;
    return -1;
}
