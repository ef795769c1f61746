// Her plans, one per subject: the open one named in the title and on a
// button beside the tabs, whose menu (also Ctrl+O) switches between them
// and makes, renames and deletes them. The moves themselves are the
// session's (plansession.h): a window shows one plan from start to exit.
#include "main.h"

#include "data/planfiles.h"
#include "planfilechooser.h"
#include "plannamedialog.h"
#include "plansession.h"
#include "platform/boxes.h"
#include "platform/controls.h"
#include "platform/help.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The session's moves close this window: they run once the menu or dialog
// that asked for them has returned.
void later(PlanSession *session, std::function<void(PlanSession *)> move)
{
    QMetaObject::invokeMethod(
        session, [session, move = std::move(move)]() { move(session); }, Qt::QueuedConnection);
}

// The name dialog's check: what a file system refuses, and a name another
// plan of `folder` has (the plan at `own` may keep its own).
std::function<QString(const QString &)> nameCheck(const QString &folder, const QString &own = QString())
{
    return [folder, own](const QString &name) {
        const QString problem = PlanFiles::nameProblem(name);
        const QString taken = PlanFiles::takenBy(folder, name);
        if (!problem.isEmpty() || taken.isEmpty() || taken == own)
            return problem;
        return QStringLiteral("Plan „%1” već postoji.").arg(name);
    };
}

