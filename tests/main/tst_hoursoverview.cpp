// The hours overview as a teacher uses it: opened from the main window, a
// cell clicked (or chosen with Enter) shows its topics in the topic list, and
// the table follows every change to the plan.

#include "main/hoursmodel.h"
#include "main/hoursoverview.h"
#include "main/main.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"
#include "platform/preview.h"
#include "platform/thumbnail.h"
#include "print/print.h"
#include "print/printtestutil.h"
#include "support/dialogwatcher.h"
#include "support/mainfixture.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray topic(const QByteArray &razred, const QByteArray &naziv, int mjesec, int godina,
                 const QByteArray &sati)
{
    return "<TEMA><RAZRED>" + razred + "</RAZRED><PREDMET>Priroda</PREDMET><NAZIV>" + naziv +
           "</NAZIV><MJESEC>" + QByteArray::number(mjesec) + "</MJESEC><GODINA>" +
           QByteArray::number(godina) +
           "</GODINA><KEYWORDS></KEYWORDS><AKTIVNOSTI></AKTIVNOSTI><KORELACIJA></KORELACIJA><CJELINA></"
           "CJELINA>"
           "<BRSATI>" +
           sati + "</BRSATI></TEMA>\r\n";
}

// 2008./2009. for 5.a and 6.b, one topic of 2007./2008., one with month 13,
// one of a class not in the list.
const QByteArray kPlans = "<RAZREDI>\r\n<RAZRED><NAZIV>5.a</NAZIV></RAZRED>\r\n"
                          "<RAZRED><NAZIV>6.b</NAZIV></RAZRED>\r\n</RAZREDI>\r\n<TEME>\r\n" +
                          topic("5.a", "Jesen", 9, 2008, "4") + topic("6.b", "Voda", 10, 2008, "2 sata") +
                          topic("5.a", "Zima", 1, 2009, "abc") + topic("6.b", "Zrak", 10, 2008, "3") +
                          topic("5.a", "Prije", 8, 2008, "5") + topic("7.c", "Sunce", 9, 2008, "1") +
                          topic("5.a", "Krivo", 13, 2008, "1") +
                          "</TEME>\r\n<PREDMET>Priroda</PREDMET>\r\n<PSETTINGS>0</PSETTINGS>\r\n"
                          "<UCITELJ></UCITELJ>\r\n<PODNASLOV></PODNASLOV>\r\n";

// The table as shown, a row a line: "5.a|4||...|4".
QStringList cells(HoursOverview *overview)
{
    QAbstractItemModel *model = overview->table()->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->index(row, column).data().toString();
        rows << texts.join(u'|');
    }
    return rows;
}

QString row(const QString &name, const QStringList &months, const QString &total)
{
    QStringList texts{name};
    for (int i = 0; i < 12; ++i)
        texts << months.value(i);
    texts << total;
    return texts.join(u'|');
}

void clickCell(HoursOverview *overview, int row, int column)
{
    QTableView *view = overview->table();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, column)).center());
}

HoursOverview *openOverview(MainFixture &fixture)
{
    fixture.writeData(kPlans);
    TMainForm *form = fixture.start();
    QTest::mouseClick(form->PregledSatiButton, Qt::LeftButton);
    HoursOverview *overview = form->PregledSati;
    if (overview && !QTest::qWaitForWindowExposed(overview))
        qWarning("overview not exposed");
    return overview;
}

} // namespace

class TestHoursOverview : public QObject
{
    Q_OBJECT
private slots:
    void showsTheLatestYearWithTopics();
    void clickOnACellShowsItsTopics();
    void enterOnATotalShowsTheYearsTopics();
    void followsEveryChange();
    void opensWhereItWasLeft();
    void printsTheYearOnLandscapePages();
};

