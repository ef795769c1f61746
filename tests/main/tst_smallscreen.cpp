// On a small screen (1024 × 600, run also at twice the scale) every window
// and dialog opens wholly inside the screen, at its designed place and where
// it was left alike. CTest gives this test its screen (tests/CMakeLists.txt).

#include "main/carryoverdialog.h"
#include "main/hoursoverview.h"
#include "main/importdialog.h"
#include "main/main.h"
#include "main/versionswindow.h"
#include "platform/help.h"
#include "platform/helpwindow.h"
#include "platform/nodelist.h"
#include "platform/printerobject.h"
#include "platform/windowplace.h"
#include "print/print.h"
#include "support/dialogwatcher.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Each window by the button that opens it; a modal one is looked at while
// it is open.
enum class Window { Main, Print, Hours, CarryOver, Import, Versions, Help };

// Maps a window to the settings group its place is stored under. Only the main, print and hours
// windows have a group; any other gives an empty string. The rows that store a place use only
// those three windows.
QString placeName(Window window)
{
    switch (window) {
    case Window::Main:
        return QStringLiteral("MainForm");
    case Window::Print:
        return QStringLiteral("PrintForm");
    case Window::Hours:
        return QStringLiteral("PregledSati");
    default:
        return QString();
    }
}

// Writes a place into the same INI file that WindowPlace::settingsFile() names, under the window's
// group, with maximized recorded as false.
void storePlace(const QString &window, const QPoint &pos, const QSize &size)
{
    QSettings settings(WindowPlace::settingsFile(), QSettings::IniFormat);
    settings.beginGroup(window);
    settings.setValue(QStringLiteral("pos"), pos);
    settings.setValue(QStringLiteral("size"), size);
    settings.setValue(QStringLiteral("maximized"), false);
}

// Formats a rectangle for failure messages: QRect(700, 450, 600, 400) gives "700,450 600x400".
QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window's frame lies wholly inside the available area of its screen.
bool onScreen(QWidget *window, QString *seen)
{
    // frameGeometry includes the window frame, so the title bar must fit as well as the contents.
    const QRect frame = window->frameGeometry();
    const QRect available = window->screen()->availableGeometry();
    *seen = QStringLiteral("%1 at %2 on %3").arg(window->objectName(), describe(frame), describe(available));
    // Fills seen before the check so a failure reports both rectangles. QRect::contains is true
    // only when the frame lies fully inside: a frame ending one pixel past the right edge fails.
    return available.contains(frame);
}

} // namespace

// Needed so QTest data columns and QFETCH can carry a Window value.
Q_DECLARE_METATYPE(Window)

class TestSmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void everyWindowOpensOnTheScreen_data();
    void everyWindowOpensOnTheScreen();
    void fittingKeepsWhatFits_data();
    void fittingKeepsWhatFits();

private:
    // Both directories live as long as the test object, so their paths stay valid across every
    // data row. m_config holds the settings file, and m_files holds the second plan file.
    QTemporaryDir m_config;
    QTemporaryDir m_files;
};

void TestSmallScreen::initTestCase()
{
    // Set before any settings are read, so the settings file falls under the temporary directory,
    // which the next line verifies.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    QVERIFY(WindowPlace::settingsFile().startsWith(m_config.path()));
    // The screen CTest asked for, in the program's own pixels.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 600));
}

void TestSmallScreen::init()
{
    // Each row starts without a settings file, so a place stored by an earlier row cannot reach a
    // row meant to test the designed place.
    QFile::remove(WindowPlace::settingsFile());
}

void TestSmallScreen::everyWindowOpensOnTheScreen_data()
{
    QTest::addColumn<Window>("window");
    // A remembered position of (-1, -1) means nothing is stored and the size is ignored.
    QTest::addColumn<QPoint>("rememberedAt"); // none: (-1, -1)
    QTest::addColumn<QSize>("rememberedSize");
    const QPoint none(-1, -1);
    QTest::newRow("main window, designed place") << Window::Main << none << QSize();
    // Left at 700,450 and 600x400, the frame would reach 1300,850, past both the right and the
    // bottom edge of 1024x600.
    QTest::newRow("main window, left below the edge") << Window::Main << QPoint(700, 450) << QSize(600, 400);
    QTest::newRow("print window, designed place") << Window::Print << none << QSize();
    // A height of 1000 exceeds the 600 pixels of the screen, whatever the position.
    QTest::newRow("print window, left tall") << Window::Print << QPoint(300, 20) << QSize(700, 1000);
    QTest::newRow("hours, beside the main window") << Window::Hours << none << QSize();
    // 900 + 700 = 1600 runs past the right edge at 1024.
    QTest::newRow("hours, left by the right edge") << Window::Hours << QPoint(900, 300) << QSize(700, 300);
    QTest::newRow("new school year") << Window::CarryOver << none << QSize();
    QTest::newRow("topics from a file") << Window::Import << none << QSize();
    QTest::newRow("earlier versions") << Window::Versions << none << QSize();
    QTest::newRow("the guide") << Window::Help << none << QSize();
}

