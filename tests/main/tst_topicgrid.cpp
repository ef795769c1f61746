// The property grid: what each row shows, which rows can be edited, how a
// typed value is stored, and when an edit is kept or thrown away.

#include "data/today.h"
#include "main/main.h"
#include "platform/nodelist.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

enum { RowPredmet, RowRazred, RowNaziv, RowMjesec, RowGodina, RowKeywords, RowBrSati = 9 };

// Reads the display text of a row; column 1 is the value column, while column 0 holds the labels
// that rowTexts(grid, 0) lists.
QString cell(NodeList *grid, int row, int column = 1)
{
    return grid->model()->index(row, column).data().toString();
}

// Selects a row as a click would and lets the deferred edit start.
void clickRow(NodeList *grid, int row)
{
    // Scrolling first keeps the row's rectangle inside the viewport, so the click lands on the row
    // rather than outside the visible area.
    grid->scrollTo(grid->model()->index(row, 1));
    const QRect rect = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    // After this the edit, if the row allows one, has started and its editor holds the focus,
    // which is what editor() relies on.
    QCoreApplication::processEvents();
}

// The open editor is taken to be whatever widget has the focus, so this is only meaningful right
// after clickRow has opened an edit.
QWidget *editor()
{
    return QApplication::focusWidget();
}

// Selecting all and then inserting replaces the whole value; a widget that is neither a line edit
// nor a plain text edit is left untouched.
void typeInto(QWidget *editor, const QString &text)
{
    // As typed; key clicks would carry ASCII only.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->selectAll();
        line->insert(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        plain->selectAll();
        plain->insertPlainText(text);
    }
}

} // namespace

class TestTopicGrid : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rowsShowTheTopicAndTheCurrentSubject();
    void monthIsHeldToTwelveMonths_data();
    void monthIsHeldToTwelveMonths();
    void yearNotANumberIsThisYear_data();
    void yearNotANumberIsThisYear();
    void listsAreSplitIntoLines_data();
    void listsAreSplitIntoLines();
    void titleChangeShowsInTheTopicListAtOnce();
    void onlyValueRowsFromTitleDownOpenAnEditor();
    void escapeAndFocusAwayLeaveTheTopicUnchanged();
    void clickingAnotherRowStoresAndOpensThatRow();
    void editorsRefuseTextTheFileCannotHold();
    void deferredEditForARefilledGridDoesNothing();
    void rowHeightsFollowRefillAndResizeOnly();

private:
    // Each test gets a fresh fixture, form and topic from init(); m_topic points into the form's
    // Teme list and is only valid until cleanup() deletes the fixture.
    MainFixture *m_fixture = nullptr;
    TMainForm *m_form = nullptr;
    tema *m_topic = nullptr;
};

void TestTopicGrid::init()
{
    m_fixture = new MainFixture;
    // One class with one topic and the subject "Stari predmet"; every test starts with that topic
    // shown in the grid.
    m_fixture->writeData(planFile({"5.a"}, {{"5.a", "Biljke"}}, "Stari predmet"));
    m_form = m_fixture->start();
    m_topic = m_form->Teme->at(0);
}

void TestTopicGrid::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

void TestTopicGrid::rowsShowTheTopicAndTheCurrentSubject()
{
    NodeList *grid = m_form->TemaTree;
    QCOMPARE(grid->rootNodeCount(), 10);
    QCOMPARE(rowTexts(grid, 0),
             QStringList({"Predmet", "Razred", "Naziv teme", "Mjesec", "Godina", "Ključne riječi",
                          "Aktivnosti", "Korelacija", "Cjelina", "Broj sati"}));
    // The Predmet row follows the subject field as it is now, not the subject the plan file was
    // written with.
    m_form->PredmetNaziv->setText(QStringLiteral("Priroda i društvo"));
    QCOMPARE(cell(grid, RowPredmet), QStringLiteral("Priroda i društvo"));
    QCOMPARE(cell(grid, RowRazred), QStringLiteral("5.a"));
    QCOMPARE(cell(grid, RowNaziv), QStringLiteral("Biljke"));
    QCOMPARE(cell(grid, RowMjesec), QStringLiteral("9"));
    // The keyword text shown is the stored lines joined, each one ending in a line break.
    QCOMPARE(cell(grid, RowKeywords), QStringLiteral("a\nb\n"));
    QCOMPARE(cell(grid, RowBrSati), QStringLiteral("2"));
    for (int row = 0; row < 10; ++row)
        QCOMPARE(grid->nodeData(grid->nodeAt(row))->tag, 3);
}

