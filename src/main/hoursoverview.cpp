/*
 * Shows a separate window with a table of hours per class and month for one school year. It has a
 * year chooser, an optional this-plan or all-plans chooser, a print button and notes below the
 * table. refresh is the single path that rebuilds everything. It reads the open plan through
 * m_plan and, when all plans are chosen, the others through m_others. It then works out the years,
 * builds the HoursTable and hands it to HoursModel. Clicks or Enter on a cell refresh first and
 * then report the cell's topics. Cells of another plan are reported by file path instead. Plan
 * changes refresh once, queued, and only while the window shows.
 */
#include "hoursoverview.h"

#include "platform/help.h"
#include "platform/windowplace.h"

#include "hoursmodel.h"
#include "hourssheet.h"
#include "recordtext.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Beyond this many, the note says how many more there are.
constexpr int kNamedTopics = 15;

// The class names and the totals stand out.
class HoursDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Bold for the name and total columns. fitMonthColumns sizes the total column for bold
        // text for this reason.
        if (index.column() == HoursModel::NameColumn || index.column() == HoursModel::TotalColumn)
            option->font.setBold(true);
    }
};

QLabel *noteLabel(QWidget *parent, const char *objectName)
{
    // Every note starts hidden. refresh shows each note only when it has something to say.
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->hide();
    return label;
}

QString outsideMonthsNote(const QList<const tema *> &topics)
{
    QStringList lines;
    // Names at most kNamedTopics topics. Example: 18 give 15 lines plus "… i još 3".
    for (qsizetype i = 0; i < topics.size() && i < kNamedTopics; ++i)
        lines << outsideMonthLine(*topics.at(i));
    if (topics.size() > kNamedTopics)
        lines << QStringLiteral("… i još %1").arg(topics.size() - kNamedTopics);
    return lines.join(u'\n');
}

} // namespace

HoursOverview::HoursOverview(QWidget *parent, Plan plan)
    : QWidget(parent, Qt::Window), m_plan(std::move(plan))
{
    setObjectName(QStringLiteral("PregledSati"));
    setWindowTitle(QStringLiteral("Pregled sati"));
    Help::install(this, QStringLiteral("sati"));
    setAccessibleName(windowTitle());
    // The main window's own look, which a window of its own does not inherit.
    if (parent)
        setFont(parent->font());

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *yearLabel = new QLabel(QStringLiteral("Školska &godina:"), this);
    m_years = new QComboBox(this);
    m_years->setObjectName(QStringLiteral("SkolskaGodina"));
    m_years->setAccessibleName(QStringLiteral("Školska godina"));
    // Only the listed years can be chosen.
    m_years->setEditable(false);
    yearLabel->setBuddy(m_years);
    top->addWidget(yearLabel);
    top->addWidget(m_years);
    m_plansLabel = new QLabel(QStringLiteral("&Plan:"), this);
    m_plans = new QComboBox(this);
    m_plans->setObjectName(QStringLiteral("PregledSatiPlanovi"));
    m_plans->setAccessibleName(QStringLiteral("Plan"));
    m_plans->addItems({QStringLiteral("Ovaj plan"), QStringLiteral("Svi planovi")});
    m_plansLabel->setBuddy(m_plans);
    // Apart from the year; hidden, it takes no room at all.
    m_plansLabel->setContentsMargins(12, 0, 0, 0);
    m_plansLabel->hide();
    m_plans->hide();
    top->addWidget(m_plansLabel);
    top->addWidget(m_plans);
    top->addStretch(1);
    m_print = new QPushButton(QIcon(QStringLiteral(":/icons/preview.svg")), QStringLiteral("&Ispis…"), this);
    m_print->setObjectName(QStringLiteral("IspisSati"));
    m_print->setAccessibleName(QStringLiteral("Ispis"));
    m_print->setToolTip(QStringLiteral("Pregled ispisa ove školske godine: ispis na pisač ili spremanje "
                                       "u PDF (Ctrl+P)"));
    // Keeps Enter from pressing Print. Enter on the table chooses a cell instead.
    m_print->setAutoDefault(false);
    top->addWidget(m_print);
    layout->addLayout(top);

    m_model = new HoursModel(this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("TablicaSati"));
    m_view->setAccessibleName(QStringLiteral("Sati po razredima i mjesecima"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new HoursDelegate(m_view));
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setMinimumSectionSize(40);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    // Tab leaves the table instead of walking through its cells.
    m_view->setTabKeyNavigation(false);
    // Watched so Enter on the table chooses the current cell; see eventFilter.
    m_view->installEventFilter(this);
    layout->addWidget(m_view, 1);

    m_markNote = noteLabel(this, "NapomenaSati");
    m_markNote->setText(
        QStringLiteral("* U ćeliji su teme kojima broj sati nije upisan kao cijeli broj; ubrojen je "
                       "samo cijeli broj s početka, ili 0. Pokazivač iznad ćelije pokazuje koje su."));
    layout->addWidget(m_markNote);
    m_monthNote = noteLabel(this, "NapomenaMjeseci");
    layout->addWidget(m_monthNote);
    m_plansNote = noteLabel(this, "NapomenaPlanova");
    layout->addWidget(m_plansNote);

    // A new set of rows starts the header again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &HoursOverview::fitMonthColumns);
    fitMonthColumns();

    connect(m_years, &QComboBox::activated, this,
            [this](int item) { setSchoolYear(m_years->itemData(item).toLongLong()); });
    // activated fires only on a user's choice, so setCurrentIndex calls made in code do not land
    // here. Item 1 is "Svi planovi".
    connect(m_plans, &QComboBox::activated, this, [this](int item) {
        setAllPlans(item == 1);
        // All plans brings longer row names, so the window may need to grow.
        widenToFit();
        emit allPlansChanged(item == 1);
    });
    connect(m_view, &QTableView::clicked, this, &HoursOverview::chooseCell);
    connect(m_print, &QPushButton::clicked, this, &HoursOverview::printRequested);
    // As in the main window, Ctrl+P shows what would be printed.
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, m_print, &QPushButton::click);
}

