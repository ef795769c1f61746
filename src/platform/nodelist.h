#pragma once

#include "textguard.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTreeView>

#include <functional>

class QMenu;
class QTimer;
class NodeListModel;
class NodeListDelegate;

// A handle to one row of a NodeList. It never dangles: once its row has been
// deleted (or the list cleared) it resolves to no row, and every operation
// given such a handle does nothing.
class Node
{
public:
    Node() = default;
    bool isNull() const { return m_id == 0; }
    explicit operator bool() const { return m_id != 0; }
    bool operator==(const Node &other) const = default;
    quint64 id() const { return m_id; }

private:
    friend class NodeListModel;
    explicit Node(quint64 id) : m_id(id) {}
    quint64 m_id = 0;
};

// Per-row data: a tag word the program writes but never reads, and the
// record the row shows. The list never owns Item.
struct NodeData
{
    qint32 tag = 0;
    void *Item = nullptr;
};

// A stretch of a cell's text: its first character and how many.
struct TextRange
{
    int start = 0;
    int length = 0;
};

struct NodeColumn
{
    QString caption;
    int width = 100;
    int minWidth = 10;
    int maxWidth = 100000;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor background; // invalid: the list's own
};

// A flat list of rows, each carrying one NodeData, with a focused row that is
// distinct from the selected rows, in-place editing, per-row heights and
// callbacks for everything the program decides. Built on QTreeView.
class NodeList : public QTreeView
{
    Q_OBJECT
public:
    explicit NodeList(QWidget *parent = nullptr);
    ~NodeList() override;

