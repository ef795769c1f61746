// What becomes of data.xml when reading it fails in any way at start, when
// it is reached through a link, and when the run is ended by a signal rather
// than by the exit button.

#include "data/datafile.h"
#include "main/main.h"
#include "platform/boxes.h"
#include "platform/closesignals.h"
#include "platform/nodelist.h"
#include "support/mainfixture.h"
#include "support/readonlyfolder.h"
#include "support/scratchhome.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <csignal>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The data file most cases start from. It has two classes, 5.a and 6.b, and one topic for each,
// then the settings fields, with every line ended by CR LF. Tests compare what is written against
// it byte for byte.
const QByteArray kPlans = "<RAZREDI>\r\n"
                          "<RAZRED><NAZIV>5.a</NAZIV></RAZRED>\r\n"
                          "<RAZRED><NAZIV>6.b</NAZIV></RAZRED>\r\n"
                          "</RAZREDI>\r\n"
                          "<TEME>\r\n"
                          "<TEMA><RAZRED>5.a</RAZRED><PREDMET>Priroda</PREDMET><NAZIV>Biljke</NAZIV>"
                          "<MJESEC>9</MJESEC><GODINA>2008</GODINA><KEYWORDS>list\r\n</KEYWORDS>"
                          "<AKTIVNOSTI></AKTIVNOSTI><KORELACIJA></KORELACIJA><CJELINA></CJELINA>"
                          "<BRSATI>4</BRSATI></TEMA>\r\n"
                          "<TEMA><RAZRED>6.b</RAZRED><PREDMET>Priroda</PREDMET><NAZIV>Voda</NAZIV>"
                          "<MJESEC>10</MJESEC><GODINA>2009</GODINA><KEYWORDS></KEYWORDS>"
                          "<AKTIVNOSTI></AKTIVNOSTI><KORELACIJA></KORELACIJA><CJELINA></CJELINA>"
                          "<BRSATI>2</BRSATI></TEMA>\r\n"
                          "</TEME>\r\n"
                          "<PREDMET>Priroda</PREDMET>\r\n"
                          "<PRINTER>Zbornica</PRINTER>\r\n"
                          "<PSETTINGS>0</PSETTINGS>\r\n"
                          "<UCITELJ>Ana</UCITELJ>\r\n"
                          "<PODNASLOV></PODNASLOV>\r\n";

// The path and what it leads to, down to the inode and the bytes.
QString describe(const QString &path)
{
    // lstat looks at the path itself and stat follows a link. So the text changes if either the
    // link or what it leads to changes: the mode in octal, the inode number, or a regular file's
    // bytes in hex. A path that is not there gives "missing".
    const QByteArray native = QFile::encodeName(path);
    struct stat link = {}, target = {};
    if (::lstat(native.constData(), &link) != 0)
        return QStringLiteral("missing");
    QString text = QStringLiteral("%1/%2").arg(link.st_mode, 0, 8).arg(link.st_ino);
    if (::stat(native.constData(), &target) == 0) {
        text += QStringLiteral(" -> %1/%2").arg(target.st_mode, 0, 8).arg(target.st_ino);
        // Only a regular file is read. Opening a FIFO with no writer would block, and a device has
        // no fixed content to compare.
        if (S_ISREG(target.st_mode)) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                text += QString::fromLatin1(f.readAll().toHex());
        }
    }
    return text;
}

// Which exception the record hook throws. Nothing makes the hook do nothing, so the read can only
// fail because of what the path is.
enum class Throw { Nothing, BadAlloc, Runtime, Other };

} // namespace

class TestStartClose : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void failedReadIsNamedAndNothingIsWritten_data();
    void failedReadIsNamedAndNothingIsWritten();
    void linkToAFileKeepsTheLink();
    void signalClosesAsTheExitButton_data();
    void signalClosesAsTheExitButton();
    void failedExitSaveIsToldOnlyToTheUser();
};

void TestStartClose::initTestCase()
{
    // As the program does first thing: signals reach the window from here on.
    CloseSignals::install();
}

// Each row gives what is put at data.xml, what the hook throws, and a phrase the error box must
// contain. The first four rows put something other than a regular file at the path. The last three
// write kPlans and let the hook throw.
void TestStartClose::failedReadIsNamedAndNothingIsWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QString>("reason");
    const auto none = int(Throw::Nothing);
    QTest::newRow("folder") << "folder" << none << "mapa, a ne datoteka";
    QTest::newRow("fifo") << "fifo" << none << "nije obična datoteka";
    QTest::newRow("link to fifo") << "link to fifo" << none << "nije obična datoteka";
    QTest::newRow("link to device") << "link to device" << none << "nije obična datoteka";
    QTest::newRow("out of memory") << "plans" << int(Throw::BadAlloc) << "nema dovoljno memorije";
    QTest::newRow("other error") << "plans" << int(Throw::Runtime) << "neočekivana pogreška (kvar)";
    QTest::newRow("unknown error") << "plans" << int(Throw::Other) << "neočekivana pogreška";
}

