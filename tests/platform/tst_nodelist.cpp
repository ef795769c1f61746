/*
 * Drives NodeList, a list widget addressed by node handles, through its item model, its callbacks
 * and real mouse and key input. Fixture puts the list and a line edit in one window and keeps each
 * row's text in a map keyed by the row's tag. It answers the text, store and measure callbacks
 * from that map and records every focus, change, store and measure notification. Tests call
 * forget() once set up, so the records hold only what the step under test sent. They call show()
 * before any input, so keys and clicks reach an active window.
 */
#include "platform/nodelist.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Builds a column with a caption and a width; every other setting keeps NodeColumn's default.
NodeColumn column(const QString &caption, int width = 100)
{
    NodeColumn c;
    c.caption = caption;
    c.width = width;
    return c;
}

// A window with a list whose cells show texts kept here (row tag -> text)
// and which records every notification the list sends.
struct Fixture
{
    // Declared before the window, so they outlive the list's last layout.
    QMap<int, QString> texts;
    // Each list records, in order, the node of one callback kind: focus changes, selection
    // changes, stored texts with their new text, and measure requests.
    QList<Node> focusChanges;
    QList<Node> changes;
    QList<QPair<Node, QString>> stored;
    QList<Node> measured;
    // The window is the parent of list and other, so both are destroyed with it.
    QWidget window;
    NodeList *list = new NodeList(&window);
    // A focus target outside the list, used to take focus away from an open editor.
    QLineEdit *other = new QLineEdit(&window);

    explicit Fixture(int rows = 0)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(other);
        window.resize(320, 400);
        list->setColumns({column(QStringLiteral("Naziv"), 150), column(QStringLiteral("Podatak"), 120)});
        // Only column 0 has text, found through the row's tag; column 1 stays empty.
        list->OnGetText = [this](Node node, int column, QString &text) {
            if (const NodeData *data = list->nodeData(node); data && column == 0)
                text = texts.value(data->tag);
        };
        list->OnFocusChanged = [this](Node node, int) { focusChanges.append(node); };
        list->OnChange = [this](Node node) { changes.append(node); };
        // Writes the stored text back into the map the text callback reads, so a committed edit
        // shows its new text, and only then invalidates the node.
        list->OnNewText = [this](Node node, int, const QString &text) {
            stored.append({node, text});
            texts[list->nodeData(node)->tag] = text;
            list->invalidateNode(node);
        };
        // Every measure request is recorded. A multi-line row gets the wrapped height of its text
        // in column 0, and any other row keeps the height it was handed.
        list->OnMeasureItem = [this](Node node, int &height) {
            measured.append(node);
            if (list->isNodeMultiLine(node))
                height = list->wrappedTextHeight(texts.value(list->nodeData(node)->tag), 0);
        };
        for (int i = 0; i < rows; ++i)
            add(QStringLiteral("Row %1").arg(i));
    }

    // Tags follow the map's size, so rows added in turn get tags 0, 1, 2, and Fixture(3) shows
    // "Row 0" to "Row 2". A height of -1 is passed when none is given.
    Node add(const QString &text, bool multiLine = false, int height = -1)
    {
        const int tag = int(texts.size());
        texts[tag] = text;
        return list->addChild({tag, nullptr}, height, multiLine);
    }

    // Waits for the window to become active, not merely exposed, since typed keys need it to hold
    // focus.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }

    QPoint centre(Node node, int column = 0) const
    {
        return list->visualRect(list->model()->index(list->indexOf(node), column)).center();
    }

    void click(Node node, Qt::KeyboardModifiers modifiers = {}, int column = 0)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, centre(node, column));
    }

    // While an edit is open, the editor is the widget that holds keyboard focus.
    QWidget *editor() const { return list->isEditing() ? QApplication::focusWidget() : nullptr; }

    // Clears only the records; the texts and rows stay.
    void forget()
    {
        focusChanges.clear();
        changes.clear();
        stored.clear();
        measured.clear();
    }
};

} // namespace

class TestNodeList : public QObject
{
    Q_OBJECT

private slots:
    void modelStaysConsistent();
    void columnsKeepTheirSettings();
    void focusIsNotSelection();
    void clearSendsNoNotification();
    void deleteLeavesNoFocusAndKeepsSelection_data();
    void deleteLeavesNoFocusAndKeepsSelection();
    void deletedHandlesResolveToNothing();
    void selectedNodesTopToBottom();
    void manyRowsAreSelectedInOneChange();
    void clicksAndKeysFocusAndSelect();
    void reinitKeepsFocusAndSelection();
    void heightsAskedOnAddAndResizeNotOnEdit();
    void measureHandlerMayRemoveRows_data();
    void measureHandlerMayRemoveRows();
    void enterStoresOnlyAChange();
    void escapeDiscards();
    void multiLineEnterAddsLineCtrlEnterCommits_data();
    void multiLineEnterAddsLineCtrlEnterCommits();
    void focusOutStoresOrDiscards_data();
    void focusOutStoresOrDiscards();
    void clickOnAnotherRowCommitsThenSelects();
    void editingAskedAndFocusesWithoutSelecting();
    void rowChangesCancelAnEdit_data();
    void rowChangesCancelAnEdit();
    void textGuardRefusesInput();
    void clickToEditAfterDelay_data();
    void clickToEditAfterDelay();
    void popupGetsRowUnderPointer();
    void keyboardSearchIsReported();
};

