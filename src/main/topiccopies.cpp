/*
 * Adds the two topic-copy buttons to TabSheet2 and runs the copy flow behind them. A button opens
 * its dialog at once when the session lists no other existing plan file. Otherwise it pops a
 * shared menu of those plans. A chosen file is read in the background by a single PlanFileReader
 * and then shown in an ImportDialog, while carry-over from this plan uses a CarryOverDialog.
 * Either dialog runs through openForPlan; on acceptance ApplyTopicCopies screens the plan, copies
 * it, refreshes the class views, jumps to the topics tab and records one undo step.
 */
#include "main.h"

#include "carryoverdialog.h"
#include "copychoice.h"
#include "data/planimport.h"
#include "data/planversions.h"
#include "data/topiccopy.h"
#include "importdialog.h"
#include "planfilereader.h"
#include "planhistory.h"
#include "plansession.h"
#include "platform/anchors.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

QPushButton *captionButton(QWidget *parent, const char *objectName, const QString &caption, const QRect &rect)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(objectName));
    // Screen readers get the caption without its mnemonic marker, so "&Uvoz tema…" is read as
    // "Uvoz tema…".
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    // With auto-default off, Enter pressed elsewhere on the tab does not press this button.
    button->setAutoDefault(false);
    Anchors::place(button, rect, TMainForm::kTabDesign);
    return button;
}

// Runs the dialog without blocking (the window waits behind it) and carries
// out its plan once it is accepted, while the dialog still holds what the
// plan refers to.
template <typename Dialog>
void openForPlan(TMainForm *form, Dialog *dialog, const QString &stepName, ValueSource source,
                 VersionReason reason)
{
    // A rejected or closed dialog is only deleted. deleteLater postpones that until control
    // returns to the event loop, after ApplyTopicCopies has used plan().
    QObject::connect(dialog, &QDialog::finished, form, [form, dialog, stepName, source, reason](int result) {
        if (result == QDialog::Accepted)
            form->ApplyTopicCopies(dialog->plan(), source, reason, stepName);
        dialog->deleteLater();
    });
    // open() returns at once instead of running a nested loop as exec() would, so this function
    // finishes before the user answers.
    dialog->open();
}

} // namespace

// Between the subject and the print settings, where the tab has room.
void TMainForm::buildTopicCopyButtons()
{
    CarryOverButton = captionButton(TabSheet2, "CarryOverButton", QStringLiteral("&Nova školska godina…"),
                                    QRect(211, 78, 178, 25));
    CarryOverButton->setToolTip(QStringLiteral("Kopiraj teme odabranih razreda u sljedeću školsku godinu"));
    connect(CarryOverButton, &QPushButton::clicked, this, &TMainForm::CarryOverClick);
    ImportTopicsButton = captionButton(TabSheet2, "ImportTopicsButton", QStringLiteral("&Uvoz tema…"),
                                       QRect(211, 108, 178, 25));
    ImportTopicsButton->setToolTip(QStringLiteral("Preuzmi teme iz druge datoteke s planovima"));
    connect(ImportTopicsButton, &QPushButton::clicked, this, &TMainForm::ImportTopicsClick);
    setTabOrder(RazrediTree, CarryOverButton);
    setTabOrder(CarryOverButton, ImportTopicsButton);
}

void TMainForm::CarryOverClick()
{
    const QStringList plans = otherPlans();
    // With no other plan on offer, the menu would hold only this plan, so its dialog opens
    // directly.
    if (plans.isEmpty()) {
        openCarryOver();
        return;
    }
    // From this plan as always, or from another plan of hers (last year's
    // plan of the subject), its years raised by one.
    QMenu *menu = planSourceMenu(CarryOverButton);
    QAction *own = menu->addAction(QStringLiteral("Iz &ovog plana…"), this, &TMainForm::openCarryOver);
    own->setObjectName(QStringLiteral("ThisPlanEntry"));
    menu->addSeparator();
    // Another plan goes through the file import with newSchoolYear set, so showImport titles its
    // dialog for the new year and checks RaiseYear.
    addPlanEntries(menu, plans, [this](const QString &path) { ImportTopicsFromFile(path, true); });
    showPlanSourceMenu(menu, CarryOverButton);
}

