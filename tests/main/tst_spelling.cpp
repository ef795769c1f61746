// Croatian spelling where she writes: misspelt words marked in the property
// grid, its editors, the subject and the subtitle; corrected from their
// menus; her own word list; the check of the whole plan; the switch; and the
// print window's word on the pages' spelling.

#include "data/datafile.h"
#include "data/win1250.h"
#include "main/main.h"
#include "main/spellcheckwindow.h"
#include "main/spelling.h"
#include "platform/nodelist.h"
#include "platform/preview.h"
#include "platform/speller.h"
#include "print/print.h"
#include "support/dictionary.h"
#include "support/mainfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>

namespace {

enum { RowNaziv = 2, RowKeywords = 5, RowAktivnosti = 6 };

// Topic fields hold Windows-1250 bytes, so expected texts are converted before they are compared
// with tema fields.
QByteArray cp(const QString &text)
{
    return Win1250::fromUnicode(text);
}

// Brace initializers in the tests rely on this field order: class, title, keywords, activities.
struct TopicSpec
{
    QString razred;
    QString naziv;
    QString keywords;
    QString aktivnosti;
};

// A plan file with these classes and topics, written as the program writes.
QByteArray planWith(const QStringList &classes, const QList<TopicSpec> &topics)
{
    RazredList razredi;
    for (const QString &c : classes)
        razredi.append(std::make_unique<razred>(razred{cp(c)}));
    TemaList teme;
    for (const TopicSpec &s : topics) {
        auto t = std::make_unique<tema>();
        t->Razred = cp(s.razred);
        t->Naziv = cp(s.naziv);
        t->Mjesec = 10;
        t->Keywords.setText(cp(s.keywords));
        t->Aktivnosti.setText(cp(s.aktivnosti));
        teme.append(std::move(t));
    }
    DataFileEntries entries;
    entries.predmet = cp(QStringLiteral("Priroda i društvo"));
    return serializeDataFile(planSnapshot(razredi, teme, entries));
}

// Counts a pixel as red only with red above 150 and both green and blue below 110. For example,
// (200, 50, 50) counts and (200, 120, 50) does not.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// Red in a widget's picture: the wavy line under a misspelt word.
int redPixels(QWidget *widget, const QRect &area = QRect())
{
    // An invalid, default area grabs the whole widget. grab renders the widget itself, whatever
    // lies above it on screen.
    const QImage image = widget->grab(area.isValid() ? area : widget->rect()).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isRed(image.pixel(x, y));
    return count;
}

// Scrolls first so visualRect gives the cell's rectangle in column 1 inside the viewport, where
// clicks and grabs can reach it.
QRect cellRect(NodeList *grid, int row)
{
    grid->scrollTo(grid->model()->index(row, 1));
    return grid->visualRect(grid->model()->index(row, 1));
}

// Selects a row of the grid as a click does and lets its editor open.
QWidget *openEditor(NodeList *grid, int row)
{
    // Returns nullptr if the grid never starts editing within qWaitFor's wait. Otherwise the focus
    // widget is taken as the editor. Callers cast it to the editor type they expect, so a wrong
    // type also ends as nullptr.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellRect(grid, row).center());
    if (!QTest::qWaitFor([grid]() { return grid->isEditing(); }))
        return nullptr;
    return QApplication::focusWidget();
}

// The menu an editor opens for the right button at `pos` (the platform
// sends the event that QTest's clicks leave out), or for the menu key.
QMenu *contextMenu(QWidget *target, const QPoint &pos, QContextMenuEvent::Reason reason)
{
    // The local position becomes the event's position, and mapToGlobal gives its screen position.
    QContextMenuEvent event(reason, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
    QMenu *menu = nullptr;
    (void)QTest::qWaitFor(
        [&menu]() { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); });
    // nullptr if no popup became active while qWaitFor waited.
    return menu;
}

// Separators become "|" so a test can check where one sits, such as just before "Dodaj u rječnik".
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *action : menu->actions())
        out << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return out;
}

// Clicks the centre of the first action whose text matches. If there is none, the test fails with
// the menu's captions listed.
void choose(QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions())
        if (action->text() == caption) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no menu entry %1 in %2").arg(caption, captions(menu).join(u','))));
}

