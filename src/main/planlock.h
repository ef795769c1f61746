#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

// One copy of the program per plan. While a copy has a plan open it holds a
// lock beside the plan file (".data.xml.lock": process id, computer,
// program name), and listens on a local socket named after the plan, so
// that a second start on this computer can hand over to it: the running
// window comes to the front and the second copy ends having written
// nothing. A lock left by a copy that no longer runs is taken over without
// a word. A lock held on another computer (a shared folder, a stick that
// moved) is a question for the teacher. A lock that cannot be written (a
// read-only folder) never stops the plan from opening or being saved.
class PlanLock : public QObject
{
    Q_OBJECT
public:
    enum class Access {
        Edit,     // the plan is ours to change and save
        ReadOnly, // shown only: nothing may change, nothing is written
        Quit,     // another copy has it, or the teacher chose not to open it
    };

    explicit PlanLock(const QString &planPath, QObject *parent = nullptr);
    // Lets the plan go.
    ~PlanLock() override;

    // How this run may open the plan; asks in a box (over `parent`) only
    // when a copy on another computer holds it. A signal while the box is
    // open answers "Izlaz".
    Access claim(QWidget *parent = nullptr);
    bool isLocked() const { return m_lock.isLocked(); }

    static QString lockPathFor(const QString &planPath);
    // The local socket's name: the plan's canonical path hashed, per user.
    static QString serverNameFor(const QString &planPath);

signals:
    // A second start on this plan asked for the window.
    void raiseRequested();

private:
    void listen();
    // True when a copy on this computer answered and was asked to come to
    // the front.
    bool handOver(int msecs);
    Access askAboutHolder(QWidget *parent);
    bool takeOver();

    QString m_planPath;
    QLockFile m_lock;
    QLocalServer *m_server = nullptr;
};