void TMainForm::openCarryOver()
{
    openForPlan(this, new CarryOverDialog(*Razredi, *Teme, this), QStringLiteral("Nova školska godina"),
                ValueSource::ThisPlan, VersionReason::NewSchoolYear);
}

void TMainForm::ImportTopicsClick()
{
    // While a file is still being read, further clicks are ignored.
    if (m_importReader && m_importReader->isReading())
        return;
    const QStringList plans = otherPlans();
    if (plans.isEmpty()) {
        importFromChosenFile();
        return;
    }
    // Her other plans without a file dialog; any file through it.
    QMenu *menu = planSourceMenu(ImportTopicsButton);
    addPlanEntries(menu, plans, [this](const QString &path) { ImportTopicsFromFile(path); });
    menu->addSeparator();
    QAction *file = menu->addAction(QStringLiteral("Iz &datoteke…"), this, &TMainForm::importFromChosenFile);
    file->setObjectName(QStringLiteral("FromFileEntry"));
    showPlanSourceMenu(menu, ImportTopicsButton);
}

void TMainForm::importFromChosenFile()
{
    const QString path = ImportDialog::chooseFile(this);
    if (!path.isEmpty())
        ImportTopicsFromFile(path);
}

QStringList TMainForm::otherPlans() const
{
    QStringList plans;
    if (!m_session)
        return plans;
    // The open plan itself is left out, and so is every listed path that is not an existing
    // regular file.
    for (const QString &path : m_session->switchList())
        if (path != m_session->planPath() && QFileInfo(path).isFile())
            plans.append(path);
    return plans;
}

QMenu *TMainForm::planSourceMenu(QPushButton *button)
{
    // One menu is created on first use and reused. clear() drops the entries of its previous
    // showing, and its accessible name follows whichever button opened it.
    if (!PlanSourceMenu) {
        PlanSourceMenu = new QMenu(this);
        PlanSourceMenu->setObjectName(QStringLiteral("PlanSourceMenu"));
    }
    PlanSourceMenu->clear();
    PlanSourceMenu->setAccessibleName(button->accessibleName());
    return PlanSourceMenu;
}

void TMainForm::addPlanEntries(QMenu *menu, const QStringList &plans,
                               const std::function<void(const QString &)> &take)
{
    for (const QString &path : plans) {
        QString name = m_session->displayName(path);
        QAction *entry =
            menu->addAction(QStringLiteral("Iz plana „%1“…").arg(name.replace(u'&', QStringLiteral("&&"))));
        entry->setObjectName(QStringLiteral("PlanSourceEntry"));
        entry->setData(path);
        // The path is captured by value, so each entry passes its own plan to take.
        connect(entry, &QAction::triggered, this, [take, path]() { take(path); });
    }
}

void TMainForm::showPlanSourceMenu(QMenu *menu, QPushButton *button)
{
    // Pops up under the button's bottom-left corner and marks the first entry, so Enter or the
    // arrow keys act at once. value(0) gives null on an empty menu.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    menu->setActiveAction(menu->actions().value(0));
}

void TMainForm::ImportTopicsFromFile(const QString &path, bool newSchoolYear)
{
    // A read-only plan takes no copies, so no read is started.
    if (m_readOnly)
        return;
    if (m_importReader && m_importReader->isReading())
        return;
    // The reader is made once, parented to the form, and reused for later imports.
    if (!m_importReader)
        m_importReader = new PlanFileReader(this);
    // Read beside the window, which goes on saving and answering meanwhile.
    ImportTopicsButton->setEnabled(false);
    // Each setOverrideCursor needs a matching restore; the callback restores it and re-enables the
    // button before showing the result.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_importReader->start(path, [this, path, newSchoolYear](PlanFileRead &read) {
        QApplication::restoreOverrideCursor();
        ImportTopicsButton->setEnabled(true);
        showImport(path, read, newSchoolYear);
    });
}

