#include "nodelist.h"

#include "nodelistmodel.h"

#include <QFocusEvent>
#include <QSignalBlocker>

#include <algorithm>

QModelIndex NodeList::modelIndex(Node node, int column) const
{
    const int row = indexOf(node);
    if (row < 0)
        return {};
    // A row still held back by an update bracket has no place in the view yet.
    m_model->flush();
    return m_model->index(row, qBound(0, column, m_model->columnCount() - 1));
}

Node NodeList::focusedNode() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_model->nodeAt(current.row()) : Node();
}

void NodeList::setFocusedNode(Node node)
{
    const QModelIndex current = currentIndex();
    const QModelIndex index = modelIndex(
        node, current.isValid() ? current.column() : qMin(m_mainColumn, m_model->columnCount() - 1));
    if (node && !index.isValid())
        return; // a deleted handle changes nothing
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void NodeList::currentRowChanged(const QModelIndex &current, const QModelIndex &)
{
    const Node node = current.isValid() ? m_model->nodeAt(current.row()) : Node();
    // An edit belongs to its row: when the focus leaves the row, it ends.
    if (m_edit.editor && m_edit.node != node)
        finishEditor(true);
    if (OnFocusChanged)
        OnFocusChanged(node, current.column());
}

bool NodeList::isSelected(Node node) const
{
    const QModelIndex index = modelIndex(node, 0);
    return index.isValid() && selectionModel()->isSelected(index);
}

void NodeList::setSelected(Node node, bool selected)
{
    const QModelIndex index = modelIndex(node, 0);
    if (!index.isValid())
        return;
    QItemSelectionModel::SelectionFlags command = QItemSelectionModel::Deselect;
    if (selected)
        command = selectionMode() == QAbstractItemView::SingleSelection ? QItemSelectionModel::ClearAndSelect
                                                                        : QItemSelectionModel::Select;
    selectionModel()->select(index, command | QItemSelectionModel::Rows);
}

void NodeList::selectNodes(const QList<Node> &nodes)
{
    if (selectionMode() == QAbstractItemView::SingleSelection) {
        if (!nodes.isEmpty())
            setSelected(nodes.last(), true);
        return;
    }
    QList<int> rows;
    rows.reserve(nodes.size());
    for (const Node node : nodes)
        if (const int row = indexOf(node); row >= 0)
            rows.append(row);
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    // Row by row, each selection is merged with all the ranges before it:
    // thousands of rows would take seconds. Runs of neighbours become one
    // range, and the selection model takes them all at once.
    m_model->flush();
    const int lastColumn = m_model->columnCount() - 1;
    QItemSelection selection;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int top = rows[i];
        while (i + 1 < rows.size() && rows[i + 1] <= rows[i] + 1)
            ++i;
        selection.append(QItemSelectionRange(m_model->index(top, 0), m_model->index(rows[i], lastColumn)));
    }
    // The ranges span whole rows already: with Rows the model widens each
    // again and merges it into all before it, quadratic in the ranges.
    selectionModel()->select(selection, QItemSelectionModel::Select);
}

QList<int> NodeList::selectedRows() const
{
    QList<int> rows;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange &range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QList<Node> NodeList::selectedNodes() const
{
    QList<Node> nodes;
    for (int row : selectedRows())
        nodes.append(m_model->nodeAt(row));
    return nodes;
}

Node NodeList::firstSelected() const
{
    int first = -1;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange &range : selection)
        if (first < 0 || range.top() < first)
            first = range.top();
    return m_model->nodeAt(first);
}

int NodeList::selectedCount() const
{
    return int(selectedRows().size());
}

void NodeList::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    if (!OnChange)
        return;
    // The newly selected row: the focused one when a click or a key picked
    // it, else the topmost row that joined. Rows that only left: no row.
    Node node;
    if (!selected.isEmpty()) {
        const QModelIndex current = currentIndex();
        if (current.isValid() && selected.contains(current)) {
            node = m_model->nodeAt(current.row());
        } else {
            int top = -1;
            for (const QItemSelectionRange &range : selected)
                if (top < 0 || range.top() < top)
                    top = range.top();
            node = m_model->nodeAt(top);
        }
    }
    OnChange(node);
}

void NodeList::focusInEvent(QFocusEvent *event)
{
    // Qt focuses the first row when the keyboard brings the focus into a
    // list without a focused row; here a row is focused only by a click, a
    // key that moves or the program.
    const bool hadCurrent = currentIndex().isValid();
    {
        const QSignalBlocker blocker(selectionModel());
        QTreeView::focusInEvent(event);
        if (!hadCurrent && currentIndex().isValid())
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    viewport()->update();
}

void NodeList::focusOutEvent(QFocusEvent *event)
{
    cancelClickEdit();
    QTreeView::focusOutEvent(event);
}