// Start must show exactly one error box, naming the path and the reason, and leave every list
// empty. Stop must then leave the path exactly as it was, with no further box.
void TestStartClose::failedReadIsNamedAndNothingIsWritten()
{
    QFETCH(QString, kind);
    QFETCH(int, thrown);
    QFETCH(QString, reason);
    MainFixture fixture;
    const QByteArray data = QFile::encodeName(fixture.dataPath());
    // What the link rows make data.xml point to: a file named other in the same folder.
    const QByteArray other = QFile::encodeName(QDir(fixture.folder()).filePath(QStringLiteral("other")));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(fixture.folder()).mkdir(QStringLiteral("data.xml")));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(data.constData(), 0600), 0);
    } else if (kind == QLatin1String("link to fifo")) {
        QCOMPARE(::mkfifo(other.constData(), 0600), 0);
        QCOMPARE(::symlink(other.constData(), data.constData()), 0);
    } else if (kind == QLatin1String("link to device")) {
        // A null device of our own: were it replaced, no real one is lost.
        if (::mknod(other.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("making a device node needs root");
        QCOMPARE(::symlink(other.constData(), data.constData()), 0);
    } else {
        fixture.writeData(kPlans);
    }
    // Fails part-way, after the classes and one topic have been built.
    int built = 0;
    // The hook runs once per built record. Calls 1 to 3 only count; on call 4 the chosen exception
    // is thrown. For Nothing the switch just breaks, and every later call does the same.
    setRecordBuiltHook([&built, thrown]() {
        if (++built < 4)
            return;
        switch (Throw(thrown)) {
        case Throw::BadAlloc:
            throw std::bad_alloc();
        case Throw::Runtime:
            throw std::runtime_error("kvar");
        case Throw::Other:
            throw 42;
        case Throw::Nothing:
            break;
        }
    });
    // Taken before start, so that any change made by start or stop shows in the final compare: a
    // file written in place of the folder, or a link replaced.
    const QString before = describe(fixture.dataPath());

    TMainForm *form = fixture.start();
    // Cleared right after start, so the hook cannot throw during stop or carry into the next row.
    setRecordBuiltHook({});
    // takeShown empties the record of boxes, so the takeShown after stop sees only boxes that stop
    // itself showed.
    const QList<Boxes::Shown> shown = Boxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, Boxes::Shown::Error);
    // The box shows the path with native separators, so it is converted before the search.
    QVERIFY2(shown.first().text.contains(QDir::toNativeSeparators(fixture.dataPath())),
             qPrintable(shown.first().text));
    QVERIFY2(shown.first().text.contains(reason), qPrintable(shown.first().text));
    // The failure is kept on the form. The describe compare after stop checks that nothing was
    // then written.
    QVERIFY(form->dataFileUnreadable());
    // Nothing half-read stays in the window.
    QCOMPARE(form->Razredi->count(), 0);
    QCOMPARE(form->Teme->count(), 0);
    QCOMPARE(form->RazrediFilter->count(), 0);
    QCOMPARE(form->TemeTree->rootNodeCount(), 0);
    QCOMPARE(form->RazrediTree->rootNodeCount(), 0);

    fixture.stop();
    QCOMPARE(describe(fixture.dataPath()), before);
    QVERIFY(Boxes::takeShown().isEmpty());
}

void TestStartClose::linkToAFileKeepsTheLink()
{
    // The link is what the user set up (the file kept in a synced folder,
    // say): the file it leads to is rewritten, the link stays a link.
    MainFixture fixture;
    // The link below is relative, "plans/real.xml", so it resolves against the folder that holds
    // data.xml.
    QVERIFY(QDir(fixture.folder()).mkdir(QStringLiteral("plans")));
    const QString target = QDir(fixture.folder()).filePath(QStringLiteral("plans/real.xml"));
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kPlans);
    }
    QVERIFY(QFile::link(QStringLiteral("plans/real.xml"), fixture.dataPath()));
    TMainForm *form = fixture.start();
    QCOMPARE(form->Teme->count(), 2);
    form->Ucitelj->setText(QStringLiteral("Marija"));
    fixture.stop();
    QVERIFY(Boxes::takeShown().isEmpty());
    QVERIFY(QFileInfo(fixture.dataPath()).isSymLink());
    // symLinkTarget gives the absolute path, which is why the compare uses target and not the
    // relative text of the link.
    QCOMPARE(QFileInfo(fixture.dataPath()).symLinkTarget(), target);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Only the teacher's name changes. Every other byte of kPlans comes back as it was read.
    QCOMPARE(f.readAll(), QByteArray(kPlans).replace("<UCITELJ>Ana<", "<UCITELJ>Marija<"));
}

