// Both windows open where the user left them, or at their designed place
// when that place is unknown or unusable; a larger print window gives its
// room to the page; a topic title cut short in the list shows whole as a
// tooltip.

#include "main/main.h"
#include "platform/nodelist.h"
#include "platform/preview.h"
#include "platform/thumbnail.h"
#include "platform/windowplace.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QFile>
#include <QHelpEvent>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

namespace {

// A window's place as the tests store and expect it: top-left position, size and the maximised
// flag. A default Place has a null point and an invalid size and is used only by rows that store
// nothing.
struct Place
{
    QPoint pos;
    QSize size;
    bool maximized = false;
};

// The place each window must open at when nothing usable is stored; every fallback row compares
// against these exact positions and sizes.
const Place kMainDesign{{373, 191}, {582, 373}};
const Place kPrintDesign{{337, 140}, {567, 500}};
// A marker, not a real position: a row expecting kInside has only its frame checked against the
// screen's available area, and its size only if that size is valid.
const QPoint kInside(-1, -1);

// Writes into the same ini file WindowPlace reads, in a group named after the window, so it must
// run before Run is built. The QSettings object writes its values out when it goes out of scope.
void storePlace(const QString &window, const Place &place)
{
    QSettings settings(WindowPlace::settingsFile(), QSettings::IniFormat);
    settings.beginGroup(window);
    settings.setValue(QStringLiteral("pos"), place.pos);
    settings.setValue(QStringLiteral("size"), place.size);
    settings.setValue(QStringLiteral("maximized"), place.maximized);
}

// The two windows as main() makes them, over a data folder of their own.
struct Run
{
    // Keeps main()'s order: the main form gets its data folder, the print form is made with the
    // main form and handed to it, and only then are both windows given to WindowPlace.
    explicit Run(const QString &folder)
    {
        main = std::make_unique<TMainForm>();
        main->setDataFolder(folder);
        print = new TPrintForm(main.get());
        main->setPrintForm(print);
        WindowPlace::remember(main.get());
        WindowPlace::remember(print);
    }
    // Closing the main window hides it, which stores its place.
    ~Run() { main->close(); }

    // "MainForm" gives the main form; any other name gives the print form.
    QWidget *window(const QString &name) const
    {
        return name == QLatin1String("MainForm") ? static_cast<QWidget *>(main.get()) : print;
    }

    // The main form is owned here and is closed by the destructor before it is deleted. print is a
    // plain pointer that Run never deletes itself.
    std::unique_ptr<TMainForm> main;
    TPrintForm *print = nullptr;
};

} // namespace

// Lets Place serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Place)

class TestWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void openWhereRemembered_data();
    void openWhereRemembered();
    void placesAreKeptAcrossRuns();
    void largerPrintWindowGivesThePageTheRoom();
    void cutTitleShowsWholeAsTooltip();

private:
    QTemporaryDir m_config;
    // One data folder shared by every Run, so a later Run starts from what an earlier one left.
    QTemporaryDir m_data;
};

// The variable is set before anything asks for the settings file's path, and the check proves the
// path now resolves inside the temporary folder.
void TestWindows::initTestCase()
{
    // Never the user's own config folder.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    QVERIFY(WindowPlace::settingsFile().startsWith(m_config.path()));
}

// Each test and each data row starts with no stored places, so one row's saved place cannot reach
// the next.
void TestWindows::init()
{
    QFile::remove(WindowPlace::settingsFile());
}

