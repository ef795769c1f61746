// The two print buttons under the topic list while a print run started from
// the main window is still drawing its pages and taking input.

#include "main/main.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"
#include "platform/preview.h"
#include "print/print.h"
#include "print/printtestutil.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestPrintButtons : public QObject
{
    Q_OBJECT
private slots:
    void pressesDuringARunAreIgnored();
};

// "Ispiši" prints at once with the print window hidden; presses of either
// print button between its pages neither open that window nor refill its
// list, and the run ends with every page it started with.
void TestPrintButtons::pressesDuringARunAreIgnored()
{
    MainFixture fixture;
    fixture.writeData(planFile({"5.a"}, {{"5.a", "Alfa"}, {"5.a", "Beta"}, {"5.a", "Gama"}}));
    TMainForm *form = fixture.start();
    auto *printForm = new TPrintForm(form);
    form->setPrintForm(printForm);
    auto *pp1 = printForm->findChild<PrintPreview *>(QStringLiteral("PP1"));
    // The run writes a PDF where a printer would get the job: same run, same pages.
    QTemporaryDir dir;
    QFile run(dir.filePath(QStringLiteral("run.pdf")));
    QVERIFY(run.open(QIODevice::WriteOnly));
    pp1->setPdfDevice(&run);

    NodeList *list = form->TemeTree;
    QCOMPARE(list->rootNodeCount(), 3);
    for (int row = 0; row < 3; ++row)
        list->setSelected(list->nodeAt(row), true);

    bool busy = false;
    bool windowOpened = false;
    QList<const tema *> listDuringRun;
    QList<const tema *> listAfterPresses;
    QTimer::singleShot(0, form, [&] {
        busy = printForm->isBusy();
        listDuringRun = printForm->PrintList;
        list->setSelected(list->nodeAt(1), false);
        list->setSelected(list->nodeAt(2), false);
        // Should the window open modally, this closes it again.
        QTimer::singleShot(0, printForm, [&] {
            windowOpened = windowOpened || printForm->isVisible();
            printForm->reject();
        });
        QTest::mouseClick(form->BitBtn11, Qt::LeftButton);
        windowOpened = windowOpened || printForm->isVisible();
        QTest::mouseClick(form->BitBtn10, Qt::LeftButton);
        listAfterPresses = printForm->PrintList;
    });
    QTest::mouseClick(form->BitBtn10, Qt::LeftButton);

    QVERIFY(busy); // the presses came in the middle of the run
    QVERIFY(!windowOpened);
    QCOMPARE(listDuringRun.size(), 3);
    QCOMPARE(listAfterPresses, listDuringRun);
    QVERIFY(Boxes::takeShown().isEmpty());
    QVERIFY(!printForm->isBusy());
    QVERIFY(!pp1->directPrint());
    QCOMPARE(pp1->totalPages(), 0); // no preview was built meanwhile
    run.close();
    const QString pdf = dir.filePath(QStringLiteral("run.pdf"));
    QCOMPARE(printtest::pdfPages(pdf), 3);
    const QList<printtest::Word> words = printtest::pdfWords(pdf);
    for (int page = 1; page <= 3; ++page)
        QCOMPARE(printtest::lineAt(words, 68, page, 79), (QStringList{"Alfa", "Beta", "Gama"}.at(page - 1)));
}

QTEST_MAIN(TestPrintButtons)
#include "tst_printbuttons.moc"
