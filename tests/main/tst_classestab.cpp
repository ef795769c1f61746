// The classes tab: naming, renaming, deleting and reordering classes, the
// class selector that follows, and the printer choice.

#include "main/main.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"
#include "platform/printerobject.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

// Reads the names from the form's Razredi list itself, byte for byte, so the result shows the
// stored data and not what the tree or the selector displays.
QStringList classNames(TMainForm *form)
{
    QStringList out;
    for (razred *r : *form->Razredi)
        out << QString::fromLatin1(r->Naziv);
    return out;
}

// Collects the RazrediFilter entries in their order, so a test can tell whether the selector was
// rebuilt after a change to the class list.
QStringList selectorItems(TMainForm *form)
{
    QStringList out;
    for (int i = 0; i < form->RazrediFilter->count(); ++i)
        out << form->RazrediFilter->itemText(i);
    return out;
}

// The invariant of the tab: row i shows entry i of Razredi.
bool rowsMatchRazredi(TMainForm *form)
{
    // Counts are compared first so the loop below never reads past either list; then each root
    // node must hold the very same razred pointer, so a move that reorders rows without reordering
    // the data fails.
    NodeList *tree = form->RazrediTree;
    if (tree->rootNodeCount() != form->Razredi->count())
        return false;
    for (int i = 0; i < tree->rootNodeCount(); ++i)
        if (tree->nodeData(tree->nodeAt(i))->Item != form->Razredi->at(i))
            return false;
    return true;
}

// Clicks the centre of the row's first cell on the viewport, so focus and selection change through
// the tree's own mouse handling, as for a user, rather than through setFocusedNode.
void clickRow(NodeList *tree, int row)
{
    const QRect rect = tree->visualRect(tree->model()->index(row, 0));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// Each slot builds its own MainFixture, so every test starts from a new form and its own data
// file.
class TestClassesTab : public QObject
{
    Q_OBJECT
private slots:
    void newClassesAreNumberedByCount();
    void renamingInPlace();
    void deletingAsksAndKeepsTheTopics();
    void movingSplitsFocusFromSelection();
    void chosenPrinterIsCurrentAndRemembered();
    void editsRefuseTextTheFileCannotHold();
};

void TestClassesTab::newClassesAreNumberedByCount()
{
    MainFixture fixture;
    TMainForm *form = fixture.start();
    // The new name is Razred plus the class count after adding: with an empty list that is 0 + 1 =
    // 1.
    form->BitBtn2Click();
    QCOMPARE(classNames(form), QStringList({"Razred1"}));
    QCOMPARE(form->RazrediFilter->currentText(), QStringLiteral("Razred1"));
    // After this second add no row is focused or selected, so adding leaves the user's place in
    // the tree untouched.
    form->BitBtn2Click();
    QVERIFY(rowsMatchRazredi(form));
    QCOMPARE(selectorItems(form), QStringList({"Razred1", "Razred2"}));
    QVERIFY(!form->RazrediTree->focusedNode());
    QCOMPARE(form->RazrediTree->selectedCount(), 0);

    // Deleting Razred1 and adding again repeats the name Razred2.
    form->RazrediTree->setFocusedNode(form->RazrediTree->nodeAt(0));
    // The confirmation is answered yes in advance, so BitBtn3 deletes the focused row without a
    // dialog blocking the test.
    Boxes::setNextAnswer(true);
    form->BitBtn3Click();
    // One class is left, so the number is 1 + 1 = 2; names are not checked for duplicates.
    form->BitBtn2Click();
    QCOMPARE(classNames(form), QStringList({"Razred2", "Razred2"}));
    QVERIFY(rowsMatchRazredi(form));
}

void TestClassesTab::renamingInPlace()
{
    MainFixture fixture;
    // The plan holds classes 5.a and 6.b and one topic, Biljke, of 5.a; it is written before start
    // so the form loads it.
    fixture.writeData(planFile({"5.a", "6.b"}, {{"5.a", "Biljke"}}));
    TMainForm *form = fixture.start();
    NodeList *tree = form->RazrediTree;
    QCOMPARE(rowTexts(tree), QStringList({"5.a", "6.b"}));

    // A click on the focused row's text edits it after the delay.
    clickRow(tree, 0);
    QVERIFY(!tree->isEditing());
    clickRow(tree, 0);
    // Polls for up to 2000 ms because the editor opens from a timer, not within the click.
    QTRY_VERIFY_WITH_TIMEOUT(tree->isEditing(), 2000);
    // The inline editor takes keyboard focus, so the focused widget is the line edit to type into.
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(edit);
    edit->selectAll();
    edit->insert(QStringLiteral("5.č")); // typed: key clicks carry ASCII only
    QTest::keyClick(edit, Qt::Key_Return);
    // Three bytes: the name is kept as a single-byte string, one byte for the non-ASCII letter.
    QCOMPARE(form->Razredi->at(0)->Naziv, QByteArray("5.\xe8"));
    // The selector follows; the topics keep the old name and leave the list.
    QCOMPARE(selectorItems(form), QStringList({"5.č", "6.b"}));
    // The renamed class stays the current entry of the rebuilt selector.
    QCOMPARE(form->RazrediFilter->currentIndex(), 0);
    QCOMPARE(form->TemeTree->rootNodeCount(), 0);
    QCOMPARE(form->Teme->at(0)->Razred, QByteArray("5.a"));

    // An empty name is stored as it is; the ASCII-case twin lists the topics.
    form->RazrediTreeNewText(tree->nodeAt(1), 0, QString());
    QCOMPARE(form->Razredi->at(1)->Naziv, QByteArray());
    // Row 0 is the class current in the selector, so its matching topics are listed again.
    form->RazrediTreeNewText(tree->nodeAt(0), 0, QStringLiteral("5.A"));
    QCOMPARE(rowTexts(form->TemeTree), QStringList({"Biljke"}));

    // Escape cancels; focus moving away stores.
    tree->editNode(tree->nodeAt(0), 0);
    edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(edit);
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(form->Razredi->at(0)->Naziv, QByteArray("5.A"));
    tree->editNode(tree->nodeAt(0), 0);
    edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("7.c"));
    // Moving focus away ends the edit; processEvents lets the focus change and the store run
    // before the check.
    form->PredmetNaziv->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(form->Razredi->at(0)->Naziv, QByteArray("7.c"));
}