void TestWindows::openWhereRemembered_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<Place>("remembered");
    QTest::addColumn<Place>("opens");

    // Screen-relative rows use the primary screen's available size. With 1920×1080 available, "off
    // every screen" stores an x of 5760 and "larger than the screen" stores 3840×2160.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const auto &[name, design] :
         {std::pair{"MainForm", kMainDesign}, std::pair{"PrintForm", kPrintDesign}}) {
        // A usable place at 40,30 and 60×40 larger than the design, e.g. 642×413 for the main
        // window and 627×540 for the print window, so it differs from the fallback in both
        // position and size.
        const Place normal{{40, 30}, design.size + QSize(60, 40)};
        const Place maximized{normal.pos, normal.size, true};
        const QString window = QString::fromLatin1(name);
        QTest::addRow("%s: none", name) << window << false << Place() << design;
        QTest::addRow("%s: normal", name) << window << true << normal << normal;
        QTest::addRow("%s: maximised", name) << window << true << maximized << maximized;
        QTest::addRow("%s: off every screen", name)
            << window << true << Place{{screen.width() * 3, 40}, normal.size} << design;
        QTest::addRow("%s: caption above the screen", name)
            << window << true << Place{{40, -300}, normal.size} << design;
        // Wholly inside the screen, moved in (and shrunk where larger): the
        // place "inside" stands for.
        QTest::addRow("%s: partly off the screen", name)
            << window << true << Place{{600, 400}, normal.size} << Place{kInside, normal.size};
        QTest::addRow("%s: too small", name) << window << true << Place{{40, 30}, {200, 120}} << design;
        QTest::addRow("%s: larger than the screen", name)
            << window << true << Place{{0, 0}, screen * 2} << Place{kInside, QSize()};
    }
}

// Stores the row's place, or nothing, builds both windows, shows the one under test and checks the
// maximised state first, then the position and size.
void TestWindows::openWhereRemembered()
{
    QFETCH(QString, window);
    QFETCH(bool, stored);
    QFETCH(Place, remembered);
    QFETCH(Place, opens);
    if (stored)
        storePlace(window, remembered);

    Run run(m_data.path());
    QWidget *w = run.window(window);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->isMaximized(), opens.maximized);
    if (opens.maximized) {
        // A maximised frame must fill exactly the available area of its screen.
        QCOMPARE(w->frameGeometry(), w->screen()->availableGeometry());
        w->showNormal(); // comes back to the remembered place
    }
    if (opens.pos == kInside) {
        QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
        QVERIFY(!opens.size.isValid() || w->size() == opens.size);
        return;
    }
    // QTRY because the window system may settle the position after the window is exposed; the size
    // is then compared once.
    QTRY_COMPARE(w->pos(), opens.pos);
    QCOMPARE(w->size(), opens.size);
}

// Three runs share one settings file. The first moves, resizes and closes both windows. The second
// finds those places and maximises both. The third finds both maximised, with their normal places
// still those of the first run.
void TestWindows::placesAreKeptAcrossRuns()
{
    const Place main{{30, 20}, {700, 450}};
    const Place print{{90, 50}, {620, 520}};
    {
        Run run(m_data.path());
        run.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(run.main.get()));
        run.main->move(main.pos);
        run.main->resize(main.size);
        run.print->show();
        run.print->move(print.pos);
        run.print->resize(print.size);
        // The print form is left through reject before the Run's destructor closes the main form.
        run.print->reject(); // "Povratak"
    }
    {
        Run run(m_data.path());
        run.main->show();
        run.print->show();
        QVERIFY(QTest::qWaitForWindowExposed(run.print));
        QCOMPARE(run.main->pos(), main.pos);
        QCOMPARE(run.main->size(), main.size);
        QCOMPARE(run.print->pos(), print.pos);
        QCOMPARE(run.print->size(), print.size);
        // Maximised, the normal place is still the one to come back to.
        run.main->showMaximized();
        QTRY_VERIFY(run.main->isMaximized());
        run.print->showMaximized();
        QTRY_VERIFY(run.print->isMaximized());
        run.print->reject();
    }
    Run run(m_data.path());
    run.main->show();
    run.print->show();
    QVERIFY(QTest::qWaitForWindowExposed(run.print));
    QVERIFY(run.main->isMaximized());
    QVERIFY(run.print->isMaximized());
    run.main->showNormal();
    run.print->showNormal();
    QTRY_COMPARE(run.main->pos(), main.pos);
    QCOMPARE(run.main->size(), main.size);
    QTRY_COMPARE(run.print->pos(), print.pos);
    QCOMPARE(run.print->size(), print.size);
}

