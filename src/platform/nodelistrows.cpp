/*
 * Implements NodeList's row operations on top of its NodeListModel: counting, adding, removing,
 * walking and per-node state, all addressed by Node handles that indexOf() turns into current row
 * numbers. Before rows disappear, an open editor or pending click-edit on them is closed and any
 * focus inside them is cleared, so neither outlives its row. Each new row is passed to OnInitNode
 * right after it is appended.
 */
#include "nodelist.h"

#include "nodelistmodel.h"

#include <QTimer>

int NodeList::rootNodeCount() const
{
    return m_model->count();
}

void NodeList::beginUpdate()
{
    m_model->beginUpdate();
}

void NodeList::endUpdate()
{
    m_model->endUpdate();
}

void NodeList::setRootNodeCount(int count)
{
    count = qMax(0, count);
    const int current = m_model->count();
    if (count > current) {
        // The bracket makes the rows added here reach the view in a single insertion at
        // endUpdate().
        m_model->beginUpdate();
        for (int i = current; i < count; ++i) {
            // A height of -1 falls back to the model's default height.
            const Node node = m_model->append({}, -1, false);
            if (OnInitNode)
                OnInitNode(node);
        }
        m_model->endUpdate();
    } else if (count < current) {
        // Null or deleted handles give -1 from indexOf() and so never end the edit here.
        if (m_edit.editor && indexOf(m_edit.node) >= count)
            finishEditor(false);
        if (indexOf(m_clickEditNode) >= count)
            cancelClickEdit();
        clearFocusIfIn(count, current - 1);
        // The count is read again rather than reusing current, so the range matches the rows as
        // they stand after the calls above.
        m_model->removeRange(count, m_model->count() - 1);
    }
}

Node NodeList::addChild(const NodeData &data, int height, bool multiLine)
{
    const Node node = m_model->append(data, height, multiLine);
    if (OnInitNode)
        OnInitNode(node);
    return node;
}

void NodeList::clear()
{
    finishEditor(false);
    cancelClickEdit();
    // A reset drops focus and selection with the selection model's signals
    // blocked: the owner hears of neither.
    m_model->clearRows();
}

void NodeList::deleteNode(Node node)
{
    // Handles of other lists or of removed rows change nothing.
    if (indexOf(node) < 0)
        return;
    if (m_edit.editor && m_edit.node == node)
        finishEditor(false);
    if (m_clickEditNode == node)
        cancelClickEdit();
    // The row is looked up again after finishing the edit and cancelling the click-edit, so it
    // matches the rows as they are now.
    const int row = indexOf(node);
    clearFocusIfIn(row, row);
    // The focus handler may have changed the rows.
    const int at = indexOf(node);
    if (at >= 0)
        m_model->removeRange(at, at);
}

void NodeList::clearFocusIfIn(int first, int last)
{
    // Left alone, the selection model would hand the focus to a neighbour;
    // the list is to be left with no focused row instead.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() >= first && current.row() <= last)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void NodeList::reinitNodes()
{
    finishEditor(false);
    if (OnInitNode) {
        for (int i = 0; i < m_model->count(); ++i)
            OnInitNode(m_model->nodeAt(i));
    }
    // For an empty list this asks for rows 0 to -1, which rowsChanged() ignores.
    m_model->rowsChanged(0, m_model->count() - 1);
}

void NodeList::invalidateNode(Node node)
{
    const int row = indexOf(node);
    if (row >= 0)
        m_model->rowsChanged(row, row);
}

NodeData *NodeList::nodeData(Node node) const
{
    const int row = indexOf(node);
    return row >= 0 ? &m_model->row(row).data : nullptr;
}

int NodeList::indexOf(Node node) const
{
    // A null handle resolves to -1 without touching the hash.
    return node.isNull() ? -1 : m_model->rowOf(node);
}

Node NodeList::nodeAt(int index) const
{
    return m_model->nodeAt(index);
}

Node NodeList::firstNode() const
{
    return m_model->nodeAt(0);
}

Node NodeList::lastNode() const
{
    return m_model->nodeAt(m_model->count() - 1);
}

Node NodeList::nextNode(Node node) const
{
    const int row = indexOf(node);
    // Past either end nodeAt() gives a null node, so the last node has no next and the first has
    // no previous.
    return row >= 0 ? m_model->nodeAt(row + 1) : Node();
}

Node NodeList::previousNode(Node node) const
{
    const int row = indexOf(node);
    return row >= 0 ? m_model->nodeAt(row - 1) : Node();
}

void NodeList::setNodeMultiLine(Node node, bool multiLine)
{
    const int row = indexOf(node);
    if (row < 0 || m_model->row(row).multiLine == multiLine)
        return;
    m_model->row(row).multiLine = multiLine;
    m_model->rowsChanged(row, row);
}

bool NodeList::isNodeMultiLine(Node node) const
{
    const int row = indexOf(node);
    return row >= 0 && m_model->row(row).multiLine;
}

int NodeList::nodeHeight(Node node) const
{
    const int row = indexOf(node);
    // Under variable heights this may call OnMeasureItem for a row not yet measured.
    return row >= 0 ? m_model->rowHeight(row) : 0;
}