void TestTopicGrid::monthIsHeldToTwelveMonths_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // Worked cases: 0 and negatives go up to 1 and 13 comes down to 12; a word, empty text or a
    // trailing space fall back to 1, while leading spaces are accepted and "$B" is read as
    // hexadecimal 11.
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("13") << "13" << 12;
    QTest::newRow("negative") << "-4" << 1;
    QTest::newRow("word") << "rujan" << 1;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("trailing space") << "7 " << 1;
    QTest::newRow("leading spaces") << "  7" << 7;
    QTest::newRow("hex") << "$B" << 11;
    QTest::newRow("7") << "7" << 7;
}

void TestTopicGrid::monthIsHeldToTwelveMonths()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    // Setting the field directly bypasses the clamp; the refill shows 13 unchanged, so only typed
    // text is held to 1..12.
    m_topic->Mjesec = 13; // from a hand-edited file: shown as it is
    m_form->ShowTopicProperties(m_topic);
    QCOMPARE(cell(m_form->TemaTree, RowMjesec), QStringLiteral("13"));
    m_form->TemaTreeNewText(m_form->TemaTree->nodeAt(RowMjesec), 1, typed);
    QCOMPARE(m_topic->Mjesec, stored);
}

void TestTopicGrid::yearNotANumberIsThisYear_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    // 2031 is the pinned date's year: text that is not a number, and 2147483648, one past the
    // largest int, both give this year, while a negative year is kept as typed.
    QTest::newRow("word") << "lani" << 2031;
    QTest::newRow("empty") << "" << 2031;
    QTest::newRow("1999") << "1999" << 1999;
    QTest::newRow("negative") << "-44" << -44;
    QTest::newRow("too big") << "2147483648" << 2031;
}

void TestTopicGrid::yearNotANumberIsThisYear()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    Today::set(QDate(2031, 3, 14));
    m_form->TemaTreeNewText(m_form->TemaTree->nodeAt(RowGodina), 1, typed);
    // The pinned date is set back to a null date before the compare, so a failing compare cannot
    // leave it in place for later tests.
    Today::set(QDate());
    QCOMPARE(m_topic->Godina, stored);
}

void TestTopicGrid::listsAreSplitIntoLines_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("three lines") << "jedan\ndva\ntri" << QStringList({"jedan", "dva", "tri"});
    // A final line break makes no trailing empty line, an empty line in the middle is kept, and
    // empty text stores no lines at all.
    QTest::newRow("break at the end") << "jedan\ndva\n" << QStringList({"jedan", "dva"});
    QTest::newRow("empty line inside") << "jedan\n\ntri" << QStringList({"jedan", "", "tri"});
    QTest::newRow("empty") << "" << QStringList();
}

void TestTopicGrid::listsAreSplitIntoLines()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    m_form->TemaTreeNewText(m_form->TemaTree->nodeAt(RowKeywords), 1, typed);
    QStringList stored;
    for (const QByteArray &line : m_topic->Keywords.lines())
        stored << QString::fromLatin1(line);
    QCOMPARE(stored, lines);
}