void TestHoursOverview::showsTheLatestYearWithTopics()
{
    MainFixture fixture;
    HoursOverview *overview = openOverview(fixture);
    QVERIFY(overview && overview->isVisible());
    QAbstractItemModelTester tester(overview->table()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Nothing in today's school year: the latest with topics is shown; the
    // list offers every year with topics and today's.
    QCOMPARE(overview->schoolYear(), qint64(2008));
    QComboBox *years = overview->yearBox();
    QCOMPARE(years->currentText(), QStringLiteral("2008./2009."));
    QCOMPARE(years->itemText(0), QStringLiteral("2007./2008."));
    QVERIFY(years->count() >= 3);
    QStringList captions;
    for (int column = 0; column < HoursModel::ColumnCount; ++column)
        captions << overview->table()->model()->headerData(column, Qt::Horizontal).toString();
    QCOMPARE(captions,
             QStringList({"Razred", "rujan", "listopad", "studeni", "prosinac", "siječanj", "veljača",
                          "ožujak", "travanj", "svibanj", "lipanj", "srpanj", "kolovoz", "Ukupno"}));
    // "abc" counts 0 and marks its cell and the total.
    QCOMPARE(cells(overview),
             QStringList({row("5.a", {"4", "", "", "", "0 *"}, "4 *"), row("6.b", {"", "5"}, "5")}));
    const QString note = overview->table()->model()->index(0, 5).data(Qt::ToolTipRole).toString();
    QVERIFY2(note.contains(QStringLiteral("„Zima” – „abc”, ubrojeno 0")), qPrintable(note));
    QVERIFY(overview->markNote()->isVisible());
    QVERIFY(overview->monthNote()->isVisible());
    QVERIFY(
        overview->monthNote()->toolTip().contains(QStringLiteral("5.a – „Krivo” (mjesec 13, godina 2008)")));

    // The year before, picked with the keyboard in the list of years.
    years->setFocus();
    QTest::keyClick(years, Qt::Key_Up);
    QCOMPARE(overview->schoolYear(), qint64(2007));
    QCOMPARE(cells(overview), QStringList({row("5.a", {"", "", "", "", "", "", "", "", "", "", "", "5"}, "5"),
                                           row("6.b", {}, "")}));
    QVERIFY(!overview->markNote()->isVisible());
}

void TestHoursOverview::clickOnACellShowsItsTopics()
{
    MainFixture fixture;
    HoursOverview *overview = openOverview(fixture);
    TMainForm *form = fixture.form();
    form->PageControl1->setCurrentWidget(form->TabSheet2);

    clickCell(overview, 1, HoursModel::FirstMonthColumn + 1); // 6.b, listopad
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
    QCOMPARE(shownTopics(form), QStringLiteral("6.b:[Voda]*|[Zrak]"));
    QCOMPARE(gridTopic(form), form->Teme->at(1));
    QVERIFY(overview->isVisible());

    // A month without topics shows the class as picking it would.
    clickCell(overview, 0, HoursModel::FirstMonthColumn + 2); // 5.a, studeni
    QCOMPARE(shownTopics(form), QStringLiteral("5.a:Jesen|Zima|Prije|Krivo*"));
}

void TestHoursOverview::enterOnATotalShowsTheYearsTopics()
{
    MainFixture fixture;
    HoursOverview *overview = openOverview(fixture);
    TMainForm *form = fixture.form();
    QTableView *view = overview->table();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, HoursModel::FirstMonthColumn));
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_End); // the total of 5.a
    QCOMPARE(view->currentIndex().column(), int(HoursModel::TotalColumn));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(shownTopics(form), QStringLiteral("5.a:[Jesen]*|[Zima]|Prije|Krivo"));
    // The keyboard goes on in the topic list of the main window.
    QTRY_VERIFY(form->TemeTree->hasFocus());
}

