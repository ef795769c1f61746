#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// Built with AddressSanitizer: everything runs several times slower, and
// time bounds are widened.
constexpr bool runningSanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

// The real program, copied into a folder of its own (it keeps data.xml beside
// itself) and run offscreen, as a user or the system would run it.
class ProgramRun
{
public:
    ProgramRun();
    ~ProgramRun();

    QString folder() const { return m_dir.path(); }
    QString dataPath() const;
    // Runs in the child just before the program starts (limits, user).
    void setChildSetup(std::function<void()> setup) { m_setup = std::move(setup); }
    void setEnvironment(const QString &name, const QString &value) { m_env.insert(name, value); }

    // `arguments` as on the command line after the program's name.
    bool start(const QStringList &arguments = {});
    // Waits until the program catches SIGTERM, so a signal sent from then on
    // is handled rather than ending the process unsaved.
    bool waitForSignalHandler(int msecs = 20000);
    void signal(int sig);
    bool waitForExit(int msecs = 20000);
    QProcess &process() { return m_process; }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    std::function<void()> m_setup;
    QProcess m_process;
};