// Runs `act` on the next menu that shows (one that runs its own loop).
void onNextMenu(QObject *context, std::function<void(QMenu *)> act)
{
    // A zero-interval timer polls for the popup. The click that opens such a menu does not return
    // while the menu's loop runs, so act must be set up before that click. Stopping the timer
    // keeps it from firing again before deleteLater removes it. As a child of context, it goes
    // away with context if no menu ever shows.
    auto *poll = new QTimer(context);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, context, [poll, act]() {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            poll->deleteLater();
            poll->stop();
            act(menu);
        }
    });
    poll->start();
}

// Where a word of a one-line editor's text is drawn.
QPoint wordInLine(QLineEdit *edit, const QString &word)
{
    // Uses the first occurrence only. x is the left margin, plus 2, plus the width of the text
    // before the word, plus half the word's width. In "Danas skola u parku", at is 6, so x lands
    // in the middle of "skola".
    const int at = int(edit->text().indexOf(word));
    const QMargins margins = edit->textMargins();
    const int x = margins.left() + 2 + edit->fontMetrics().horizontalAdvance(edit->text().left(at)) +
                  edit->fontMetrics().horizontalAdvance(word) / 2;
    return QPoint(x, edit->height() / 2);
}

// Waits until the main window is active so the keys reach its focus widget or the window itself,
// not another open window such as the spell check window.
void press(TMainForm *form, const QKeySequence &keys)
{
    form->activateWindow();
    QTRY_VERIFY(form->isActiveWindow());
    QWidget *focus = QApplication::focusWidget();
    QTest::keySequence(focus ? focus : form, keys);
}

} // namespace

class TestSpelling : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wordsMarkedOrNot_data();
    void wordsMarkedOrNot();
    void firstSuggestionRestoresTheMarks_data();
    void firstSuggestionRestoresTheMarks();
    void titleTypedWrongIsMarkedAndCorrectedAsOneStep();
    void listEditorMarksAndTheMenuKeyCorrects();
    void gridCellIsCorrectedFromItsMenuAsOneStep();
    void wordAddedToHerListSurvivesARestart();
    void wholePlanCheckFindsAndReplacesExactlyThePlantedWords();
    void checkOfManyTopicsShowsProgressAndCanBeCancelled();
    void switchedOffOrWithoutADictionaryNothingIsMarked();
    void printWindowCountsUnknownWordsAndLeadsToTheCheck();

private:
    QTemporaryDir m_config;
    MainFixture *m_fixture = nullptr;
    TMainForm *m_form = nullptr;
};

void TestSpelling::initTestCase()
{
    // Her word list and the switch are this test's own.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void TestSpelling::init()
{
    REQUIRE_DICTIONARY();
    QFile::remove(Speller::wordListFile());
    Speller::instance()->setEnabled(true);
    Speller::instance()->newRun();
    // One fixture per test function; cleanup deletes it and clears m_form, which belonged to that
    // fixture.
    m_fixture = new MainFixture;
}

void TestSpelling::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
    m_form = nullptr;
}

void TestSpelling::wordsMarkedOrNot_data()
{
    QTest::addColumn<QString>("text");
    // Lists the misspelt words in the order they appear. They are compared as a list, so order
    // matters.
    QTest::addColumn<QStringList>("marked");

    QTest::newRow("misspelt words") << "Danas je skola u zavicaju" << QStringList{"skola", "zavicaju"};
    QTest::newRow("Croatian words") << "Učenici crtaju plan mjesta u Koprivnici." << QStringList{};
    QTest::newRow("numbers") << "2026. godina, 3,5 sata, 1.000 koraka" << QStringList{};
    QTest::newRow("words with digits") << "5.a i 4b razred, 2x tjedno" << QStringList{};
    QTest::newRow("Roman numerals") << "XIV. stoljeće, IV. razred, ii i iv" << QStringList{};
    QTest::newRow("abbreviations in capitals") << "HNOS, TZK i OŠ" << QStringList{};
    QTest::newRow("single letters") << "a, b, c, š" << QStringList{};
    QTest::newRow("abbreviations with their dot") << "npr. tj. itd." << QStringList{};
    QTest::newRow("sentence start") << "Škola je u Zagrebu." << QStringList{};
    QTest::newRow("hyphenated") << "crno-bijeli PDF-om" << QStringList{};
}

