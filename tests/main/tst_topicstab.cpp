// The topics tab as a teacher uses it: picking a class, adding, deleting and
// reordering topics, and moving or copying them through the popup menu.

#include "data/today.h"
#include "main/main.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

QStringList titles(TMainForm *form)
{
    return rowTexts(form->TemeTree);
}

QStringList temeTitles(TMainForm *form)
{
    QStringList out;
    for (tema *t : *form->Teme)
        out << QString::fromLatin1(t->Naziv);
    return out;
}

void pickClass(TMainForm *form, int index)
{
    form->RazrediFilter->setCurrentIndex(index);
    form->RazrediFilterSelect();
}

void select(NodeList *list, const QList<int> &rows)
{
    for (int row : rows)
        list->setSelected(list->nodeAt(row), true);
}

QAction *entry(QMenu *menu, int index)
{
    return menu->actions().at(index);
}

} // namespace

class TestTopicsTab : public QObject
{
    Q_OBJECT
private slots:
    void readingSelectsFirstClassAndFocusesLastTopic();
    void selectorKeepsItsChoice();
    void classNamesMatchByAsciiCaseOnly();
    void addingNeedsAClassAndCountsAllTopics();
    void deletingAsksAndForgetsTheTopicEverywhere();
    void upAndDownMoveTheTopmostSelectedTopic();
    void popupMenuIsOfferedOnlyWhenItCanAct();
    void movingChangesOnlyTheClassOfExactMatches();
    void copyingAppendsCopiesOnce();
    void changesSurviveARestart();
};

void TestTopicsTab::readingSelectsFirstClassAndFocusesLastTopic()
{
    MainFixture fixture;
    fixture.writeData(planFile({"5.a", "6.b"}, {{"5.a", "Biljke"}, {"6.b", "Voda"}, {"5.a", "Zrak"}}));
    TMainForm *form = fixture.start();
    QCOMPARE(form->RazrediFilter->currentText(), QStringLiteral("5.a"));
    QCOMPARE(titles(form), QStringList({"Biljke", "Zrak"}));
    QCOMPARE(form->TemeTree->indexOf(form->TemeTree->focusedNode()), 1);
    QCOMPARE(form->TemeTree->selectedCount(), 0);
    QCOMPARE(gridTopic(form), form->Teme->at(2));

    // A class without topics empties the list but the grid keeps its topic.
    fixture.form()->Razredi->at(1)->Naziv = "7.c";
    form->RefreshClassFilter();
    pickClass(form, 1);
    QVERIFY(titles(form).isEmpty());
    QCOMPARE(gridTopic(form), form->Teme->at(2));
}

void TestTopicsTab::selectorKeepsItsChoice()
{
    MainFixture fixture;
    TMainForm *form = fixture.start();
    form->BitBtn2Click(); // the first class is selected since nothing was
    QCOMPARE(form->RazrediFilter->currentText(), QStringLiteral("Razred1"));
    form->BitBtn2Click();
    form->BitBtn2Click();
    pickClass(form, 1);

    // Renamed: kept by position.
    form->Razredi->at(1)->Naziv = "Novo";
    form->RefreshClassFilter();
    QCOMPARE(form->RazrediFilter->currentIndex(), 1);

    // Kept by text, ignoring case, when the classes change order.
    form->Razredi->exchange(0, 1);
    form->Razredi->at(1)->Naziv = "NOVO";
    form->RefreshClassFilter();
    QCOMPARE(form->RazrediFilter->currentIndex(), 0);

    // Two classes of the same name: the first of them.
    form->Razredi->at(2)->Naziv = "Novo";
    form->RefreshClassFilter();
    pickClass(form, 2);
    form->RefreshClassFilter();
    QCOMPARE(form->RazrediFilter->currentIndex(), 0);

    // Deleting the last selected class leaves nothing selected.
    form->Razredi->at(0)->Naziv = "A";
    form->Razredi->at(1)->Naziv = "B";
    form->Razredi->at(2)->Naziv = "C";
    form->RefreshClassFilter();
    pickClass(form, 2);
    form->Razredi->take(2);
    form->RefreshClassFilter();
    QCOMPARE(form->RazrediFilter->currentIndex(), -1);
    QCOMPARE(form->TemeTree->rootNodeCount(), 0);
}

