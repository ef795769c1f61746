#pragma once

#include "data/collections.h"
#include "data/schoolyear.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QTreeWidget;

// "Nova školska godina": the user ticks classes and names the class each one
// goes to; the dialog shows how many topics go where. It changes nothing
// itself: plan() is carried out by the main window once it is accepted.
class CarryOverDialog : public QDialog
{
    Q_OBJECT
public:
    CarryOverDialog(const RazredList &razredi, const TemaList &teme, QWidget *parent);

    // What is ticked, less the copies that already exist when SkipExisting
    // says so.
    CopyPlan plan() const;

    QTreeWidget *Classes = nullptr;    // one checkable row per class, in class order
    QComboBox *Target = nullptr;       // the target of the current row
    QCheckBox *SkipExisting = nullptr; // leave out topics the target class already has
    QLabel *Summary = nullptr;
    QDialogButtonBox *Buttons = nullptr;

private:
    QList<ClassCarry> chosen() const;
    void showCurrentTarget();
    void targetEdited();
    void refreshSummary();

    const RazredList &m_razredi;
    const TemaList &m_teme;
    std::vector<ClassCarry> m_rows; // source and target of each row
    bool m_showing = false;
};