// Every month as wide as the widest, so the year reads as one calendar.
void HoursOverview::fitMonthColumns()
{
    QFont bold = m_view->font();
    bold.setBold(true);
    const QFontMetrics plain(m_view->font());
    const QFontMetrics strong(bold);
    // The widest number expected, in bold, as the total column shows it.
    int width = strong.horizontalAdvance(QStringLiteral("9999 *"));
    for (int column = HoursModel::FirstMonthColumn; column <= HoursModel::TotalColumn; ++column)
        width = qMax(width, plain.horizontalAdvance(HoursModel::columnCaption(column)));
    // Room for the header's margins on both sides plus 8 pixels.
    width += 2 * m_view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_view) + 8;
    QHeaderView *header = m_view->horizontalHeader();
    // Fixed month widths keep every month the same width. The name column alone follows its
    // contents.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(HoursModel::NameColumn, QHeaderView::ResizeToContents);
    for (int column = HoursModel::FirstMonthColumn; column <= HoursModel::TotalColumn; ++column)
        header->resizeSection(column, width);
}

void HoursOverview::planChanged()
{
    // Several changes in one pass of the event loop lead to a single refresh.
    if (m_refreshPending || !isVisible())
        return; // a hidden window looks again when it is shown
    m_refreshPending = true;
    // Queued so the refresh reads the plan once the change is over.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            m_refreshPending = false;
            if (isVisible())
                refresh();
        },
        Qt::QueuedConnection);
}

void HoursOverview::offerAllPlans(const QString &openName, std::function<OtherPlans()> others, bool chosen)
{
    m_openName = openName;
    m_others = std::move(others);
    m_plansLabel->show();
    m_plans->show();
    // Setting the index in code does not fire activated, so nothing refreshes or is emitted here.
    m_plans->setCurrentIndex(chosen ? 1 : 0);
}

bool HoursOverview::allPlans() const
{
    // Needs both a provider of the other plans and the second item chosen. Before offerAllPlans
    // the hidden chooser alone never counts.
    return m_others && m_plans->currentIndex() == 1;
}

void HoursOverview::setAllPlans(bool all)
{
    // Ignored until offerAllPlans has given a provider of the other plans.
    if (!m_others)
        return;
    m_plans->setCurrentIndex(all ? 1 : 0);
    refresh();
}