void TestTopicsTab::classNamesMatchByAsciiCaseOnly()
{
    MainFixture fixture;
    // \xe8 is č and \xc8 is Č in the file's code page.
    fixture.writeData(planFile(
        {"5.a", "\xe8"},
        {{"5.a", "mala"}, {"5.A", "velika"}, {"5.b", "drugi"}, {"\xe8", "malo"}, {"\xc8", "veliko"}}));
    TMainForm *form = fixture.start();
    QCOMPARE(titles(form), QStringList({"mala", "velika"}));
    pickClass(form, 1);
    QCOMPARE(titles(form), QStringList({"malo"}));
}

void TestTopicsTab::addingNeedsAClassAndCountsAllTopics()
{
    MainFixture fixture;
    TMainForm *form = fixture.start();
    form->BitBtn4Click();
    QCOMPARE(Boxes::takeShown().size(), 1);
    QCOMPARE(form->Teme->count(), 0);
    fixture.stop();

    fixture.writeData(
        planFile({"5.a", "6.b"}, {{"5.a", "a"}, {"6.b", "b"}, {"6.b", "c"}, {"5.a", "d"}, {"6.b", "e"}}));
    form = fixture.start();
    QVERIFY(Boxes::takeShown().isEmpty());
    form->PredmetNaziv->setText(QStringLiteral("Glazbena kultura"));
    Today::set(QDate(2031, 3, 14));
    form->BitBtn4Click();
    Today::set(QDate());
    QVERIFY(Boxes::takeShown().isEmpty());
    tema *added = form->Teme->at(5);
    QCOMPARE(added->Naziv, QByteArray("Tema6"));
    QCOMPARE(added->Razred, QByteArray("5.a"));
    QCOMPARE(added->Predmet, QByteArray("Glazbena kultura"));
    // Dated today.
    QCOMPARE(added->Mjesec, 3);
    QCOMPARE(added->Godina, 2031);
    QCOMPARE(added->BrSati, QByteArray("20"));
    QVERIFY(added->Keywords.isEmpty() && added->Aktivnosti.isEmpty() && added->Korelacija.isEmpty() &&
            added->Cjelina.isEmpty());
    QCOMPARE(titles(form).last(), QStringLiteral("Tema6"));
    // Focused and shown, but not selected: the move buttons leave it alone.
    QCOMPARE(form->TemeTree->focusedNode(), form->TemeTree->lastNode());
    QCOMPARE(form->TemeTree->selectedCount(), 0);
    QCOMPARE(gridTopic(form), added);
    form->BitBtn8Click();
    QCOMPARE(titles(form).last(), QStringLiteral("Tema6"));
    // Changing the subject later changes no stored subject.
    form->PredmetNaziv->setText(QStringLiteral("Likovna kultura"));
    QCOMPARE(added->Predmet, QByteArray("Glazbena kultura"));
}

void TestTopicsTab::deletingAsksAndForgetsTheTopicEverywhere()
{
    MainFixture fixture;
    fixture.writeData(planFile({"5.a"}, {{"5.a", "a"}, {"5.a", "b"}, {"5.a", "c"}}));
    TMainForm *form = fixture.start();
    NodeList *list = form->TemeTree;
    select(list, {0});

    Boxes::setNextAnswer(false);
    form->BitBtn5Click();
    QList<Boxes::Shown> shown = Boxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, Boxes::Shown::Confirm);
    QCOMPARE(shown.first().text, QStringLiteral("Jeste li sigurni da želite obrisati temu c iz popisa?"));
    QCOMPARE(form->Teme->count(), 3);

    // Deleting the topic the grid shows empties the grid.
    Boxes::setNextAnswer(true);
    form->BitBtn5Click();
    QCOMPARE(temeTitles(form), QStringList({"a", "b"}));
    QCOMPARE(titles(form), QStringList({"a", "b"}));
    QVERIFY(!list->focusedNode());
    QVERIFY(list->isSelected(list->nodeAt(0)));
    QCOMPARE(form->TemaTree->rootNodeCount(), 0);

    // No focused row: a second press asks nothing.
    form->BitBtn5Click();
    QVERIFY(Boxes::takeShown().size() == 1);

    // Deleting another topic leaves the grid as it is.
    list->setFocusedNode(list->nodeAt(1));
    tema *shownTopic = gridTopic(form);
    list->setFocusedNode(list->nodeAt(0));
    list->setFocusedNode(list->nodeAt(1));
    QCOMPARE(gridTopic(form), shownTopic);
    form->ShowTopicProperties(form->Teme->at(0));
    Boxes::setNextAnswer(true);
    form->BitBtn5Click();
    QCOMPARE(temeTitles(form), QStringList({"a"}));
    QCOMPARE(gridTopic(form), form->Teme->at(0));
}

