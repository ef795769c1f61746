/*
 * Handles NodeList's mouse, wheel and key input: popup menus, click-to-edit, F2 and incremental
 * search. Right-button presses and drags are swallowed; the popup comes from OnGetPopupMenu on
 * release or from the menu keys. A plain left press on a qualifying main-column cell records
 * m_clickEditCandidate, and a release on that same node moves it to m_clickEditNode and starts
 * m_clickEditTimer. clickEditTimeout() checks again and calls editNode(). Any new press, double
 * click, wheel turn or key goes through cancelClickEdit(), which stops a pending delayed edit.
 */
#include "nodelist.h"

#include "celltextlayout.h"
#include "nodelistdelegate.h"
#include "nodelistmodel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

void NodeList::mousePressEvent(QMouseEvent *event)
{
    cancelClickEdit();
    // Cleared on every press, so a second click within the delay does not edit from the first.
    m_clickEditCandidate = {};
    // A click anywhere in the list ends an open edit and keeps its text;
    // then the click does what it always does.
    if (m_edit.editor)
        finishEditor(true);
    // A right press is accepted and not passed on, so it changes neither the selection nor the
    // current row.
    if (event->button() == Qt::RightButton) {
        // The popup acts on the selected rows, whichever row is clicked.
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier &&
        m_clickToEdit != ClickToEdit::Never && index.isValid() && index.column() == m_mainColumn) {
        // Checked before the base class moves the current row or the selection, so only a click on
        // a row that was already focused or selected arms an edit; a click on another row just
        // selects it.
        const bool qualifies = m_clickToEdit == ClickToEdit::FocusedRow
                                   ? currentIndex().isValid() && currentIndex().row() == index.row()
                                   : selectionModel()->isSelected(index);
        if (qualifies)
            m_clickEditCandidate = m_model->nodeAt(index.row());
    }
    QTreeView::mousePressEvent(event);
}

void NodeList::mouseMoveEvent(QMouseEvent *event)
{
    // A right-button drag without the left button is swallowed, so it cannot extend the selection.
    if ((event->buttons() & Qt::RightButton) && !(event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void NodeList::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(pos);
        // A release outside any row passes an empty Node.
        showPopup(index.isValid() ? m_model->nodeAt(index.row()) : Node(), event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
    // The candidate is taken and cleared after the base handling. The edit is armed only when the
    // release is over the main column of the same node, so dragging off the row drops it.
    const Node candidate = std::exchange(m_clickEditCandidate, Node());
    if (event->button() != Qt::LeftButton || !candidate)
        return;
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && index.column() == m_mainColumn && m_model->nodeAt(index.row()) == candidate) {
        m_clickEditNode = candidate;
        m_clickEditTimer->start();
    }
}

void NodeList::mouseDoubleClickEvent(QMouseEvent *event)
{
    cancelClickEdit();
    m_clickEditCandidate = {};
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    // The base class handles the double click first; the edit then starts without the delay.
    QTreeView::mouseDoubleClickEvent(event);
    // A double click edits at once where a click would after the delay.
    if (event->button() != Qt::LeftButton || m_clickToEdit == ClickToEdit::Never)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        editNode(m_model->nodeAt(index.row()), m_mainColumn);
}

void NodeList::wheelEvent(QWheelEvent *event)
{
    // Scrolling moves the cell away from the pointer, so a pending click edit is dropped.
    cancelClickEdit();
    QTreeView::wheelEvent(event);
}

void NodeList::keyPressEvent(QKeyEvent *event)
{
    cancelClickEdit();
    // The Menu key or Shift+F10 opens the popup at the bottom-left of the focused row's main cell.
    // With no focused node nothing opens, but the key is still accepted.
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        if (const Node node = focusedNode()) {
            const QRect rect = visualRect(modelIndex(node, m_mainColumn));
            showPopup(node, viewport()->mapToGlobal(rect.bottomLeft()));
        }
        event->accept();
        return;
    }
    // F2 edits the focused node, unless click-to-edit is set to Never.
    if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier &&
        m_clickToEdit != ClickToEdit::Never) {
        if (const Node node = focusedNode())
            editNode(node, m_mainColumn);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void NodeList::contextMenuEvent(QContextMenuEvent *event)
{
    // The popup comes from the button release and the menu keys above.
    event->accept();
}

void NodeList::showPopup(Node node, const QPoint &globalPos)
{
    // With no callback, or a null menu from it, nothing is shown.
    if (!OnGetPopupMenu)
        return;
    if (QMenu *menu = OnGetPopupMenu(node, globalPos))
        menu->exec(globalPos);
}

// node and column are optional out-parameters, set to an empty Node and -1 outside any row, where
// -1 is also returned. Otherwise the delegate's textLayout on the viewport maps the point to a
// text position.
int NodeList::textPositionAt(const QPoint &pos, Node *node, int *column) const
{
    const QModelIndex index = indexAt(pos);
    if (node)
        *node = index.isValid() ? m_model->nodeAt(index.row()) : Node();
    if (column)
        *column = index.isValid() ? index.column() : -1;
    if (!index.isValid())
        return -1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return m_delegate->textLayout(option, index, viewport()).positionAt(pos);
}

void NodeList::keyboardSearch(const QString &search)
{
    // Selection changes made by the search are reported while this is set,
    // and for as long as further keys would still extend the search.
    m_searching = true;
    // Restarted on each key for QApplication::keyboardInputInterval(), the span within which Qt's
    // keyboard search keeps extending its string.
    m_searchTimer->start(QApplication::keyboardInputInterval());
    QTreeView::keyboardSearch(search);
}

bool NodeList::isIncrementalSearching() const
{
    return m_searching;
}

Node NodeList::pendingClickEdit() const
{
    // A node is reported only while the delay is running.
    return m_clickEditTimer->isActive() ? m_clickEditNode : Node();
}

void NodeList::cancelClickEdit()
{
    m_clickEditTimer->stop();
    m_clickEditNode = {};
}

void NodeList::clickEditTimeout()
{
    const Node node = std::exchange(m_clickEditNode, Node());
    // The row may have been removed during the delay.
    if (indexOf(node) < 0)
        return;
    // Focus or selection may have changed during the delay, so the same test as at the press is
    // made again; in any other mode no edit starts.
    const bool stillQualifies = m_clickToEdit == ClickToEdit::FocusedRow    ? focusedNode() == node
                                : m_clickToEdit == ClickToEdit::SelectedRow ? isSelected(node)
                                                                            : false;
    if (stillQualifies)
        editNode(node, m_mainColumn);
}
