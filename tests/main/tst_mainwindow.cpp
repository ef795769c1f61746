// The main window's start and end: what a first start shows, that data.xml
// comes back whole across runs however the window is closed, and that a
// broken file or a failed save never costs the teacher their plans.

#include "main/main.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"
#include "platform/urlopener.h"
#include "support/mainfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <csignal>

namespace {

// A file as the program writes it: classes, topics with Croatian letters
// (Windows-1250 bytes) and multi-line lists, and every setting.
const QByteArray kPlans = "<RAZREDI>\r\n"
                          "<RAZRED><NAZIV>5.a</NAZIV></RAZRED>\r\n"
                          "<RAZRED><NAZIV>6.b</NAZIV></RAZRED>\r\n"
                          "</RAZREDI>\r\n"
                          "<TEME>\r\n"
                          "<TEMA><RAZRED>5.a</RAZRED><PREDMET>Priroda</PREDMET><NAZIV>Biljke</NAZIV>"
                          "<MJESEC>9</MJESEC><GODINA>2008</GODINA><KEYWORDS>list\r\ncvijet\r\n</KEYWORDS>"
                          "<AKTIVNOSTI>crtanje\r\n</AKTIVNOSTI><KORELACIJA></KORELACIJA>"
                          "<CJELINA>\xe8"
                          "estice\r\n\r\nvoda\r\n</CJELINA><BRSATI>4</BRSATI></TEMA>\r\n"
                          "<TEMA><RAZRED>6.b</RAZRED><PREDMET>Priroda</PREDMET><NAZIV>\x9ema</NAZIV>"
                          "<MJESEC>10</MJESEC><GODINA>2009</GODINA><KEYWORDS></KEYWORDS>"
                          "<AKTIVNOSTI></AKTIVNOSTI><KORELACIJA></KORELACIJA><CJELINA></CJELINA>"
                          "<BRSATI>20</BRSATI></TEMA>\r\n"
                          "</TEME>\r\n"
                          "<PREDMET>Priroda i dru\x9atvo</PREDMET>\r\n"
                          "<PRINTER>Zbornica</PRINTER>\r\n"
                          "<PSETTINGS>-1</PSETTINGS>\r\n"
                          "<UCITELJ>Ana Horvat</UCITELJ>\r\n"
                          "<PODNASLOV>O\x8a Lipa</PODNASLOV>\r\n";

// The lines every save writes, even with no data. A first start writes only the printer line ahead
// of them.
const QByteArray kSmallest = "<PSETTINGS>0</PSETTINGS>\r\n<UCITELJ></UCITELJ>\r\n<PODNASLOV></PODNASLOV>\r\n";

// Cuts the first <PRINTER> line together with its CRLF, e.g. "<PRINTER>Zbornica</PRINTER>\r\n"
// goes whole. Without the tag, the file comes back unchanged.
QByteArray withoutPrinter(QByteArray file)
{
    const qsizetype start = file.indexOf("<PRINTER>");
    if (start >= 0)
        file.remove(start, file.indexOf("\r\n", start) + 2 - start);
    return file;
}

} // namespace

// Each test runs the main window through a MainFixture that writes data.xml before start and reads
// it after stop or restart, and collects the boxes shown with Boxes::takeShown.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void firstStartShowsEmptyWindowAndWritesThreeLines();
    void plansComeBackByteForByte();
    void everyWayOfClosingSavesAlike();
    void subjectTypedOnFirstStartComesBack();
    void printerFromFileIsLookedUpIgnoringCase_data();
    void printerFromFileIsLookedUpIgnoringCase();
    void noPrintersMeansNoPrinterEntry();
    void printerTheFileCannotHoldIsLeftOut_data();
    void printerTheFileCannotHoldIsLeftOut();
    void unreadableFileIsReportedAndLeftAlone();
    void failedSaveIsReported();
    void linkLabelLooksAndClicks();
    void signalClosesTheProgramAfterLoadingAndSaves();
};