void TestTopicGrid::titleChangeShowsInTheTopicListAtOnce()
{
    clickRow(m_form->TemaTree, RowNaziv);
    auto *line = qobject_cast<QLineEdit *>(editor());
    QVERIFY(line);
    typeInto(line, QStringLiteral("Šuma"));
    QTest::keyClick(line, Qt::Key_Return);
    // Š is stored as the single Windows-1250 byte 0x8A.
    QCOMPARE(m_topic->Naziv, QByteArray("\x8auma"));
    // The topic list shows the new title without being refilled.
    QCOMPARE(rowTexts(m_form->TemeTree), QStringList({"Šuma"}));
}

void TestTopicGrid::onlyValueRowsFromTitleDownOpenAnEditor()
{
    NodeList *grid = m_form->TemaTree;
    // Predmet and Razred can be selected but never edited.
    for (int row : {RowPredmet, RowRazred}) {
        clickRow(grid, row);
        QVERIFY(!grid->isEditing());
        QVERIFY(grid->isSelected(grid->nodeAt(row)));
    }
    for (int row = RowNaziv; row <= RowBrSati; ++row) {
        clickRow(grid, row);
        QVERIFY2(grid->isEditing(), qPrintable(QString::number(row)));
        QCOMPARE(grid->indexOf(grid->editedNode()), row);
        // Rows 5 to 8 (keywords, activities, correlation, unit) edit in a plain text editor;
        // title, month, year and hours edit in a line edit.
        const bool multi = row >= RowKeywords && row < RowBrSati;
        QCOMPARE(qobject_cast<QPlainTextEdit *>(editor()) != nullptr, multi);
        grid->cancelEdit();
    }
    bool allowed = true;
    // Even in an editable row, the label column refuses an edit.
    m_form->TemaTreeEditing(grid->nodeAt(RowNaziv), 0, allowed);
    QVERIFY(!allowed);
}

void TestTopicGrid::escapeAndFocusAwayLeaveTheTopicUnchanged()
{
    NodeList *grid = m_form->TemaTree;
    clickRow(grid, RowNaziv);
    typeInto(editor(), QStringLiteral("Novo"));
    QTest::keyClick(editor(), Qt::Key_Escape);
    QVERIFY(!grid->isEditing());
    QCOMPARE(m_topic->Naziv, QByteArray("Biljke"));

    clickRow(grid, RowKeywords);
    QWidget *plain = editor();
    typeInto(plain, QStringLiteral("x"));
    // Return in the multi-line editor only adds a line; Ctrl+Return, used below, ends the edit and
    // stores it.
    QTest::keyClick(plain, Qt::Key_Return); // a new line, not the end
    QVERIFY(grid->isEditing());
    m_form->TemeTree->setFocus(); // another control
    QCoreApplication::processEvents();
    // Moving the focus away drops the edit: the keywords keep their two lines and "x" is not
    // stored.
    QVERIFY(!grid->isEditing());
    QCOMPARE(m_topic->Keywords.count(), 2);
    QCOMPARE(m_topic->Keywords.at(0), QByteArray("a"));

    // Still the selected row: a click on its value opens it after the delay.
    clickRow(grid, RowKeywords);
    // A click on the row that is already selected opens its editor only after a delay, so the test
    // waits up to two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(grid->isEditing(), 2000);
    typeInto(editor(), QStringLiteral("y"));
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!grid->isEditing());
    QCOMPARE(m_topic->Keywords.count(), 1);
    QCOMPARE(m_topic->Keywords.at(0), QByteArray("y"));
}

void TestTopicGrid::clickingAnotherRowStoresAndOpensThatRow()
{
    NodeList *grid = m_form->TemaTree;
    clickRow(grid, RowNaziv);
    typeInto(editor(), QStringLiteral("Voda"));
    // Clicking another row stores the open edit first and then opens the clicked row.
    clickRow(grid, RowBrSati);
    QCOMPARE(m_topic->Naziv, QByteArray("Voda"));
    QVERIFY(grid->isEditing());
    QCOMPARE(grid->indexOf(grid->editedNode()), int(RowBrSati));
}