void HoursOverview::refresh()
{
    const auto [razredi, teme] = m_plan();
    // With no plan to read, the previous table and notes stay as they were.
    if (!razredi || !teme)
        return;
    QList<qint64> withTopics = schoolYearsWithTopics(*razredi, *teme);
    OtherPlans others;
    if (allPlans()) {
        others = m_others();
        for (const OtherPlan &other : std::as_const(others.plans))
            withTopics += schoolYearsWithTopics(*other.razredi, *other.teme);
        // Sorted and de-duplicated, so a year with topics in several plans appears once.
        std::sort(withTopics.begin(), withTopics.end());
        withTopics.erase(std::unique(withTopics.begin(), withTopics.end()), withTopics.end());
    }
    // Only the first refresh picks a year. After that, the one shown or chosen stays.
    if (!m_year)
        m_year = defaultSchoolYear(withTopics, QDate::currentDate());
    fillYears(withTopics);

    m_rowPaths.clear();
    // The records of the rows shown stay until the next table is made.
    QList<std::shared_ptr<const void>> kept;
    if (!allPlans()) {
        m_table = hoursTable(*razredi, *teme, *m_year);
    } else {
        QList<std::pair<QString, HoursTable>> tables{{m_openName, hoursTable(*razredi, *teme, *m_year)}};
        for (qsizetype i = 0; i < tables.first().second.rows.size(); ++i)
            m_rowPaths << QString();
        for (const OtherPlan &other : std::as_const(others.plans)) {
            tables.append({other.name, hoursTable(*other.razredi, *other.teme, *m_year)});
            for (qsizetype i = 0; i < tables.last().second.rows.size(); ++i)
                m_rowPaths << other.path;
            kept << other.keep;
        }
        m_table = joinedHoursTables(tables, *m_year);
    }
    // Replaced only after the new table is built, so records of the previous table are released
    // only once the new ones are held.
    m_kept = std::move(kept);
    m_plansNote->setText(others.note);
    m_plansNote->setVisible(!others.note.isEmpty());
    // The model copies the texts it shows. The rows themselves stay in m_table for chooseCell and
    // sheet.
    m_model->setTable(m_table);
    m_markNote->setVisible(m_model->anyMarked());
    m_monthNote->setVisible(!m_table.outsideMonths.isEmpty());
    // The tooltip lists the topics, named by outsideMonthsNote.
    if (!m_table.outsideMonths.isEmpty()) {
        m_monthNote->setText(
            QStringLiteral("Teme s mjesecom izvan 1 – 12 nisu ubrojene ni u jednu školsku godinu "
                           "(%1). Pokazivač iznad ove napomene pokazuje koje su.")
                .arg(m_table.outsideMonths.size()));
        m_monthNote->setToolTip(
            Qt::convertFromPlainText(outsideMonthsNote(m_table.outsideMonths), Qt::WhiteSpaceNoWrap));
    }
}

HoursSheet HoursOverview::sheet()
{
    // Refreshed first so the printout matches the plan as it is now, even while the window is
    // hidden.
    refresh();
    HoursSheet sheet = hoursSheet(m_table);
    if (allPlans())
        sheet.heading += QStringLiteral(" – svi planovi");
    return sheet;
}

qint64 HoursOverview::schoolYear() const
{
    // Before the first refresh, the year of the table held, if any.
    return m_year.value_or(m_table.schoolYear);
}

void HoursOverview::setSchoolYear(qint64 schoolYear)
{
    m_year = schoolYear;
    refresh();
}

// The years with topics, today's, and the one shown, in order.
void HoursOverview::fillYears(const QList<qint64> &withTopics)
{
    QList<qint64> years = withTopics;
    // Today's school year and the one shown are always offered, even without topics. So indexOf
    // below finds the year shown.
    years << schoolYearOf(QDate::currentDate()) << *m_year;
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());

    QList<qint64> shown;
    for (int i = 0; i < m_years->count(); ++i)
        shown << m_years->itemData(i).toLongLong();
    const QSignalBlocker quiet(m_years);
    // The list is rebuilt only when the years differ, so refreshing does not close or reset the
    // chooser needlessly.
    if (shown != years) {
        m_years->clear();
        for (qint64 year : years)
            m_years->addItem(schoolYearName(year), year);
    }
    m_years->setCurrentIndex(int(years.indexOf(*m_year)));
}