void TestStartClose::signalClosesAsTheExitButton_data()
{
    // The class list stores an open edit when the focus leaves it; the
    // property grid discards it (single line and multi-line alike).
    QTest::addColumn<QString>("editor");
    // The fragment that the file written on close must contain for the edit made in that row.
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("class name") << "class" << QByteArray("<RAZRED><NAZIV>7.c</NAZIV></RAZRED>");
    QTest::newRow("topic title") << "title" << QByteArray("<NAZIV>Voda</NAZIV>");
    QTest::newRow("key terms") << "keywords" << QByteArray("<KEYWORDS></KEYWORDS>");
}

// Makes the same edit twice, each time in a fresh fixture. The first pass closes with the exit
// button (bySignal 0), the second with SIGTERM (1). Both writes must be identical, and the first
// must hold the expected fragment.
void TestStartClose::signalClosesAsTheExitButton()
{
    QFETCH(QString, editor);
    QFETCH(QByteArray, expected);
    QByteArray written[2];
    for (int bySignal = 0; bySignal < 2; ++bySignal) {
        MainFixture fixture;
        fixture.writeData(kPlans);
        TMainForm *form = fixture.start();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
        NodeList *list = nullptr;
        if (editor == QLatin1String("class")) {
            // The class list lives on TabSheet2, so it is shown before node 0, column 0 is opened.
            // Grid rows open in column 1: node 2 for the title, node 5 for the key terms.
            form->PageControl1->setCurrentWidget(form->TabSheet2);
            list = form->RazrediTree;
            QVERIFY(list->editNode(list->nodeAt(0), 0));
        } else {
            list = form->TemaTree;
            QVERIFY(list->editNode(list->nodeAt(editor == QLatin1String("title") ? 2 : 5), 1));
        }
        // The in-place editor must have the focus, or the key clicks below would go elsewhere.
        QWidget *edit = QApplication::focusWidget();
        QVERIFY(edit && list->isAncestorOf(edit));
        // Ctrl+A selects the old text, so the typed 7.c replaces it rather than adding to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("7.c"));
        // The edit is still open when the close starts. What the close does with an open edit is
        // what the rows check.
        QVERIFY(list->isEditing());
        if (bySignal) {
            ::raise(SIGTERM);
            // The signal reaches the window through what initTestCase installed, and the close
            // follows later in the event loop. QTRY_VERIFY therefore waits for the hide, while the
            // click below closes the window at once.
            QTRY_VERIFY(!form->isVisible());
        } else {
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            QVERIFY(!form->isVisible());
        }
        fixture.stop();
        written[bySignal] = fixture.readData();
        QVERIFY(Boxes::takeShown().isEmpty());
    }
    QVERIFY2(written[0].contains(expected), written[0].constData());
    QCOMPARE(written[1], written[0]);
}

void TestStartClose::failedExitSaveIsToldOnlyToTheUser()
{
    // The exit button tells why, in her words, and asks before her changes
    // go; a signal (a logout) ends the run without a box that would wait
    // for an answer. The file stays whole.
    for (const bool bySignal : {false, true}) {
        // Scoped to one pass, so an emergency copy left by the signal pass does not reach the
        // other pass.
        ScratchHome home; // for the emergency copy the signal leaves
        MainFixture fixture;
        fixture.writeData(kPlans);
        TMainForm *form = fixture.start();
        form->Ucitelj->setText(QStringLiteral("Marija"));
        {
            // The folder stays unwritable until the end of this block, which covers both the close
            // and stop. The save made on close therefore fails.
            ReadOnlyFolder readOnly(fixture.folder());
            if (bySignal) {
                ::raise(SIGTERM);
                QTRY_VERIFY(!form->isVisible());
            } else {
                // Choices are queued in the order the boxes appear. Index 1 answers the first box
                // and index 0 answers the second.
                Boxes::setNextChoice(1); // "Izađi bez spremanja"
                Boxes::setNextChoice(0); // and once more, after the warning
                QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
                QVERIFY(!form->isVisible());
            }
            fixture.stop();
        }
        const QList<Boxes::Shown> shown = Boxes::takeShown();
        if (bySignal) {
            QVERIFY(shown.isEmpty());
        } else {
            // Two boxes: the choice that names the path and the write protection, and the one
            // after the warning.
            QCOMPARE(shown.size(), 2);
            QCOMPARE(shown.first().kind, Boxes::Shown::Choice);
            QVERIFY2(
                shown.first().text.startsWith(
                    QStringLiteral("Datoteku „%1“ nije moguće spremiti: datoteka je zaštićena od pisanja.")
                        .arg(QDir::toNativeSeparators(fixture.dataPath()))),
                qPrintable(shown.first().text));
        }
        // In both passes the file holds kPlans unchanged. The new teacher's name was never written
        // over it.
        QCOMPARE(fixture.readData(), kPlans);
    }
}

// QTEST_MAIN builds the application object and runs each private slot in turn; each _data slot
// supplies the rows for the test of the same name.
QTEST_MAIN(TestStartClose)
#include "tst_startclose.moc"