// Two topics of class 5.a on the print list give a preview of two pages, so both the thumbnail
// strip and the page view have content when the window grows.
void TestWindows::largerPrintWindowGivesThePageTheRoom()
{
    MainFixture fixture;
    fixture.writeData(planFile({"5.a"}, {{"5.a", "Biljke"}, {"5.a", "Voda"}}));
    TMainForm *form = fixture.start();
    TPrintForm print(form);
    print.setSource(form);
    print.PrintList = {form->Teme->at(0), form->Teme->at(1)};
    print.show();
    QVERIFY(QTest::qWaitForWindowExposed(&print));
    auto *page = print.findChild<PrintPreview *>(QStringLiteral("PP1"));
    auto *strip = print.findChild<ThumbnailPreview *>(QStringLiteral("ThumbnailPreview1"));
    QCOMPARE(page->totalPages(), 2);

    // The sheet fills the view's width, but for the view's margin and the
    // paper frame, at every size of the window.
    const int margin = page->viewport()->width() - page->paperRect().width();
    const QSize viewBefore = page->size();
    const int stripBefore = strip->height();
    const int sheetBefore = page->paperRect().width();
    // Growing by 300×200 must give all of it to the page view, e.g. a 400×350 view becomes
    // 700×550. The strip keeps its width of 118 and gains only the 200 of height.
    print.resize(print.size() + QSize(300, 200));
    QTRY_COMPARE(page->size(), viewBefore + QSize(300, 200));
    QCOMPARE(strip->width(), 118);
    QCOMPARE(strip->height(), stripBefore + 200);
    QCOMPARE(page->paperRect().width(), sheetBefore + 300);
    QCOMPARE(page->viewport()->width() - page->paperRect().width(), margin);
    QVERIFY(margin < 40);
}

// Of the three titles only the long one is cut short in the list, so only it may show a tooltip,
// and that tooltip must read exactly as written despite its "<b>" and "&". The short title holding
// "&" and "<i>" shows none.
void TestWindows::cutTitleShowsWholeAsTooltip()
{
    const QByteArray longTitle = "Zbrajanje i oduzimanje do 100 <b>s prijelazom</b> & provjera znanja";
    MainFixture fixture;
    fixture.writeData(planFile({"2.a"}, {{"2.a", "Brojevi"}, {"2.a", longTitle}, {"2.a", "A&B <i>"}}));
    TMainForm *form = fixture.start();
    NodeList *list = form->TemeTree;

    const QString expected[] = {QString(), QString::fromLatin1(longTitle), QString()};
    for (int row = 0; row < 3; ++row) {
        // Hiding first and waiting makes the visibility checked below belong to this row's help
        // event alone.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        // A tooltip help event at the row's centre, carrying both local and global positions, is
        // sent to the viewport the way hovering would send it.
        QHelpEvent help(QEvent::ToolTip, rect.center(), list->viewport()->mapToGlobal(rect.center()));
        QApplication::sendEvent(list->viewport(), &help);
        if (expected[row].isEmpty()) {
            QVERIFY2(!QToolTip::isVisible(), qPrintable(QToolTip::text()));
            continue;
        }
        QVERIFY(QToolTip::isVisible());
        // As the tooltip's label shows it: a text that looks rich is shown
        // as rich text.
        QTextDocument shown;
        if (Qt::mightBeRichText(QToolTip::text()))
            shown.setHtml(QToolTip::text());
        else
            shown.setPlainText(QToolTip::text());
        QCOMPARE(shown.toPlainText(), expected[row]);
    }
    QToolTip::hideText();
}

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