void TestHoursOverview::followsEveryChange()
{
    MainFixture fixture;
    HoursOverview *overview = openOverview(fixture);
    TMainForm *form = fixture.form();
    QAbstractItemModelTester tester(overview->table()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);

    // Hours typed into the grid: "Zima" gets 3.
    clickCell(overview, 0, HoursModel::FirstMonthColumn + 4);
    QCOMPARE(gridTopic(form)->Naziv, QByteArray("Zima"));
    form->TemaTreeNewText(form->TemaTree->nodeAt(9), 1, QStringLiteral("3"));
    QTRY_COMPARE(cells(overview).value(0), row("5.a", {"4", "", "", "", "3"}, "7"));
    QTRY_VERIFY(!overview->markNote()->isVisible());

    // Its month moved to June.
    form->TemaTreeNewText(form->TemaTree->nodeAt(3), 1, QStringLiteral("6"));
    QTRY_COMPARE(cells(overview).value(0), row("5.a", {"4", "", "", "", "", "", "", "", "", "3"}, "7"));

    // A new class, then named as the topic of no class is: its hours count.
    form->BitBtn2Click();
    QTRY_COMPARE(cells(overview).size(), 3);
    QCOMPARE(cells(overview).value(2), row("Razred3", {}, ""));
    form->RazrediTreeNewText(form->RazrediTree->nodeAt(2), 0, QStringLiteral("7.C"));
    QTRY_COMPARE(cells(overview).value(2), row("7.C", {"1"}, "1"));

    // A topic deleted: Voda, the focused one after a click on 6.b listopad.
    clickCell(overview, 1, HoursModel::FirstMonthColumn + 1);
    Boxes::setNextAnswer(true);
    form->BitBtn5Click();
    QTRY_COMPARE(cells(overview).value(1), row("6.b", {"", "3"}, "3"));

    // Hidden, it looks again when shown.
    overview->close();
    form->BitBtn2Click();
    QTest::keyClick(form, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(overview->isVisible());
    QCOMPARE(cells(overview).size(), 4);
}

void TestHoursOverview::opensWhereItWasLeft()
{
    QTemporaryDir config;
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const auto restore = qScopeGuard([&]() { qputenv("XDG_CONFIG_HOME", configHome); });
    MainFixture fixture;
    HoursOverview *overview = openOverview(fixture);
    overview->move(40, 50);
    overview->resize(700, 300);

    // The program ends with the window open; the next run opens it there.
    fixture.restart();
    QTest::mouseClick(fixture.form()->PregledSatiButton, Qt::LeftButton);
    overview = fixture.form()->PregledSati;
    QCOMPARE(overview->pos(), QPoint(40, 50));
    QCOMPARE(overview->size(), QSize(700, 300));
}

// "Ispis…" and Ctrl+P show the school year in the print window, on A4
// landscape, and "Spremi PDF" there saves those pages; the plan pages of the
// topics are portrait again afterwards.
void TestHoursOverview::printsTheYearOnLandscapePages()
{
    MainFixture fixture;
    HoursOverview *overview = openOverview(fixture);
    TMainForm *form = fixture.form();
    auto *printForm = new TPrintForm(form);
    form->setPrintForm(printForm);
    auto *pp1 = printForm->findChild<PrintPreview *>(QStringLiteral("PP1"));
    form->Ucitelj->setText(QStringLiteral("Ana Horvat"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sati.pdf"));
    QString suggested;
    TPrintForm::setPdfFileChooser([&](QWidget *, const QString &name) {
        suggested = name;
        return pdf;
    });
    const auto restore = qScopeGuard([]() { TPrintForm::setPdfFileChooser({}); });

    struct Seen
    {
        int pages = 0;
        int thumbnails = 0;
        QRect sheet;
        QString jobTitle;
        bool documentButton = false; // "Spremi dokument" is for plan pages only
    };
    QList<Seen> seen;
    bool save = true;
    DialogWatcher watcher([&](QDialog *dialog) {
        seen.append({pp1->totalPages(), dialog->findChild<ThumbnailPreview *>()->count(), pp1->pageRect(),
                     pp1->printJobTitle(),
                     dialog->findChild<QPushButton *>(QStringLiteral("SaveDocumentButton"))->isVisible()});
        if (save)
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("SavePdfButton")),
                              Qt::LeftButton);
    });
    QTest::mouseClick(overview->printButton(), Qt::LeftButton);
    QCOMPARE(watcher.count(), 1);
    QCOMPARE(seen.value(0).pages, 1);
    QCOMPARE(seen.value(0).thumbnails, 1);
    QCOMPARE(seen.value(0).sheet, QRect(0, 0, 29700, 21000));
    QCOMPARE(seen.value(0).jobTitle, QStringLiteral("Pregled sati"));
    QVERIFY(!seen.value(0).documentButton);
    QVERIFY2(suggested.endsWith(QStringLiteral("/Pregled sati 2008-2009.pdf")), qPrintable(suggested));

    const QList<QSizeF> sizes = printtest::pdfPageSizes(pdf);
    QCOMPARE(sizes.size(), 1);
    QVERIFY2(qAbs(sizes.first().width() - 297) < 0.5 && qAbs(sizes.first().height() - 210) < 0.5,
             qPrintable(QStringLiteral("%1 x %2 mm").arg(sizes.first().width()).arg(sizes.first().height())));
    const QStringList lines = printtest::pdfText(pdf).split(u'\n');
    for (const QString &line :
         {QStringLiteral("Učitelj: Ana Horvat"), QStringLiteral("Pregled sati – školska godina 2008./2009."),
          QStringLiteral("Razred rujan listopad studeni prosinac siječanj veljača ožujak travanj svibanj "
                         "lipanj srpanj kolovoz Ukupno"),
          QStringLiteral("5.a 4 0 * 4 *"), QStringLiteral("6.b 5 5"),
          QStringLiteral("• 5.a, siječanj: „Zima” – „abc”, ubrojeno 0"),
          QStringLiteral("• 5.a – „Krivo” (mjesec 13, godina 2008)")})
        QVERIFY2(lines.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + lines.join(u'\n')));
    // The months stand in their columns: the hours of 6.b in listopad right
    // under its caption.
    const QList<printtest::Word> words = printtest::pdfWords(pdf);
    const printtest::Word *october = printtest::find(words, QStringLiteral("listopad"));
    const printtest::Word *five = printtest::find(words, QStringLiteral("5"));
    QVERIFY(october && five);
    QVERIFY(qAbs(october->mm.right() - five->mm.right()) < 0.5);

    // Ctrl+P in the overview asks the same.
    save = false;
    overview->activateWindow();
    QTRY_VERIFY(overview->isActiveWindow());
    QTest::keyClick(overview->table(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(watcher.count(), 2);
    QCOMPARE(seen.value(1).sheet, QRect(0, 0, 29700, 21000));

    // The topics print on portrait plan pages as before.
    QTest::mouseClick(form->TemeTree->viewport(), Qt::LeftButton, {},
                      form->TemeTree->visualRect(form->TemeTree->model()->index(0, 0)).center());
    QTest::mouseClick(form->BitBtn11, Qt::LeftButton);
    QCOMPARE(watcher.count(), 3);
    QCOMPARE(seen.value(2).sheet, QRect(0, 0, 21000, 29700));
    QCOMPARE(seen.value(2).jobTitle, QStringLiteral("Mjesečni planovi"));
    QVERIFY(seen.value(2).documentButton);
    QVERIFY(!pp1->landscape());
}

QTEST_MAIN(TestHoursOverview)
#include "tst_hoursoverview.moc"
