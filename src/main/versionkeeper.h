#pragma once

#include "data/planversions.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <vector>

class QThread;

// Takes earlier versions of the open plan beside the window, so that taking
// one never makes typing or a save wait: the content is caught at once (the
// bytes given, or the file opened where it stands), and written into the
// versions' folder on a thread of its own, one version after the other. A
// version that cannot be written is told once a run; the plan itself is
// saved as before.
class VersionKeeper : public QObject
{
    Q_OBJECT
public:
    // While changes are made, a version at most this often.
    static constexpr qint64 kHourlySecs = 3600;

    explicit VersionKeeper(QObject *parent = nullptr);
    // Versions asked for are written first.
    ~VersionKeeper() override;

    // The plan file whose versions these are.
    void setPlanPath(const QString &planPath);
    QString planPath() const;
    PlanVersions store() const;

    // The two ways in, from any thread.
    void keepBytes(const QByteArray &bytes, VersionReason reason);
    void keepFile(const QString &path, VersionReason reason);
    // The file is caught now and kept once the window has had `msecs` to
    // itself (from the window's thread): at start, the window comes first.
    void keepFileLater(const QString &path, VersionReason reason, int msecs);
    // A save of the plan ended well: once the last version is an hour old,
    // the file just saved becomes the next.
    void planSaved(const QString &path);

    // Until every version asked for so far has been written (or not).
    void waitForKeeps();
    // The last failure, empty when the last keep went well.
    QString lastFailure() const;

    // The program's clock; tests move it on.
    static QDateTime now();
    static void setClock(PlanVersions::Clock clock);

signals:
    // From the window's thread: a version was written, or could not be
    // (the latter once a run).
    void kept();
    void failed(const QString &message);

private:
    void post(std::function<void()> job);
    std::function<void()> fileJob(const QString &path, VersionReason reason);
    void postWaiting();
    void ended(const KeepResult &result);

    std::vector<std::function<void()>> m_waiting; // caught, not yet posted (window's thread)

    QThread *m_thread;
    QObject *m_worker;
    QString m_planPath;
    QDateTime m_lastTaken;
    mutable QMutex m_mutex; // m_planPath, m_lastTaken, m_lastFailure
    QString m_lastFailure;
    std::atomic<bool> m_failureTold = false;
};