void TestTopicsTab::upAndDownMoveTheTopmostSelectedTopic()
{
    MainFixture fixture;
    fixture.writeData(
        planFile({"5.a", "6.b"}, {{"5.a", "a"}, {"6.b", "x"}, {"5.a", "b"}, {"5.a", "c"}, {"5.a", "d"}}));
    TMainForm *form = fixture.start();
    NodeList *list = form->TemeTree;

    form->BitBtn8Click(); // nothing selected
    QCOMPARE(titles(form), QStringList({"a", "b", "c", "d"}));
    select(list, {0});
    form->BitBtn8Click(); // already first
    QCOMPARE(titles(form), QStringList({"a", "b", "c", "d"}));

    // Only the topmost of several moves; topics of other classes keep their places.
    list->setSelected(list->nodeAt(0), false);
    select(list, {2, 1});
    form->BitBtn9Click();
    QCOMPARE(titles(form), QStringList({"a", "c", "b", "d"}));
    QCOMPARE(temeTitles(form), QStringList({"a", "x", "c", "b", "d"}));
    // The row below was selected too: the moved topic stays selected there,
    // the other one, now above, is not.
    QVERIFY(!list->isSelected(list->nodeAt(1)));
    QVERIFY(list->isSelected(list->nodeAt(2)));

    // The selection follows the topic; the focus stays on its row.
    form->BitBtn9Click();
    QCOMPARE(titles(form), QStringList({"a", "c", "d", "b"}));
    form->BitBtn9Click(); // last row
    QCOMPARE(titles(form), QStringList({"a", "c", "d", "b"}));
    QCOMPARE(list->indexOf(list->focusedNode()), 3);

    // The delete question names the topic the focused row now shows.
    form->BitBtn8Click();
    QCOMPARE(titles(form), QStringList({"a", "c", "b", "d"}));
    Boxes::setNextAnswer(false);
    form->BitBtn5Click();
    QCOMPARE(Boxes::takeShown().first().text,
             QStringLiteral("Jeste li sigurni da želite obrisati temu d iz popisa?"));
}

void TestTopicsTab::popupMenuIsOfferedOnlyWhenItCanAct()
{
    MainFixture fixture;
    fixture.writeData(planFile({"5.a"}, {{"5.a", "a"}, {"5.a", "b"}}));
    TMainForm *form = fixture.start();
    NodeList *list = form->TemeTree;
    select(list, {0});
    QVERIFY(!form->TemeTreeGetPopupMenu(list->nodeAt(0))); // one class
    fixture.stop();

    fixture.writeData(planFile({"5.a", "6.b", "7.c"}, {{"5.a", "a"}, {"5.a", "b"}}));
    form = fixture.start();
    list = form->TemeTree;
    QVERIFY(!form->TemeTreeGetPopupMenu(list->nodeAt(0))); // nothing selected
    select(list, {1});
    QVERIFY(!form->TemeTreeGetPopupMenu(Node()));              // empty space
    QMenu *menu = form->TemeTreeGetPopupMenu(list->nodeAt(0)); // unselected row, others selected
    QVERIFY(menu);
    QCOMPARE(form->SM1->title(), QStringLiteral("Premjesti označenu temu u predmet"));
    QCOMPARE(form->SM2->title(), QStringLiteral("Kopiraj označenu temu u predmet"));
    QCOMPARE(form->SM1->actions().size(), 3);
    QVERIFY(!entry(form->SM1, 0)->isEnabled());
    QVERIFY(entry(form->SM1, 1)->isEnabled());
    QVERIFY(entry(form->SM2, 0)->isEnabled());
    QCOMPARE(entry(form->SM2, 2)->text(), QStringLiteral("7.c"));

    select(list, {0});
    form->TemeTreeGetPopupMenu(list->nodeAt(0));
    QCOMPARE(form->SM1->title(), QStringLiteral("Premjesti označene teme u predmet"));
    QCOMPARE(form->SM2->title(), QStringLiteral("Kopiraj označene teme u predmet"));
    QCOMPARE(form->SM2->actions().size(), 3); // rebuilt, not added to
}

