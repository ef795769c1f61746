/*
 * The main window's side of the hours overview: a panel button opens it, and the one HoursOverview
 * window is made on first use and wired to plan changes, cell choices and printing. When a plan
 * session has other plans, "Svi planovi" is offered as well; a cell of another plan's row switches
 * to that plan and then opens the same year and cell over it.
 */
#include "main.h"

#include "allplans.h"
#include "data/classkey.h"
#include "data/planshelf.h"
#include "hoursmodel.h"
#include "hoursoverview.h"
#include "hourssheet.h"
#include "plansession.h"
#include "planwatch.h"
#include "platform/anchors.h"
#include "platform/controls.h"
#include "platform/windowplace.h"

#include <QFrame>
#include <QPushButton>

namespace {

const QString kOverviewKey = QStringLiteral("PregledSati/SviPlanovi");

} // namespace

void TMainForm::buildHoursOverview()
{
    PregledSatiButton = Controls::captionButton(Panel1, "PregledSatiButton", QStringLiteral("Pregled &sati"),
                                                QStringLiteral("hours"));
    PregledSatiButton->setIconSize(QSize(20, 20));
    PregledSatiButton->setToolTip(QStringLiteral("Sati po razredima i mjesecima školske godine"));
    // Like the exit button beside it: a click or its mnemonic, not the Tab key.
    PregledSatiButton->setFocusPolicy(Qt::ClickFocus);
    // Anchored to the panel's top and right edges, so it keeps its place on the right as the panel
    // changes size.
    Anchors::place(PregledSatiButton, QRect(366, 5, 106, 32), kPanelDesign, Qt::TopEdge | Qt::RightEdge);
    connect(PregledSatiButton, &QPushButton::clicked, this, &TMainForm::ShowHoursOverview);
}

void TMainForm::ShowHoursOverview()
{
    // The window is made only once; later calls just show, raise and activate it.
    if (!PregledSati) {
        // The collections are read through the pointers each time the lambda runs, so the overview
        // always sees the lists as they are then.
        PregledSati = new HoursOverview(this, [this]() {
            return std::pair<const RazredList *, const TemaList *>(Razredi.get(), Teme.get());
        });
        connect(planWatch(), &PlanWatch::listsChanged, PregledSati, &HoursOverview::planChanged);
        connect(PregledSati, &HoursOverview::cellChosen, this,
                [this](const QByteArray &razred, const QList<const tema *> &topics) {
                    // The main window comes forward only when ShowTopics reports that it showed
                    // the topics.
                    if (ShowTopics(razred, topics))
                        activateWindow();
                });
        connect(PregledSati, &HoursOverview::printRequested, this, &TMainForm::PrintHoursOverview);
        // Offered before the first refresh, so the very first table can already hold the other
        // plans' rows.
        if (m_session && !m_otherPlans.isEmpty())
            offerAllPlansHours();
        // The table is filled before placeBeside, which sizes the window to have the whole year in
        // view.
        PregledSati->refresh();
        PregledSati->placeBeside(this);
        WindowPlace::remember(PregledSati);
    }
    PregledSati->show();
    PregledSati->raise();
    PregledSati->activateWindow();
}

void TMainForm::PrintHoursOverview()
{
    // Nothing is printed when there is no overview, no print window, or the print window is still
    // busy with a job.
    if (!PregledSati || !m_printForm || m_printForm->isBusy())
        return;
    HoursSheet sheet = PregledSati->sheet();
    // The sheet leaves the teacher and subtitle to its caller.
    sheet.teacher = teacherText();
    sheet.subtitle = subtitleText();
    m_printForm->execDocument(std::make_shared<HoursPages>(std::move(sheet)));
    // Back where printing was asked for.
    PregledSati->activateWindow();
}

void TMainForm::offerAllPlansHours()
{
    PlanSession *session = m_session;
    PregledSati->offerAllPlans(
        session->displayName(session->planPath()),
        [this, session]() {
            // Runs each time the table is made: it asks the shelf for m_otherPlans, then takes
            // each plan already read, with its shared pointer kept so its records stay alive while
            // the rows point into them, and names each plan that could not be read.
            PlanShelf *shelf = session->shelf();
            shelf->want(m_otherPlans);
            HoursOverview::OtherPlans others;
            QStringList unread;
            for (const PlanOnShelf &other : shelf->plans()) {
                const QString name = session->displayName(other.path);
                if (other.plan)
                    others.plans.append(
                        {name, other.path, &other.plan->razredi, &other.plan->teme, other.plan});
                else
                    unread << QStringLiteral("„%1”").arg(name);
            }
            QStringList notes;
            if (shelf->isReading())
                notes << QStringLiteral("Ostali planovi još se čitaju…");
            // One unread plan gets a sentence in the singular, two or more a plural one with the
            // names joined by commas.
            if (unread.size() == 1)
                notes << QStringLiteral("Plan %1 ne može se pročitati pa nije ubrojen.").arg(unread.first());
            else if (!unread.isEmpty())
                notes << QStringLiteral("Planovi %1 ne mogu se pročitati pa nisu ubrojeni.")
                             .arg(unread.join(QStringLiteral(", ")));
            others.note = notes.join(u'\n');
            return others;
        },
        AllPlans::remembered(kOverviewKey));
    connect(PregledSati, &HoursOverview::allPlansChanged, this,
            [](bool all) { AllPlans::remember(kOverviewKey, all); });
    // A change on the shelf, such as another plan finished reading, brings the table up to date
    // like a change to this plan.
    connect(session->shelf(), &PlanShelf::changed, PregledSati, &HoursOverview::planChanged);
    connect(PregledSati, &HoursOverview::otherPlanCellChosen, this,
            [session](const QString &path, qint64 year, const QByteArray &razred, int column) {
                // The cell is remembered by year, class name and column, not by pointers, because
                // the lambda runs with a form on which the other plan is open.
                AllPlans::switchThen(session, path, [year, razred, column](TMainForm *form) {
                    form->ShowHoursCell(year, razred, column);
                });
            });
}

void TMainForm::ShowHoursCell(qint64 schoolYear, const QByteArray &razred, int column)
{
    // The overview comes along, as it was, over the plan now open.
    ShowHoursOverview();
    PregledSati->setAllPlans(true);
    PregledSati->setSchoolYear(schoolYear);
    // A fresh table for the year is built from the plan now open, only to find the row and cell.
    const HoursTable table = hoursTable(*Razredi, *Teme, schoolYear);
    const HoursRow *row = nullptr;
    // An exact name match is taken first.
    for (const HoursRow &r : table.rows)
        if (!row && r.naziv == razred)
            row = &r;
    // Only when no exact match exists does a row whose classKey matches count.
    for (const HoursRow &r : table.rows)
        if (!row && classKey(r.naziv) == classKey(razred))
            row = &r;
    if (!row)
        return; // the class went meanwhile: the overview shows what there is
    // A month column picks that month's cell, counted from FirstMonthColumn (FirstMonthColumn
    // itself gives months[0]); any other column, the total among them, gives the row's total.
    const HoursCell &cell = column >= HoursModel::FirstMonthColumn && column < HoursModel::TotalColumn
                                ? row->months[size_t(column - HoursModel::FirstMonthColumn)]
                                : row->total;
    if (ShowTopics(row->naziv, cell.topics))
        activateWindow();
}