void TMainForm::showImport(const QString &path, PlanFileRead &read, bool newSchoolYear)
{
    if (!read.ok) {
        Boxes::error(this, read.error);
        return;
    }
    // A file that reads fine but holds neither classes nor topics gets a notice instead of an
    // empty dialog.
    if (read.content.razredi.empty() && read.content.teme.empty()) {
        Boxes::notice(
            this,
            QStringLiteral("U datoteci „%1“ nema ni razreda ni tema.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // The read content is moved into the dialog, so read must not be used after this line.
    auto *dialog = new ImportDialog(path, std::move(read.content), *Razredi, *Teme, this);
    if (!newSchoolYear) {
        openForPlan(this, dialog, QStringLiteral("Uvoz tema"), ValueSource::OtherFile, VersionReason::Import);
        return;
    }
    // For a new school year the import dialog is reused with its own title and year raise checked,
    // and its version is kept under NewSchoolYear rather than Import.
    dialog->setWindowTitle(QStringLiteral("Nova školska godina"));
    dialog->RaiseYear->setChecked(true);
    openForPlan(this, dialog, QStringLiteral("Nova školska godina"), ValueSource::OtherFile,
                VersionReason::NewSchoolYear);
}

void TMainForm::ApplyTopicCopies(const CopyPlan &chosen, ValueSource source, VersionReason reason,
                                 const QString &stepName)
{
    // Checked again here because the plan arrives from a dialog that was opened earlier.
    if (m_readOnly)
        return;
    // What her file could not hold as it is stays out; the rest is copied,
    // and she is told what was left out and why.
    QList<LeftOut> leftOut;
    // screenCopyPlan returns the storable part of the chosen plan and lists the rest in leftOut.
    const CopyPlan plan = screenCopyPlan(*Razredi, chosen, source, &leftOut);
    // The notice is queued, so it shows after this function has copied and refreshed the views,
    // not in the middle of that work.
    if (!leftOut.isEmpty())
        QMetaObject::invokeMethod(
            this,
            [this, leftOut]() {
                Boxes::notice(this, QStringLiteral("Nije kopirano:\n") + CopyChoice::leftOutLines(leftOut) +
                                        QStringLiteral("\n\nSve ostalo što ste odabrali kopirano je."));
            },
            Qt::QueuedConnection);
    // With nothing left to copy, no version is kept and no step is recorded.
    if (plan.targets.isEmpty() && plan.copies.empty())
        return;
    // The version is kept and the view captured before anything changes, so an undo returns to
    // this state.
    keepVersion(reason);
    const PlanView before = m_history->view();
    const CopyResult result = applyCopyPlan(*Razredi, *Teme, plan);
    // The class tree's node count changes only when classes were added.
    if (!result.addedClasses.empty()) {
        RazrediTree->setRootNodeCount(int(Razredi->count()));
        RazrediTree->reinitNodes();
    }
    RefreshClassFilter();

    // The result on the topics tab: the first class that received copies,
    // picked as the user picks a class.
    const razred *shown = result.targets.empty() ? nullptr : result.targets.front();
    if (!result.addedTopics.empty())
        for (const razred *r : result.targets)
            if (r->Naziv == result.addedTopics.front()->Razred) {
                shown = r;
                break;
            }
    // RefreshClassFilter fills the filter from Razredi in order, so a class's list index is its
    // filter index. -1 or an out-of-range index selects nothing.
    const qsizetype index = shown ? Razredi->indexOf(shown) : -1;
    PageControl1->setCurrentWidget(TabSheet1);
    if (index >= 0 && index < RazrediFilter->count()) {
        RazrediFilter->setCurrentIndex(int(index));
        // This is the same handler a user's pick calls: it refills the topic list and focuses its
        // last row.
        RazrediFilterSelect();
    }
    // Classes and copies together: one step.
    m_history->added(before, stepName.isEmpty() ? QStringLiteral("Kopiranje tema u razrede") : stepName,
                     result.addedClasses, result.addedTopics);
}
