/*
 * Hands the taking of plan versions to a worker object on a low-priority thread of its own. Each
 * request is caught on the caller's side (bytes copied in, a file opened, the moment fixed) and
 * posted as a queued job, so jobs run one after another in the order posted. A mutex guards the
 * plan path, the time of the last take and the last failure, which both threads touch. ended turns
 * each job's result into a signal, and jobs held for a timer wait in a list until postWaiting
 * sends them on.
 */
#include "versionkeeper.h"

#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

PlanVersions::Clock &programClock()
{
    static PlanVersions::Clock c;
    return c;
}

} // namespace

QDateTime VersionKeeper::now()
{
    // A clock set by setClock wins; an empty one falls back to the system time.
    return programClock() ? programClock()() : QDateTime::currentDateTime();
}

void VersionKeeper::setClock(PlanVersions::Clock c)
{
    programClock() = std::move(c);
}

VersionKeeper::VersionKeeper(QObject *parent)
    : QObject(parent), m_thread(new QThread), m_worker(new QObject), m_lastTaken(now())
{
    m_thread->setObjectName(QStringLiteral("versions"));
    m_worker->moveToThread(m_thread);
    m_thread->start(QThread::LowPriority);
}

VersionKeeper::~VersionKeeper()
{
    // Jobs still waiting for their timer are posted, and every posted job has run, before the
    // thread is told to quit, so no version asked for is dropped.
    waitForKeeps();
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

void VersionKeeper::setPlanPath(const QString &planPath)
{
    QMutexLocker lock(&m_mutex);
    m_planPath = planPath;
}

QString VersionKeeper::planPath() const
{
    QMutexLocker lock(&m_mutex);
    return m_planPath;
}

PlanVersions VersionKeeper::store() const
{
    return PlanVersions(planPath(), [] { return now(); });
}

namespace {

// A version is dated when its content was caught, however long it waits to
// be written.
PlanVersions caughtNow(const QString &planPath)
{
    return PlanVersions(planPath, [caught = VersionKeeper::now()] { return caught; });
}

} // namespace

QString VersionKeeper::lastFailure() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastFailure;
}

void VersionKeeper::post(std::function<void()> job)
{
    {
        QMutexLocker lock(&m_mutex);
        // The hour counted by planSaved starts when a version is asked for, not when it is
        // written.
        m_lastTaken = now();
    }
    QMetaObject::invokeMethod(m_worker, std::move(job), Qt::QueuedConnection);
}

void VersionKeeper::keepBytes(const QByteArray &bytes, VersionReason reason)
{
    const PlanVersions versions = caughtNow(planPath());
    post([this, versions, bytes, reason]() { ended(versions.keepBytes(bytes, reason)); });
}

std::function<void()> VersionKeeper::fileJob(const QString &path, VersionReason reason)
{
    // Opened here and now: a save that replaces the file meanwhile leaves
    // this one as it was.
    auto file = std::make_shared<QFile>(path);
    const PlanVersions versions = caughtNow(planPath());
    // A file that cannot be opened now is left to the job, which keeps it by path when it runs.
    if (!file->open(QIODevice::ReadOnly))
        return [this, versions, path, reason]() { ended(versions.keepFile(path, reason)); };
    return [this, versions, file, reason]() { ended(versions.keepFile(*file, reason)); };
}

void VersionKeeper::keepFile(const QString &path, VersionReason reason)
{
    post(fileJob(path, reason));
}

void VersionKeeper::keepFileLater(const QString &path, VersionReason reason, int msecs)
{
    {
        QMutexLocker lock(&m_mutex);
        m_lastTaken = now();
    }
    m_waiting.push_back(fileJob(path, reason));
    QTimer::singleShot(msecs, this, &VersionKeeper::postWaiting);
}

void VersionKeeper::postWaiting()
{
    for (std::function<void()> &job : m_waiting)
        post(std::move(job));
    m_waiting.clear();
}

void VersionKeeper::planSaved(const QString &path)
{
    {
        QMutexLocker lock(&m_mutex);
        // Example: after a take at 9:00, a save at 9:40 is skipped (2400 s is under 3600); a save
        // at 10:00 or later is kept.
        if (m_lastTaken.secsTo(now()) < kHourlySecs)
            return;
    }
    keepFile(path, VersionReason::Hourly);
}

void VersionKeeper::ended(const KeepResult &result)
{
    {
        QMutexLocker lock(&m_mutex);
        m_lastFailure = result.ok ? QString() : result.error;
    }
    // Signals of an object of the window's thread, sent from this one:
    // they arrive there as queued calls.
    if (result.ok)
        emit kept();
    else if (!m_failureTold.exchange(true))
        emit failed(result.error);
}

void VersionKeeper::waitForKeeps()
{
    postWaiting();
    QSemaphore done;
    QMetaObject::invokeMethod(
        m_worker, [&done]() { done.release(); }, Qt::QueuedConnection);
    // The marker job is queued behind every job already posted, so this returns once they have all
    // run; the caller is blocked meanwhile.
    done.acquire();
}
