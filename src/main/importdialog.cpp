/*
 * A dialog that lists another file's classes (the groups importGroups finds) as checkable tree
 * rows with their takeable topics beneath, and sets apart the topics incomingTopicProblem refuses.
 * Each group's target class is kept in m_targets and edited through the single Target box, which
 * always shows the current row's group. chosenPlan turns the tick states into ImportChoices for
 * importPlan; plan() also drops copies that already exist when asked. The summary is recomputed by
 * a queued call, once per burst of changes, and decides whether OK is enabled.
 */
#include "importdialog.h"

#include "copychoice.h"
#include "data/incoming.h"
#include "data/win1250.h"
#include "planfilechooser.h"
#include "platform/filefolders.h"
#include "platform/help.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order must match the header labels set in the constructor.
enum Column { NameColumn, CountColumn, MonthColumn, YearColumn, TargetColumn };

QString shownValue(const QByteArray &value)
{
    // An empty value is shown as "(nije upisano)" so the row is never blank.
    return value.isEmpty() ? QStringLiteral("(nije upisano)") : CopyChoice::shownText(value);
}

} // namespace

QString ImportDialog::chooseFile(QWidget *parent)
{
    // The same "import" key is used by setFileChooser, so a chooser set there answers in place of
    // the file dialog.
    return PlanFileChooser::open(parent, QStringLiteral("import"),
                                 QStringLiteral("Uvoz tema: odaberite datoteku s planovima"),
                                 QStringLiteral("uvoz"));
}

void ImportDialog::setFileChooser(FileChooser chooser)
{
    PlanFileChooser::setChooser(QStringLiteral("import"), std::move(chooser));
}

