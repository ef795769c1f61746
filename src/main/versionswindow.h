#pragma once

#include "data/planversions.h"

#include <QDialog>

class PlanContentModel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeView;
class VersionListModel;
struct VersionSummary;

// "Starije verzije": the plan's earlier versions, newest first, each with
// when and why it was taken, its numbers of classes and topics and how it
// differs from the plan of now. Choosing one shows its classes and topics,
// read-only. "Vrati ovaj plan" and "Uzmi teme iz ove verzije…" close the
// window and ask the main window to do it.
class VersionsWindow : public QDialog
{
    Q_OBJECT
public:
    // `failure`: why the last version could not be written, if it could not.
    VersionsWindow(const PlanVersions &store, const VersionSummary &now, const QString &failure,
                   QWidget *parent);
    ~VersionsWindow() override;

    // The chosen version, if any.
    const PlanVersion *chosen() const;

    QTreeView *List = nullptr;
    QTreeView *Content = nullptr;
    QPlainTextEdit *TopicText = nullptr;
    QLabel *Notice = nullptr;
    QLabel *Folder = nullptr;
    QPushButton *RestoreButton = nullptr;
    QPushButton *TakeTopicsButton = nullptr;
    QPushButton *OpenFolderButton = nullptr;
    QPushButton *CloseButton = nullptr;

signals:
    void restoreRequested(const QString &path);
    void takeTopicsRequested(const QString &path);

private:
    void versionChosen();
    void topicChosen();
    void finishWith(void (VersionsWindow::*request)(const QString &));

    PlanVersions m_store;
    VersionListModel *m_versions;
    PlanContentModel *m_content;
};
