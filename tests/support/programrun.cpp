/*
 * Runs a copy of the built program as a child process in a temporary folder on the offscreen
 * platform. start() applies the stored environment and an optional child setup. A test can then
 * wait until the child catches SIGTERM, send it signals, and wait for it to exit.
 */
#include "support/programrun.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <csignal>

namespace {

// Whether /proc/PID/status lists SIGTERM among the caught signals.
bool catchesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            // SigCgt holds a hex mask in which signal n is bit n - 1; mid(7) skips the "SigCgt:"
            // label.
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ULL << (SIGTERM - 1)));
        }
    }
    return false;
}

} // namespace

ProgramRun::ProgramRun() : m_env(QProcessEnvironment::systemEnvironment())
{
    if (!QFile::copy(QStringLiteral(ZORVAN_BINARY_DIR "/zorvan"),
                     QDir(folder()).filePath(QStringLiteral("zorvan"))))
        qFatal("cannot copy the program");
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
}

ProgramRun::~ProgramRun()
{
    // The child is killed and reaped here, before the temporary folder it runs from is removed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

QString ProgramRun::dataPath() const
{
    return QDir(folder()).filePath(QStringLiteral("data.xml"));
}

bool ProgramRun::start(const QStringList &arguments)
{
    m_process.setProcessEnvironment(m_env);
    if (m_setup)
        m_process.setChildProcessModifier(m_setup);
    m_process.start(QDir(folder()).filePath(QStringLiteral("zorvan")), arguments);
    return m_process.waitForStarted();
}

bool ProgramRun::waitForSignalHandler(int msecs)
{
    const qint64 pid = m_process.processId();
    // pid is 0 before the process starts, so the predicate stays false and polling goes on until
    // the handler shows or msecs pass.
    return QTest::qWaitFor([pid]() { return pid > 0 && catchesSigterm(pid); }, msecs);
}

void ProgramRun::signal(int sig)
{
    if (m_process.state() == QProcess::Running)
        ::kill(pid_t(m_process.processId()), sig);
}

bool ProgramRun::waitForExit(int msecs)
{
    return m_process.waitForFinished(msecs);
}
