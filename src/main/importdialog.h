#pragma once

#include "data/collections.h"
#include "data/planimport.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// "Uvoz tema": the classes of another plan file with their topics; the user
// ticks classes or single topics and names the class each class goes to.
// It changes nothing itself: plan() is carried out by the main window once it
// is accepted, while the dialog (which holds the file's topics) still lives.
class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    ImportDialog(const QString &path, DataFileContent content, const RazredList &razredi,
                 const TemaList &teme, QWidget *parent);
    ~ImportDialog() override;

    // What is ticked, less the copies that already exist when SkipExisting
    // says so.
    CopyPlan plan() const;

    QTreeWidget *Topics = nullptr; // a checkable row per class, its topics below it
    QComboBox *Target = nullptr;   // the target of the current row's class
    QCheckBox *RaiseYear = nullptr;
    QCheckBox *SkipExisting = nullptr; // leave out topics the target class already has
    QLabel *Summary = nullptr;
    QDialogButtonBox *Buttons = nullptr;

    // Asks for the file to take topics from; an empty answer cancels. Tests
    // answer in place of the file dialog.
    using FileChooser = std::function<QString(QWidget *parent)>;
    static QString chooseFile(QWidget *parent);
    static void setFileChooser(FileChooser chooser);

private:
    CopyPlan chosenPlan() const;
    int currentGroup() const;
    void showCurrentTarget();
    void targetEdited();
    void scheduleSummary();
    void refreshSummary();

    DataFileContent m_content;
    std::vector<ImportGroup> m_groups;
    std::vector<QByteArray> m_targets;             // one per group
    std::vector<std::vector<qsizetype>> m_refused; // topics of each group that cannot be taken
    std::vector<QTreeWidgetItem *> m_groupItems;
    const RazredList &m_razredi;
    const TemaList &m_teme;
    bool m_showing = false;
    bool m_summaryDue = false;
};
