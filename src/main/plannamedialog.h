#pragma once

#include <QDialog>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// Asks for a plan's name: for a new plan (with the choice of what it starts
// with) or for the open one's new name. A name a file system or the folder
// does not allow is said beside the field and cannot be confirmed.
class PlanNameDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Purpose { New, Rename };
    // `problem`: why a name cannot be taken, or empty.
    PlanNameDialog(Purpose purpose, const QString &name, std::function<QString(const QString &)> problem,
                   QWidget *parent = nullptr);

    QString name() const;
    // A new plan starts with the classes of the open one.
    bool copyClasses() const;

    QLineEdit *ImePlana = nullptr;
    QLabel *ImePlanaNapomena = nullptr;
    QRadioButton *PrazanPlan = nullptr;
    QRadioButton *RazrediPlana = nullptr;
    QDialogButtonBox *Gumbi = nullptr;

private:
    void check();

    std::function<QString(const QString &)> m_problem;
};
