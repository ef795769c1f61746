/*
 * Presents the rows of a NodeList as a flat, one-level Qt item model, and keeps an id-to-row hash
 * so row handles still resolve after rows shift. Rows live in m_rows, but only the first m_shown
 * are announced to the view. flush() announces the rest with one insertion: append() calls it at
 * once outside an update bracket, and endUpdate() calls it when the outermost bracket closes. Text
 * and variable heights come from the owning list's OnGetText and OnMeasureItem handlers, asked
 * only when the view requests DisplayRole or SizeHintRole. Removals lower m_indexedUpTo, so
 * rowOf() can rebuild stale hash entries from that row onward when it finds one.
 */
#include "nodelistmodel.h"

#include <QSize>

#include <atomic>

namespace {

// Handles are unique across every list of the program, so a handle asked of
// the wrong list resolves to nothing there.
quint64 nextNodeId()
{
    // Starts at 1, so no handle gets id 0, the value a default-made Row holds; the atomic keeps
    // ids distinct even when lists are filled from several threads.
    static std::atomic<quint64> next{1};
    return next++;
}

} // namespace

// The list is both the QObject parent, so the model is destroyed with it, and the source of the
// text and measuring handlers.
NodeListModel::NodeListModel(NodeList *list) : QAbstractItemModel(list), m_list(list)
{}

QModelIndex NodeListModel::index(int row, int column, const QModelIndex &parent) const
{
    // Checking against m_shown rather than m_rows keeps rows held back by an update bracket out of
    // the view's reach; any valid parent is refused because no row has children.
    if (parent.isValid() || row < 0 || row >= m_shown || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex NodeListModel::parent(const QModelIndex &) const
{
    return {};
}

// Ignores the given index and goes through index(), so siblings get the same bounds check.
QModelIndex NodeListModel::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

int NodeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

int NodeListModel::columnCount(const QModelIndex &parent) const
{
    // With no columns defined there is still one column, so rows can be shown and indexed: an
    // empty column list gives 1, three columns give 3.
    return parent.isValid() ? 0 : qMax(1, int(m_columns.size()));
}

bool NodeListModel::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && m_shown > 0;
}

QVariant NodeListModel::data(const QModelIndex &index, int role) const
{
    // Rows past m_shown answer nothing, matching the bound in index().
    if (!index.isValid() || index.row() >= m_shown)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        QString text;
        // Without an OnGetText handler every cell shows an empty string.
        if (m_list->OnGetText)
            m_list->OnGetText(nodeAt(index.row()), column, text);
        return text;
    }
    case Qt::TextAlignmentRole: {
        // A column with no definition, such as the single fallback column when none are set, is
        // aligned left and centred vertically.
        Qt::Alignment alignment = column < m_columns.size() ? m_columns[column].alignment
                                                            : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
        // A multi-line row keeps the column's horizontal alignment but starts at the top:
        // AlignRight|AlignVCenter becomes AlignRight|AlignTop.
        if (m_rows[index.row()].multiLine)
            alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
        return QVariant::fromValue(alignment);
    }
    case Qt::BackgroundRole:
        if (column < m_columns.size() && m_columns[column].background.isValid())
            return m_columns[column].background;
        return {};
    case Qt::SizeHintRole:
        // The view asks while laying out: that is when a new or resized row
        // gets measured.
        return QSize(-1, const_cast<NodeListModel *>(this)->rowHeight(index.row()));
    default:
        return {};
    }
}

QVariant NodeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_columns[section].caption;
    return {};
}

Qt::ItemFlags NodeListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Not ItemIsEditable: the list opens its own editors.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void NodeListModel::setColumns(const QList<NodeColumn> &columns)
{
    // The before count includes the fallback column, so going from no columns to one (1 to 1)
    // takes the plain branch and only signals a change.
    const int before = columnCount();
    const int after = qMax(1, int(columns.size()));
    if (after > before) {
        beginInsertColumns({}, before, after - 1);
        m_columns = columns;
        endInsertColumns();
    } else if (after < before) {
        beginRemoveColumns({}, after, before - 1);
        m_columns = columns;
        endRemoveColumns();
    } else {
        m_columns = columns;
    }
    // Captions, alignment or background may differ even when the count does not, so headers and
    // every shown cell are refreshed in all three branches.
    emit headerDataChanged(Qt::Horizontal, 0, after - 1);
    if (m_shown > 0)
        emit dataChanged(index(0, 0), index(m_shown - 1, after - 1));
}

void NodeListModel::setDefaultHeight(int pixels)
{
    m_defaultHeight = qMax(1, pixels);
    // A fixed height matters only when heights are not variable; with variable heights each row
    // keeps its measured value.
    if (!m_variableHeight && m_shown > 0)
        emit dataChanged(index(0, 0), index(m_shown - 1, columnCount() - 1), {Qt::SizeHintRole});
}