void TestMainWindow::firstStartShowsEmptyWindowAndWritesThreeLines()
{
    MainFixture fixture;
    TMainForm *form = fixture.start();
    QCOMPARE(form->windowTitle(), QStringLiteral("Zorvan nastave"));
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
    QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("Mjesečni planovi"));
    QCOMPARE(form->PageControl1->tabText(1), QStringLiteral("Razredi i predmeti"));
    // The fixture's default printers: two, with "Zbornica" as the default.
    QCOMPARE(form->Pisaci->count(), 2);
    QCOMPARE(form->Pisaci->currentText(), QStringLiteral("Zbornica"));
    QVERIFY(form->PredmetNaziv->text().isEmpty());
    QVERIFY(form->Ucitelj->text().isEmpty());
    QVERIFY(form->Podnaslov->text().isEmpty());
    QVERIFY(!form->PrintSettings->isChecked());
    QCOMPARE(form->RazrediFilter->count(), 0);
    QCOMPARE(form->TemeTree->rootNodeCount(), 0);
    fixture.stop();
    // Only the printer line and the three smallest lines: no RAZREDI, TEME or PREDMET blocks while
    // nothing has been entered.
    QCOMPARE(fixture.readData(), "<PRINTER>Zbornica</PRINTER>\r\n" + kSmallest);
    // A first start with no file shows no box.
    QVERIFY(Boxes::takeShown().isEmpty());
}

void TestMainWindow::plansComeBackByteForByte()
{
    MainFixture fixture;
    fixture.writeData(kPlans);
    TMainForm *form = fixture.start();
    QCOMPARE(form->Razredi->count(), 2);
    QCOMPARE(form->Teme->count(), 2);
    QCOMPARE(form->Predmeti->count(), 1);
    QCOMPARE(form->PredmetNaziv->text(), QStringLiteral("Priroda i društvo"));
    QCOMPARE(form->Ucitelj->text(), QStringLiteral("Ana Horvat"));
    QCOMPARE(form->Podnaslov->text(), QStringLiteral("OŠ Lipa"));
    QVERIFY(form->PrintSettings->isChecked());
    QCOMPARE(form->Pisaci->currentText(), QStringLiteral("Zbornica"));
    // The CJELINA value holds three CRLF-ended lines, the middle one empty. The empty line is kept
    // as an entry.
    QCOMPARE(form->Teme->at(0)->Cjelina.count(), 3);
    fixture.stop();
    // Byte equality: tag order, CRLF line ends, the file's byte encoding and PSETTINGS -1 all
    // survive a load and a save.
    QCOMPARE(fixture.readData(), kPlans);
    QVERIFY(Boxes::takeShown().isEmpty());
}

void TestMainWindow::everyWayOfClosingSavesAlike()
{
    QByteArray written[2];
    for (int way = 0; way < 2; ++way) {
        MainFixture fixture;
        fixture.writeData(kPlans);
        TMainForm *form = fixture.start();
        form->Ucitelj->setText(QStringLiteral("Marija Šimić"));
        // Way 0 clicks the exit button, way 1 closes the window. Both must write the same bytes.
        if (way == 0)
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        else
            form->close(); // what the close box and Alt+F4 do
        QVERIFY(!form->isVisible());
        fixture.stop();
        written[way] = fixture.readData();
    }
    QCOMPARE(written[0], written[1]);
    // The changed teacher name is stored in the file's single-byte encoding, not UTF-8.
    QVERIFY(written[0].contains("<UCITELJ>Marija \x8a"
                                "imi\xe6</UCITELJ>"));
}