// m_groups is made from m_content after the move; this works because m_content is declared before
// m_groups. m_razredi and m_teme are references, so the lists passed in must outlive the dialog.
ImportDialog::ImportDialog(const QString &path, DataFileContent content, const RazredList &razredi,
                           const TemaList &teme, QWidget *parent)
    : QDialog(parent), m_content(std::move(content)), m_groups(importGroups(m_content)), m_razredi(razredi),
      m_teme(teme)
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("Uvoz tema"));

    auto *intro = CopyChoice::plainLabel(
        this,
        QStringLiteral("Označite razrede ili pojedine teme koje preuzimate i za svaki razred upišite ili "
                       "odaberite razred u koji idu. Razred koji još ne postoji dodaje se na kraj "
                       "popisa razreda. Iz odabrane datoteke samo se čita."));
    intro->setWordWrap(true);

    auto *file = CopyChoice::plainLabel(this, QDir::toNativeSeparators(path));
    file->setObjectName(QStringLiteral("ImportFile"));
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *teacher = CopyChoice::plainLabel(this, shownValue(m_content.ucitelj));
    teacher->setObjectName(QStringLiteral("ImportTeacher"));
    auto *subject = CopyChoice::plainLabel(this, shownValue(m_content.predmet));
    subject->setObjectName(QStringLiteral("ImportSubject"));
    auto *about = new QFormLayout;
    about->addRow(QStringLiteral("Datoteka:"), file);
    about->addRow(QStringLiteral("Učitelj:"), teacher);
    about->addRow(QStringLiteral("Predmet:"), subject);

    Topics = new QTreeWidget(this);
    Topics->setObjectName(QStringLiteral("ImportTopics"));
    Topics->setAccessibleName(QStringLiteral("Razredi i teme"));
    Topics->setUniformRowHeights(true);
    CopyChoice::tickWithSpace(Topics);
    Topics->setHeaderLabels({QStringLiteral("Razred / tema"), QStringLiteral("Broj tema"),
                             QStringLiteral("Mjesec"), QStringLiteral("Godina"), QStringLiteral("U razred")});
    Topics->header()->setStretchLastSection(false);
    Topics->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Topics->header()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);

    // The existing class names fill the target box.
    QList<QByteArray> names;
    for (const razred *r : razredi)
        names << r->Naziv;
    // Topics with a value her plan cannot take are listed apart, with the
    // reason, and cannot be ticked.
    QList<QTreeWidgetItem *> refused;
    // m_targets, m_refused and m_groupItems each get exactly one entry per group, so index g means
    // the same group in all three and in the row's UserRole data.
    for (size_t g = 0; g < m_groups.size(); ++g) {
        ImportGroup &group = m_groups[g];
        // A name too long to be a class name is not proposed as one.
        const bool nameTooLong = group.name.size() > kLongestIncomingLine;
        // A too-long name proposes an empty target, which the user must fill in.
        m_targets.push_back(nameTooLong ? QByteArray() : group.name);
        std::vector<qsizetype> taken, refusedHere;
        for (qsizetype position : group.topics) {
            const tema *t = m_content.teme[size_t(position)].get();
            const QString problem = incomingTopicProblem(*t);
            if (problem.isEmpty()) {
                taken.push_back(position);
                continue;
            }
            refusedHere.push_back(position);
            auto *row = new QTreeWidgetItem;
            // Without ItemIsUserCheckable a refused row can never be ticked.
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            row->setText(NameColumn, QStringLiteral("%1 (%2): %3")
                                         .arg(CopyChoice::shownText(t->Naziv),
                                              CopyChoice::shownClassName(group.name), problem));
            row->setToolTip(NameColumn, row->text(NameColumn));
            refused << row;
        }
        // From here on group.topics holds only takeable topics, so the child rows and the count
        // list only those; the refused ones stay in m_refused[g].
        group.topics = std::move(taken);
        m_refused.push_back(std::move(refusedHere));

        auto *item = new QTreeWidgetItem(Topics);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        // Auto-tristate only when there are children to take the state from; a group with nothing
        // takeable stays a plain checkbox.
        if (!group.topics.empty())
            flags |= Qt::ItemIsAutoTristate;
        item->setFlags(flags);
        item->setCheckState(NameColumn, Qt::Unchecked);
        QString shown = CopyChoice::shownClassName(group.name);
        // Topics whose class the file's list of classes does not name.
        if (!group.listed)
            shown += QStringLiteral(" (izvan popisa razreda)");
        if (nameTooLong)
            shown += QStringLiteral(" (naziv je predug za razred: upišite razred u koji idu)");
        item->setText(NameColumn, shown);
        item->setText(CountColumn, QString::number(group.topics.size()));
        item->setTextAlignment(CountColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(TargetColumn, CopyChoice::shownClassName(m_targets.back()));
        // The group row holds its group index, its children hold their topic's position in
        // m_content.teme; currentGroup and chosenPlan read these back.
        item->setData(NameColumn, Qt::UserRole, qulonglong(g));
        for (qsizetype position : group.topics) {
            const tema *t = m_content.teme[size_t(position)].get();
            auto *child = new QTreeWidgetItem(item);
            child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            child->setCheckState(NameColumn, Qt::Unchecked);
            child->setText(NameColumn, Win1250::toUnicode(t->Naziv));
            child->setText(MonthColumn, QString::number(t->Mjesec));
            child->setText(YearColumn, QString::number(t->Godina));
            child->setData(NameColumn, Qt::UserRole, qlonglong(position));
        }
        m_groupItems.push_back(item);
    }
    // The refused rows are gathered under one top-level row with no UserRole data, so choosing it
    // or any of its rows gives currentGroup -1 and disables the target box.
    if (!refused.isEmpty()) {
        auto *apart = new QTreeWidgetItem(Topics);
        apart->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        apart->setText(NameColumn, QStringLiteral("Teme koje se ne mogu preuzeti"));
        apart->setText(CountColumn, QString::number(refused.size()));
        apart->setTextAlignment(CountColumn, Qt::AlignRight | Qt::AlignVCenter);
        apart->addChildren(refused);
        apart->setExpanded(true);
    }

    auto *targetLabel = new QLabel(QStringLiteral("&U razred:"), this);
    Target = CopyChoice::targetBox(this, names);
    Target->setObjectName(QStringLiteral("ImportTarget"));
    Target->setAccessibleName(QStringLiteral("U razred"));
    targetLabel->setBuddy(Target);
    RaiseYear = new QCheckBox(QStringLiteral("&Godinu povećaj za jedan"), this);
    RaiseYear->setObjectName(QStringLiteral("ImportRaiseYear"));
    SkipExisting = CopyChoice::skipExistingBox(this);
    SkipExisting->setObjectName(QStringLiteral("ImportSkipExisting"));
    auto *targetRow = new QHBoxLayout;
    targetRow->addWidget(targetLabel);
    targetRow->addWidget(Target, 1);
    targetRow->addSpacing(12);
    targetRow->addWidget(RaiseYear);
    auto *skipRow = new QHBoxLayout;
    skipRow->addWidget(SkipExisting);
    skipRow->addStretch(1);

    Summary = CopyChoice::plainLabel(this);
    Summary->setObjectName(QStringLiteral("ImportSummary"));
    Summary->setWordWrap(true);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Uvezi"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Odustani"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton *help = Buttons->addButton(QDialogButtonBox::Help);
    help->setText(QStringLiteral("Pomoć"));
    help->setObjectName(QStringLiteral("PomocButton"));
    help->setToolTip(QStringLiteral("Vodič kroz program (F1)"));
    connect(Buttons, &QDialogButtonBox::helpRequested, this, [this]() { Help::show(this); });
    Help::install(this, QStringLiteral("uvoz"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(about);
    layout->addWidget(Topics, 1);
    layout->addLayout(targetRow);
    layout->addLayout(skipRow);
    layout->addWidget(Summary);
    layout->addWidget(Buttons);

    connect(Topics, &QTreeWidget::currentItemChanged, this, &ImportDialog::showCurrentTarget);
    connect(Topics, &QTreeWidget::itemChanged, this, &ImportDialog::scheduleSummary);
    connect(Target, &QComboBox::editTextChanged, this, &ImportDialog::targetEdited);
    connect(RaiseYear, &QCheckBox::toggled, this, &ImportDialog::scheduleSummary);
    connect(SkipExisting, &QCheckBox::toggled, this, &ImportDialog::scheduleSummary);
    // The first row is made current so the target box starts with a group's target.
    if (Topics->topLevelItemCount() > 0)
        Topics->setCurrentItem(Topics->topLevelItem(0));
    showCurrentTarget();
    refreshSummary();
    resize(620, 520);
}

ImportDialog::~ImportDialog() = default;

int ImportDialog::currentGroup() const
{
    QTreeWidgetItem *item = Topics->currentItem();
    // A topic row stands for the group above it.
    if (item && item->parent())
        item = item->parent();
    const QVariant group = item ? item->data(NameColumn, Qt::UserRole) : QVariant();
    // -1 when nothing is current or the row carries no group index.
    return group.isValid() ? int(group.toULongLong()) : -1;
}

void ImportDialog::showCurrentTarget()
{
    const int group = currentGroup();
    Target->setEnabled(group >= 0);
    // setTargetName may raise editTextChanged; the flag keeps targetEdited from taking that as the
    // user's edit.
    m_showing = true;
    CopyChoice::setTargetName(Target, group >= 0 ? m_targets[size_t(group)] : QByteArray());
    m_showing = false;
}

void ImportDialog::targetEdited()
{
    const int group = currentGroup();
    if (m_showing || group < 0)
        return;
    // The edited name is stored for the group and shown in its row's target column at once.
    m_targets[size_t(group)] = CopyChoice::targetName(Target);
    m_groupItems[size_t(group)]->setText(TargetColumn, CopyChoice::shownClassName(m_targets[size_t(group)]));
}

CopyPlan ImportDialog::chosenPlan() const
{
    QList<ImportChoice> chosen;
    for (size_t g = 0; g < m_groupItems.size(); ++g) {
        const QTreeWidgetItem *item = m_groupItems[g];
        // A partly ticked group still counts; only an unticked one is skipped.
        if (item->checkState(NameColumn) == Qt::Unchecked)
            continue;
        ImportChoice choice;
        choice.target = m_targets[g];
        // A whole class ticked asks for all its topics: those that cannot
        // be taken are then named as left out.
        if (item->checkState(NameColumn) == Qt::Checked)
            choice.topics = m_refused[g];
        for (int i = 0; i < item->childCount(); ++i)
            if (item->child(i)->checkState(NameColumn) == Qt::Checked)
                choice.topics.push_back(
                    qsizetype(item->child(i)->data(NameColumn, Qt::UserRole).toLongLong()));
        chosen << choice;
    }
    // The year is raised for every copy or for none, as RaiseYear says.
    return importPlan(m_content, chosen, RaiseYear->isChecked());
}

CopyPlan ImportDialog::plan() const
{
    const CopyPlan chosen = chosenPlan();
    if (!SkipExisting->isChecked())
        return chosen;
    // existingCopies gives one flag per copy; withoutCopies drops the flagged ones.
    return withoutCopies(chosen, existingCopies(m_razredi, m_teme, chosen));
}

// Ticking a class ticks each of its topics, one change at a time: the summary
// follows once they are all done.
void ImportDialog::scheduleSummary()
{
    // Many itemChanged signals in a row lead to one queued refresh, as the flag stays set until it
    // runs.
    if (m_summaryDue)
        return;
    m_summaryDue = true;
    QMetaObject::invokeMethod(this, &ImportDialog::refreshSummary, Qt::QueuedConnection);
}

void ImportDialog::refreshSummary()
{
    // Cleared first, so a change made after this point schedules another refresh.
    m_summaryDue = false;
    const CopyPlan chosen = chosenPlan();
    // Existing copies are counted on the whole choice, before any are skipped, so the line can
    // tell how many of all the chosen copies exist.
    const std::vector<bool> existing = existingCopies(m_razredi, m_teme, chosen);
    const qsizetype existingCount = std::count(existing.begin(), existing.end(), true);
    const CopyPlan current = SkipExisting->isChecked() ? withoutCopies(chosen, existing) : chosen;
    QList<LeftOut> leftOut;
    // Copies the target plan cannot take are removed here and listed in leftOut for the summary.
    const CopyPlan taken = screenCopyPlan(m_razredi, current, ValueSource::OtherFile, &leftOut);
    QString text = CopyChoice::summary(copyTargets(m_razredi, taken));
    if (existingCount > 0)
        text += QLatin1Char('\n') + CopyChoice::existingLine(existingCount, qsizetype(chosen.copies.size()));
    // The year line appears only when at least one copy will be made.
    if (!taken.copies.empty())
        text += current.raiseYear ? QStringLiteral("\nGodina kopija bit će za jedan veća.")
                                  : QStringLiteral("\nKopije zadržavaju svoju godinu.");
    if (!leftOut.isEmpty())
        text += QStringLiteral("\nNeće se kopirati:\n") + CopyChoice::leftOutLines(leftOut);
    Summary->setText(text);
    // The skip box is usable only while there is something to skip.
    SkipExisting->setEnabled(existingCount > 0);
    // OK depends on the targets of the plan before screening, so it stays enabled even when every
    // copy is left out.
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(!current.targets.isEmpty());
}