void TestClassesTab::deletingAsksAndKeepsTheTopics()
{
    MainFixture fixture;
    fixture.writeData(planFile({"5.a", "6.b", "7.c"}, {{"6.b", "Voda"}}));
    TMainForm *form = fixture.start();
    // Setting the index from code does not run the handler, so RazrediFilterSelect is called as a
    // user's choice would call it.
    form->RazrediFilter->setCurrentIndex(1);
    form->RazrediFilterSelect();
    NodeList *tree = form->RazrediTree;
    tree->setFocusedNode(tree->nodeAt(1));

    // A "no" answer still shows the question but deletes nothing.
    Boxes::setNextAnswer(false);
    form->BitBtn3Click();
    // takeShown also empties the record, so later checks count only new boxes.
    QList<Boxes::Shown> shown = Boxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text,
             QStringLiteral("Jeste li sigurni da želite obrisati kategoriju/razred 6.b iz popisa?"));
    QCOMPARE(classNames(form), QStringList({"5.a", "6.b", "7.c"}));

    Boxes::setNextAnswer(true);
    form->BitBtn3Click();
    QCOMPARE(classNames(form), QStringList({"5.a", "7.c"}));
    QVERIFY(rowsMatchRazredi(form));
    // Deletion clears the focus, so the next BitBtn3 click has no target.
    QVERIFY(!tree->focusedNode());
    // The class in its place is selected; its topics stay and are saved.
    QCOMPARE(form->RazrediFilter->currentText(), QStringLiteral("7.c"));
    QCOMPARE(form->Teme->count(), 1);
    form->BitBtn3Click(); // nothing focused: no question
    // The one box is the question of the "yes" delete above; the click at 161 added none.
    QVERIFY(Boxes::takeShown().size() == 1);
    // Stopping saves the data, so the file shows the topic of the deleted class is written with
    // its old class name.
    fixture.stop();
    QVERIFY(fixture.readData().contains("<RAZRED>6.b</RAZRED>"));
}