void TestMainWindow::subjectTypedOnFirstStartComesBack()
{
    MainFixture fixture;
    TMainForm *form = fixture.start();
    QTest::keyClicks(form->PredmetNaziv, QStringLiteral("Matematika"));
    QTest::keyClicks(form->Ucitelj, QStringLiteral("Ivo"));
    // restart stops the window, which saves, then starts it again on the saved file.
    form = fixture.restart();
    const QByteArray written =
        "<RAZREDI>\r\n</RAZREDI>\r\n<TEME>\r\n</TEME>\r\n<PREDMET>Matematika</PREDMET>\r\n"
        "<PRINTER>Zbornica</PRINTER>\r\n<PSETTINGS>0</PSETTINGS>\r\n"
        "<UCITELJ>Ivo</UCITELJ>\r\n<PODNASLOV></PODNASLOV>\r\n";
    // Once a subject is typed, the empty RAZREDI and TEME blocks and the PREDMET line are written,
    // unlike on the plain first start.
    QCOMPARE(fixture.readData(), written);
    QCOMPARE(form->PredmetNaziv->text(), QStringLiteral("Matematika"));
    QCOMPARE(form->Ucitelj->text(), QStringLiteral("Ivo"));
    // From then on the file comes back as it was read, like any other.
    fixture.stop();
    QCOMPARE(fixture.readData(), written);
}

void TestMainWindow::printerFromFileIsLookedUpIgnoringCase_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QByteArray>("writtenBack");
    // The stored name is matched to an installed one ignoring case and written back in the
    // installed spelling. A name that is unknown or empty falls back to the default "Zbornica".
    QTest::newRow("other case") << QByteArray("ured") << "Ured" << QByteArray("Ured");
    QTest::newRow("not installed") << QByteArray("Nepostojeći") << "Zbornica" << QByteArray("Zbornica");
    QTest::newRow("empty") << QByteArray("") << "Zbornica" << QByteArray("Zbornica");
}

void TestMainWindow::printerFromFileIsLookedUpIgnoringCase()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, selected);
    QFETCH(QByteArray, writtenBack);
    MainFixture fixture;
    fixture.writeData("<PRINTER>" + stored + "</PRINTER>\r\n" + kSmallest);
    TMainForm *form = fixture.start();
    QCOMPARE(form->Pisaci->currentText(), selected);
    fixture.stop();
    QVERIFY(fixture.readData().contains("<PRINTER>" + writtenBack + "</PRINTER>\r\n"));
}

void TestMainWindow::noPrintersMeansNoPrinterEntry()
{
    // No printers and no default index. Even though kPlans has a PRINTER line, the save writes
    // none.
    MainFixture fixture({}, -1);
    fixture.writeData(kPlans);
    TMainForm *form = fixture.start();
    QCOMPARE(form->Pisaci->count(), 0);
    QCOMPARE(form->Pisaci->currentIndex(), -1);
    fixture.stop();
    QVERIFY(!fixture.readData().contains("PRINTER"));
}

void TestMainWindow::printerTheFileCannotHoldIsLeftOut_data()
{
    QTest::addColumn<QString>("printer");
    QTest::newRow("outside the code page") << QStringLiteral("Laser → ured");
    QTest::newRow("a tag of the file") << QStringLiteral("Ured<PRINTER>");
}

// Written, it would come back as another name (or break the file) and not be
// found: such a printer is left out, as if none were chosen.
void TestMainWindow::printerTheFileCannotHoldIsLeftOut()
{
    QFETCH(QString, printer);
    // The odd printer is the default (index 1), so it is chosen without the file naming it.
    MainFixture fixture({QStringLiteral("Ured"), printer}, 1);
    TMainForm *form = fixture.start();
    QCOMPARE(form->Pisaci->currentText(), printer);
    form = fixture.restart();
    // After restart the file is exactly kSmallest: the PRINTER line is left out, not written
    // damaged.
    QCOMPARE(fixture.readData(), kSmallest);
    QCOMPARE(form->Pisaci->currentText(), printer); // the default again
    fixture.stop();
    QVERIFY(!fixture.readData().contains("PRINTER"));
    QVERIFY(Boxes::takeShown().isEmpty());
}

void TestMainWindow::unreadableFileIsReportedAndLeftAlone()
{
    MainFixture fixture;
    // A folder where the file should be: it exists but cannot be read, even
    // by root.
    QVERIFY(QDir(fixture.folder()).mkdir(QStringLiteral("data.xml")));
    fixture.start();
    QList<Boxes::Shown> shown = Boxes::takeShown();
    // Exactly one error box, naming the file.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, Boxes::Shown::Error);
    QVERIFY(shown.first().text.contains(QStringLiteral("data.xml")));
    QVERIFY(fixture.form()->dataFileUnreadable());
    fixture.stop();
    // Stopping did not save over the folder, and it showed no second box.
    QVERIFY(QFileInfo(fixture.dataPath()).isDir());
    QVERIFY(Boxes::takeShown().isEmpty());
}

