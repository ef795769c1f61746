// Undo and redo as a teacher uses them: every kind of change, made through
// the window's own controls, is taken back and done again by the keys and
// the buttons, and both the saved data.xml and what the window shows come
// back exactly as they were.

#include "data/datafile.h"
#include "main/carryoverdialog.h"
#include "main/importdialog.h"
#include "main/main.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

#include <functional>

namespace {

// What leads up to an action (picking rows, a tab), and the action itself.
struct Action
{
    // Runs before the test takes its "before" snapshots, so any selection or tab change made here
    // belongs to the starting state; it must push no undo step, since the test expects exactly one
    // step after act.
    std::function<void(TMainForm *)> setUp;
    // Takes the fixture as well, so an action can write extra files into the fixture's folder, as
    // the import action does.
    std::function<void(TMainForm *, MainFixture &)> act;
};

// Row indexes used by the actions refer to this order: class row 0 is 5.a, row 1 is 8.b (renamed
// to 8.c) and row 2 is 9.b (moved up).
const QList<QByteArray> kClasses = {"5.a", "8.b", "9.b", "7.c"};
// 5.a, the class picked at start, gets Biljke and Zrak, so the topic list shows two rows and
// topicRows({1, 0}) selects both of them.
const QList<std::pair<QByteArray, QByteArray>> kTopics = {
    {"5.a", "Biljke"}, {"8.b", "Voda"}, {"9.b", "Stara"}, {"5.a", "Zrak"}, {"7.c", "Tlo"}};

// What the exit save would write now, by the program's own code.
QByteArray fileNow(TMainForm *form)
{
    // Lets a test compare the plan in memory with data.xml on disk byte for byte, without waiting
    // for a save.
    return serializeDataFile(form->dataFileSnapshot());
}

// Encodes a list as its row texts for one column, joined by '|', followed by the focused row index
// and the selected row indexes in the order selectedNodes() returns them; for example "a|b focus=1
// selected=0".
QString rows(NodeList *list, int column = 0)
{
    QStringList selected;
    for (const Node node : list->selectedNodes())
        selected << QString::number(list->indexOf(node));
    return rowTexts(list, column).join(QLatin1Char('|')) + QStringLiteral(" focus=%1 selected=%2")
                                                               .arg(list->indexOf(list->focusedNode()))
                                                               .arg(selected.join(QLatin1Char(',')));
}

// Everything the window shows of the plan.
QString viewOf(TMainForm *form)
{
    // All selector entries are kept, not just the current one, so a rename or reorder of classes
    // shows up even when the current index stays the same.
    QStringList choices;
    for (int i = 0; i < form->RazrediFilter->count(); ++i)
        choices << form->RazrediFilter->itemText(i);
    // One line each for the tab index, the selector, the topic list, the grid's column 1, the
    // class list, the three text fields, the printer and the set-up flag; a failed comparison then
    // shows which part differs.
    return QStringList({QStringLiteral("tab %1").arg(form->PageControl1->currentIndex()),
                        QStringLiteral("selector %1 @%2")
                            .arg(choices.join(QLatin1Char('|')))
                            .arg(form->RazrediFilter->currentIndex()),
                        QStringLiteral("topics ") + rows(form->TemeTree),
                        QStringLiteral("grid ") + rowTexts(form->TemaTree, 1).join(QLatin1Char('|')),
                        QStringLiteral("classes ") + rows(form->RazrediTree), form->PredmetNaziv->text(),
                        form->Ucitelj->text(), form->Podnaslov->text(), form->Pisaci->currentText(),
                        form->PrintSettings->isChecked() ? QStringLiteral("setup") : QString()})
        .join(QLatin1Char('\n'));
}

// Keys go to the focused widget, so an editor holding focus gets the first chance at the undo keys
// (typingIsTakenBackFirst depends on this); if nothing has focus, they go to the form.
void press(TMainForm *form, const QKeySequence &keys)
{
    // A menu that has just closed may have left no window active.
    form->activateWindow();
    // Activation can take effect later, so this polls until the window is active before sending
    // any keys.
    QTRY_VERIFY(form->isActiveWindow());
    QWidget *focus = QApplication::focusWidget();
    QTest::keySequence(focus ? focus : form, keys);
}

void click(QWidget *widget)
{
    // QTest clicks at the widget's centre when no position is given.
    QTest::mouseClick(widget, Qt::LeftButton);
}

void clickTab(TMainForm *form, QWidget *page)
{
    QTabBar *bar = form->PageControl1->tabBar();
    // Clicks the centre of the page's tab, so the change goes through the tab bar as a user's
    // would, not through setCurrentIndex.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form->PageControl1->indexOf(page)).center());
}

void clickRow(NodeList *list, int row, int column = 0, Qt::KeyboardModifiers modifiers = {})
{
    // The click lands on the cell's visual rectangle, so the row must already be scrolled into
    // view; manySelectedRowsComeBackInOneChange scrolls before each click.
    const QRect rect = list->visualRect(list->model()->index(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// Types into the editor the grid opens for a row, and ends the edit.
void editGridRow(TMainForm *form, int row, const QString &text, bool multiLine)
{
    // Column 1 holds the values; clicking it opens the editor, which may appear only later, hence
    // the polling.
    clickRow(form->TemaTree, row, 1);
    QTRY_VERIFY(form->TemaTree->isEditing());
    QWidget *editor = QApplication::focusWidget();
    // Ctrl+A selects the old value, so the typed text replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // For a multi-line value, Return is pressed between lines to put each part on a line of its
    // own.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, lines[i]);
    }
    // A multi-line editor takes plain Return as a new line, so it is closed with Ctrl+Return; a
    // one-line editor closes on Return. The next line checks that the edit has ended.
    QTest::keyClick(editor, Qt::Key_Return, multiLine ? Qt::ControlModifier : Qt::NoModifier);
    QVERIFY(!form->TemaTree->isEditing());
}

// Right-clicks the first topic and picks the first enabled entry of the
// move (0) or copy (1) submenu, by keys, while the menu runs.
void topicMenu(TMainForm *form, int submenu)
{
    // The right click runs the menu inside mouseClick, so the keys are queued and run once the
    // menu's event loop is turning. One Down reaches the move submenu and two reach the copy
    // submenu; Right opens it, and Return picks its highlighted entry.
    QMetaObject::invokeMethod(
        form,
        [submenu]() {
            QWidget *menu = QApplication::activePopupWidget();
            for (int i = 0; i <= submenu; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Right);
            // After Right, the open submenu is the active popup, so it is looked up again.
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        },
        Qt::QueuedConnection);
    // Row 0 is selected by every setUp that leads here, so the menu acts on the selection.
    const QRect rect = form->TemeTree->visualRect(form->TemeTree->model()->index(0, 0));
    QTest::mouseClick(form->TemeTree->viewport(), Qt::RightButton, {}, rect.center());
}

void typeInField(QLineEdit *field, const QString &text, Qt::Key endKey)
{
    // The click gives the field focus, and End puts the cursor after the existing text, so the
    // text is appended (the subject becomes "... i kemija"); the end key leaves the field, which
    // is when the typing becomes an undo step.
    click(field);
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, endKey);
}

void toggleItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // The click makes the item current, and Space is then pressed on the tree so the key acts on
    // that item.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QTest::keyClick(tree, Qt::Key_Space);
}

void accept(QDialogButtonBox *buttons)
{
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    // Polls until OK is enabled, since the dialog may enable it only after the marks take effect.
    QTRY_VERIFY(ok->isEnabled());
    click(ok);
}

// Maps each name to its action; the names serve as data rows and as lookup keys. QMap sorts keys,
// so data rows run in alphabetical order.
QMap<QString, Action> actions()
{
    const auto none = [](TMainForm *) {};
    const auto classesTab = [](TMainForm *f) { clickTab(f, f->TabSheet2); };
    // Switches to the classes tab first, because the class list can be clicked only while its page
    // is shown.
    const auto classRow = [](int row) {
        return [row](TMainForm *f) {
            clickTab(f, f->TabSheet2);
            clickRow(f->RazrediTree, row);
        };
    };
    // The first click replaces any selection, and each later Ctrl-click adds a row to it.
    const auto topicRows = [](QList<int> rows) {
        return [rows](TMainForm *f) {
            clickRow(f->TemeTree, rows.first());
            for (qsizetype i = 1; i < rows.size(); ++i)
                clickRow(f->TemeTree, rows[i], 0, Qt::ControlModifier);
        };
    };
    // Holds a member pointer rather than a widget, so the button is looked up on whichever form
    // the fixture has started.
    const auto clickOn = [](auto button) {
        return [button](TMainForm *f, MainFixture &) { click(f->*button); };
    };
    // Sets the answer before the click, because the confirmation is asked during the click itself.
    const auto answerYesAndClick = [](auto button) {
        return [button](TMainForm *f, MainFixture &) {
            Boxes::setNextAnswer(true);
            click(f->*button);
        };
    };

    QMap<QString, Action> a;
    // Nothing is selected beforehand, so the topic is added to the class the selector picked at
    // start.
    a[QStringLiteral("add topic")] = {none, clickOn(&TMainForm::BitBtn4)};
    // Clicking row 0 focuses it, which puts that topic in the grid, the one the delete removes.
    a[QStringLiteral("delete the topic in the grid")] = {topicRows({0}),
                                                         answerYesAndClick(&TMainForm::BitBtn5)};
    a[QStringLiteral("topic down")] = {topicRows({0}), clickOn(&TMainForm::BitBtn9)};
    a[QStringLiteral("topic up")] = {topicRows({1}), clickOn(&TMainForm::BitBtn8)};
    // With 5.a as the first entry of the move submenu (disabled, being the topics' own class), the
    // first enabled entry moves both topics to the next class.
    a[QStringLiteral("move two topics to another class")] = {
        topicRows({1, 0}), [](TMainForm *f, MainFixture &) { topicMenu(f, 0); }};
    a[QStringLiteral("copy a topic into its class")] = {topicRows({0}),
                                                        [](TMainForm *f, MainFixture &) { topicMenu(f, 1); }};
    a[QStringLiteral("edit a title")] = {
        none, [](TMainForm *f, MainFixture &) { editGridRow(f, 2, QStringLiteral("Oblaci"), false); }};
    a[QStringLiteral("edit key terms")] = {
        none, [](TMainForm *f, MainFixture &) { editGridRow(f, 5, QStringLiteral("kisik\nugljik"), true); }};
    a[QStringLiteral("add class")] = {classesTab, clickOn(&TMainForm::BitBtn2)};
    a[QStringLiteral("delete the selected class")] = {classRow(0), answerYesAndClick(&TMainForm::BitBtn3)};
    a[QStringLiteral("rename a class")] = {classRow(1), [](TMainForm *f, MainFixture &) {
                                               // F2 opens an editor on the current row, which row 1
                                               // became through setUp's click.
                                               QTest::keyClick(f->RazrediTree, Qt::Key_F2);
                                               QWidget *editor = QApplication::focusWidget();
                                               QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                                               QTest::keyClicks(editor, QStringLiteral("8.c"));
                                               QTest::keyClick(editor, Qt::Key_Return);
                                           }};
    a[QStringLiteral("class down")] = {classRow(0), clickOn(&TMainForm::BitBtn7)};
    a[QStringLiteral("class up")] = {classRow(2), clickOn(&TMainForm::BitBtn6)};
    a[QStringLiteral("subject")] = {classesTab, [](TMainForm *f, MainFixture &) {
                                        typeInField(f->PredmetNaziv, QStringLiteral(" i kemija"),
                                                    Qt::Key_Tab);
                                    }};
    a[QStringLiteral("teacher")] = {classesTab, [](TMainForm *f, MainFixture &) {
                                        typeInField(f->Ucitelj, QStringLiteral("Ana Horvat"), Qt::Key_Tab);
                                    }};
    a[QStringLiteral("subtitle")] = {classesTab, [](TMainForm *f, MainFixture &) {
                                         typeInField(f->Podnaslov, QStringLiteral("OS Brezovac"),
                                                     Qt::Key_Tab);
                                     }};
    a[QStringLiteral("printer")] = {classesTab, [](TMainForm *f, MainFixture &) {
                                        f->Pisaci->setFocus();
                                        QTest::keyClick(f->Pisaci, Qt::Key_Up);
                                    }};
    a[QStringLiteral("printer set-up flag")] = {classesTab, clickOn(&TMainForm::PrintSettings)};
    // The dialog is looked up directly, without polling, and two of its class items are marked
    // before it is accepted.
    a[QStringLiteral("new school year")] = {classesTab, [](TMainForm *f, MainFixture &) {
                                                click(f->CarryOverButton);
                                                auto *dialog = f->findChild<CarryOverDialog *>();
                                                QVERIFY(dialog);
                                                // 5.a into a new 6.a, 8.b into the existing 9.b
                                                toggleItem(dialog->Classes, dialog->Classes->topLevelItem(0));
                                                toggleItem(dialog->Classes, dialog->Classes->topLevelItem(1));
                                                accept(dialog->Buttons);
                                            }};
    a[QStringLiteral("topics from another file")] = {
        classesTab, [](TMainForm *f, MainFixture &fixture) {
            // A second plan file, with its own subject, is written next to data.xml so there is
            // something to import.
            const QString other = fixture.folder() + QStringLiteral("/kolegica.xml");
            QFile file(other);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(planFile({"6.a"}, {{"6.a", "Magnetizam"}, {"6.a", "Svjetlost"}}, "Fizika"));
            file.close();
            // Replaces the file dialog with one that returns the prepared path, and restores the
            // default straight after the click so nothing later sees it.
            ImportDialog::setFileChooser([other](QWidget *) { return other; });
            click(f->ImportTopicsButton);
            ImportDialog::setFileChooser({});
            ImportDialog *dialog = nullptr;
            // Polls, because the dialog appears only after the file is read, not during the click.
            QTRY_VERIFY((dialog = f->findChild<ImportDialog *>())); // read beside the window
            toggleItem(dialog->Topics, dialog->Topics->topLevelItem(0));
            accept(dialog->Buttons);
        }};
    return a;
}

} // namespace

