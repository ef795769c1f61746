#pragma once

#include <QString>

#include <functional>

class QWidget;

// The open dialog for a plan file ("Uvoz tema", "Otvori plan iz
// datoteke…"): it opens in the folder last used for that `kind` of choice
// (at first her documents folder) and remembers the one chosen. Tests
// answer in place of the dialog, per kind.
namespace PlanFileChooser {

using Chooser = std::function<QString(QWidget *parent)>;

// An existing file, or empty when she gave up.
QString open(QWidget *parent, const QString &kind, const QString &caption, const QString &helpTopic);
void setChooser(const QString &kind, Chooser chooser); // empty: the real dialog

} // namespace PlanFileChooser