QString menuText(const QString &name)
{
    QString text = name;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

void TMainForm::buildPlanControls()
{
    PlanoviButton = new QToolButton(this);
    Controls::name(PlanoviButton, "PlanoviButton", QStringLiteral("Planovi"));
    PlanoviButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PlanoviButton->setToolTip(QStringLiteral("Vaši planovi: prebacivanje, novi plan, preimenovanje, brisanje "
                                             "(Ctrl+O)"));
    PlanoviButton->setFocusPolicy(Qt::TabFocus);
    PlanoviButton->setFixedHeight(PageControl1->tabBar()->sizeHint().height());
    // The corner is shared with what is already there (the guide's button).
    QWidget *before = PageControl1->cornerWidget(Qt::TopRightCorner);
    auto *corner = new QWidget(PageControl1);
    corner->setObjectName(QStringLiteral("PlanoviKut"));
    auto *row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(PlanoviButton);
    PageControl1->setCornerWidget(corner, Qt::TopRightCorner);
    if (before) {
        row->addWidget(before);
        before->show();
    }
    PlanoviButton->hide(); // until a session gives it plans
    Help::setTopic(PlanoviButton, QStringLiteral("planovi"));

    PlanoviMenu = new QMenu(this);
    Controls::name(PlanoviMenu, "PlanoviMenu", QStringLiteral("Planovi"));
    connect(PlanoviButton, &QToolButton::clicked, this, [this]() { ShowPlanMenu(); });
    auto *key = new QAction(this);
    key->setObjectName(QStringLiteral("PlanoviAction"));
    key->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    key->setShortcutContext(Qt::WindowShortcut);
    connect(key, &QAction::triggered, this, [this]() { ShowPlanMenu(); });
    addAction(key);
}

void TMainForm::setPlanSession(PlanSession *session)
{
    m_session = session;
    const QString path = session->planPath();
    // A folder with data.xml alone looks as it always did.
    const bool alone = PlanFiles::isFirstPlan(path) &&
                       QFileInfo(path).absolutePath() == session->homeFolder() &&
                       PlanFiles::inFolder(session->homeFolder()).size() == 1;
    setPlanName(alone ? QString() : session->displayName(path));
    PlanoviButton->setText(QStringLiteral("Plan: %1 ▾").arg(session->displayName(path)));
    PlanoviButton->show();
    buildAllPlans();
}

void TMainForm::setPlanName(const QString &name)
{
    m_planName = name;
    updateTitle();
}

void TMainForm::updateTitle()
{
    QString title = QStringLiteral("Zorvan nastave");
    if (!m_planName.isEmpty())
        title += QStringLiteral(" – ") + m_planName;
    if (m_readOnly)
        title += QStringLiteral(" (samo za čitanje)");
    setWindowTitle(title);
}

void TMainForm::ShowPlanMenu()
{
    if (!m_session)
        return;
    PlanoviMenu->clear();
    const QStringList plans = m_session->switchList();
    QAction *previous = nullptr;
    for (const QString &path : plans) {
        QAction *entry = PlanoviMenu->addAction(menuText(m_session->displayName(path)));
        entry->setObjectName(QStringLiteral("PlanEntry"));
        entry->setCheckable(true);
        entry->setChecked(path == m_session->planPath());
        entry->setData(path);
        connect(entry, &QAction::triggered, this,
                [this, path]() { later(m_session, [path](PlanSession *s) { s->switchTo(path); }); });
        if (!previous && path != m_session->planPath())
            previous = entry;
    }
    PlanoviMenu->addSeparator();
    QAction *create = PlanoviMenu->addAction(QStringLiteral("&Novi plan…"), this, &TMainForm::NewPlanClick);
    create->setObjectName(QStringLiteral("NoviPlanAction"));
    create->setEnabled(true);
    QAction *open = PlanoviMenu->addAction(QStringLiteral("O&tvori plan iz datoteke…"), this,
                                           &TMainForm::OpenPlanFileClick);
    open->setObjectName(QStringLiteral("OtvoriPlanAction"));
    QAction *rename =
        PlanoviMenu->addAction(QStringLiteral("&Preimenuj plan…"), this, &TMainForm::RenamePlanClick);
    rename->setObjectName(QStringLiteral("PreimenujPlanAction"));
    rename->setEnabled(!m_readOnly);
    QAction *remove =
        PlanoviMenu->addAction(QStringLiteral("&Obriši plan…"), this, &TMainForm::DeletePlanClick);
    remove->setObjectName(QStringLiteral("ObrisiPlanAction"));
    remove->setEnabled(!m_readOnly);
    // Ctrl+O, Enter goes back to the plan used before, as a second key
    // press would in a list of windows.
    PlanoviMenu->popup(PlanoviButton->mapToGlobal(QPoint(0, PlanoviButton->height())));
    if (previous)
        PlanoviMenu->setActiveAction(previous);
}

void TMainForm::NewPlanClick()
{
    if (!m_session)
        return;
    const QString folder = m_session->homeFolder();
    PlanNameDialog dialog(PlanNameDialog::Purpose::New, QString(), nameCheck(folder), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.name();
    const bool copyClasses = dialog.copyClasses();
    later(m_session, [name, copyClasses](PlanSession *s) { s->createPlan(name, copyClasses); });
}

void TMainForm::OpenPlanFileClick()
{
    if (!m_session)
        return;
    // A colleague's plan, one on a stick: edited in place, and listed among
    // hers from now on.
    const QString path =
        PlanFileChooser::open(this, QStringLiteral("openPlan"), QStringLiteral("Otvori plan iz datoteke"),
                              QStringLiteral("planovi"));
    if (!path.isEmpty())
        later(m_session, [path](PlanSession *s) { s->switchTo(path); });
}

void TMainForm::RenamePlanClick()
{
    if (!m_session || m_readOnly)
        return;
    const QString path = m_session->planPath();
    if (PlanFiles::isFirstPlan(path)) {
        m_session->renamePlan(QString()); // says why not
        return;
    }
    const QString folder = QFileInfo(path).absolutePath();
    PlanNameDialog dialog(PlanNameDialog::Purpose::Rename, PlanFiles::nameOf(path), nameCheck(folder, path),
                          this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.name();
    later(m_session, [name](PlanSession *s) { s->renamePlan(name); });
}

void TMainForm::DeletePlanClick()
{
    if (!m_session || m_readOnly)
        return;
    const QString path = m_session->planPath();
    if (PlanFiles::isFirstPlan(path)) {
        m_session->deletePlan(); // says why not
        return;
    }
    if (!Boxes::confirm(this, QStringLiteral("Obrisati plan „%1”?\n\nPlan se čuva među starijim verzijama. "
                                             "Vratit ćete ga ako napravite plan istog imena i u „Starije "
                                             "verzije…” odaberete zadnju verziju.")
                                  .arg(m_session->displayName(path))))
        return;
    later(m_session, [](PlanSession *s) { s->deletePlan(); });
}