class TestUndo : public QObject
{
    Q_OBJECT
private slots:
    void everyActionIsOneStepBackAndForth_data();
    void everyActionIsOneStepBackAndForth();
    void stepsGoBackAndForthInOrder();
    void typingIsTakenBackFirst();
    void manySelectedRowsComeBackInOneChange();
};

void TestUndo::everyActionIsOneStepBackAndForth_data()
{
    // One data row per action name, so each action runs in a fresh fixture.
    QTest::addColumn<QString>("action");
    for (const QString &name : actions().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestUndo::everyActionIsOneStepBackAndForth()
{
    QFETCH(QString, action);
    MainFixture fixture;
    fixture.writeData(planFile(kClasses, kTopics));
    TMainForm *form = fixture.start();
    // The action is fetched by name from a new map, so its lambdas start with no state left over
    // from other rows.
    const Action act = actions().value(action);
    act.setUp(form);
    // Snapshots are taken after setUp, so the selection it made is part of what undo must restore.
    const QByteArray fileBefore = fileNow(form);
    const QString viewBefore = viewOf(form);

    act.act(form, fixture);
    // A QVERIFY inside an action's lambda returns only from that lambda, so the failure flag is
    // checked here to stop the test.
    if (QTest::currentTestFailed())
        return;
    // Each action must be exactly one undo step, however many widgets it touches.
    QCOMPARE(form->undoStack()->count(), 1);
    const QByteArray fileAfter = fileNow(form);
    const QString viewAfter = viewOf(form);
    // An action that changed nothing stored would make the undo checks below pass trivially, so
    // this is checked first.
    QVERIFY(fileAfter != fileBefore);
    // data.xml is written some time after the change, so this polls until the disk matches.
    QTRY_COMPARE(fixture.readData(), fileAfter);
    Boxes::takeShown();

    // Back and forth with the keys, then with the buttons and Ctrl+Y.
    for (int round = 0; round < 2; ++round) {
        // Round 0 undoes with Ctrl+Z and redoes with Ctrl+Shift+Z; round 1 undoes with the button
        // and redoes with Ctrl+Y.
        if (round == 0)
            press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
        else
            click(form->UndoButton);
        QCOMPARE(viewOf(form), viewBefore);
        QTRY_COMPARE(fixture.readData(), fileBefore);
        // With only one step on the stack, nothing is left to undo after it.
        QVERIFY(!form->UndoButton->isEnabled());

        if (round == 0)
            press(form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        else
            press(form, QKeySequence(Qt::CTRL | Qt::Key_Y));
        QCOMPARE(viewOf(form), viewAfter);
        QTRY_COMPARE(fixture.readData(), fileAfter);
        QVERIFY(!form->RedoButton->isEnabled());
    }
    QVERIFY(Boxes::takeShown().isEmpty()); // an undo never asks
    // Stopping makes the exit save, which must write the same bytes as after the redo.
    fixture.stop();
    QCOMPARE(fixture.readData(), fileAfter);
}

// Steps taken back and done again in order, records taken out and put back
// several times over, and a new action after undoing that drops the steps
// that could have been redone.
void TestUndo::stepsGoBackAndForthInOrder()
{
    MainFixture fixture;
    fixture.writeData(planFile(kClasses, kTopics));
    TMainForm *form = fixture.start();
    // The file before the first action and after each; the window as each
    // action began and as it ended.
    QList<QByteArray> files = {fileNow(form)};
    QStringList began;
    QStringList ended;
    const auto begin = [&]() { began << viewOf(form); };
    const auto done = [&]() {
        files << fileNow(form);
        ended << viewOf(form);
    };

    begin();
    click(form->BitBtn4); // Tema6 in 5.a, focused
    done();
    begin();
    editGridRow(form, 2, QStringLiteral("Oblaci"), false);
    done();
    // The row is clicked before begin(), so the selection counts as part of how the next action
    // began.
    clickRow(form->TemeTree, 2);
    begin();
    click(form->BitBtn8); // Oblaci above Zrak
    done();
    clickRow(form->TemeTree, 1);
    begin();
    Boxes::setNextAnswer(true);
    click(form->BitBtn5); // the topic in the grid goes
    done();
    clickTab(form, form->TabSheet2);
    clickRow(form->RazrediTree, 0);
    begin();
    Boxes::setNextAnswer(true);
    click(form->BitBtn3); // 5.a goes; its topics stay
    done();
    // Five actions give five steps.
    QCOMPARE(form->undoStack()->count(), 5);

    // Undoes newest first; after undoing action i, both the file and the window must be as they
    // were when action i began.
    for (qsizetype i = began.size() - 1; i >= 0; --i) {
        press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(fileNow(form), files[i]);
        QCOMPARE(viewOf(form), began[i]);
    }
    // Redoes oldest first; redoing action i brings back files[i + 1] and the window as action i
    // ended.
    for (qsizetype i = 0; i < ended.size(); ++i) {
        press(form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(fileNow(form), files[i + 1]);
        QCOMPARE(viewOf(form), ended[i]);
    }
    QTRY_COMPARE(fixture.readData(), files.last());

    // Three back, then something new: those three can no longer be redone.
    for (int i = 0; i < 3; ++i)
        press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Of five steps, two remain done, so the plan is at files[2].
    QCOMPARE(fileNow(form), files[2]);
    clickTab(form, form->TabSheet2);
    click(form->BitBtn2);
    // The new step replaces the three redoable ones: two kept plus one new gives three.
    QCOMPARE(form->undoStack()->count(), 3);
    QVERIFY(!form->undoStack()->canRedo());
    // The four classes and the one just added; the undone class delete is not redone.
    QCOMPARE(form->RazrediTree->rootNodeCount(), 5);
    press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(fileNow(form), files[2]);
    // The exit save writes the state after the two remaining steps.
    fixture.stop();
    QCOMPARE(fixture.readData(), files[2]);
}

// While there is typing to take back in a value being edited, the editor
// takes the undo keys; once there is none, they reach the program's undo.
void TestUndo::typingIsTakenBackFirst()
{
    MainFixture fixture;
    fixture.writeData(planFile(kClasses, kTopics));
    TMainForm *form = fixture.start();
    // Gives six topics, with the new one focused and shown in the grid, and one step on the stack.
    click(form->BitBtn4);
    QCOMPARE(form->Teme->count(), 6);

    // The grid opens an editor for the title; some typing in it.
    clickRow(form->TemaTree, 2, 1);
    QTRY_VERIFY(form->TemaTree->isEditing());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("x"));
    // Nothing is typed to redo and the stack has nothing to redo either; the editor stays open.
    press(form, QKeySequence(Qt::CTRL | Qt::Key_Y));
    QVERIFY(form->TemaTree->isEditing());
    press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The editor's own undo removes the typed x, back to the new topic's default title.
    QCOMPARE(editor->text(), QStringLiteral("Tema6"));
    QVERIFY(form->TemaTree->isEditing());
    QCOMPARE(form->Teme->count(), 6);
    // Nothing left to take back there: the editor closes, the topic goes.
    press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(!form->TemaTree->isEditing());
    QCOMPARE(form->Teme->count(), 5);
    press(form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QCOMPARE(form->Teme->count(), 6);

    // A one-line field: its typing first, then the program's steps. The
    // typing becomes a step of its own when the field is left.
    clickTab(form, form->TabSheet2);
    click(form->Ucitelj);
    QTest::keyClicks(form->Ucitelj, QStringLiteral("Ana"));
    // Undoes the typing in the field; the topic count shows that the program's step was left
    // alone.
    press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(form->Ucitelj->text(), QString());
    QCOMPARE(form->Teme->count(), 6);
    QTest::keyClicks(form->Ucitelj, QStringLiteral("Iva"));
    QTest::keyClick(form->Ucitelj, Qt::Key_Tab);
    // The add-topic step and the teacher change made when Tab left the field.
    QCOMPARE(form->undoStack()->count(), 2);
    QCOMPARE(form->UndoButton->toolTip(), QStringLiteral("Poništi: Izmjena: Učitelj (Ctrl+Z)"));
    // Focus is now on Podnaslov, which has no typing, so the first Ctrl+Z below reaches the
    // program's undo.
    QCOMPARE(QApplication::focusWidget(), form->Podnaslov);
    press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(form->Ucitelj->text(), QString());
    QCOMPARE(form->Teme->count(), 6);
    press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(form->Teme->count(), 5);
    // With nothing left to undo, the tooltip names no step; the redo tooltip names the topic add.
    QCOMPARE(form->UndoButton->toolTip(), QStringLiteral("Poništi (Ctrl+Z)"));
    QCOMPARE(form->RedoButton->toolTip(), QStringLiteral("Ponovi: Dodavanje teme (Ctrl+Shift+Z)"));
}

// Undo selects the rows that were selected again, all at once: one by one,
// thousands of them took seconds.
void TestUndo::manySelectedRowsComeBackInOneChange()
{
    QList<std::pair<QByteArray, QByteArray>> topics;
    // Forty topics in one class give enough rows that some must be scrolled to.
    for (int i = 0; i < 40; ++i)
        topics.append({"5.a", "Tema " + QByteArray::number(i)});
    MainFixture fixture;
    fixture.writeData(planFile({"5.a"}, topics));
    TMainForm *form = fixture.start();
    NodeList *list = form->TemeTree;
    // Ctrl-clicks the odd rows 1, 3, ..., 39, which is 20 rows; each row is scrolled into view
    // first so the click lands on it.
    for (int row = 1; row < 40; row += 2) {
        list->scrollTo(list->model()->index(row, 0));
        clickRow(list, row, 0, Qt::ControlModifier);
    }
    list->scrollToTop();
    const QString before = rows(list);
    QCOMPARE(list->selectedCount(), 20);
    // Adding a topic clears the selection, so undo has 20 rows to select again.
    click(form->BitBtn4);
    QCOMPARE(list->selectedCount(), 0);

    // The spy starts only now, so it counts the changes made by the undo alone.
    QSignalSpy selections(list->selectionModel(), &QItemSelectionModel::selectionChanged);
    press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(rows(list), before);
    int adding = 0;
    // The first argument of selectionChanged holds the newly selected rows; exactly one non-empty
    // one means all 20 came back in a single change.
    for (const QList<QVariant> &change : selections)
        adding += !change.at(0).value<QItemSelection>().isEmpty();
    QCOMPARE(adding, 1);
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