void HoursOverview::chooseCell(const QModelIndex &index)
{
    // What the cell stands for now, not at the last redraw.
    refresh();
    // A row can vanish in the refresh, for example when a class was removed. A click on it then
    // does nothing.
    if (!index.isValid() || index.row() >= m_table.rows.size())
        return;
    const HoursRow &row = m_table.rows.at(index.row());
    const int column = index.column();
    // Rows of another plan are reported by file path, year, class name and column, since their
    // topics are not in the open plan.
    if (index.row() < m_rowPaths.size() && !m_rowPaths.at(index.row()).isEmpty()) {
        emit otherPlanCellChosen(m_rowPaths.at(index.row()), *m_year, row.naziv, column);
        return;
    }
    // Example: column 4 reads months[3]. The name column and the total column both give the row's
    // total.
    const HoursCell &cell = column >= HoursModel::FirstMonthColumn && column < HoursModel::TotalColumn
                                ? row.months[size_t(column - HoursModel::FirstMonthColumn)]
                                : row.total;
    emit cellChosen(row.naziv, cell.topics);
}

int HoursOverview::fullWidth() const
{
    const int frame = 2 * m_view->frameWidth();
    const QMargins margins = layout()->contentsMargins();
    // The scroll bar's width is reserved even when no scroll bar shows, so adding rows never hides
    // the last column.
    return m_view->horizontalHeader()->length() + frame + margins.left() + margins.right() +
           m_view->verticalScrollBar()->sizeHint().width();
}

void HoursOverview::widenToFit()
{
    // The plans' names lengthen the first column: the months stay in view
    // where the screen has room.
    // The first column takes its new width only at the view's next layout.
    const QAbstractItemView *view = m_view;
    const QHeaderView *header = m_view->horizontalHeader();
    // The larger of the widest cell and the caption. The header's section size is still the old
    // one at this point.
    const int nameWidth = qMax(view->sizeHintForColumn(HoursModel::NameColumn),
                               header->sectionSizeHint(HoursModel::NameColumn));
    // The current name column is swapped for the width it will take.
    const int needed = fullWidth() - header->sectionSize(HoursModel::NameColumn) + nameWidth;
    // Kept 40 pixels inside the screen's available width, and only ever grows the window, never
    // shrinks it.
    const int width = qMin(needed, screen()->availableGeometry().width() - 40);
    if (width > this->width())
        resize(width, height());
}

void HoursOverview::placeBeside(const QWidget *owner)
{
    // Wide enough for every month, high enough for a dozen classes.
    const int frame = 2 * m_view->frameWidth();
    const int width = fullWidth();
    // Example: 2 classes give room for 4 rows, and 30 classes give room for 12 with a scroll bar.
    const int rows = qBound(4, m_model->rowCount(), 12);
    // The window's height without the table, plus the header, the rows and the frame, with at
    // least 200 pixels.
    const int height = sizeHint().height() - m_view->sizeHint().height() +
                       m_view->horizontalHeader()->height() +
                       rows * m_view->verticalHeader()->defaultSectionSize() + frame;
    resize(qMax(width, sizeHint().width()), qMax(height, 200));
    // Placed by its frame, which it does not have until first shown.
    const QMargins decoration = WindowPlace::frameMargins(this);
    // The outer rectangle, frame included, is placed beside the owner's frame on the owner's
    // screen.
    const QPoint outer =
        WindowPlace::nextTo(owner->frameGeometry(), size().grownBy(decoration), owner->screen());
    // setGeometry takes the client area, so the frame's left and top margins are added to the
    // outer position.
    setGeometry(QRect(outer + QPoint(decoration.left(), decoration.top()), size()));
}

void HoursOverview::showEvent(QShowEvent *event)
{
    // A window hidden during plan changes skipped its refreshes, so it catches up here before it
    // shows.
    refresh();
    QWidget::showEvent(event);
}

void HoursOverview::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HoursOverview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Consumed here, so the table does not also act on Enter itself. Other keys reach the
        // table as usual.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCell(m_view->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
