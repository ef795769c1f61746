#pragma once

#include "main/datalocation.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PlanLock;
class PlanShelf;
class TMainForm;

// The plan open in this copy of the program, and the moves between plans.
// A plan is opened as a start opens it (its lock claimed, a window made
// and shown, which reads the file) and left as an exit leaves it (the
// window closed, which saves, then its lock let go), so saving as you go,
// the lock, changes from outside and earlier versions hold for every plan
// on its own, and nothing of one plan's session reaches another.
class PlanSession : public QObject
{
    Q_OBJECT
public:
    // `first`: where the folder's data.xml is read and written; the other
    // plans live beside it.
    explicit PlanSession(const DataLocation &first, QObject *parent = nullptr);
    // Closes the window (which saves), then lets the plan go.
    ~PlanSession() override;

    // Opens the plan at `path` as a start does. False when it is not open:
    // another copy on this computer has it (and came to the front), or she
    // chose "Izlaz".
    bool open(const QString &path);
    TMainForm *form() const { return m_form; }
    QString planPath() const { return m_path; }
    QString homeFolder() const;

    // Her plans to switch through: the recently used first, the open one
    // at the top.
    QStringList switchList() const;
    // The plan at `path` as the list and the title name it.
    QString displayName(const QString &path) const;
    // The plans of the list other than the open one, read from their files
    // for finding and the hours overview across plans; kept from window to
    // window, so a plan is read again only once it has changed.
    PlanShelf *shelf() const { return m_shelf; }

    // Each leaves the open plan as an exit does and opens another as a
    // start does; false, with the open plan still open, when that cannot
    // be (said in a box where it is not plain why).
    bool switchTo(const QString &path);
    // A new plan in the folder: no topics, the classes of the open plan or
    // none, its teacher, subtitle and printer.
    bool createPlan(const QString &name, bool copyClasses);
    bool renamePlan(const QString &name);
    // Keeps the open plan as an earlier version, removes it and opens the
    // plan used before it.
    bool deletePlan();

signals:
    void formChanged(TMainForm *form);

private:
    // Claims `target`, leaves the open plan, runs `between` (false: back to
    // the plan that was open) and opens what is to be open.
    bool replaceWith(const QString &target, const std::function<bool()> &between = {});
    bool leave();
    void show(const QString &path, std::unique_ptr<PlanLock> lock, bool readOnly);
    void refuse(const QString &text) const;

    DataLocation m_first;
    QString m_path;
    TMainForm *m_form = nullptr;
    std::unique_ptr<PlanLock> m_lock;
    PlanShelf *m_shelf = nullptr;
};