void TestSmallScreen::everyWindowOpensOnTheScreen()
{
    QFETCH(Window, window);
    QFETCH(QPoint, rememberedAt);
    QFETCH(QSize, rememberedSize);
    // Rows without a remembered place store nothing, so the window opens where its own code puts
    // it.
    if (rememberedAt != QPoint(-1, -1))
        storePlace(placeName(window), rememberedAt, rememberedSize);

    // The same plan is written both as the data file and as a second file, which the import file
    // chooser returns without showing a file dialog.
    const QByteArray plan = planFile({"5.a", "6.b"}, {{"5.a", "Biljke"}, {"5.a", "Voda"}, {"6.b", "Zrak"}});
    const QString other = m_files.filePath(QStringLiteral("kolegica.xml"));
    {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(plan);
    }
    ImportDialog::setFileChooser([other](QWidget *) { return other; });
    MainFixture fixture;
    fixture.writeData(plan);
    // The two windows as main() makes them.
    Printers::setFakePrinters({QStringLiteral("Ured")}, 0);
    // The main window is owned here and destroyed when the row ends.
    auto main = std::make_unique<TMainForm>();
    TMainForm *form = main.get();
    form->setDataFolder(fixture.folder());
    auto *print = new TPrintForm(form);
    form->setPrintForm(print);
    WindowPlace::remember(form);
    WindowPlace::remember(print);
    form->show();
    // Waiting for exposure lets the window system place and frame the window before its frame is
    // measured.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QString seen;
    // Every row checks the main window first, so the main-window rows need nothing more.
    QVERIFY2(onScreen(form, &seen), qPrintable(seen));

    switch (window) {
    case Window::Main:
        break;
    case Window::Print: {
        // The print window is modal, so the click below does not return while it is open. The
        // watcher checks it during that time. looked becomes true only if the dialog seen is the
        // print form.
        bool looked = false;
        DialogWatcher watcher([&](QDialog *dialog) {
            looked = dialog == print;
            QVERIFY2(onScreen(dialog, &seen), qPrintable(seen));
        });
        // Selects every topic in the topic list so the print window has topics when its button is
        // pressed.
        form->TemeTree->setFocus();
        form->TemeTree->selectAll();
        QTest::mouseClick(form->BitBtn11, Qt::LeftButton);
        QVERIFY(looked);
        break;
    }
    case Window::Hours:
        QTest::mouseClick(form->PregledSatiButton, Qt::LeftButton);
        // PregledSati stays null if the button made no window.
        QVERIFY(form->PregledSati);
        QVERIFY(QTest::qWaitForWindowExposed(form->PregledSati));
        QVERIFY2(onScreen(form->PregledSati, &seen), qPrintable(seen));
        form->PregledSati->close();
        break;
    case Window::CarryOver:
    case Window::Import: {
        // The carry-over and import buttons are on the second tab, which is made current before
        // the click.
        form->PageControl1->setCurrentIndex(1);
        QPushButton *button = window == Window::CarryOver ? form->CarryOverButton : form->ImportTopicsButton;
        QTest::mouseClick(button, Qt::LeftButton);
        // The other file is read beside the window: its dialog comes once it has been.
        QDialog *dialog = nullptr;
        // QTRY_VERIFY retries until the dialog exists, and the assignment keeps the dialog it
        // found. The static_cast gives both branches of the conditional one type.
        QTRY_VERIFY((dialog = window == Window::CarryOver
                                  ? static_cast<QDialog *>(form->findChild<CarryOverDialog *>())
                                  : form->findChild<ImportDialog *>()));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY2(onScreen(dialog, &seen), qPrintable(seen));
        // Closing each window keeps it from staying open into the next row.
        dialog->reject();
        break;
    }
    case Window::Help: {
        QTest::mouseClick(form->PomocButton, Qt::LeftButton);
        HelpWindow *help = Help::window();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY2(onScreen(help, &seen), qPrintable(seen));
        help->close();
        break;
    }
    case Window::Versions: {
        QTest::mouseClick(form->VersionsButton, Qt::LeftButton);
        auto *dialog = form->findChild<VersionsWindow *>();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY2(onScreen(dialog, &seen), qPrintable(seen));
        dialog->reject();
        break;
    }
    }
    // Resets the file chooser so it does not carry this row's file into later code.
    ImportDialog::setFileChooser({});
}

void TestSmallScreen::fittingKeepsWhatFits_data()
{
    // Each row gives a frame, a minimum size and the rectangle expected after fitting it into the
    // 1024x600 area.
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("fitted");
    const QSize small(100, 80);
    QTest::newRow("inside") << QRect(10, 20, 300, 200) << small << QRect(10, 20, 300, 200);
    // The bottom at 500 + 200 = 700 is 100 below 600, so the frame moves up to y 400 and keeps its
    // size.
    QTest::newRow("below") << QRect(10, 500, 300, 200) << small << QRect(10, 400, 300, 200);
    // Moved to 0,0 and kept at 300x200, since it fits once moved.
    QTest::newRow("left and above") << QRect(-50, -30, 300, 200) << small << QRect(0, 0, 300, 200);
    // 900 is taller than 600, so the height is cut to 600 and y becomes 0; x and width are kept.
    QTest::newRow("too tall") << QRect(10, 100, 300, 900) << small << QRect(10, 0, 300, 600);
    // Cut to the whole area, 1024x600 at 0,0.
    QTest::newRow("larger both ways") << QRect(-10, -10, 2000, 900) << small << QRect(0, 0, 1024, 600);
    // The minimum height of 700 wins over the screen's 600: the height stays 700 at y 0 and is not
    // cut further.
    QTest::newRow("minimum above the screen")
        << QRect(10, 100, 300, 900) << QSize(100, 700) << QRect(10, 0, 300, 700);
}

void TestSmallScreen::fittingKeepsWhatFits()
{
    QFETCH(QRect, frame);
    QFETCH(QSize, minimum);
    QFETCH(QRect, fitted);
    // The screen rectangle is passed explicitly, so these rows do not depend on the screen the
    // test runs on.
    QCOMPARE(WindowPlace::fitInside(frame, QRect(0, 0, 1024, 600), minimum), fitted);
}

QTEST_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