void TestSpelling::wordsMarkedOrNot()
{
    QFETCH(QString, text);
    QFETCH(QStringList, marked);
    QStringList found;
    // Each mark is a start and a length in the text, turned back into the word for comparison.
    for (const SpellWord &w : Spelling::marks(text))
        found << text.mid(w.start, w.length);
    QCOMPARE(found, marked);
}

void TestSpelling::firstSuggestionRestoresTheMarks_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("first");

    QTest::newRow("skola") << "skola"
                           << "škola";
    QTest::newRow("ucenici") << "ucenici"
                             << "učenici";
    QTest::newRow("drustvo") << "drustvo"
                             << "društvo";
    QTest::newRow("zavicaj") << "zavicaj"
                             << "zavičaj";
    QTest::newRow("cetvrtak") << "cetvrtak"
                              << "četvrtak";
    QTest::newRow("dzep") << "dzep"
                          << "džep";
    QTest::newRow("dak") << "dak"
                         << "đak";
    QTest::newRow("Skola") << "Skola"
                           << "Škola";
    QTest::newRow("medjutim") << "medjutim"
                              << "međutim";
    // Spelt right: nothing to mark, nothing offered.
    QTest::newRow("Koprivnica") << "Koprivnica"
                                << "";
}

void TestSpelling::firstSuggestionRestoresTheMarks()
{
    QFETCH(QString, word);
    QFETCH(QString, first);
    // A word is marked exactly when a first suggestion is expected. The correctly spelt row
    // returns before asking for suggestions.
    QCOMPARE(Spelling::marks(word).isEmpty(), first.isEmpty());
    if (first.isEmpty())
        return;
    const QStringList offered = Spelling::suggestions(word);
    // No more than five suggestions are offered.
    QVERIFY(offered.size() <= 5);
    QCOMPARE(offered.value(0), first);
}