void NodeListModel::setVariableHeight(bool variable)
{
    if (m_variableHeight == variable)
        return;
    m_variableHeight = variable;
    if (m_shown > 0)
        emit dataChanged(index(0, 0), index(m_shown - 1, columnCount() - 1), {Qt::SizeHintRole});
}

int NodeListModel::rowHeight(int row)
{
    if (!m_variableHeight)
        return m_defaultHeight;
    if (m_rows[row].measured)
        return m_rows[row].height;
    m_rows[row].measured = true; // before the call: a handler that asks for the height gets the start value
    const Node node = nodeAt(row);
    // The handler starts from the row's stored height: the one given to append(), the default
    // height, or the last measurement.
    int height = m_rows[row].height;
    if (m_list->OnMeasureItem)
        m_list->OnMeasureItem(node, height);
    // A handler that sets zero or a negative height still gets a one-pixel row.
    height = qMax(1, height);
    // The handler may have removed rows, this one included: find it again.
    if (const int now = rowOf(node); now >= 0)
        m_rows[now].height = height;
    // The height is returned even when the row is gone, so the layout query that caused the
    // measurement still gets an answer.
    return height;
}

void NodeListModel::remeasureAll()
{
    // This only clears the flags and signals nothing, so new heights show up when the view next
    // asks for SizeHintRole.
    for (Row &r : m_rows)
        r.measured = false;
}

Node NodeListModel::nodeAt(int row) const
{
    // Out-of-range rows, such as -1 or count(), give a null node; rows still held back count as in
    // range.
    if (row < 0 || row >= m_rows.size())
        return {};
    return Node(m_rows[row].id);
}

int NodeListModel::rowOf(Node node) const
{
    const auto it = m_rowOf.constFind(node.id());
    if (it == m_rowOf.constEnd())
        return -1;
    // Ids are unique, so a matching id proves the entry right.
    if (*it < m_rows.size() && m_rows[*it].id == node.id())
        return *it;
    // A mismatched entry means rows before it were removed; reindex() rewrites every entry from
    // m_indexedUpTo on, after which the lookup is exact or the id is absent.
    reindex();
    return m_rowOf.value(node.id(), -1);
}

void NodeListModel::reindex() const
{
    // Each removal lowers m_indexedUpTo to the first removed row, so only rows that may have moved
    // are walked: removing row 3 of 10 rewrites rows 3 to 8.
    for (int i = m_indexedUpTo; i < m_rows.size(); ++i)
        m_rowOf[m_rows[i].id] = i;
    m_indexedUpTo = int(m_rows.size());
}

void NodeListModel::endUpdate()
{
    // An endUpdate() with no bracket open is ignored instead of driving the depth negative; only
    // the outermost close flushes.
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        flush();
}

void NodeListModel::flush()
{
    if (m_shown >= m_rows.size())
        return;
    // One insertion covers every held-back row: with 5 shown and 1005 stored, it inserts rows 5 to
    // 1004.
    beginInsertRows({}, m_shown, int(m_rows.size()) - 1);
    m_shown = int(m_rows.size());
    endInsertRows();
}

Node NodeListModel::append(const NodeData &data, int height, bool multiLine)
{
    Row r;
    r.id = nextNodeId();
    r.data = data;
    r.height = height > 0 ? height : m_defaultHeight;
    r.multiLine = multiLine;
    // Records whether the hash was fully current before this row; only then does adding this row's
    // entry keep it current, otherwise the stale range stays marked.
    const bool exact = m_indexedUpTo == m_rows.size();
    m_rowOf.insert(r.id, int(m_rows.size()));
    m_rows.append(r);
    if (exact)
        m_indexedUpTo = int(m_rows.size());
    if (!updating())
        flush();
    return Node(r.id);
}

void NodeListModel::removeRange(int first, int last)
{
    if (first < 0 || last >= m_rows.size() || first > last)
        return;
    // Held-back rows are announced first, so the view's row count matches m_rows before
    // beginRemoveRows refers to positions in it.
    flush();
    beginRemoveRows({}, first, last);
    for (int i = first; i <= last; ++i)
        m_rowOf.remove(m_rows[i].id);
    m_rows.remove(first, last - first + 1);
    m_shown = int(m_rows.size());
    m_indexedUpTo = qMin(m_indexedUpTo, first);
    endRemoveRows();
}

void NodeListModel::clearRows()
{
    beginResetModel();
    m_rows = {}; // gives the memory back: a cleared list may have held thousands of rows
    m_rowOf.clear();
    m_indexedUpTo = 0;
    m_shown = 0;
    endResetModel();
}

void NodeListModel::rowsChanged(int first, int last)
{
    // Clamped to the shown rows: held-back rows are unknown to the view and get their data when
    // flushed.
    last = qMin(last, m_shown - 1);
    if (first < 0 || first > last)
        return;
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}