    // --- set-up
    void setColumns(const QList<NodeColumn> &columns);
    // The column that shows the selection mark and takes the editor.
    void setMainColumn(int column);
    int mainColumn() const;
    // The last column stretches to fill the list's width.
    void setLastColumnFills(bool fills);
    void setHeaderHeight(int pixels);
    void setHeaderFont(const QFont &font);
    void setMultiSelect(bool multi);
    void setDefaultNodeHeight(int pixels);
    // The focused row keeps a quiet mark while another control has the
    // keyboard, so the row that other controls follow stays in sight; a
    // stronger one while the list has it. Off: the mark shows only while
    // the list has the keyboard.
    void setFocusAlwaysShown(bool shown);
    bool isFocusAlwaysShown() const { return m_focusAlwaysShown; }
    // What the list says in place of rows while it has none: what to do
    // first. Empty: nothing.
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }
    // Each row keeps its own height; OnMeasureItem is asked once for a new
    // row (when it is first laid out or its height is asked, so a row marked
    // multi-line just after addChild is measured as one) and again for every
    // row after a column has been resized; never after an edit.
    void setVariableNodeHeight(bool variable);

    // A left click in the main column of the row named below (as it was
    // before the click) starts editing there after `delayMs`, unless another
    // click or key comes first; a double click or F2 edits at once.
    // Never, or `delayMs` 0: no editing by the user.
    enum class ClickToEdit { Never, FocusedRow, SelectedRow };
    void setClickToEdit(ClickToEdit mode, int delayMs);
    // The row a click has set to be edited once the delay is over; null when
    // no such edit is waiting.
    Node pendingClickEdit() const;
    // Whether an open editor stores a changed text when the input focus moves
    // to another control (a click on another row of this list always stores).
    void setStoreOnFocusOut(bool store);
    // The rule every editor keeps to (see textguard.h): it refuses input the
    // rule does not allow as it is typed and shows the reason.
    void setTextGuard(TextGuard guard);

    // --- rows
    // Rows added in between reach the view as one insertion; nestable.
    // Operations that need a row's place in the view settle it at once.
    void beginUpdate();
    void endUpdate();
    // The usable text width of a cell in that column, and the rows' font.
    int columnTextWidth(int column) const;
    QFont rowFont() const;
    int rootNodeCount() const;
    // Adds rows at the end or removes them from the end; new rows are set up
    // through OnInitNode.
    void setRootNodeCount(int count);
    // A row added with `multiLine` is measured as one (see OnMeasureItem).
    Node addChild(const NodeData &data = {}, int height = -1, bool multiLine = false);
    // Removes every row; focus and selection go without a focus or change
    // notification; an open edit is cancelled.
    void clear();
    // The rows below move up. If the row was focused, no focused row remains
    // and a focus notification with no row is sent (a focus on another row
    // stays); other selected rows stay selected. An edit of the row is
    // cancelled.
    void deleteNode(Node node);
    // Runs OnInitNode again for every row; focus and selection stay on the
    // same positions. An open edit is cancelled.
    void reinitNodes();
    void invalidateNode(Node node);
    // Null for a null or deleted handle.
    NodeData *nodeData(Node node) const;
    int indexOf(Node node) const; // -1 for a null or deleted handle
    Node nodeAt(int index) const; // null outside the rows
    Node firstNode() const;
    Node lastNode() const;
    Node nextNode(Node node) const;
    Node previousNode(Node node) const;
    void setNodeMultiLine(Node node, bool multiLine); // wrapped text, multi-line editor
    bool isNodeMultiLine(Node node) const;
    int nodeHeight(Node node) const;
    // Height a row needs to show `text` word-wrapped in `column`, margins
    // included; measured exactly as the cell draws it.
    int wrappedTextHeight(const QString &text, int column) const;
    // Whether the cell's text is cut short: a one-line text that does not fit
    // the width, or a word-wrapped one taller than its row. Such a cell shows
    // "…" where the text is cut and its whole text as a tooltip.
    bool isCellTextCut(Node node, int column) const;

    // --- focus and selection
    Node focusedNode() const;
    // Focuses without selecting; sends OnFocusChanged when the focus moves.
    void setFocusedNode(Node node);
    bool isSelected(Node node) const;
    void setSelected(Node node, bool selected);
    // Adds the rows to the selection in one step, however many and in
    // whatever order (one change notification); deleted handles are skipped.
    void selectNodes(const QList<Node> &nodes);
    QList<Node> selectedNodes() const; // top to bottom, whatever the picking order
    Node firstSelected() const;
    int selectedCount() const;

    // --- editing
    // Asks OnEditing; if allowed, focuses the row (selecting nothing) and
    // opens its editor over the column holding the current cell text: a
    // single-line edit (Enter ends), or for a multi-line row a text box
    // (Enter begins a line, Ctrl+Enter ends). Escape cancels. A click
    // elsewhere in the list ends the edit; the focus moving to another
    // control ends it as setStoreOnFocusOut says. Another edit in progress
    // is ended first.
    bool editNode(Node node, int column);
    bool isEditing() const;
    Node editedNode() const;
    void cancelEdit();
    // Ends an open edit as the focus moving to another control does: stores
    // or discards as setStoreOnFocusOut says.
    void endEditAsFocusLeaves();
    // Ends an open edit as Enter does: a changed text is stored.
    void endEdit();
    // The character of a cell's text under a point of the viewport, as the
    // cell draws it; -1 off its text. `node` and `column` name the cell.
    int textPositionAt(const QPoint &pos, Node *node = nullptr, int *column = nullptr) const;
    // True while keyboard type-ahead search is collecting keys.
    bool isIncrementalSearching() const;

    // --- events (set by the owner; all optional)
    std::function<void(Node)> OnInitNode;
    std::function<void(Node, int column, QString &cellText)> OnGetText;
    std::function<void(Node, int column)> OnFocusChanged; // null Node: no row
    // Right button released over the list (the row under the pointer, null
    // over empty space), or the menu key / Shift+F10 on the focused row. A
    // returned menu is shown there; the list does not own it.
    std::function<QMenu *(Node, const QPoint &globalPos)> OnGetPopupMenu;
    std::function<void(Node, int column, bool &allowed)> OnEditing;
    std::function<void(Node, int column, const QString &newText)> OnNewText;
    std::function<void(Node, int &height)> OnMeasureItem;
    std::function<void(Node, int column, QFont &font, QColor &textColor, bool selected)> OnPaintText;
    // The selection changed: the newly selected row (the focused one when it
    // is among the new), or null when rows only left the selection.
    std::function<void(Node)> OnChange;
    // Stretches of a cell's text to mark with a red wavy line (words spelt
    // wrong); asked each time the cell is drawn.
    std::function<QList<TextRange>(Node, int column, const QString &text)> OnGetTextMarks;
    // An editor has been opened over a cell with the cell's text, and is
    // about to show; the owner may add to it (marks as in the cells).
    std::function<void(Node, int column, QWidget *editor)> OnEditorOpened;

    void keyboardSearch(const QString &search) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void updateEditorGeometries() override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    QModelIndex modelIndex(Node node, int column) const;
    void applyColumns();
    void columnResized(int column, int oldSize, int newSize);
    void clearFocusIfIn(int first, int last);
    void currentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    QList<int> selectedRows() const;
    void showPopup(Node node, const QPoint &globalPos);
    void cancelClickEdit();
    void clickEditTimeout();
    // Closes an open editor; stores a changed text when `store` is set.
    void finishEditor(bool store);
    void editorLostFocus(QFocusEvent *event);

    NodeListModel *m_model = nullptr;
    NodeListDelegate *m_delegate = nullptr;
    int m_mainColumn = 0;
    QList<NodeColumn> m_columns;
    bool m_adjustingColumns = false;
    bool m_focusAlwaysShown = false;
    QString m_emptyText;

    ClickToEdit m_clickToEdit = ClickToEdit::Never;
    QTimer *m_clickEditTimer = nullptr;
    Node m_clickEditCandidate; // row pressed while it qualified
    Node m_clickEditNode;      // row waiting for the delay

    QTimer *m_searchTimer = nullptr;
    bool m_searching = false;

    struct Edit
    {
        QWidget *editor = nullptr;
        Node node;
        int column = 0;
        QString initialText;
    };
    Edit m_edit;
    bool m_storeOnFocusOut = false;
    TextGuard m_textGuard;

    friend class NodeListDelegate;
};
