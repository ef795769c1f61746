// Finding a topic by a word: Ctrl+F or a click in the search box, the results
// over the topic list, and choosing one with the mouse or the keyboard.

#include "main/findbox.h"
#include "main/main.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"
#include "support/mainfixture.h"
#include "support/planfile.h"
#include "support/sessionfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QTabWidget>
#include <QTest>

namespace {

// Čišćenje, Pranje i čišćenje, Čišćenje dvorišta (Windows-1250).
const QByteArray kPlans = planFile({"5.a", "6.b"}, {{"5.a", "Jesen"},
                                                    {"6.b", "\xc8i\x9a\xe6"
                                                            "enje"},
                                                    {"5.A", "Pranje i \xe8i\x9a\xe6"
                                                            "enje"},
                                                    {"9.z", "\xc8i\x9a\xe6"
                                                            "enje dvori\x9ata"},
                                                    {"6.b", "Voda"}});

// Typed key by key, Croatian letters too.
void type(QWidget *widget, const QString &text)
{
    // Each character goes as its own key event with Qt::Key_unknown and the character as its text,
    // so letters such as Č and Š reach the box as typed text without needing a key code of their
    // own.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Clicks the centre of the row's rectangle in the results view's viewport; row counts from 0 in
// the order the results are listed, and the row must be scrolled into view for the click to land
// on it.
void clickResult(FindBox *box, int row)
{
    QListView *view = box->resultsView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
}

// The plan is written before start() so the form reads it. The form is made the active window so
// key presses such as Ctrl+F reach it. Each test then begins on the classes tab with RazrediTree
// focused.
TMainForm *startOnClassesTab(MainFixture &fixture)
{
    fixture.writeData(kPlans);
    TMainForm *form = fixture.start();
    QApplication::setActiveWindow(form);
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    form->RazrediTree->setFocus();
    return form;
}

} // namespace

// Each slot builds its own MainFixture and form, so no plan or widget carries over from one test
// to the next.
class TestFind : public QObject
{
    Q_OBJECT
private slots:
    void choosingWithTheMouse();
    void choosingWithTheKeyboard();
    void escapeClosesTheSearch();
    void aTopicOfNoClassIsFoundButNotShown();
    void resultsFollowChangesToThePlan();
    void tabKeyKeepsToTheTabsRound();
};

void TestFind::choosingWithTheMouse()
{
    MainFixture fixture;
    TMainForm *form = startOnClassesTab(fixture);
    // The topics tab is shown before the click, so the click alone must give the box focus.
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    QTest::mouseClick(form->Trazi, Qt::LeftButton);
    QVERIFY(form->Trazi->hasFocus());
    // "cisc" has no marks on its letters yet matches all three topics written with č, š and ć.
    QTest::keyClicks(form->Trazi, QStringLiteral("cisc"));
    QVERIFY(form->Trazi->resultsShown());
    // The class of each, in the order of the classes; a topic of no class last.
    QCOMPARE(foundRows(form->Trazi),
             QStringList({"Pranje i čišćenje, 5.A · rujan 2008.", "Čišćenje, 6.b · rujan 2008.",
                          "Čišćenje dvorišta, 9.z (nije u popisu razreda) · rujan 2008."}));
    QCOMPARE(form->Trazi->resultsLabel()->text(), QStringLiteral("Pronađeno: 3"));

    // Row 1 is 6.b's Čišćenje, the second result.
    clickResult(form->Trazi, 1);
    QCOMPARE(shownTopics(form), QStringLiteral("6.b:[Čišćenje]*|Voda"));
    // Teme->at(1) is the second topic in kPlans' order (Jesen, Čišćenje, Pranje i čišćenje,
    // Čišćenje dvorišta, Voda), the one that was clicked.
    QCOMPARE(gridTopic(form), form->Teme->at(1));
    QVERIFY(!form->Trazi->resultsShown());
    QVERIFY(form->TemeTree->hasFocus());
    // Choosing a topic of a listed class opens no message box.
    QVERIFY(Boxes::takeShown().isEmpty());
}

void TestFind::choosingWithTheKeyboard()
{
    MainFixture fixture;
    TMainForm *form = startOnClassesTab(fixture);
    // Ctrl+F is pressed on the classes tab and must bring the topics tab forward as well as focus
    // the box.
    QTest::keyClick(form, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
    QVERIFY(form->Trazi->hasFocus());
    // Capitals with marks find the same three topics that "cisc" found.
    type(form->Trazi, QStringLiteral("ČIŠ"));
    QCOMPARE(foundRows(form->Trazi).size(), 3);

    // Down to the third and back up to the first: 5.A, listed under 5.a.
    QTest::keyClick(form->Trazi, Qt::Key_Down);
    QTest::keyClick(form->Trazi, Qt::Key_Down);
    QTest::keyClick(form->Trazi, Qt::Key_Down); // stays on the last
    QCOMPARE(form->Trazi->resultsView()->currentIndex().row(), 2);
    QTest::keyClick(form->Trazi, Qt::Key_Up);
    QTest::keyClick(form->Trazi, Qt::Key_Up);
    // Return chooses row 0, the 5.A topic, which is then shown in 5.a's list.
    QTest::keyClick(form->Trazi, Qt::Key_Return);
    QCOMPARE(shownTopics(form), QStringLiteral("5.a:Jesen|[Pranje i čišćenje]*"));
    // Teme->at(2) is the third topic in kPlans, the one of class "5.A".
    QCOMPARE(gridTopic(form), form->Teme->at(2));
    QVERIFY(form->TemeTree->hasFocus());

    // Back in the box the same text brings the results again.
    QTest::keyClick(form, Qt::Key_F, Qt::ControlModifier);
    // The earlier text is still in the box and comes back selected, so typing replaces it.
    QCOMPARE(form->Trazi->selectedText(), QStringLiteral("ČIŠ"));
    QVERIFY(form->Trazi->resultsShown());
}

void TestFind::escapeClosesTheSearch()
{
    MainFixture fixture;
    TMainForm *form = startOnClassesTab(fixture);
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    // RazrediFilter holds focus before Ctrl+F; Escape must give focus back to it.
    form->RazrediFilter->setFocus();
    const QString before = shownTopics(form);
    QTest::keyClick(form, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(form->Trazi, QStringLiteral("voda"));
    QCOMPARE(foundRows(form->Trazi), QStringList({"Voda, 6.b · rujan 2008."}));
    QTest::keyClick(form->Trazi, Qt::Key_Escape);
    QVERIFY(!form->Trazi->resultsShown());
    QVERIFY(form->Trazi->text().isEmpty());
    QVERIFY(form->RazrediFilter->hasFocus());
    QCOMPARE(shownTopics(form), before);

    // A text found nowhere says so.
    QTest::mouseClick(form->Trazi, Qt::LeftButton);
    QTest::keyClicks(form->Trazi, QStringLiteral("zima"));
    // With no match the label shows this sentence instead of a count.
    QCOMPARE(form->Trazi->resultsLabel()->text(), QStringLiteral("Nijedna tema ne sadrži taj tekst."));
    // Return with no results leaves the topic list as it was.
    QTest::keyClick(form->Trazi, Qt::Key_Return);
    QCOMPARE(shownTopics(form), before);
}

void TestFind::aTopicOfNoClassIsFoundButNotShown()
{
    MainFixture fixture;
    TMainForm *form = startOnClassesTab(fixture);
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    const QString before = shownTopics(form);
    // The topic in the grid is remembered so the test can check the click leaves it unchanged.
    tema *grid = gridTopic(form);
    QTest::mouseClick(form->Trazi, Qt::LeftButton);
    QTest::keyClicks(form->Trazi, QStringLiteral("dvori"));
    // Row 0 is the only result, Čišćenje dvorišta of class 9.z.
    clickResult(form->Trazi, 0);
    // takeShown hands over the message boxes shown so far; exactly one must explain why the topic
    // is not shown.
    const QList<Boxes::Shown> boxes = Boxes::takeShown();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text,
             QStringLiteral("Tema „Čišćenje dvorišta” pripada razredu „9.z”, kojeg nema u popisu "
                            "razreda. Dodajte razred tog imena na kartici „Razredi i predmeti” "
                            "i tema će se ponovno vidjeti u njegovom popisu tema."));
    QCOMPARE(shownTopics(form), before);
    QCOMPARE(gridTopic(form), grid);
}

void TestFind::resultsFollowChangesToThePlan()
{
    MainFixture fixture;
    TMainForm *form = startOnClassesTab(fixture);
    QTest::keyClick(form, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(form->Trazi, QStringLiteral("a"));
    // "a" matches many topics; the count is kept to compare with after each change.
    const int before = int(foundRows(form->Trazi).size());

    // A topic deleted while the results show (the list's focused row, 5.a's
    // last) leaves them at once and never shows again.
    Boxes::setNextAnswer(true);
    form->BitBtn5Click();
    // Checked at once, with no waiting: the deleted topic must already be gone from the results.
    QVERIFY(foundRows(form->Trazi).size() < before);
    // The exact count may settle only after events are processed, so it is polled.
    QTRY_COMPARE(foundRows(form->Trazi).size(), before - 1);
    QVERIFY(!foundRows(form->Trazi).join(u'\n').contains(QStringLiteral("Pranje")));

    form->BitBtn4Click(); // "Tema5" in 5.a
    // The added topic's name also contains "a", which brings the count back to where it started.
    QTRY_COMPARE(foundRows(form->Trazi).size(), before);
    QVERIFY(form->Trazi->resultsShown());
}

void TestFind::tabKeyKeepsToTheTabsRound()
{
    MainFixture fixture;
    TMainForm *form = startOnClassesTab(fixture);
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    form->TemeTree->setFocus();
    QList<QWidget *> round;
    // Records the focused widget before each of twelve Tab presses, so round lists every stop in
    // order.
    for (int i = 0; i < 12; ++i) {
        round << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(round.mid(0, 3), QList<QWidget *>({form->TemeTree, form->RazrediFilter, form->TemaTree}));
    // The search box is reached only by a click or Ctrl+F, never by Tab.
    QVERIFY(!round.contains(form->Trazi));
}

QTEST_MAIN(TestFind)
#include "tst_find.moc"
