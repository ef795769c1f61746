// What the lists show besides their rows: the focused topic stays marked
// while another control has the keyboard, empty places say what to do, and
// a value cut short says so and shows whole as a tooltip.

#include "main/main.h"
#include "platform/nodelist.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

namespace {

QRect rowRect(NodeList *list, int row)
{
    return list->visualRect(list->model()->index(row, list->mainColumn()));
}

// The rows as drawn, each cut out of one picture of the list.
QList<QImage> renderedRows(NodeList *list)
{
    const QImage picture = list->viewport()->grab().toImage();
    QList<QImage> rows;
    for (int row = 0; row < list->rootNodeCount(); ++row)
        rows << picture.copy(rowRect(list, row));
    return rows;
}

void clickRow(NodeList *list, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rowRect(list, row).center());
}

// The tooltip a pause of the pointer over the cell shows, as its label shows
// it; empty when none.
QString tooltipOver(NodeList *list, int row, int column)
{
    QToolTip::hideText();
    if (!QTest::qWaitFor([]() { return !QToolTip::isVisible(); }))
        return QStringLiteral("(a tooltip stays)");
    const QRect rect = list->visualRect(list->model()->index(row, column));
    QHelpEvent help(QEvent::ToolTip, rect.center(), list->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(list->viewport(), &help);
    if (!QToolTip::isVisible())
        return QString();
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    QToolTip::hideText();
    return shown.toPlainText();
}

bool showsText(const QImage &picture)
{
    const QRgb background = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background)
                return true;
    return false;
}

} // namespace

class TestListHints : public QObject
{
    Q_OBJECT
private slots:
    void focusedTopicIsMarkedWithoutTheKeyboard();
    void emptyTopicListSaysWhereToBegin();
    void emptyPrinterListSaysSo_data();
    void emptyPrinterListSaysSo();
    void valueTallerThanItsRowIsMarked();
};

void TestListHints::focusedTopicIsMarkedWithoutTheKeyboard()
{
    // Rows of one title draw alike but for their marks.
    MainFixture fixture;
    fixture.writeData(
        planFile({"5.a"}, {{"5.a", "Tema"}, {"5.a", "Tema"}, {"5.a", "Tema"}, {"5.a", "Tema"}}));
    TMainForm *form = fixture.start();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    NodeList *list = form->TemeTree;
    form->RazrediFilter->setFocus();
    QVERIFY(!list->hasFocus());

    // At start the last topic is focused, not selected, and in the grid.
    QCOMPARE(markedRows(list), QStringLiteral("Tema|Tema|Tema|Tema*"));
    QList<QImage> rows = renderedRows(list);
    QCOMPARE(rows[0], rows[1]);
    QVERIFY2(rows[3] != rows[0], "the focused row looks like any other");

    // Selected rows and the focused one stay apart, with the keyboard in the
    // list and without it.
    clickRow(list, 0);
    clickRow(list, 1, Qt::ShiftModifier);
    QCOMPARE(markedRows(list), QStringLiteral("[Tema]|[Tema]*|Tema|Tema"));
    QVERIFY(list->hasFocus());
    const QList<QImage> withKeyboard = renderedRows(list);
    QVERIFY(withKeyboard[1] != withKeyboard[0]);
    QVERIFY(withKeyboard[0] != withKeyboard[2]);
    QTest::keyClick(list, Qt::Key_Tab);
    QVERIFY(!list->hasFocus());
    QCOMPARE(markedRows(list), QStringLiteral("[Tema]|[Tema]*|Tema|Tema"));
    rows = renderedRows(list);
    QCOMPARE(rows[2], rows[3]);
    QVERIFY2(rows[1] != rows[0], "the focused selected row looks like a selected one");
    QVERIFY(rows[0] != rows[2]);
    // Quieter than with the keyboard.
    QVERIFY(rows[1] != withKeyboard[1]);
}

void TestListHints::emptyTopicListSaysWhereToBegin()
{
    MainFixture fixture;
    TMainForm *form = fixture.start();
    NodeList *list = form->TemeTree;
    const QString hint = QStringLiteral("Najprije dodajte razred na kartici „Razredi i predmeti”");
    QCOMPARE(list->emptyText(), hint);
    QVERIFY(showsText(list->viewport()->grab().toImage()));

    // A first class: the list is still empty, but the add button now works.
    form->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    QCOMPARE(form->RazrediFilter->count(), 1);
    QCOMPARE(list->rootNodeCount(), 0);
    QVERIFY(list->emptyText().isEmpty());
    form->PageControl1->setCurrentIndex(0);
    QVERIFY(!showsText(list->viewport()->grab().toImage()));

    // With the class gone the hint is back.
    form->Razredi->clear();
    form->RefreshClassFilter();
    QCOMPARE(list->emptyText(), hint);
}

void TestListHints::emptyPrinterListSaysSo_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("none") << QStringList() << QStringLiteral("Nije instaliran nijedan pisač");
    QTest::newRow("one") << QStringList{QStringLiteral("Ured")} << QString();
}

void TestListHints::emptyPrinterListSaysSo()
{
    QFETCH(QStringList, printers);
    QFETCH(QString, placeholder);
    MainFixture fixture(printers, 0);
    TMainForm *form = fixture.start();
    QCOMPARE(form->Pisaci->placeholderText(), placeholder);
    QCOMPARE(form->Pisaci->count(), printers.size());
}

void TestListHints::valueTallerThanItsRowIsMarked()
{
    MainFixture fixture;
    fixture.writeData(planFile({"5.a"}, {{"5.a", "Biljke"}}));
    TMainForm *form = fixture.start();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    NodeList *grid = form->TemaTree;
    const int keywords = 5;
    const Node node = grid->nodeAt(keywords);
    QVERIFY(!grid->isCellTextCut(node, 1));
    QVERIFY(tooltipOver(grid, keywords, 1).isEmpty());

    // Typed lines grow the value; the row keeps its height until the grid
    // is filled again.
    const int height = grid->nodeHeight(node);
    grid->scrollTo(grid->model()->index(keywords, 1));
    clickRow(grid, keywords);
    QTRY_VERIFY(grid->isEditing());
    auto *editor = qobject_cast<QPlainTextEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    const QString typed = QStringLiteral("jedan\ndva\ntri\nčetiri\npet\nšest\nsedam");
    editor->selectAll();
    editor->insertPlainText(typed);
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!grid->isEditing());
    QCOMPARE(grid->nodeHeight(node), height);
    QVERIFY(grid->isCellTextCut(node, 1));
    QCOMPARE(tooltipOver(grid, keywords, 1), typed);

    // The value below it fits and says nothing more.
    QVERIFY(!grid->isCellTextCut(grid->nodeAt(keywords + 1), 1));
    QVERIFY(tooltipOver(grid, keywords + 1, 1).isEmpty());

    // Filled again, the row is measured to hold it all.
    form->ShowTopicProperties(form->Teme->at(0));
    QVERIFY(!grid->isCellTextCut(grid->nodeAt(keywords), 1));
}

QTEST_MAIN(TestListHints)
#include "tst_listhints.moc"