void TestClassesTab::movingSplitsFocusFromSelection()
{
    MainFixture fixture;
    fixture.writeData(planFile({"A", "B", "C"}, {}));
    TMainForm *form = fixture.start();
    NodeList *tree = form->RazrediTree;
    // With nothing focused or selected, BitBtn6 leaves the order as loaded.
    form->BitBtn6Click(); // nothing selected
    QCOMPARE(classNames(form), QStringList({"A", "B", "C"}));

    clickRow(tree, 2);
    QCOMPARE(tree->indexOf(tree->focusedNode()), 2);
    // Two moves take C from index 2 to 1, then to 0.
    form->BitBtn6Click();
    form->BitBtn6Click();
    QCOMPARE(classNames(form), QStringList({"C", "A", "B"}));
    QVERIFY(rowsMatchRazredi(form));
    // The selection follows C to row 0, while the focus stays on row 2, now B.
    QVERIFY(tree->isSelected(tree->nodeAt(0)));
    form->BitBtn6Click(); // already first
    QCOMPARE(classNames(form), QStringList({"C", "A", "B"}));
    // The selector keeps the old order until it is next rebuilt.
    QCOMPARE(selectorItems(form), QStringList({"A", "B", "C"}));

    // The focus stayed on row 2: the question names the class shown there.
    Boxes::setNextAnswer(false);
    // Answering no keeps B, so only the question text is checked.
    form->BitBtn3Click();
    QCOMPARE(Boxes::takeShown().first().text,
             QStringLiteral("Jeste li sigurni da želite obrisati kategoriju/razred B iz popisa?"));
    // The selected C, not the focused B, moves down: C|A|B becomes A|C|B.
    form->BitBtn7Click();
    QCOMPARE(classNames(form), QStringList({"A", "C", "B"}));
    // Adding rebuilds the selector in the current order; the new name comes from 3 + 1 = 4.
    form->BitBtn2Click();
    QCOMPARE(selectorItems(form), QStringList({"A", "C", "B", "Razred4"}));
}

void TestClassesTab::chosenPrinterIsCurrentAndRemembered()
{
    // Three printer names are given to the fixture; the choice below is by index into the Pisaci
    // list built from them.
    MainFixture fixture({QStringLiteral("Ured"), QStringLiteral("Zbornica"), QStringLiteral("Knjižnica")}, 1);
    TMainForm *form = fixture.start();
    form->Pisaci->setCurrentIndex(2);
    // Setting the index from code does not run the handler, so PisaciSelect is called to make the
    // choice current.
    form->PisaciSelect();
    QCOMPARE(Printers::currentName(), QStringLiteral("Knjižnica"));
    // restart builds a new form from what was saved, so the same printer being current again shows
    // the choice was stored.
    form = fixture.restart();
    QCOMPARE(form->Pisaci->currentText(), QStringLiteral("Knjižnica"));
    QCOMPARE(Printers::currentName(), QStringLiteral("Knjižnica"));
}

void TestClassesTab::editsRefuseTextTheFileCannotHold()
{
    MainFixture fixture;
    TMainForm *form = fixture.start();
    // The same three inserts are made into each of the three single-line fields.
    for (QLineEdit *edit : {form->PredmetNaziv, form->Ucitelj, form->Podnaslov}) {
        edit->insert(QStringLiteral("Šišić"));
        QCOMPARE(edit->text(), QStringLiteral("Šišić"));
        edit->insert(QStringLiteral(" → "));     // as pasted: no arrow in the file's code page
        edit->insert(QStringLiteral("<NAZIV>")); // would be read back as a tag
        // Each refused insert is dropped whole: no part of it reaches the text.
        QCOMPARE(edit->text(), QStringLiteral("Šišić"));
    }
    form->BitBtn2Click();
    NodeList *tree = form->RazrediTree;
    // Edits the Razred1 row just added; the Cyrillic letter is refused, so Return stores the
    // unchanged name.
    tree->editNode(tree->nodeAt(0), 0);
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(edit);
    edit->insert(QStringLiteral("Б"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(form->Razredi->at(0)->Naziv, QByteArray("Razred1"));
    fixture.stop();
    // The teacher's name is saved as single-byte text inside its tag, one byte for each letter of
    // Šišić.
    QVERIFY(fixture.readData().contains("<UCITELJ>\x8ai\x9ai\xe6</UCITELJ>"));
}

QTEST_MAIN(TestClassesTab)
#include "tst_classestab.moc"
