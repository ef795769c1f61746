// Earlier versions of the plan: taken as the plan is read, while it is
// saved, and before the actions that change much at once; shown, and
// brought back, in "Starije verzije".
#include "main.h"

#include "autosave.h"
#include "data/datafile.h"
#include "data/planimport.h"
#include "data/versionsummary.h"
#include "planhistory.h"
#include "platform/anchors.h"
#include "platform/boxes.h"
#include "platform/controls.h"
#include "platform/messagebar.h"
#include "platform/windowplace.h"
#include "versionkeeper.h"
#include "versionswindow.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Long enough for the window to have drawn itself.
constexpr int kStartVersionDelayMs = 1000;

} // namespace

void TMainForm::buildVersionControls()
{
    m_versions = new VersionKeeper(this);

    // Above the tabs, beside the saving bar: told without taking the focus
    // from what is being typed.
    VersionsBar = new MessageBar(this);
    Controls::name(VersionsBar, "VersionsBar", QString());
    VersionsBar->installEventFilter(this);
    if (auto *frame = qobject_cast<QVBoxLayout *>(layout()))
        frame->insertWidget(frame->indexOf(PageControl1), VersionsBar);
    connect(m_versions, &VersionKeeper::failed, this, [this](const QString &message) {
        VersionsBar->say(MessageBar::Kind::Warning,
                         message + QStringLiteral("\nPlan se i dalje sprema kao i dosad."));
        VersionsBar->addCloseButton();
    });

    VersionsButton = Controls::pictureButton(Panel1, "VersionsButton", QStringLiteral("versions"),
                                             QStringLiteral("Starije verzije…"));
    VersionsButton->setToolTip(QStringLiteral("Starije verzije plana (Ctrl+H)"));
    Anchors::place(VersionsButton, QRect(336, 8, 26, 25), kPanelDesign, Qt::TopEdge | Qt::RightEdge);
    connect(VersionsButton, &QPushButton::clicked, this, &TMainForm::ShowVersions);
    auto *show = new QAction(this);
    show->setObjectName(QStringLiteral("VersionsAction"));
    show->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    show->setShortcutContext(Qt::WindowShortcut);
    connect(show, &QAction::triggered, this, &TMainForm::ShowVersions);
    addAction(show);

    // At most one an hour while changes are made: the file a save has just
    // written, kept by a second name.
    connect(m_autoSave, &AutoSave::writeEnded, this, [this](bool ok) {
        if (ok && mayWriteDataFile())
            m_versions->planSaved(dataFilePath());
    });
}

void TMainForm::startVersions()
{
    m_versions->setPlanPath(dataFilePath());
    // The file as it was read, caught before anything is written over it;
    // kept once the window has shown the plan, so start-up never waits.
    if (mayWriteDataFile() && QFileInfo::exists(m_location.readPath))
        m_versions->keepFileLater(m_location.readPath, VersionReason::Start, kStartVersionDelayMs);
}

VersionKeeper *TMainForm::versionKeeper() const
{
    return m_versions;
}

void TMainForm::keepVersion(VersionReason reason)
{
    // A plan that may not be written is not kept either: nothing of this
    // run reaches the disk.
    if (!mayWriteDataFile())
        return;
    // Saved, and unchanged since: the bytes last written are this very
    // plan, handed over as they are, so a large plan is not serialized
    // again on the window's thread.
    const DiskStamp &saved = m_autoSave->known();
    if (saved.exists && !m_autoSave->isPending() && m_autoSave->lastError().isEmpty())
        m_versions->keepBytes(saved.bytes, reason);
    else
        m_versions->keepBytes(serializeDataFile(dataFileSnapshot()), reason);
}

void TMainForm::ShowVersions()
{
    if (!Teme)
        return;
    // Versions asked for a moment ago are in the list too.
    m_versions->waitForKeeps();
    auto *window = new VersionsWindow(m_versions->store(), summarizeSnapshot(dataFileSnapshot()),
                                      m_versions->lastFailure(), this);
    connect(window, &VersionsWindow::restoreRequested, this, &TMainForm::RestoreVersion);
    connect(window, &VersionsWindow::takeTopicsRequested, this,
            [this](const QString &path) { ImportTopicsFromFile(path); });
    connect(window, &QDialog::finished, window, &QObject::deleteLater);
    // Shown read-only, the plan can be looked at in its versions, not changed.
    window->RestoreButton->setVisible(!m_readOnly);
    window->TakeTopicsButton->setVisible(!m_readOnly);
    WindowPlace::remember(window);
    window->open();
}

void TMainForm::RestoreVersion(const QString &path)
{
    if (m_readOnly)
        return;
    PlanFileRead read = readPlanFile(path);
    if (!read.ok) {
        Boxes::error(this, read.error);
        return;
    }
    // The plan of now stays within reach, and Ctrl+Z brings it back at once.
    keepVersion(VersionReason::Restore);
    m_history->replacePlan(std::move(read.content), QStringLiteral("Vraćanje starije verzije"));
}