void TestTopicGrid::editorsRefuseTextTheFileCannotHold()
{
    NodeList *grid = m_form->TemaTree;
    clickRow(grid, RowKeywords);
    auto *plain = qobject_cast<QPlainTextEdit *>(editor());
    QVERIFY(plain);
    plain->moveCursor(QTextCursor::End);
    // The whole insertion is refused because it holds "<TEMA>", including the ćevapi before it;
    // the same word alone is then accepted.
    plain->insertPlainText(QStringLiteral("ćevapi → <TEMA>"));
    QCOMPARE(plain->toPlainText(), QStringLiteral("a\nb\n"));
    plain->insertPlainText(QStringLiteral("ćevapi"));
    QTest::keyClick(plain, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(m_topic->Keywords.count(), 3);
    // The literal is split so that the hex escape ends after e6 and does not take the following
    // 'e' as another hex digit; ć is stored as that one byte.
    QCOMPARE(m_topic->Keywords.at(2), QByteArray("\xe6"
                                                 "evapi"));
}

void TestTopicGrid::deferredEditForARefilledGridDoesNothing()
{
    NodeList *grid = m_form->TemaTree;
    const Node title = grid->nodeAt(RowNaziv);
    // The edit is only queued here and does not start at once.
    m_form->TemaTreeChange(title);        // queues the start of the edit
    m_form->ShowTopicProperties(m_topic); // the grid is filled again first
    QCoreApplication::processEvents();
    QVERIFY(!grid->isEditing());
    // The refill replaces the grid's nodes, so the queued edit finds its node gone (index -1) and
    // opens nothing.
    QCOMPARE(grid->indexOf(title), -1);
}

void TestTopicGrid::rowHeightsFollowRefillAndResizeOnly()
{
    NodeList *grid = m_form->TemaTree;
    // After a fill, single-line rows are 20 high and multi-line rows 60.
    QCOMPARE(grid->nodeHeight(grid->nodeAt(RowNaziv)), 20);
    QCOMPARE(grid->nodeHeight(grid->nodeAt(RowKeywords)), 60);

    QString many;
    for (int i = 0; i < 12; ++i)
        many += QStringLiteral("redak %1\n").arg(i);
    m_form->TemaTreeNewText(grid->nodeAt(RowKeywords), 1, many);
    // Storing twelve lines does not measure the row again; only the refill below lets it grow, and
    // it leaves the other rows at their own height.
    QCOMPARE(grid->nodeHeight(grid->nodeAt(RowKeywords)), 60);

    m_form->ShowTopicProperties(m_topic);
    const int grown = grid->nodeHeight(grid->nodeAt(RowKeywords));
    QVERIFY(grown > 60);
    QCOMPARE(grid->nodeHeight(grid->nodeAt(RowBrSati)), 20);

    // Narrower value column: the lines wrap more and the row is measured
    // again, to the height a fresh fill at that width gives it.
    QString words;
    for (int i = 0; i < 80; ++i)
        words += QStringLiteral("riječ ");
    m_form->TemaTreeNewText(grid->nodeAt(RowKeywords), 1, words);
    // The window cannot be made smaller than its design: widened first, it
    // has room to be narrowed below.
    m_form->resize(m_form->width() + 150, m_form->height());
    m_form->ShowTopicProperties(m_topic);
    const int before = grid->nodeHeight(grid->nodeAt(RowKeywords));
    QVERIFY(before > 60);
    // The value column is set to 200 and the window is then made narrower, so the long line of
    // words has to wrap more.
    grid->header()->resizeSection(1, 200);
    m_form->resize(m_form->width() - 150, m_form->height());
    QCoreApplication::processEvents();
    const int after = grid->nodeHeight(grid->nodeAt(RowKeywords));
    QVERIFY2(after > before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    m_form->ShowTopicProperties(m_topic);
    // Measuring again on resize gives the same height as a fresh fill at the new width.
    QCOMPARE(grid->nodeHeight(grid->nodeAt(RowKeywords)), after);
}

QTEST_MAIN(TestTopicGrid)
#include "tst_topicgrid.moc"