void TestMainWindow::failedSaveIsReported()
{
    MainFixture fixture;
    fixture.writeData(kPlans);
    fixture.start();
    // The folder vanishes under the running program (an unplugged stick).
    QVERIFY(QDir(fixture.folder()).removeRecursively());
    fixture.stop();
    // Asked what becomes of her changes, naming the file and why.
    QList<Boxes::Shown> shown = Boxes::takeShown();
    QCOMPARE(shown.size(), 1);
    // A choice box, not a plain error, and only one.
    QCOMPARE(shown.first().kind, Boxes::Shown::Choice);
    QVERIFY(shown.first().text.contains(QStringLiteral("data.xml")));
}

void TestMainWindow::linkLabelLooksAndClicks()
{
    MainFixture fixture;
    TMainForm *form = fixture.start();
    QList<QUrl> opened;
    // Records URLs in place of opening them. It is reset at the end because it captures a local
    // list.
    UrlOpener::setOpener([&opened](const QUrl &url) { opened << url; });

    // The resting look: blue, bold and underlined.
    auto looksAtRest = [form]() {
        return form->Label1->palette().color(QPalette::WindowText) == QColor(0, 0, 255) &&
               form->Label1->font().bold() && form->Label1->font().underline();
    };
    QVERIFY(looksAtRest());
    // Repeated three times, so each leave brings the resting look back fully and nothing builds up
    // over hovers.
    for (int i = 0; i < 3; ++i) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(form->Label1, &enter);
        QCOMPARE(form->Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(form->Label1->font().bold());
        QVERIFY(!form->Label1->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(form->Label1, &leave);
        QVERIFY(looksAtRest());
    }

    // The label and the picture must open the same valid URL.
    QTest::mouseClick(form->Label1, Qt::LeftButton);
    QTest::mouseClick(form->Image1, Qt::LeftButton);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0], opened[1]);
    QVERIFY(opened[0].isValid());
    UrlOpener::setOpener({});
}

void TestMainWindow::signalClosesTheProgramAfterLoadingAndSaves()
{
    // The real program, run from its own folder with a data file beside it.
    QTemporaryDir dir;
    // Copied into the temporary folder so that it finds the data.xml written beside it.
    const QString exe = dir.filePath(QStringLiteral("zorvan"));
    QVERIFY(QFile::copy(QStringLiteral(ZORVAN_BINARY_DIR "/zorvan"), exe));
    QFile data(dir.filePath(QStringLiteral("data.xml")));
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write(kPlans);
    data.close();

    // Each signal gets its own run on the same data file. Since every run must save what it
    // loaded, the file stays kPlans.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child gets the offscreen platform, so it needs no display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        // Held back until the program has its handlers in place, so the
        // signal cannot arrive before main() runs.
        program.setChildProcessModifier([]() {
            // Runs in the child before exec. A blocked signal mask carries across exec, so the
            // signals stay pending until the program unblocks them.
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGTERM);
            sigaddset(&set, SIGINT);
            sigaddset(&set, SIGHUP);
            sigprocmask(SIG_BLOCK, &set, nullptr);
        });
        program.start(exe, {});
        QVERIFY(program.waitForStarted());
        // Sent at once: the program acts on it only after it has read the
        // file, so what it saves is what it loaded.
        ::kill(pid_t(program.processId()), sig);
        // Waits up to 20 seconds for the program to load, save and quit.
        QVERIFY(program.waitForFinished(20000));
        // NormalExit means the program handled the signal and quit by itself, rather than being
        // killed by it.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY(data.open(QIODevice::ReadOnly));
        const QByteArray saved = data.readAll();
        data.close();
        // The printer entry depends on the printers this machine has.
        QCOMPARE(withoutPrinter(saved), withoutPrinter(kPlans));
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
