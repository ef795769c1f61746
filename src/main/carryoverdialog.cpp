/*
 * Lets the user pick which classes carry their topics into a new school year, and the class each
 * one goes to. Every class gets one tree row with its topic count and a proposed target from
 * nextGradeName. m_rows holds source and target in the same order as the tree's rows, so a row
 * index serves both. The single Target combo edits the target of the current row only, and
 * m_showing stops the combo's own updates from being written back. Ticking a row, editing a target
 * or toggling SkipExisting recomputes the summary, and plan() rebuilds the same plan on demand.
 */
#include "carryoverdialog.h"

#include "copychoice.h"
#include "data/topiccopy.h"
#include "data/win1250.h"
#include "platform/help.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum Column { NameColumn, CountColumn, TargetColumn };

} // namespace

CarryOverDialog::CarryOverDialog(const RazredList &razredi, const TemaList &teme, QWidget *parent)
    : QDialog(parent), m_razredi(razredi), m_teme(teme)
{
    setObjectName(QStringLiteral("CarryOverDialog"));
    setWindowTitle(QStringLiteral("Nova školska godina"));

    auto *intro = CopyChoice::plainLabel(
        this, QStringLiteral("Označite razrede čije teme prenosite u novu školsku godinu i za svaki od njih "
                             "upišite ili odaberite novi razred. Kopije tema dobivaju godinu veću za jedan; "
                             "naslovi i svi ostali podaci ostaju isti. Novi razred koji još ne postoji "
                             "dodaje se na kraj popisa razreda."));
    intro->setWordWrap(true);

    Classes = new QTreeWidget(this);
    Classes->setObjectName(QStringLiteral("CarryOverClasses"));
    Classes->setAccessibleName(QStringLiteral("Razredi"));
    Classes->setRootIsDecorated(false);
    Classes->setUniformRowHeights(true);
    CopyChoice::tickWithSpace(Classes);
    Classes->setHeaderLabels(
        {QStringLiteral("Razred"), QStringLiteral("Broj tema"), QStringLiteral("Novi razred")});
    Classes->header()->setSectionResizeMode(QHeaderView::Stretch);
    Classes->header()->setSectionResizeMode(CountColumn, QHeaderView::ResizeToContents);

    // Every class name goes into the combo's list, not only the ticked ones.
    QList<QByteArray> names;
    for (const razred *r : m_razredi) {
        names << r->Naziv;
        qsizetype count = 0;
        for (const tema *t : m_teme)
            count += sameClassName(t->Razred, r->Naziv);
        // Pushed together with the tree item, so tree row i and m_rows[i] always describe the same
        // class.
        m_rows.push_back({r->Naziv, nextGradeName(r->Naziv)});
        auto *item = new QTreeWidgetItem(Classes);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(NameColumn, Qt::Unchecked);
        item->setText(NameColumn, CopyChoice::shownClassName(r->Naziv));
        item->setText(CountColumn, QString::number(count));
        item->setTextAlignment(CountColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(TargetColumn, CopyChoice::shownClassName(m_rows.back().target));
    }

    auto *targetLabel = new QLabel(QStringLiteral("&Novi razred:"), this);
    Target = CopyChoice::targetBox(this, names);
    Target->setObjectName(QStringLiteral("CarryOverTarget"));
    Target->setAccessibleName(QStringLiteral("Novi razred"));
    targetLabel->setBuddy(Target);

    SkipExisting = CopyChoice::skipExistingBox(this);
    SkipExisting->setObjectName(QStringLiteral("CarryOverSkipExisting"));

    Summary = CopyChoice::plainLabel(this);
    Summary->setObjectName(QStringLiteral("CarryOverSummary"));
    Summary->setWordWrap(true);
    Summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Prenesi"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Odustani"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton *help = Buttons->addButton(QDialogButtonBox::Help);
    help->setText(QStringLiteral("Pomoć"));
    help->setObjectName(QStringLiteral("PomocButton"));
    help->setToolTip(QStringLiteral("Vodič kroz program (F1)"));
    connect(Buttons, &QDialogButtonBox::helpRequested, this, [this]() { Help::show(this); });
    Help::install(this, QStringLiteral("nova-godina"));

    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(targetLabel);
    targetRow->addWidget(Target, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(Classes, 1);
    layout->addLayout(targetRow);
    layout->addWidget(SkipExisting);
    layout->addWidget(Summary);
    layout->addWidget(Buttons);

    connect(Classes, &QTreeWidget::currentItemChanged, this, &CarryOverDialog::showCurrentTarget);
    connect(Classes, &QTreeWidget::itemChanged, this, &CarryOverDialog::refreshSummary);
    connect(Target, &QComboBox::editTextChanged, this, &CarryOverDialog::targetEdited);
    connect(SkipExisting, &QCheckBox::toggled, this, &CarryOverDialog::refreshSummary);
    // With no classes there is no current row, and showCurrentTarget then disables the combo.
    if (Classes->topLevelItemCount() > 0)
        Classes->setCurrentItem(Classes->topLevelItem(0));
    showCurrentTarget();
    refreshSummary();
    resize(520, 440);
}

void CarryOverDialog::showCurrentTarget()
{
    const int row = Classes->indexOfTopLevelItem(Classes->currentItem());
    Target->setEnabled(row >= 0);
    // Filling the combo raises editTextChanged. m_showing makes targetEdited ignore it, so the
    // shown name is not read back into the row.
    m_showing = true;
    // Row -1 means no current item. The combo is then cleared and stays disabled.
    CopyChoice::setTargetName(Target, row >= 0 ? m_rows[size_t(row)].target : QByteArray());
    m_showing = false;
}

void CarryOverDialog::targetEdited()
{
    const int row = Classes->indexOfTopLevelItem(Classes->currentItem());
    if (m_showing || row < 0)
        return;
    // Only the current row's target changes; every other row keeps the name it had.
    m_rows[size_t(row)].target = CopyChoice::targetName(Target);
    // Setting the text raises itemChanged, which brings the summary along.
    Classes->currentItem()->setText(TargetColumn, CopyChoice::shownClassName(m_rows[size_t(row)].target));
}

QList<ClassCarry> CarryOverDialog::chosen() const
{
    QList<ClassCarry> out;
    // Rows are read in tree order, which matches m_rows, so the chosen carries keep class order.
    for (int i = 0; i < Classes->topLevelItemCount(); ++i)
        if (Classes->topLevelItem(i)->checkState(NameColumn) == Qt::Checked)
            out << m_rows[size_t(i)];
    return out;
}

CopyPlan CarryOverDialog::plan() const
{
    const CopyPlan chosen = carryOverPlan(m_teme, this->chosen());
    if (!SkipExisting->isChecked())
        return chosen;
    // existingCopies gives one flag per copy in the plan, and withoutCopies drops those that are
    // flagged.
    return withoutCopies(chosen, existingCopies(m_razredi, m_teme, chosen));
}

void CarryOverDialog::refreshSummary()
{
    const CopyPlan chosen = carryOverPlan(m_teme, this->chosen());
    // Worked out before any skipping, so the count covers every copy that already exists, ticked
    // or not for skipping.
    const std::vector<bool> existing = existingCopies(m_razredi, m_teme, chosen);
    const qsizetype existingCount = std::count(existing.begin(), existing.end(), true);
    // Follows plan(): when the box is ticked, the flagged copies are dropped.
    const CopyPlan current = SkipExisting->isChecked() ? withoutCopies(chosen, existing) : chosen;
    // Her own values may hold what typing refuses (the reader allows it):
    // such a topic, or a class name made from one, is not copied.
    QList<LeftOut> leftOut;
    // The summary is counted from what survives the screening. Topics or class names the screening
    // refuses land in leftOut instead.
    const CopyPlan taken = screenCopyPlan(m_razredi, current, ValueSource::ThisPlan, &leftOut);
    QString text = CopyChoice::summary(copyTargets(m_razredi, taken));
    if (existingCount > 0)
        text += QLatin1Char('\n') + CopyChoice::existingLine(existingCount, qsizetype(chosen.copies.size()));
    if (!leftOut.isEmpty())
        text += QStringLiteral("\nNeće se kopirati:\n") + CopyChoice::leftOutLines(leftOut);
    Summary->setText(text);
    // The box has nothing to leave out when no copy exists yet, so it is disabled then.
    SkipExisting->setEnabled(existingCount > 0);
    // Prenesi depends on the plan before screening. If every copy is left out by screening, the
    // button can still be enabled.
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(!current.targets.isEmpty());
}