// QAbstractItemModelTester checks every signal the model sends while rows are added singly and in
// a batch, deleted, grown and shrunk by count, reinited, given new columns and cleared.
void TestNodeList::modelStaysConsistent()
{
    Fixture f;
    QAbstractItemModelTester tester(f.list->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Rows made by setRootNodeCount get their tag from their position, so the text "a3" at row 3
    // and the tag 2 at the end both follow from the row index.
    f.list->OnInitNode = [&f](Node node) { f.list->nodeData(node)->tag = f.list->indexOf(node); };

    for (int i = 0; i < 5; ++i)
        f.add(QStringLiteral("a%1").arg(i));
    f.list->beginUpdate();
    for (int i = 0; i < 100; ++i)
        f.add(QStringLiteral("b%1").arg(i));
    // Inside a batch the list already counts all 105 rows; the model's row count is checked only
    // after endUpdate.
    QCOMPARE(f.list->rootNodeCount(), 105);
    f.list->endUpdate();
    QCOMPARE(f.list->model()->rowCount(), 105);
    QCOMPARE(f.list->model()->index(3, 0).data().toString(), QStringLiteral("a3"));

    f.list->setSelected(f.list->nodeAt(50), true);
    f.list->deleteNode(f.list->nodeAt(0));
    f.list->deleteNode(f.list->nodeAt(103));
    // Growing to 110 and then shrinking to 20 exercises both directions of setRootNodeCount.
    f.list->setRootNodeCount(110);
    f.list->setRootNodeCount(20);
    QCOMPARE(f.list->model()->rowCount(), 20);
    f.list->reinitNodes();
    f.list->setColumns({column(QStringLiteral("Jedan"))});
    QCOMPARE(f.list->model()->columnCount(), 1);
    QCOMPARE(f.list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Jedan"));
    f.list->clear();
    QCOMPARE(f.list->model()->rowCount(), 0);
    f.list->setRootNodeCount(3);
    QCOMPARE(f.list->nodeData(f.list->nodeAt(2))->tag, 2);
}

void TestNodeList::columnsKeepTheirSettings()
{
    Fixture f(2);
    NodeColumn label = column(QStringLiteral("Svojstvo"), 110);
    label.minWidth = label.maxWidth = 110;
    label.alignment = Qt::AlignCenter;
    label.background = QColor(246, 243, 231);
    NodeColumn value = column(QStringLiteral("Podatak"), 200);
    value.minWidth = 150;
    value.maxWidth = 300;
    NodeColumn last = column(QStringLiteral("Zadnji"), 80);
    f.list->setColumns({label, value, last});
    f.list->setLastColumnFills(true);
    f.list->setHeaderHeight(22);
    QHeaderView *header = f.list->header();
    // A column whose minimum and maximum widths are equal becomes fixed. The value column clamps a
    // resize to 40 up to 150 and a resize to 900 down to 300, and the last column fills the rest.
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(header->sectionSize(0), 110);
    header->resizeSection(1, 40);
    QCOMPARE(header->sectionSize(1), 150);
    header->resizeSection(1, 900);
    QCOMPARE(header->sectionSize(1), 300);
    QVERIFY(header->stretchLastSection());
    QCOMPARE(header->sizeHint().height(), 22);

    // Row 1, column 0 takes the label column's alignment and background; column 1 sets no
    // background, so that role has no value there.
    const QModelIndex cell = f.list->model()->index(1, 0);
    QCOMPARE(cell.data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(), QColor(246, 243, 231));
    QVERIFY(!cell.siblingAtColumn(1).data(Qt::BackgroundRole).isValid());
    QCOMPARE(f.list->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Zadnji"));
    // A column 300 px wide leaves 292 px for its text.
    QCOMPARE(f.list->columnTextWidth(1), 300 - 8);
}

// Focusing a row selects nothing and sends only a focus notification. Focusing the same row again
// sends none, and a null node clears the focus with one more notification.
void TestNodeList::focusIsNotSelection()
{
    Fixture f(3);
    const Node row = f.list->nodeAt(1);
    f.list->setFocusedNode(row);
    QCOMPARE(f.list->focusedNode(), row);
    QVERIFY(!f.list->isSelected(row));
    QCOMPARE(f.list->selectedCount(), 0);
    QCOMPARE(f.focusChanges, QList<Node>{row});
    QVERIFY(f.changes.isEmpty());

    f.list->setFocusedNode(row);
    QCOMPARE(f.focusChanges.size(), 1); // the same row again is no change

    f.list->setFocusedNode(Node());
    QCOMPARE(f.list->focusedNode(), Node());
    QCOMPARE(f.focusChanges, (QList<Node>{row, Node()}));
}

// Clearing drops focus and selection without sending anything.
void TestNodeList::clearSendsNoNotification()
{
    Fixture f(3);
    f.list->setMultiSelect(true);
    f.list->setSelected(f.list->nodeAt(0), true);
    f.list->setFocusedNode(f.list->nodeAt(2));
    f.forget();

    f.list->clear();
    QVERIFY(f.focusChanges.isEmpty());
    QVERIFY(f.changes.isEmpty());
    QCOMPARE(f.list->focusedNode(), Node());
    QCOMPARE(f.list->selectedCount(), 0);

    // Nor does the keyboard bring a focused row back by itself.
    f.add(QStringLiteral("new"));
    QVERIFY(f.show());
    f.other->setFocus(Qt::OtherFocusReason);
    f.list->setFocus(Qt::TabFocusReason);
    QVERIFY(f.list->hasFocus());
    QCOMPARE(f.list->focusedNode(), Node());
    QVERIFY(f.focusChanges.isEmpty());
}

void TestNodeList::deleteLeavesNoFocusAndKeepsSelection_data()
{
    QTest::addColumn<bool>("multi");
    QTest::newRow("multiple selection") << true;
    QTest::newRow("single selection") << false;
}

// With single selection only row 1 is selected; with multiple selection rows 3 and 1 are. Deleting
// the focused row 3 sends one focus notification with a null node, leaves row 1 selected and moves
// row 4 up to index 3.
void TestNodeList::deleteLeavesNoFocusAndKeepsSelection()
{
    QFETCH(bool, multi);
    Fixture f(5);
    f.list->setMultiSelect(multi);
    const Node one = f.list->nodeAt(1), three = f.list->nodeAt(3), four = f.list->nodeAt(4);
    if (multi)
        f.list->setSelected(three, true);
    f.list->setSelected(one, true);
    f.list->setFocusedNode(three);
    f.forget();

    f.list->deleteNode(three);
    QCOMPARE(f.focusChanges, QList<Node>{Node()});
    QCOMPARE(f.list->focusedNode(), Node());
    QCOMPARE(f.list->selectedNodes(), QList<Node>{one});
    QCOMPARE(f.list->nodeAt(3), four);
    QCOMPARE(f.list->rootNodeCount(), 4);

    // Deleting a row that is not focused leaves the focus where it is.
    f.list->setFocusedNode(four);
    f.forget();
    f.list->deleteNode(f.list->nodeAt(0));
    QCOMPARE(f.list->focusedNode(), four);
    QVERIFY(f.focusChanges.isEmpty());
    QCOMPARE(f.list->selectedNodes(), QList<Node>{one});

    // Nor does deleting the focused, selected row hand either to a neighbour.
    f.list->setSelected(four, true);
    // With single selection, selecting the former row 4 replaced row 1, so deleting it leaves
    // nothing selected; with multiple selection row 1 stays.
    f.list->deleteNode(four);
    QCOMPARE(f.list->focusedNode(), Node());
    QCOMPARE(f.list->selectedNodes(), multi ? QList<Node>{one} : QList<Node>{});
}

// A handle to a deleted row must not come to mean a row added later, a row of another list, or any
// row after clear. Every query on such a handle answers as it would for a null node.
void TestNodeList::deletedHandlesResolveToNothing()
{
    Fixture f(4);
    Fixture g(4);
    const Node gone = f.list->nodeAt(1);
    const Node last = f.list->nodeAt(3);
    f.list->deleteNode(gone);
    for (int i = 0; i < 3; ++i)
        f.add(QStringLiteral("later"));
    QCOMPARE(f.list->indexOf(gone), -1);
    QCOMPARE(f.list->nodeData(gone), nullptr);
    QCOMPARE(f.list->nextNode(gone), Node());
    QCOMPARE(f.list->indexOf(last), 2);
    f.list->setFocusedNode(gone);
    f.list->setSelected(gone, true);
    QCOMPARE(f.list->focusedNode(), Node());
    QCOMPARE(f.list->selectedCount(), 0);
    QVERIFY(!f.list->editNode(gone, 0));

    // Handles of one list are nothing to another.
    QCOMPARE(g.list->indexOf(last), -1);
    QCOMPARE(g.list->nodeData(f.list->nodeAt(0)), nullptr);

    f.list->clear();
    f.add(QStringLiteral("after clear"));
    QCOMPARE(f.list->indexOf(last), -1);
    QCOMPARE(f.list->nodeData(last), nullptr);
}

// Selected rows come back in row order, whatever order they were selected in.
void TestNodeList::selectedNodesTopToBottom()
{
    Fixture f(6);
    f.list->setMultiSelect(true);
    const Node n1 = f.list->nodeAt(1), n3 = f.list->nodeAt(3), n4 = f.list->nodeAt(4), n5 = f.list->nodeAt(5);
    f.list->setSelected(n4, true);
    f.list->setSelected(n1, true);
    f.list->setSelected(n3, true);
    QCOMPARE(f.list->selectedNodes(), (QList<Node>{n1, n3, n4}));
    QCOMPARE(f.list->firstSelected(), n1);
    QCOMPARE(f.list->selectedCount(), 3);

    // Picked by the user from the bottom up, with Ctrl and Shift.
    QVERIFY(f.show());
    // Clicking row 5 and then Ctrl-clicking 3 and 1 gives rows 1, 3 and 5, and the last change
    // reports row 1. Clicking row 4 and Shift-clicking row 1 then selects the range 1 to 4.
    f.click(n5);
    f.click(n3, Qt::ControlModifier);
    f.click(n1, Qt::ControlModifier);
    QCOMPARE(f.list->selectedNodes(), (QList<Node>{n1, n3, n5}));
    QCOMPARE(f.changes.last(), n1);
    f.click(n4);
    f.click(n1, Qt::ShiftModifier);
    QCOMPARE(f.list->selectedNodes(), (QList<Node>{n1, f.list->nodeAt(2), n3, n4}));
    QCOMPARE(f.list->firstSelected(), n1);
}

// Thousands of rows brought back by undo or shown by a search are selected
// in one step: row by row, each joined all the ranges before it.
void TestNodeList::manyRowsAreSelectedInOneChange()
{
    Fixture f(9);
    f.list->setMultiSelect(true);
    QList<Node> n;
    for (int i = 0; i < 9; ++i)
        n << f.list->nodeAt(i);
    // Row 7 is selected and row 8 deleted before the call, so the single call below meets both an
    // already selected row and a dead handle.
    f.list->setSelected(n[7], true);
    f.list->deleteNode(n[8]);
    f.forget();
    QSignalSpy selections(f.list->selectionModel(), &QItemSelectionModel::selectionChanged);
    // Any order, twice over, a deleted handle and one already selected.
    f.list->selectNodes({n[5], n[1], n[2], n[8], n[3], n[1], n[7]});
    // The whole set sends one selectionChanged signal and one change notification. Focus stays
    // unset, and an empty set sends nothing more.
    QCOMPARE(selections.size(), 1);
    QCOMPARE(f.changes.size(), 1);
    QCOMPARE(f.list->selectedNodes(), (QList<Node>{n[1], n[2], n[3], n[5], n[7]}));
    QVERIFY(!f.list->focusedNode());
    f.list->selectNodes({});
    QCOMPARE(selections.size(), 1);

    // A list of one selected row keeps the last one given.
    f.list->setMultiSelect(false);
    f.list->selectNodes({n[2], n[4]});
    QCOMPARE(f.list->selectedNodes(), (QList<Node>{n[4]}));
}

void TestNodeList::clicksAndKeysFocusAndSelect()
{
    Fixture f(4);
    QVERIFY(f.show());
    const Node n1 = f.list->nodeAt(1), n2 = f.list->nodeAt(2);
    // A click on either column picks its row, focusing and selecting it with one notification of
    // each. Down then moves both focus and selection to the next row.
    f.click(n1, {}, 1); // anywhere on the row
    QCOMPARE(f.list->focusedNode(), n1);
    QCOMPARE(f.list->selectedNodes(), QList<Node>{n1});
    QCOMPARE(f.focusChanges, QList<Node>{n1});
    QCOMPARE(f.changes, QList<Node>{n1});

    QTest::keyClick(f.list, Qt::Key_Down);
    QCOMPARE(f.list->focusedNode(), n2);
    QCOMPARE(f.list->selectedNodes(), QList<Node>{n2});

    // Single selection: the program's choice replaces the row.
    f.list->setSelected(n1, true);
    // In single selection, selecting from code replaces the selected row but leaves the focus on
    // row 2. Deselecting reports a change with a null node.
    QCOMPARE(f.list->selectedNodes(), QList<Node>{n1});
    QCOMPARE(f.list->focusedNode(), n2);
    QCOMPARE(f.changes.last(), n1);
    f.list->setSelected(n1, false);
    QCOMPARE(f.changes.last(), Node());
}

// The init callback binds rows to tags in reverse, so after reinit row 0 shows "Row 3". All four
// rows are inited again, focus and selection stay at the same positions, and no notification is
// sent.
void TestNodeList::reinitKeepsFocusAndSelection()
{
    Fixture f(4);
    int inits = 0;
    f.list->OnInitNode = [&](Node node) {
        ++inits;
        f.list->nodeData(node)->tag = 3 - f.list->indexOf(node); // bound by position, reversed
    };
    f.list->setFocusedNode(f.list->nodeAt(1));
    f.list->setSelected(f.list->nodeAt(2), true);
    f.forget();
    f.list->reinitNodes();
    QCOMPARE(inits, 4);
    QCOMPARE(f.list->focusedNode(), f.list->nodeAt(1));
    QCOMPARE(f.list->selectedNodes(), QList<Node>{f.list->nodeAt(2)});
    QVERIFY(f.focusChanges.isEmpty());
    QVERIFY(f.changes.isEmpty());
    QCOMPARE(f.list->model()->index(0, 0).data().toString(), QStringLiteral("Row 3"));
}

// With variable heights, each of the three rows is measured once, however often its height is
// read. The plain row keeps its given 20, and both multi-line rows get the wrapped height,
// including the one marked after it was added.
void TestNodeList::heightsAskedOnAddAndResizeNotOnEdit()
{
    Fixture f;
    f.list->setVariableNodeHeight(true);
    const QString words = QStringLiteral("jedan dva tri četiri pet šest sedam osam devet deset");
    f.list->beginUpdate();
    const Node plain = f.add(QStringLiteral("plain"), false, 20);
    const Node wrapped = f.add(words, true);
    // Marked multi-line only after it was added, as an owner may do.
    const Node late = f.add(words);
    f.list->setNodeMultiLine(late, true);
    f.list->endUpdate();
    QVERIFY(f.show());
    QCoreApplication::processEvents();
    for (const Node node : {plain, wrapped, late})
        f.list->nodeHeight(node);
    QCOMPARE(f.measured.size(), 3);
    QCOMPARE(f.list->nodeHeight(plain), 20);
    const int wide = f.list->nodeHeight(wrapped);
    QCOMPARE(wide, f.list->wrappedTextHeight(words, 0));
    QCOMPARE(f.list->nodeHeight(late), wide);
    QCOMPARE(f.list->visualRect(f.list->model()->index(1, 0)).height(), wide);

    // Narrowing column 0 to 60 measures all three rows again and makes the wrapped row taller; its
    // drawn rectangle follows the new height.
    f.list->header()->resizeSection(0, 60);
    QCoreApplication::processEvents();
    for (const Node node : {plain, wrapped, late})
        f.list->nodeHeight(node);
    QCOMPARE(f.measured.size(), 6);
    QVERIFY(f.list->nodeHeight(wrapped) > wide);
    QCOMPARE(f.list->visualRect(f.list->model()->index(1, 0)).height(), f.list->nodeHeight(wrapped));

    // Storing an edit with Ctrl+Return sends one store and then no measure request, even after
    // events are processed.
    f.forget();
    QVERIFY(f.list->editNode(wrapped, 0));
    QTest::keyClicks(f.editor(), QStringLiteral(" jedanaest dvanaest trinaest cetrnaest"));
    QTest::keyClick(f.editor(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f.stored.size(), 1);
    QCoreApplication::processEvents();
    f.list->nodeHeight(wrapped);
    QVERIFY(f.measured.isEmpty());
}

void TestNodeList::measureHandlerMayRemoveRows_data()
{
    QTest::addColumn<bool>("clearAll");
    QTest::newRow("list cleared") << true;
    QTest::newRow("row above deleted") << false;
}

void TestNodeList::measureHandlerMayRemoveRows()
{
    // An owner may rebuild its rows from inside the measure callback; the
    // height must land on the measured row, never on freed or other rows.
    QFETCH(bool, clearAll);
    Fixture f;
    f.list->setDefaultNodeHeight(21); // every row's start height
    for (int i = 0; i < 3; ++i)
        f.add(QStringLiteral("Row %1").arg(i));
    f.list->setVariableNodeHeight(true);
    const Node first = f.list->nodeAt(0), measured = f.list->nodeAt(1), last = f.list->nodeAt(2);
    f.list->OnMeasureItem = [&](Node node, int &height) {
        if (node != measured)
            return;
        if (clearAll)
            f.list->clear();
        else
            f.list->deleteNode(first);
        height = 33;
    };
    QCOMPARE(f.list->nodeHeight(measured), 33);
    if (clearAll) {
        QCOMPARE(f.list->rootNodeCount(), 0);
    } else {
        // The measured row was row 1, so once row 0 is deleted it becomes row 0 and keeps its 33,
        // while the last row keeps the default 21.
        QCOMPARE(f.list->indexOf(measured), 0);
        QCOMPARE(f.list->nodeHeight(measured), 33);
        QCOMPARE(f.list->nodeHeight(last), 21);
    }
}

// A line editor opens holding the row's text. Return with nothing changed stores nothing and gives
// focus back to the list. Typing then replaces the old text, and keypad Enter stores exactly
// "Novo".
void TestNodeList::enterStoresOnlyAChange()
{
    Fixture f(3);
    QVERIFY(f.show());
    const Node row = f.list->nodeAt(1);
    QVERIFY(f.list->editNode(row, 0));
    QVERIFY(qobject_cast<QLineEdit *>(f.editor()));
    QCOMPARE(qobject_cast<QLineEdit *>(f.editor())->text(), QStringLiteral("Row 1"));
    QTest::keyClick(f.editor(), Qt::Key_Return);
    QVERIFY(!f.list->isEditing());
    QVERIFY(f.stored.isEmpty());
    QVERIFY(f.list->hasFocus());

    QVERIFY(f.list->editNode(row, 0));
    QTest::keyClicks(f.editor(), QStringLiteral("Novo"));
    QTest::keyClick(f.editor(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(!f.list->isEditing());
    QCOMPARE(f.stored, (QList<QPair<Node, QString>>{{row, QStringLiteral("Novo")}}));
}

// Escape closes the editor, stores nothing and leaves the text map as it was.
void TestNodeList::escapeDiscards()
{
    Fixture f(2);
    QVERIFY(f.show());
    QVERIFY(f.list->editNode(f.list->nodeAt(0), 0));
    QCOMPARE(f.list->editedNode(), f.list->nodeAt(0));
    QTest::keyClicks(f.editor(), QStringLiteral("xyz"));
    QTest::keyClick(f.editor(), Qt::Key_Escape);
    QVERIFY(!f.list->isEditing());
    QCOMPARE(f.list->editedNode(), Node());
    QVERIFY(f.stored.isEmpty());
    QCOMPARE(f.texts[0], QStringLiteral("Row 0"));
}

void TestNodeList::multiLineEnterAddsLineCtrlEnterCommits_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Enter)
                                << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::KeypadModifier);
}

// In a multi-line editor, Return and keypad Enter add lines and only the Ctrl form commits. The
// editor opens with its cursor at the end, so the stored text is the old line, a newline, "drugi"
// and a newline, with the no-break space kept.
void TestNodeList::multiLineEnterAddsLineCtrlEnterCommits()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Fixture f;
    const Node row = f.add(QStringLiteral("prvi\u00a0red"), true); // the no-break space stays as it is
    QVERIFY(f.show());
    QVERIFY(f.list->editNode(row, 0));
    QVERIFY(qobject_cast<QPlainTextEdit *>(f.editor()));
    QTest::keyClick(f.editor(), Qt::Key_Return);
    QTest::keyClicks(f.editor(), QStringLiteral("drugi"));
    QTest::keyClick(f.editor(), Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(f.list->isEditing());
    QVERIFY(f.stored.isEmpty());
    QTest::keyClick(f.editor(), Qt::Key(key), modifiers);
    QVERIFY(!f.list->isEditing());
    QCOMPARE(f.stored, (QList<QPair<Node, QString>>{{row, QStringLiteral("prvi\u00a0red\ndrugi\n")}}));

    // Unchanged, Ctrl+Enter stores nothing.
    f.forget();
    QVERIFY(f.list->editNode(row, 0));
    QTest::keyClick(f.editor(), Qt::Key(key), modifiers);
    QVERIFY(!f.list->isEditing());
    QVERIFY(f.stored.isEmpty());
}

// Each row sets whether losing focus stores, for a one-line or a multi-line editor, with focus
// taken either by Tab or by another widget.
void TestNodeList::focusOutStoresOrDiscards_data()
{
    QTest::addColumn<bool>("store");
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<bool>("byTab");
    QTest::newRow("store, line") << true << false << false;
    QTest::newRow("discard, line") << false << false << false;
    QTest::newRow("store, lines") << true << true << false;
    QTest::newRow("discard, lines") << false << true << false;
    QTest::newRow("store, Tab") << true << false << true;
    QTest::newRow("discard, Tab") << false << false << true;
}

// Moving focus away always ends the edit. Whether the typed text is stored depends only on
// setStoreOnFocusOut, and Tab must hand focus on to the line edit.
void TestNodeList::focusOutStoresOrDiscards()
{
    QFETCH(bool, store);
    QFETCH(bool, multiLine);
    QFETCH(bool, byTab);
    Fixture f;
    const Node row = f.add(QStringLiteral("staro"), multiLine);
    f.list->setStoreOnFocusOut(store);
    QVERIFY(f.show());
    QVERIFY(f.list->editNode(row, 0));
    QTest::keyClicks(f.editor(), QStringLiteral("novo"));
    if (byTab)
        QTest::keyClick(f.editor(), Qt::Key_Tab);
    else
        f.other->setFocus(Qt::OtherFocusReason);
    QVERIFY(!f.list->isEditing());
    QCOMPARE(f.stored.size(), store ? 1 : 0);
    if (byTab)
        QVERIFY(f.other->hasFocus());
}

// Clicking another row stores the open edit first, then focuses and selects the clicked row.
void TestNodeList::clickOnAnotherRowCommitsThenSelects()
{
    Fixture f(3);
    f.list->setStoreOnFocusOut(false); // a click in the list stores all the same
    QVERIFY(f.show());
    const Node n0 = f.list->nodeAt(0), n2 = f.list->nodeAt(2);
    QVERIFY(f.list->editNode(n0, 0));
    QTest::keyClicks(f.editor(), QStringLiteral("X"));
    f.click(n2);
    QVERIFY(!f.list->isEditing());
    QCOMPARE(f.stored, (QList<QPair<Node, QString>>{{n0, QStringLiteral("X")}}));
    QCOMPARE(f.list->selectedNodes(), QList<Node>{n2});
    QCOMPARE(f.list->focusedNode(), n2);
}

// OnEditing records row × 10 + column, so 21 means row 2, column 1. The first request is refused
// and leaves focus unset. The second is allowed and focuses the row without selecting it.
void TestNodeList::editingAskedAndFocusesWithoutSelecting()
{
    Fixture f(3);
    QList<int> asked;
    bool allow = false;
    f.list->OnEditing = [&](Node node, int column, bool &allowed) {
        asked.append(f.list->indexOf(node) * 10 + column);
        allowed = allow;
    };
    QVERIFY(f.show());
    QVERIFY(!f.list->editNode(f.list->nodeAt(2), 1));
    QVERIFY(!f.list->isEditing());
    QCOMPARE(f.list->focusedNode(), Node());
    allow = true;
    QVERIFY(f.list->editNode(f.list->nodeAt(2), 1));
    QCOMPARE(asked, (QList<int>{21, 21}));
    QCOMPARE(f.list->focusedNode(), f.list->nodeAt(2));
    QCOMPARE(f.list->selectedCount(), 0);
    // The editor lies over the cell it edits.
    const QRect cell = f.list->visualRect(f.list->model()->index(2, 1));
    QCOMPARE(f.editor()->geometry(), cell);
}

void TestNodeList::rowChangesCancelAnEdit_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("clear") << QStringLiteral("clear");
    QTest::newRow("delete") << QStringLiteral("delete");
    QTest::newRow("reinit") << QStringLiteral("reinit");
    QTest::newRow("shrink") << QStringLiteral("shrink");
}

// With store-on-focus-out on and the text changed, each of clearing, deleting the edited row,
// reinit and shrinking to one row must end the edit without storing.
void TestNodeList::rowChangesCancelAnEdit()
{
    QFETCH(QString, operation);
    Fixture f(3);
    f.list->setStoreOnFocusOut(true);
    QVERIFY(f.show());
    const Node row = f.list->nodeAt(2);
    QVERIFY(f.list->editNode(row, 0));
    QTest::keyClicks(f.editor(), QStringLiteral("changed"));
    if (operation == QLatin1String("clear"))
        f.list->clear();
    else if (operation == QLatin1String("delete"))
        f.list->deleteNode(row);
    else if (operation == QLatin1String("reinit"))
        f.list->reinitNodes();
    else
        f.list->setRootNodeCount(1);
    QVERIFY(!f.list->isEditing());
    QVERIFY(f.stored.isEmpty());
    // Once deferred deletes are flushed, no editor child named NodeListEditor may remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.list->findChild<QWidget *>(QStringLiteral("NodeListEditor")));
}

void TestNodeList::textGuardRefusesInput()
{
    Fixture f;
    const Node line = f.add(QStringLiteral("a"));
    const Node lines = f.add(QStringLiteral("b"), true);
    TextGuard guard;
    // The guard names a problem whenever the text holds '#', and none otherwise.
    guard.problem = [](const QString &, const QString &text, bool) {
        return text.contains(u'#') ? QStringLiteral("Znak # se ne može spremiti.") : QString();
    };
    f.list->setTextGuard(guard);
    QVERIFY(f.show());
    for (const Node node : {line, lines}) {
        QVERIFY(f.list->editNode(node, 0));
        // End puts the cursor after the old text. The '#' is refused, so both the one-line and the
        // multi-line row gain only "xy".
        QTest::keyClick(f.editor(), Qt::Key_End);
        QTest::keyClicks(f.editor(), QStringLiteral("x#y"));
        QTest::keyClick(f.editor(), Qt::Key_Return, Qt::ControlModifier);
    }
    QCOMPARE(f.stored,
             (QList<QPair<Node, QString>>{{line, QStringLiteral("axy")}, {lines, QStringLiteral("bxy")}}));
}

void TestNodeList::clickToEditAfterDelay_data()
{
    QTest::addColumn<bool>("selectedMode");
    QTest::newRow("focused row") << false;
    QTest::newRow("selected row") << true;
}

// Click-to-edit with a 100 ms delay, checked in both the focused-row and the selected-row mode.
void TestNodeList::clickToEditAfterDelay()
{
    QFETCH(bool, selectedMode);
    Fixture f(3);
    f.list->setClickToEdit(
        selectedMode ? NodeList::ClickToEdit::SelectedRow : NodeList::ClickToEdit::FocusedRow, 100);
    QVERIFY(f.show());
    const Node n0 = f.list->nodeAt(0), n1 = f.list->nodeAt(1);

    // A first click only picks the row.
    f.click(n1);
    QVERIFY(!f.list->pendingClickEdit());
    QVERIFY(!f.list->isEditing());

    // On the row picked before, the click edits once the delay is over.
    f.click(n1);
    QCOMPARE(f.list->pendingClickEdit(), n1);
    QVERIFY(!f.list->isEditing());
    // Waits up to 2 s for the delayed edit; once it has opened, no edit is pending any more.
    QTRY_VERIFY_WITH_TIMEOUT(f.list->isEditing(), 2000);
    QCOMPARE(f.list->editedNode(), n1);
    QVERIFY(!f.list->pendingClickEdit());
    f.list->cancelEdit();

    // Another key or click within the delay calls it off.
    f.click(n1);
    QCOMPARE(f.list->pendingClickEdit(), n1);
    QTest::keyClick(f.list, Qt::Key_Shift);
    QVERIFY(!f.list->pendingClickEdit());
    f.click(n1);
    // The second click on row 1 arms an edit, and clicking row 0 before the delay ends drops it
    // and picks row 0 instead.
    f.click(n0);
    QVERIFY(!f.list->pendingClickEdit());
    QVERIFY(!f.list->isEditing());

    // A row that is focused but not selected (or the reverse) does not qualify.
    f.list->setSelected(n0, false);
    // Row 0 is deselected first. In selected-row mode row 1 is then focused but not selected; in
    // focused-row mode it is selected while focus stays on row 0. Either way, clicking it arms
    // nothing.
    if (selectedMode) {
        f.list->setFocusedNode(n1);
    } else {
        f.list->setSelected(n1, true);
        f.list->setFocusedNode(n0);
    }
    f.click(n1);
    QVERIFY(!f.list->pendingClickEdit());
    QVERIFY(!f.list->isEditing());

    // A double click edits at once.
    QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, {}, f.centre(n0));
    QVERIFY(f.list->isEditing());
    QCOMPARE(f.list->editedNode(), n0);
}

// A right click on row 2 asks for the menu with row 2, and one below the last row asks with a null
// node. The Menu key and Shift+F10 ask with the focused row 0. None of this moves focus or
// selection.
void TestNodeList::popupGetsRowUnderPointer()
{
    Fixture f(3);
    f.list->setMultiSelect(true);
    QList<Node> asked;
    f.list->OnGetPopupMenu = [&](Node node, const QPoint &) -> QMenu * {
        asked.append(node);
        return nullptr;
    };
    QVERIFY(f.show());
    const Node n0 = f.list->nodeAt(0), n2 = f.list->nodeAt(2);
    f.list->setSelected(n0, true);
    f.list->setFocusedNode(n0);
    f.forget();

    QTest::mouseClick(f.list->viewport(), Qt::RightButton, {}, f.centre(n2));
    const QPoint below(10, f.list->visualRect(f.list->model()->index(2, 0)).bottom() + 30);
    QTest::mouseClick(f.list->viewport(), Qt::RightButton, {}, below);
    QTest::keyClick(f.list, Qt::Key_Menu);
    QTest::keyClick(f.list, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(asked, (QList<Node>{n2, Node(), n0, n0}));
    // Neither focus nor selection moved.
    QCOMPARE(f.list->selectedNodes(), QList<Node>{n0});
    QCOMPARE(f.list->focusedNode(), n0);
    QVERIFY(f.focusChanges.isEmpty());
    QVERIFY(f.changes.isEmpty());
}

// Typing "be" jumps to "beta" and reports the change while the search is on. Once the search times
// out, a change made from code reports it off.
void TestNodeList::keyboardSearchIsReported()
{
    Fixture f;
    f.add(QStringLiteral("alfa"));
    const Node beta = f.add(QStringLiteral("beta"));
    QList<bool> searching;
    f.list->OnChange = [&](Node) { searching.append(f.list->isIncrementalSearching()); };
    QVERIFY(f.show());
    QTest::keyClicks(f.list, QStringLiteral("be"));
    QCOMPARE(f.list->focusedNode(), beta);
    QCOMPARE(searching, QList<bool>{true});
    QTRY_VERIFY_WITH_TIMEOUT(!f.list->isIncrementalSearching(), 5000);
    f.list->setSelected(f.list->nodeAt(0), true);
    QCOMPARE(searching, (QList<bool>{true, false}));
}

QTEST_MAIN(TestNodeList)
#include "tst_nodelist.moc"
