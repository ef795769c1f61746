#include "main.h"

#include "carryoverdialog.h"
#include "copychoice.h"
#include "data/planimport.h"
#include "data/planversions.h"
#include "data/topiccopy.h"
#include "importdialog.h"
#include "planfilereader.h"
#include "planhistory.h"
#include "platform/anchors.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

namespace {

QPushButton *captionButton(QWidget *parent, const char *objectName, const QString &caption, const QRect &rect)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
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
    QObject::connect(dialog, &QDialog::finished, form, [form, dialog, stepName, source, reason](int result) {
        if (result == QDialog::Accepted)
            form->ApplyTopicCopies(dialog->plan(), source, reason, stepName);
        dialog->deleteLater();
    });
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
    openForPlan(this, new CarryOverDialog(*Razredi, *Teme, this), QStringLiteral("Nova školska godina"),
                ValueSource::ThisPlan, VersionReason::NewSchoolYear);
}

void TMainForm::ImportTopicsClick()
{
    if (m_importReader && m_importReader->isReading())
        return;
    const QString path = ImportDialog::chooseFile(this);
    if (!path.isEmpty())
        ImportTopicsFromFile(path);
}

void TMainForm::ImportTopicsFromFile(const QString &path)
{
    if (m_readOnly)
        return;
    if (m_importReader && m_importReader->isReading())
        return;
    if (!m_importReader)
        m_importReader = new PlanFileReader(this);
    // Read beside the window, which goes on saving and answering meanwhile.
    ImportTopicsButton->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_importReader->start(path, [this, path](PlanFileRead &read) {
        QApplication::restoreOverrideCursor();
        ImportTopicsButton->setEnabled(true);
        showImport(path, read);
    });
}

void TMainForm::showImport(const QString &path, PlanFileRead &read)
{
    if (!read.ok) {
        Boxes::error(this, read.error);
        return;
    }
    if (read.content.razredi.empty() && read.content.teme.empty()) {
        Boxes::notice(
            this,
            QStringLiteral("U datoteci „%1“ nema ni razreda ni tema.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    openForPlan(this, new ImportDialog(path, std::move(read.content), *Razredi, *Teme, this),
                QStringLiteral("Uvoz tema"), ValueSource::OtherFile, VersionReason::Import);
}

void TMainForm::ApplyTopicCopies(const CopyPlan &chosen, ValueSource source, VersionReason reason,
                                 const QString &stepName)
{
    if (m_readOnly)
        return;
    // What her file could not hold as it is stays out; the rest is copied,
    // and she is told what was left out and why.
    QList<LeftOut> leftOut;
    const CopyPlan plan = screenCopyPlan(*Razredi, chosen, source, &leftOut);
    if (!leftOut.isEmpty())
        QMetaObject::invokeMethod(
            this,
            [this, leftOut]() {
                Boxes::notice(this, QStringLiteral("Nije kopirano:\n") + CopyChoice::leftOutLines(leftOut) +
                                        QStringLiteral("\n\nSve ostalo što ste odabrali kopirano je."));
            },
            Qt::QueuedConnection);
    if (plan.targets.isEmpty() && plan.copies.empty())
        return;
    keepVersion(reason);
    const PlanView before = m_history->view();
    const CopyResult result = applyCopyPlan(*Razredi, *Teme, plan);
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
    const qsizetype index = shown ? Razredi->indexOf(shown) : -1;
    PageControl1->setCurrentWidget(TabSheet1);
    if (index >= 0 && index < RazrediFilter->count()) {
        RazrediFilter->setCurrentIndex(int(index));
        RazrediFilterSelect();
    }
    // Classes and copies together: one step.
    m_history->added(before, stepName.isEmpty() ? QStringLiteral("Kopiranje tema u razrede") : stepName,
                     result.addedClasses, result.addedTopics);
}