void TestSpelling::titleTypedWrongIsMarkedAndCorrectedAsOneStep()
{
    m_fixture->writeData(planWith({"3.a"}, {{"3.a", "Jesen", "", ""}}));
    m_form = m_fixture->start();
    NodeList *grid = m_form->TemaTree;
    auto *editor = qobject_cast<QLineEdit *>(openEditor(grid, RowNaziv));
    QVERIFY(editor);

    // The word being typed is left alone until she types past it.
    QTest::keyClicks(editor, QStringLiteral("Danas skol"));
    QCOMPARE(redPixels(editor), 0);
    QTest::keyClicks(editor, QStringLiteral("a u parku"));
    QTRY_VERIFY(redPixels(editor) > 10);
    // Under that word, not under the others.
    const QPoint skola = wordInLine(editor, QStringLiteral("skola"));
    // A 40-pixel band around "skola" must hold red. Everything from the left edge to 25 pixels
    // before its centre, which covers "Danas", must hold none.
    QVERIFY(redPixels(editor, QRect(skola.x() - 20, 0, 40, editor->height())) > 0);
    QCOMPARE(redPixels(editor, QRect(0, 0, skola.x() - 25, editor->height())), 0);

    QMenu *menu = contextMenu(editor, skola, QContextMenuEvent::Mouse);
    QVERIFY(menu);
    const QStringList entries = captions(menu);
    QCOMPARE(entries.value(0), QStringLiteral("škola"));
    const qsizetype add = entries.indexOf(QStringLiteral("Dodaj u rječnik"));
    // With one suggestion the entries are the suggestion, "|" and "Dodaj u rječnik", putting it at
    // index 2. With five suggestions it sits at index 6.
    QVERIFY(add >= 2 && add <= 6);
    QCOMPARE(entries.value(add - 1), QStringLiteral("|"));
    QCOMPARE(entries.value(add + 1), QStringLiteral("Zanemari"));
    QVERIFY(entries.size() > add + 3); // the editor's own entries follow
    choose(menu, QStringLiteral("škola"));
    QCOMPARE(editor->text(), QStringLiteral("Danas škola u parku"));
    QTRY_COMPARE(redPixels(editor), 0);

    // One step of the editor's undo takes the word back, and brings it again.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("Danas skola u parku"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->text(), QStringLiteral("Danas škola u parku"));

    // Return stores the edit in the topic. A single undo in the main window then returns the title
    // to "Jesen", so the typing and the correction form one step there.
    QTest::keyClick(editor, Qt::Key_Return);
    const tema *topic = m_form->Teme->at(0);
    QCOMPARE(topic->Naziv, cp("Danas škola u parku"));
    // The stored edit is one step of the window's undo.
    press(m_form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(topic->Naziv, cp("Jesen"));
    // Nothing of the marks reached the file.
    m_fixture->stop();
    QVERIFY(m_fixture->readData().contains("<NAZIV>Jesen</NAZIV>"));
}

void TestSpelling::listEditorMarksAndTheMenuKeyCorrects()
{
    // The activities hold two lines separated by \r\n, as the file keeps them; the editor shows
    // the break as \n.
    m_fixture->writeData(planWith({"3.a"}, {{"3.a", "Jesen", "", "rad u skupini\r\nucenici crtaju"}}));
    m_form = m_fixture->start();
    NodeList *grid = m_form->TemaTree;
    // The text already there is marked in the cell and in the editor.
    QTRY_VERIFY(redPixels(grid->viewport(), cellRect(grid, RowAktivnosti)) > 0);
    auto *editor = qobject_cast<QPlainTextEdit *>(openEditor(grid, RowAktivnosti));
    QVERIFY(editor);
    // Under the misspelt word of the second line only.
    QTextCursor second(editor->document()->findBlockByNumber(1));
    const QRect line = editor->cursorRect(second);
    const int wordEnd = line.left() + editor->fontMetrics().horizontalAdvance(QStringLiteral("ucenici"));
    const QPoint origin = editor->viewport()->mapTo(editor, QPoint());
    QTRY_VERIFY(redPixels(editor, QRect(origin.x() + line.left(), origin.y() + line.top(),
                                        wordEnd - line.left(), line.height() + 3)) > 10);
    // From 3 pixels past the end of "ucenici", 60 pixels across "crtaju" must hold no red.
    QCOMPARE(
        redPixels(editor, QRect(origin.x() + wordEnd + 3, origin.y() + line.top(), 60, line.height() + 3)),
        0);
    // Everything above the second line, "skupini" included, must hold no red.
    QCOMPARE(redPixels(editor, QRect(origin.x(), origin.y(), editor->viewport()->width(), line.top())), 0);

    // The menu key opens the menu of the word at the cursor.
    QTextCursor cursor = editor->textCursor();
    // "rad u skupini\nuce" is 17 characters, which puts the cursor inside "ucenici" in the
    // editor's \n text.
    cursor.setPosition(int(QStringLiteral("rad u skupini\nuce").size()));
    editor->setTextCursor(cursor);
    QMenu *menu = contextMenu(editor, editor->cursorRect().center(), QContextMenuEvent::Keyboard);
    QVERIFY(menu);
    QCOMPARE(captions(menu).value(0), QStringLiteral("učenici"));
    // Down highlights the first entry, "učenici", and Return chooses it.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(editor->toPlainText(), QStringLiteral("rad u skupini\nučenici crtaju\n"));
    QTRY_COMPARE(redPixels(editor), 0);
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("rad u skupini\nucenici crtaju\n"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // After undo and Escape, the stored text keeps "ucenici" and holds its line breaks as \r\n.
    QCOMPARE(m_form->Teme->at(0)->Aktivnosti.text(), cp("rad u skupini\r\nucenici crtaju\r\n"));
}

void TestSpelling::gridCellIsCorrectedFromItsMenuAsOneStep()
{
    m_fixture->writeData(planWith({"3.a"}, {{"3.a", "Jesen u zavicaju", "", ""}}));
    m_form = m_fixture->start();
    NodeList *grid = m_form->TemaTree;
    const QRect cell = cellRect(grid, RowNaziv);
    QTRY_VERIFY(redPixels(grid->viewport(), cell) > 0);

    // The right button over the marked word in the cell, no editor open.
    const int x = cell.left() + 4 + grid->fontMetrics().horizontalAdvance(QStringLiteral("Jesen u zav"));
    QStringList entries;
    // Set up before the click, because that click returns only after the menu's own loop has
    // ended.
    onNextMenu(m_form, [&entries](QMenu *menu) {
        entries = captions(menu);
        choose(menu, QStringLiteral("zavičaju"));
    });
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(x, cell.center().y()));
    QCOMPARE(entries.value(0), QStringLiteral("zavičaju"));
    const tema *topic = m_form->Teme->at(0);
    QCOMPARE(topic->Naziv, cp("Jesen u zavičaju"));
    QTRY_COMPARE(redPixels(grid->viewport(), cell), 0);
    // The correction also reaches column 0 of the topic list, which shows the new title.
    QCOMPARE(m_form->TemeTree->model()->index(0, 0).data().toString(), QStringLiteral("Jesen u zavičaju"));

    // The cell's correction is one step of the main window's undo and redo.
    press(m_form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(topic->Naziv, cp("Jesen u zavicaju"));
    press(m_form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QCOMPARE(topic->Naziv, cp("Jesen u zavičaju"));

    // Over a word spelt right, the cell has no menu.
    bool shown = false;
    onNextMenu(m_form, [&shown](QMenu *menu) {
        shown = true;
        menu->close();
    });
    // Eight pixels in from the cell's left lies within "Jesen", which is spelt right.
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    QVERIFY(!shown);
}

void TestSpelling::wordAddedToHerListSurvivesARestart()
{
    m_fixture->writeData(planWith({"3.a"}, {{"3.a", "Jesen", "", ""}}));
    m_form = m_fixture->start();
    m_form->PageControl1->setCurrentWidget(m_form->TabSheet2);
    QLineEdit *field = m_form->Podnaslov;
    QTest::mouseClick(field, Qt::LeftButton);
    // As typed; key clicks carry ASCII letters only.
    QTest::keyClicks(field, QStringLiteral("Zorvanka i "));
    // "Kvrgić" holds a non-ASCII letter, so it is inserted rather than typed.
    field->insert(QStringLiteral("Kvrgić"));
    QTest::keyClick(field, Qt::Key_End);
    QTRY_VERIFY(redPixels(field) > 0);

    QMenu *menu = contextMenu(field, wordInLine(field, QStringLiteral("Zorvanka")), QContextMenuEvent::Mouse);
    QVERIFY(menu);
    choose(menu, QStringLiteral("Dodaj u rječnik"));
    QFile list(Speller::wordListFile());
    QVERIFY(list.open(QIODevice::ReadOnly));
    // Adding writes the word and a newline to the word list file at once.
    QCOMPARE(list.readAll(), QByteArray("Zorvanka\n"));
    list.close();
    // "Kvrgić" stays marked; ignored, it is known for this run only.
    QVERIFY(redPixels(field) > 0);
    menu = contextMenu(field, wordInLine(field, QStringLiteral("Kvrgić")), QContextMenuEvent::Mouse);
    QVERIFY(menu);
    choose(menu, QStringLiteral("Zanemari"));
    QTRY_COMPARE(redPixels(field), 0);
    QCOMPARE(field->text(), QStringLiteral("Zorvanka i Kvrgić"));

    // A new start: her list is read again, the ignored word is forgotten.
    m_fixture->stop();
    // Between stop and start, as in init, a new run forgets the ignored word while the list file
    // stays.
    Speller::instance()->newRun();
    m_form = m_fixture->start();
    m_form->PageControl1->setCurrentWidget(m_form->TabSheet2);
    field = m_form->Podnaslov;
    QCOMPARE(field->text(), QStringLiteral("Zorvanka i Kvrgić"));
    const QPoint zorvanka = wordInLine(field, QStringLiteral("Zorvanka"));
    const QPoint brezovac = wordInLine(field, QStringLiteral("Kvrgić"));
    // After the restart only the ignored word is marked again; the added word is not.
    QTRY_VERIFY(redPixels(field, QRect(brezovac.x() - 15, 0, 30, field->height())) > 0);
    QCOMPARE(redPixels(field, QRect(zorvanka.x() - 15, 0, 30, field->height())), 0);
}

void TestSpelling::wholePlanCheckFindsAndReplacesExactlyThePlantedWords()
{
    // "skola" in three classes, in three different fields; "Skola" is
    // another word; the rest is spelt right.
    const QList<TopicSpec> topics = {
        {"3.a", "Jesen u parku", "lišće\r\nplodovi", "šetnja do skola"},
        {"3.a", "Promet", "semafor", "igra uloga"},
        {"3.b", "Voda", "skola\r\nrijeka", "promatranje"},
        {"4.a", "Moja skola", "zgrada", "crtanje"},
        {"4.a", "Skola i dom", "obitelj", "razgovor o skolarcima"},
    };
    m_fixture->writeData(planWith({"3.a", "3.b", "4.a"}, topics));
    m_form = m_fixture->start();
    // Copies of every topic, kept so the fields can be compared one by one after replacing and
    // after undo.
    QList<tema> before;
    for (const tema *t : *m_form->Teme)
        before.append(*t);

    QTest::mouseClick(m_form->ProvjeriPravopis, Qt::LeftButton);
    SpellCheckWindow *window = m_form->PravopisProzor;
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // With no topic chosen, the check covers the whole plan.
    QVERIFY(window->CijeliPlan->isChecked());
    // The check runs beside the window, so the test waits for it to end with words listed.
    QTRY_VERIFY(!window->isRunning() && window->Rijeci->topLevelItemCount() > 0);
    QStringList words;
    for (int i = 0; i < window->Rijeci->topLevelItemCount(); ++i)
        words << window->Rijeci->topLevelItem(i)->text(0) + QLatin1Char('=') +
                     window->Rijeci->topLevelItem(i)->text(1);
    // "skola" is in topic 0's activities, topic 2's keywords and topic 3's title, which makes 3.
    // "Skola" differs in case and is in topic 4's title; "skolarcima" is in topic 4's activities.
    QCOMPARE(words, (QStringList{"skola=3", "Skola=1", "skolarcima=1"}));

    // The first word is chosen: its topics, each with class, month, title.
    QCOMPARE(window->Rijeci->currentItem()->text(0), QStringLiteral("skola"));
    // Its three topics come in plan order, each with class, month, title and the field holding the
    // word.
    QCOMPARE(window->UTemama->topLevelItemCount(), 3);
    QStringList places;
    for (int i = 0; i < 3; ++i) {
        const QTreeWidgetItem *item = window->UTemama->topLevelItem(i);
        places << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(u'/');
    }
    QCOMPARE(places, (QStringList{"3.a/listopad/Jesen u parku/Aktivnosti", "3.b/listopad/Voda/Ključne riječi",
                                  "4.a/listopad/Moja skola/Naziv teme"}));
    // Its first topic shows in the main window, the field's row chosen with
    // the word in its editor.
    QTRY_VERIFY(m_form->TemaTree->isEditing());
    // The first listed topic is topic 0 in the main window, with its activities row being edited.
    QCOMPARE(gridTopic(m_form), m_form->Teme->at(0));
    QCOMPARE(m_form->TemaTree->indexOf(m_form->TemaTree->editedNode()), RowAktivnosti);
    auto *editor =
        m_form->TemaTree->viewport()->findChild<QPlainTextEdit *>(QStringLiteral("NodeListEditor"));
    QVERIFY(editor);
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("skola"));

    // Choosing another of its topics shows that one.
    QTest::mouseClick(window->UTemama->viewport(), Qt::LeftButton, {},
                      window->UTemama->visualItemRect(window->UTemama->topLevelItem(1)).center());
    // The second row of the topic list is topic 2, "Voda", whose word is in its keywords row.
    QTRY_COMPARE(gridTopic(m_form), m_form->Teme->at(2));
    QTRY_COMPARE(m_form->TemaTree->indexOf(m_form->TemaTree->editedNode()), RowKeywords);
    QCOMPARE(shownTopics(m_form), QStringLiteral("3.b:[Voda]*"));

    // Suggestions come beside the window, the restored word first.
    QTRY_COMPARE(window->ZamijeniS->text(), QStringLiteral("škola"));
    QCOMPARE(window->Prijedlozi->item(0)->text(), QStringLiteral("škola"));
    // Replaces the word everywhere it was listed.
    QTest::mouseClick(window->ZamijeniSve, Qt::LeftButton);

    // Exactly the three fields changed, nothing else, in one step.
    QList<tema> expected = before;
    // Only these three fields differ from before. Topic 4's "Skola" and "skolarcima" are
    // untouched.
    expected[0].Aktivnosti.setText(cp("šetnja do škola"));
    expected[2].Keywords.setText(cp("škola\r\nrijeka"));
    expected[3].Naziv = cp("Moja škola");
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(*m_form->Teme->at(i) == expected[i], qPrintable(QString::number(i)));
    // Once the check has run again, "Skola" and "skolarcima" are all that is left.
    QTRY_VERIFY(!window->isRunning() && window->Rijeci->topLevelItemCount() == 2);
    QCOMPARE(window->Rijeci->topLevelItem(0)->text(0), QStringLiteral("Skola"));

    // One undo in the main window takes back all three replacements.
    press(m_form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    for (int i = 0; i < before.size(); ++i)
        QVERIFY2(*m_form->Teme->at(i) == before[i], qPrintable(QString::number(i)));
    // The check follows the plan: the word is back.
    QTRY_COMPARE(window->Rijeci->topLevelItemCount(), 3);

    // "Zamijeni" with typed text changes the chosen topic only; a text the
    // file cannot hold is refused.
    window->activateWindow();
    // The third topic under "skola" is topic 3, "Moja skola". Replacing there with "zgrada"
    // changes only its title, and the count of "skola" drops from 3 to 2.
    window->Rijeci->setCurrentItem(
        window->Rijeci->findItems(QStringLiteral("skola"), Qt::MatchExactly).value(0));
    window->UTemama->setCurrentItem(window->UTemama->topLevelItem(2));
    window->ZamijeniS->setText(QStringLiteral("zgrada"));
    QTest::mouseClick(window->Zamijeni, Qt::LeftButton);
    QCOMPARE(m_form->Teme->at(3)->Naziv, cp("Moja zgrada"));
    QCOMPARE(m_form->Teme->at(0)->Aktivnosti.text(), before[0].Aktivnosti.text());
    QTRY_VERIFY(!window->isRunning() && window->Rijeci->topLevelItem(0)->text(1) == QStringLiteral("2"));
    window->ZamijeniS->clear();
    QTest::keyClicks(window->ZamijeniS, QStringLiteral("<TEMA>"));
    QVERIFY(!window->ZamijeniS->text().contains(QStringLiteral("<TEMA>")));

    // Ignored, the word leaves the list for this run.
    window->Rijeci->setCurrentItem(
        window->Rijeci->findItems(QStringLiteral("Skola"), Qt::MatchExactly).value(0));
    // Clicking "Zanemari" on "Skola" removes it once the check has run again. "Zatvori" then hides
    // the window.
    QTest::mouseClick(window->Zanemari, Qt::LeftButton);
    QTRY_VERIFY(!window->isRunning() &&
                window->Rijeci->findItems(QStringLiteral("Skola"), Qt::MatchExactly).isEmpty());
    QTest::mouseClick(window->Zatvori, Qt::LeftButton);
    QVERIFY(!window->isVisible());
}

void TestSpelling::checkOfManyTopicsShowsProgressAndCanBeCancelled()
{
    // 3000 topics, each with "skola" in its title and an activity like "rijec12x", which holds
    // digits and so is not marked.
    QList<TopicSpec> topics;
    for (int i = 0; i < 3000; ++i)
        topics.append(
            {"3.a", QStringLiteral("Tema %1 skola").arg(i), "jesen", QStringLiteral("rijec%1x").arg(i)});
    m_fixture->writeData(planWith({"3.a"}, topics));
    m_form = m_fixture->start();
    // Only the chosen topics are checked when some are chosen.
    m_form->TemeTree->setSelected(m_form->TemeTree->nodeAt(0), true);
    press(m_form, QKeySequence(Qt::Key_F7));
    SpellCheckWindow *window = m_form->PravopisProzor;
    QVERIFY(window && window->OdabraneTeme->isChecked());
    QTRY_VERIFY(!window->isRunning());
    QCOMPARE(window->Rijeci->topLevelItemCount(), 1); // skola; rijec0x holds a digit

    // Checking the whole plan starts a new run, still going right after the click, with the
    // progress bar shown. "Odustani" stops it, hides the bar and sets the status text.
    QTest::mouseClick(window->CijeliPlan, Qt::LeftButton);
    QVERIFY(window->isRunning());
    QVERIFY(window->Napredak->isVisible());
    QTest::mouseClick(window->Odustani, Qt::LeftButton);
    QTRY_COMPARE(window->Stanje->text(), QStringLiteral("Provjera je prekinuta."));
    QVERIFY(!window->Napredak->isVisible());
}

void TestSpelling::switchedOffOrWithoutADictionaryNothingIsMarked()
{
    m_fixture->writeData(planWith({"3.a"}, {{"3.a", "Jesen u zavicaju", "", ""}}));
    m_form = m_fixture->start();
    NodeList *grid = m_form->TemaTree;
    const QRect cell = cellRect(grid, RowNaziv);
    QTRY_VERIFY(redPixels(grid->viewport(), cell) > 0);

    // The switch is on the second tab. Switching it off clears the marks in the grid on the first
    // tab.
    m_form->PageControl1->setCurrentWidget(m_form->TabSheet2);
    QCheckBox *box = m_form->ProvjeraPravopisa;
    QVERIFY(box->isChecked() && box->isEnabled());
    QVERIFY(!m_form->PravopisNapomena->isVisible());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!Speller::instance()->isEnabled());
    m_form->PageControl1->setCurrentWidget(m_form->TabSheet1);
    QTRY_COMPARE(redPixels(grid->viewport(), cell), 0);
    // Remembered with the window places: the next start finds it off.
    m_fixture->restart();
    m_form = m_fixture->form();
    QVERIFY(!m_form->ProvjeraPravopisa->isChecked());
    m_form->PageControl1->setCurrentWidget(m_form->TabSheet2);
    QTest::mouseClick(m_form->ProvjeraPravopisa, Qt::LeftButton);
    QVERIFY(Speller::instance()->isEnabled());

    // Without a dictionary the switch says why it is off.
    Speller::instance()->loadDictionary(QString());
    QVERIFY(!m_form->ProvjeraPravopisa->isEnabled());
    QVERIFY(!m_form->ProvjeraPravopisa->isChecked());
    QVERIFY(m_form->PravopisNapomena->isVisible());
    QVERIFY(m_form->PravopisNapomena->text().contains(QStringLiteral("hunspell-hr")));
    QVERIFY(!m_form->ProvjeriPravopis->isEnabled());
    m_form->PageControl1->setCurrentWidget(m_form->TabSheet1);
    QCOMPARE(redPixels(m_form->TemaTree->viewport(), cellRect(m_form->TemaTree, RowNaziv)), 0);
    // Once dictionaryReady() reloads the dictionary, the switch comes back checked and the check
    // button is enabled again. QTRY allows for that coming later.
    QVERIFY(dictionaryReady());
    QTRY_VERIFY(m_form->ProvjeraPravopisa->isChecked());
    QVERIFY(m_form->ProvjeriPravopis->isEnabled());
}

void TestSpelling::printWindowCountsUnknownWordsAndLeadsToTheCheck()
{
    m_fixture->writeData(planWith(
        {"3.a"}, {{"3.a", "Jesen u zavicaju", "skola", ""}, {"3.a", "Zima", "snijeg", "sanjkanje"}}));
    m_form = m_fixture->start();
    // The print window is modal, so the checks inside run from a timer set before the click that
    // opens it.
    auto *printForm = new TPrintForm(m_form);
    m_form->setPrintForm(printForm);
    NodeList *list = m_form->TemeTree;
    list->setSelected(list->nodeAt(0), true);
    list->setSelected(list->nodeAt(1), true);

    QString note;
    int redInPreview = -1;
    QTimer::singleShot(0, printForm, [&]() {
        auto *label = printForm->findChild<QLabel *>(QStringLiteral("PravopisNapomena"));
        (void)QTest::qWaitFor([label]() { return label->isVisible(); });
        note = label->text();
        auto *preview = printForm->findChild<PrintPreview *>(QStringLiteral("PP1"));
        redInPreview = redPixels(preview);
        // The link: the window closes and the check opens for its pages.
        const QString before = QStringLiteral("Nepoznatih riječi na ovim stranicama: 2. ");
        // Lands 20 pixels past the end of the text before the link.
        const QPoint link(label->contentsMargins().left() + label->fontMetrics().horizontalAdvance(before) +
                              20,
                          label->height() / 2);
        QTest::mouseClick(label, Qt::LeftButton, {}, link);
    });
    QTest::mouseClick(m_form->BitBtn11, Qt::LeftButton);
    QVERIFY2(note.startsWith(QStringLiteral("Nepoznatih riječi na ovim stranicama: 2.")), qPrintable(note));
    QCOMPARE(redInPreview, 0); // pages never show the marks
    // Clicking the link closes the print window and opens the check on the two printed topics.
    QVERIFY(!printForm->isVisible());
    QTRY_VERIFY(m_form->PravopisProzor && m_form->PravopisProzor->isVisible());
    SpellCheckWindow *window = m_form->PravopisProzor;
    QVERIFY(window->OdabraneTeme->isChecked());
    QCOMPARE(window->OdabraneTeme->text(), QStringLiteral("&Odabrane teme (2)"));
    QTRY_COMPARE(window->Rijeci->topLevelItemCount(), 2);
}

QTEST_MAIN(TestSpelling)
#include "tst_spelling.moc"
