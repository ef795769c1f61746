/*
 * Builds the table model for the hours overview. setTable turns each HoursRow into cells of text,
 * tooltip and mark: a name cell, one cell per month and a total cell. Cells with topics whose
 * hours were not a whole number get " *", a tooltip listing those topics and a tinted background.
 * data and headerData then serve those stored texts only. When the row names match the previous
 * table, setTable keeps the rows and reports a data change instead of a reset.
 */
#include "hoursmodel.h"

#include "data/hours.h"
#include "data/monthnames.h"
#include "hourssheet.h"
#include "recordtext.h"

#include <QBrush>
#include <QColor>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>

namespace {

// Beyond this many, a tooltip says how many more there are.
constexpr int kNamedTopics = 15;

QString inexactNote(const QList<const tema *> &topics)
{
    // The heading line comes first, then at most kNamedTopics topic lines.
    QStringList lines{QStringLiteral("Broj sati ovih tema nije upisan kao cijeli broj:")};
    for (qsizetype i = 0; i < topics.size() && i < kNamedTopics; ++i)
        lines << inexactHoursLine(*topics.at(i));
    // Example: 20 topics give the heading, 15 topic lines and "… i još 5".
    if (topics.size() > kNamedTopics)
        lines << QStringLiteral("… i još %1").arg(topics.size() - kNamedTopics);
    return lines.join(u'\n');
}

} // namespace

QString hoursCellText(qint64 hours, int topics, bool marked)
{
    // A cell with no topics shows nothing, so it reads differently from one whose topics add up to
    // 0 hours.
    if (topics == 0)
        return {};
    // Example: 12 hours over 3 topics with one inexact gives "12 *".
    return QString::number(hours) + (marked ? QStringLiteral(" *") : QString());
}

QString hoursRowName(const HoursRow &row)
{
    const QString naziv = oneLineText(row.naziv);
    // Example: plan "A" and class "7.a" give "A · 7.a".
    return row.plan.isEmpty() ? naziv : row.plan + QStringLiteral(" · ") + naziv;
}

QString HoursModel::columnCaption(int column, bool plans)
{
    if (column == NameColumn)
        return plans ? QStringLiteral("Plan · razred") : QStringLiteral("Razred");
    if (column == TotalColumn)
        return QStringLiteral("Ukupno");
    // Month columns are mapped through calendarMonthOfColumn, so column 1 is the first month of
    // the school year rather than the first calendar month.
    return monthNameHr(calendarMonthOfColumn(column - FirstMonthColumn));
}

void HoursModel::setTable(const HoursTable &table)
{
    // One row naming a plan is enough to make the name column's caption and the accessible texts
    // mention plans.
    m_plans = std::any_of(table.rows.begin(), table.rows.end(),
                          [](const HoursRow &row) { return !row.plan.isEmpty(); });
    QList<QList<Cell>> rows;
    bool anyMarked = false;
    for (const HoursRow &row : table.rows) {
        QList<Cell> cells;
        const QString name = hoursRowName(row);
        cells.append({name, name, false});
        // Shared by the month cells and the total, and records in anyMarked whether any cell of
        // the table is marked.
        auto cellOf = [&](const HoursCell &cell) {
            const bool marked = !cell.inexact.isEmpty();
            anyMarked = anyMarked || marked;
            return Cell{hoursCellText(cell.hours, int(cell.topics.size()), marked),
                        marked ? inexactNote(cell.inexact) : QString(), marked};
        };
        for (const HoursCell &cell : row.months)
            cells.append(cellOf(cell));
        cells.append(cellOf(row.total));
        rows.append(cells);
    }

    // The rows count as the same when the count and every row's name text match. Then the view
    // keeps its current cell, and all cells report a change instead.
    bool sameRows = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows[i][NameColumn].text == m_rows[i][NameColumn].text;
    if (!sameRows)
        beginResetModel();
    // The new rows and flag are stored between beginResetModel and endResetModel, so views never
    // see a half-updated table.
    m_rows = std::move(rows);
    m_anyMarked = anyMarked;
    if (!sameRows)
        endResetModel();
    else if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int HoursModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HoursModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HoursModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Cell &cell = m_rows.at(index.row()).at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::ToolTipRole:
        return cell.toolTip.isEmpty()
                   ? QVariant()
                   : QVariant(Qt::convertFromPlainText(cell.toolTip, Qt::WhiteSpaceNoWrap));
    case Qt::AccessibleTextRole:
        if (index.column() == NameColumn)
            return cell.text;
        // Example: "7.a, <month caption>: 12", or "nema tema" for an empty cell, so a screen
        // reader names the row and column of each cell.
        return m_rows.at(index.row()).at(NameColumn).text + QStringLiteral(", ") +
               columnCaption(index.column(), m_plans) + QStringLiteral(": ") +
               (cell.text.isEmpty() ? QStringLiteral("nema tema") : cell.text);
    case Qt::TextAlignmentRole:
        return index.column() == NameColumn ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                            : int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // A pale yellow marks cells with inexact hours, alongside the " *" in their text.
        if (cell.marked)
            return QBrush(QColor(255, 243, 191));
        return {};
    default:
        return {};
    }
}

QVariant HoursModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // There are no row headers; vertical and out-of-range sections get nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return columnCaption(section, m_plans);
    if (role == Qt::TextAlignmentRole)
        return section == NameColumn ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                     : int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}
