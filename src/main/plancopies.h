#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Copies of a plan written elsewhere when the plan's own file cannot be
// saved: one she asks for ("Spremi kopiju…"), and the emergency copy taken
// when the program is ended (a signal, the end of the desktop session)
// with changes it could not save. Both are whole plan files, which the
// program opens or imports like any other.
namespace PlanCopies {

// A save dialog in tests: returns the chosen file, empty for "Odustani".
using Chooser = std::function<QString(QWidget *parent, const QString &suggested)>;
void setChooser(Chooser chooser); // empty: the real dialog

// Asks where (at first her documents folder, "<plan> (kopija).xml") and
// writes `bytes` there. The plan's own file, and a plan another window
// holds, are refused. Returns the file written; empty when she gave up,
// or when it failed, which a box has then told.
QString saveCopy(QWidget *parent, const QString &planPath, const QByteArray &bytes);

// Where emergency copies go: a folder of the user's data folder, never a
// plans folder of its own (the copies would list as plans).
QString emergencyFolder();
// Writes the emergency copy of the plan at `planPath` and remembers it
// for the next start. Returns the file, or empty (with `error`) when even
// that failed.
QString writeEmergencyCopy(const QString &planPath, const QByteArray &bytes, QString *error);
struct EmergencyCopy
{
    QString file;
    QString plan; // the plan file it is a copy of
};
// The emergency copies not yet told of, oldest first; forgotten once taken.
QList<EmergencyCopy> takeUntold();

} // namespace PlanCopies