void TestTopicsTab::movingChangesOnlyTheClassOfExactMatches()
{
    MainFixture fixture;
    fixture.writeData(
        planFile({"5.a", "6.b"},
                 {{"6.b", "x"}, {"5.a", "a"}, {"5.A", "velika"}, {"5.a", "b"}, {"6.b", "y"}, {"5.a", "c"}}));
    TMainForm *form = fixture.start();
    NodeList *list = form->TemeTree;
    QCOMPARE(titles(form), QStringList({"a", "velika", "b", "c"}));
    select(list, {2, 1, 0});
    QMenu *menu = form->TemeTreeGetPopupMenu(list->nodeAt(0));
    QVERIFY(menu);
    entry(form->SM1, 1)->trigger();
    QCOMPARE(titles(form), QStringList({"velika", "c"}));
    QCOMPARE(list->selectedCount(), 0);
    QVERIFY(!list->focusedNode());
    pickClass(form, 1);
    QCOMPARE(titles(form), QStringList({"x", "a", "b", "y"})); // their places in Teme
}

void TestTopicsTab::copyingAppendsCopiesOnce()
{
    MainFixture fixture;
    fixture.writeData(
        planFile({"5.a", "6.b", "5.a"}, {{"5.a", "a"}, {"5.A", "velika"}, {"5.a", "b"}, {"5.a", "c"}}));
    TMainForm *form = fixture.start();
    NodeList *list = form->TemeTree;
    tema *shown = gridTopic(form);
    select(list, {3, 0, 2, 1});
    form->TemeTreeGetPopupMenu(list->nodeAt(0));
    entry(form->SM2, 0)->trigger(); // into its own class
    QCOMPARE(temeTitles(form),
             QStringList({"a", "velika", "b", "c", "Kopija - a", "Kopija - b", "Kopija - c"}));
    QCOMPARE(titles(form), QStringList({"a", "velika", "b", "c", "Kopija - a", "Kopija - b", "Kopija - c"}));
    QCOMPARE(gridTopic(form), shown);

    // A copy shares no list with its source.
    tema *source = form->Teme->at(0);
    tema *copy = form->Teme->at(4);
    QCOMPARE(copy->Keywords, source->Keywords);
    copy->Keywords.append("novo");
    QCOMPARE(source->Keywords.count(), 2);

    // Into another class of the same name: positions differ, titles stay.
    select(list, {0});
    form->TemeTreeGetPopupMenu(list->nodeAt(0));
    entry(form->SM2, 2)->trigger();
    QCOMPARE(temeTitles(form).last(), QStringLiteral("a"));
    QCOMPARE(form->Teme->count(), 8);
}

void TestTopicsTab::changesSurviveARestart()
{
    MainFixture fixture;
    fixture.writeData(planFile({"5.a", "6.b"}, {{"5.a", "a"}, {"5.a", "b"}}));
    TMainForm *form = fixture.start();
    form->BitBtn4Click();
    select(form->TemeTree, {1});
    form->BitBtn8Click();
    form->TemeTree->setSelected(form->TemeTree->nodeAt(0), false);
    select(form->TemeTree, {2});
    form->TemeTreeGetPopupMenu(form->TemeTree->nodeAt(2));
    entry(form->SM1, 1)->trigger();
    form = fixture.restart();
    QCOMPARE(temeTitles(form), QStringList({"b", "a", "Tema3"}));
    QCOMPARE(form->Teme->at(2)->Razred, QByteArray("6.b"));
    QCOMPARE(titles(form), QStringList({"b", "a"}));
}

QTEST_MAIN(TestTopicsTab)
#include "tst_topicstab.moc"
