// The print window: its controls, preview runs, print runs and their errors.
#include "platform/boxes.h"
#include "platform/fonts.h"
#include "platform/messagebar.h"
#include "platform/preview.h"
#include "platform/previewbar.h"
#include "platform/printerobject.h"
#include "platform/printsetup.h"
#include "platform/thumbnail.h"
#include "platform/urlopener.h"
#include "print/hourspage.h"
#include "printtestutil.h"
#include "support/fullfilesystem.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace printtest;

// Qt Test fixture: QtTest runs each private slot as a test, with init before it and cleanup after
// it. m_dir and m_source are shared by all tests, and init resets m_source so each test starts
// from the same defaults.
class TestPrintForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void controls();
    void escapeCloses();
    void previewInListOrder();
    void pageBarFollowsAndZooms();
    void secondPreviewReplacesFirst();
    void setupDialog();
    void printErrors_data();
    void printErrors();
    void runKeepsItsTopics();
    void longTopicOnEverySheet();
    void failedPdfKeepsTheOldFile_data();
    void failedPdfKeepsTheOldFile();
    void savedFileNotice();

private:
    // Looks the preview up by object name on every call; findChild gives nullptr if the form has
    // no child named PP1.
    static PrintPreview *pp1(TPrintForm &form)
    {
        return form.findChild<PrintPreview *>(QStringLiteral("PP1"));
    }
    static QStringList previewTitles(TPrintForm &form);

    // One temporary folder for the whole run, checked in initTestCase; the PDFs the tests write go
    // into it or into subfolders of it.
    QTemporaryDir m_dir;
    // Handed to forms with setSource; its setup flag decides whether a print press asks the setup
    // dialog first, as setupDialog shows.
    Source m_source;
};

// Runs once before every test. The font substitutions and the Croatian default locale keep the
// compared widths, captions and page texts the same on any machine. Recording makes message boxes
// collectable through Boxes::takeShown instead of waiting for a click.
void TestPrintForm::initTestCase()
{
    QVERIFY(m_dir.isValid());
    installFontSubstitutions();
    QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
    Boxes::setRecording(true);
}

// Clears every hook and the printer list before each test, so no test sees another's printers,
// setup answer or file chooser. takeShown discards boxes left over from earlier tests, so each
// test's count starts at zero.
void TestPrintForm::init()
{
    m_source = Source();
    Printers::setFakePrinters({}, -1);
    PrinterSetupDialog::setHook({});
    TPrintForm::setPdfFileChooser({});
    Boxes::takeShown();
}

// The hooks set in tests capture that test's locals by reference, so they are cleared again here
// before those locals go out of scope.
void TestPrintForm::cleanup()
{
    PrinterSetupDialog::setHook({});
    TPrintForm::setPdfFileChooser({});
}

// Builds one entry per preview page, in page order, from the text previewText extracts.
QStringList TestPrintForm::previewTitles(TPrintForm &form)
{
    QStringList titles;
    PrintPreview *preview = pp1(form);
    for (int i = 0; i < preview->totalPages(); ++i) {
        const QString text = previewText(*preview, i);
        // The title follows its label.
        const qsizetype at = text.indexOf(QStringLiteral("Naziv teme: "));
        // 12 is the length of "Naziv teme: "; for "… Naziv teme: Gama Razred …" the first
        // space-separated word after it gives "Gama". A page without the label, such as a
        // continuation sheet of a long topic, yields an empty string.
        titles.append(at < 0 ? QString() : text.mid(at + 12).section(QLatin1Char(' '), 0, 0));
    }
    return titles;
}

// Checks the window as built and then laid out: names, captions, positions and fonts of the bottom
// panel's buttons, and the preview tab with its thumbnail strip.
void TestPrintForm::controls()
{
    TPrintForm form;
    QCOMPARE(form.objectName(), QStringLiteral("PrintForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Ispis na pisač"));
    QCOMPARE(form.pos(), QPoint(337, 140));
    QCOMPARE(form.size(), QSize(567, 500));
    QVERIFY(!form.isVisible()); // created hidden

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *panel = form.findChild<QWidget *>(QStringLiteral("Panel2"));
    QVERIFY(panel);
    QCOMPARE(panel->height(), 41);
    // bottom() is y + height − 1, so with the form 500 high the panel's last row is 495 and its 41
    // rows run from 455 to 495, leaving 4 pixels below it.
    QCOMPARE(panel->geometry().bottom(), form.height() - 1 - 4); // along the bottom, inside the border
    struct Button
    {
        const char *name;
        const char *caption;
        QPoint at;
        bool wider = false;
    };
    // The first three buttons step 97 pixels from x = 7, a 90-pixel width plus a 7-pixel gap;
    // "Povratak" is placed from the panel's right edge instead, 19 + 90 pixels in.
    const Button buttons[] = {
        {"BitBtn2", "Ispiši", {7, 7}},
        {"SavePdfButton", "Spremi PDF", {104, 7}},
        {"SaveDocumentButton", "Spremi dokument", {201, 7}, true},
        {"BitBtn1", "Povratak", {panel->width() - 19 - 90, 7}},
    };
    for (const Button &b : buttons) {
        auto *button = panel->findChild<QPushButton *>(QLatin1String(b.name));
        QVERIFY2(button, b.name);
        // The visible text may carry an & mnemonic marker, so it is stripped before comparing; the
        // accessible name must equal the caption as written.
        QCOMPARE(button->text().remove(QLatin1Char('&')), QString::fromUtf8(b.caption));
        QCOMPARE(button->accessibleName(), QString::fromUtf8(b.caption));
        QCOMPARE(button->pos(), b.at);
        QCOMPARE(button->height(), 30);
        // A longer caption widens its button rather than being cut.
        QCOMPARE(button->width(), qMax(90, b.wider ? button->sizeHint().width() : 0));
        QVERIFY2(!button->icon().isNull(), b.name);
        QVERIFY(button->font().bold());
        QCOMPARE(button->font().pixelSize(), 12);
    }
    // A result of 450 means the panel is 559 wide, 8 less than the 567-pixel form.
    QCOMPARE(panel->width() - 19 - 90, 450); // at the window's own size

    form.resize(700, 500); // "Povratak" keeps to the right edge
    // QTRY_COMPARE keeps processing events until the layout after the resize has moved the button,
    // or the default timeout passes.
    QTRY_COMPARE(panel->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->x(), panel->width() - 19 - 90);

    auto *tabs = form.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Izgled ispisa"));
    QCOMPARE(tabs->widget(0)->objectName(), QStringLiteral("TabSheet1"));
    auto *strip = form.findChild<ThumbnailPreview *>(QStringLiteral("ThumbnailPreview1"));
    QVERIFY(strip);
    QCOMPARE(strip->width(), 118);
    // The strip must draw from the same preview component that pp1 finds, so both show the same
    // pages.
    QCOMPARE(strip->printPreview(), pp1(form));
    QCOMPARE(pp1(form)->printJobTitle(), QStringLiteral("Mjesečni planovi"));
    QVERIFY(!pp1(form)->directPrint());
    QVERIFY(strip->geometry().right() < pp1(form)->geometry().left()); // strip on the left
    QVERIFY(form.findChild<PrinterSetupDialog *>(QStringLiteral("PrinterSetupDialog1")));
}

// Escape closes the window the way a dialog reject does, so the result reads Rejected.
void TestPrintForm::escapeCloses()
{
    TPrintForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

// Pages follow PrintList, whatever order the topics have elsewhere.
void TestPrintForm::previewInListOrder()
{
    // Topics are created Alfa, Beta, Gama, but PrintList holds c, a, b, so the expected pages run
    // Gama, Alfa, Beta.
    Topics topics;
    const tema *a = topics.add(topic(QStringLiteral("Alfa")));
    const tema *b = topics.add(topic(QStringLiteral("Beta")));
    const tema *c = topics.add(topic(QStringLiteral("Gama")));
    TPrintForm form;
    form.setSource(&m_source);
    form.PrintList = {c, a, b};
    form.show();

    PrintPreview *preview = pp1(form);
    QCOMPARE(preview->totalPages(), 3);
    // currentPage counts from 1, while previewText and thumbnail indexes count from 0.
    QCOMPARE(preview->currentPage(), 1);
    QCOMPARE(previewTitles(form), (QStringList{"Gama", "Alfa", "Beta"}));
    QCOMPARE(form.findChild<ThumbnailPreview *>(QStringLiteral("ThumbnailPreview1"))->count(), 3);
    QVERIFY(previewText(*preview, 0).startsWith(QStringLiteral("Učitelj: Ana Horvat Osnovna škola Lipik")));
    QCOMPARE(preview->state(), PrintPreview::State::Ready);
    // A normal preview run raises no message box.
    QVERIFY(Boxes::takeShown().isEmpty());
}

// The page label and the zoom buttons must follow every way of moving and zooming: keys, thumbnail
// clicks, toolbar buttons and shortcuts.
void TestPrintForm::pageBarFollowsAndZooms()
{
    Topics topics;
    TPrintForm form;
    form.setSource(&m_source);
    for (const QString &title : {QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gama")})
        form.PrintList.append(topics.add(topic(title)));
    form.resize(700, 500);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    PrintPreview *preview = pp1(form);
    auto *bar = form.findChild<PreviewBar *>();
    QVERIFY(bar);
    const auto button = [&](const char *name) { return form.findChild<QToolButton *>(QLatin1String(name)); };
    QCOMPARE(bar->pageLabel()->text(), QStringLiteral("Stranica 1 od 3"));
    QVERIFY(button("PageWidthButton")->isChecked());

    // As she moves: keys, thumbnails.
    preview->setFocus();
    // PageDown moves from page 1 to page 2, and the bar reads "Stranica 2 od 3".
    QTest::keyClick(preview, Qt::Key_PageDown);
    QCOMPARE(bar->pageLabel()->text(), QStringLiteral("Stranica 2 od 3"));
    auto *strip = form.findChild<ThumbnailPreview *>(QStringLiteral("ThumbnailPreview1"));
    // thumbnailRect takes a 0-based index, so index 2 is the third page.
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->thumbnailRect(2).center());
    QCOMPARE(bar->pageLabel()->text(), QStringLiteral("Stranica 3 od 3"));

    // The whole page, then larger and smaller by buttons and keys.
    QTest::mouseClick(button("WholePageButton"), Qt::LeftButton);
    QCOMPARE(preview->zoomState(), PrintPreview::zsZoomToFit);
    // At fit-to-page the whole paper rectangle must lie inside the visible viewport.
    QVERIFY(preview->viewport()->rect().contains(preview->paperRect()));
    QVERIFY(button("WholePageButton")->isChecked());
    QVERIFY(!button("PageWidthButton")->isChecked());
    const int whole = preview->zoom();
    // The zoom label is the percentage followed by a space and a percent sign, for example "75 %".
    QCOMPARE(bar->zoomLabel()->text(), QStringLiteral("%1 %").arg(whole));
    QTest::mouseClick(button("ZoomInButton"), Qt::LeftButton);
    const int larger = preview->zoom();
    QVERIFY(larger > whole);
    QCOMPARE(bar->zoomLabel()->text(), QStringLiteral("%1 %").arg(larger));
    QVERIFY(!button("WholePageButton")->isChecked());
    // Ctrl+Plus and Ctrl+Minus are sent to the form, not the preview, and one step each way must
    // return exactly to the earlier zoom.
    QTest::keyClick(&form, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(preview->zoom() > larger);
    QTest::keyClick(&form, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(preview->zoom(), larger);
    QTest::mouseClick(button("ZoomOutButton"), Qt::LeftButton);
    QVERIFY(preview->zoom() < larger);
    QTest::mouseClick(button("PageWidthButton"), Qt::LeftButton);
    QCOMPARE(preview->zoomState(), PrintPreview::zsZoomToWidth);
    // A button's key presses it as a click would, a moment later.
    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(preview->zoomState(), PrintPreview::zsZoomToFit);
    QTest::keyClick(&form, Qt::Key_R, Qt::AltModifier);
    QTRY_COMPARE(preview->zoomState(), PrintPreview::zsZoomToWidth);
    // Zooming and switching modes leave the page where the thumbnail click put it.
    QCOMPARE(bar->pageLabel()->text(), QStringLiteral("Stranica 3 od 3"));
}

// Showing the window again must rebuild the preview from the new PrintList, not keep the first
// run's pages or position.
void TestPrintForm::secondPreviewReplacesFirst()
{
    Topics topics;
    const tema *a = topics.add(topic(QStringLiteral("Alfa")));
    const tema *b = topics.add(topic(QStringLiteral("Beta")));
    const tema *c = topics.add(topic(QStringLiteral("Gama")));
    TPrintForm form;
    form.PrintList = {a, b, c};
    form.show();
    pp1(form)->setCurrentPage(3);
    form.hide();

    form.PrintList = {b};
    form.show();
    QCOMPARE(previewTitles(form), QStringList{"Beta"});
    // Page 3 was current before hiding, but the new one-page run starts back at page 1.
    QCOMPARE(pp1(form)->currentPage(), 1);
    QCOMPARE(form.findChild<ThumbnailPreview *>(QStringLiteral("ThumbnailPreview1"))->count(), 1);
}

// The setup dialog comes only when asked for; cancelling it prints nothing;
// the printer chosen in it is the one the job goes to.
void TestPrintForm::setupDialog()
{
    // Two fake printers with the first as current, so a change made in the dialog can be seen
    // through Printers::currentName.
    Printers::setFakePrinters({QStringLiteral("Pisač A"), QStringLiteral("Pisač B")}, 0);
    Topics topics;
    const tema *a = topics.add(topic(QStringLiteral("Alfa")));
    TPrintForm form;
    form.setSource(&m_source);
    form.PrintList = {a};
    int asked = 0;
    bool accept = false;
    // Counts calls and answers with the current accept flag and "Pisač B" as the chosen printer.
    PrinterSetupDialog::setHook([&](QPrinter &) {
        ++asked;
        return PrinterSetupDialog::Answer{accept, QStringLiteral("Pisač B")};
    });

    m_source.setup = true;
    // With setup on and accept false, the dialog is asked once and the press ends there.
    form.BitBtn2Click(); // cancelled
    QCOMPARE(asked, 1);
    QVERIFY(Boxes::takeShown().isEmpty()); // nothing was sent anywhere
    QCOMPARE(Printers::currentName(), QStringLiteral("Pisač A"));
    QCOMPARE(pp1(form)->totalPages(), 0); // printing at once builds no preview

    accept = true;
    // Accepted now, so the chosen printer becomes current before the job is tried.
    form.BitBtn2Click();
    QCOMPARE(asked, 2);
    QCOMPARE(Printers::currentName(), QStringLiteral("Pisač B"));
    // Neither fake printer exists: the job is refused by name, never sent elsewhere.
    const QList<Boxes::Shown> shown = Boxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().text.contains(QStringLiteral("Pisač B")));

    // With setup off the press skips the dialog, so asked stays 2, yet the same refused-printer
    // box comes up once more.
    m_source.setup = false;
    form.BitBtn2Click();
    QCOMPARE(asked, 2);
    QCOMPARE(Boxes::takeShown().size(), 1);
}

// Two cases: no printer at all, and a single listed printer that the print run reports as not
// available.
void TestPrintForm::printErrors_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("no printer installed") << QStringList() << "Nije instaliran nijedan pisač";
    QTest::newRow("printer gone") << QStringList{"Stari pisač"} << "Pisač „Stari pisač“ nije dostupan";
}

// A clear box; the window and the component are usable again at once.
void TestPrintForm::printErrors()
{
    QFETCH(QStringList, printers);
    QFETCH(QString, mentions);
    // An empty list gets −1 for no current printer; otherwise the first listed printer is current.
    Printers::setFakePrinters(printers, printers.isEmpty() ? -1 : 0);
    Topics topics;
    const tema *a = topics.add(topic(QStringLiteral("Alfa")));
    TPrintForm form;
    form.PrintList = {a};
    form.show();
    form.BitBtn2Click();

    const QList<Boxes::Shown> shown = Boxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, Boxes::Shown::Error);
    QVERIFY2(shown.first().text.contains(mentions), qPrintable(shown.first().text));
    // After the failure the component is back in Ready and no longer in direct-print mode.
    QCOMPARE(pp1(form)->state(), PrintPreview::State::Ready);
    QVERIFY(!pp1(form)->directPrint());
    QCOMPARE(previewTitles(form), QStringList{"Alfa"}); // the preview is untouched

    form.BitBtn2Click(); // and the next press tries again
    // The second press meets the same error and gives exactly one new box, so the failure left
    // nothing stuck.
    QCOMPARE(Boxes::takeShown().size(), 1);
}

// While a run goes on the window takes events; presses of the print buttons
// then are ignored, and topics changed or deleted meanwhile do not disturb it.
void TestPrintForm::runKeepsItsTopics()
{
    // Held by unique_ptr so the topics can be deleted while the run is still going.
    auto topics = std::make_unique<Topics>();
    for (const char *title : {"Alfa", "Beta", "Gama"})
        topics->add(topic(QString::fromLatin1(title)));
    TPrintForm form;
    // A press that got through would show the setup dialog first.
    m_source.setup = true;
    form.setSource(&m_source);
    int setupShown = 0;
    PrinterSetupDialog::setHook([&](QPrinter &) {
        ++setupShown;
        return PrinterSetupDialog::Answer{false, QString()};
    });
    topics->fill(form.PrintList);

    const QString file = m_dir.filePath(QStringLiteral("run.pdf"));
    QString suggested;
    int asked = 0;
    // Records the suggested name and answers with a fixed file in m_dir; asked must end at 1.
    TPrintForm::setPdfFileChooser([&](QWidget *, const QString &name) {
        suggested = name;
        ++asked;
        return file;
    });
    bool meddled = false;
    bool busy = false;
    // A zero-delay timer fires only once the event loop runs, here inside the SavePdfClick below;
    // meddled proves the run processes events, and busy proves the component was printing at that
    // moment.
    QTimer::singleShot(0, &form, [&] {
        meddled = true;
        busy = pp1(form)->state() == PrintPreview::State::Printing;
        // Pressed with the list still full: only the busy component stops them.
        form.BitBtn2Click(); // no setup dialog, no second job
        form.SavePdfClick(); // no second file dialog
        topics->owned.front()->Naziv = "Izmijenjeno";
        topics.reset(); // every topic deleted
        form.PrintList.clear();
    });
    form.SavePdfClick();

    QVERIFY(meddled);
    QVERIFY(busy);
    QCOMPARE(asked, 1);
    QCOMPARE(setupShown, 0);
    // The suggested file name is the print job title with a .pdf extension.
    QVERIFY(suggested.endsWith(QStringLiteral("/Mjesečni planovi.pdf")));
    QVERIFY(Boxes::takeShown().isEmpty());
    // The file still has three pages even though the list was emptied during the run.
    QCOMPARE(pdfPages(file), 3);
    const QList<Word> words = pdfWords(file);
    // Each page of the written file still carries its original title in the original order, so the
    // rename and deletion did not reach the run.
    for (int page = 1; page <= 3; ++page)
        QCOMPARE(lineAt(words, 68, page, 79), (QStringList{"Alfa", "Beta", "Gama"}.at(page - 1)));
    QCOMPARE(pp1(form)->state(), PrintPreview::State::Ready);
    QVERIFY(!pp1(form)->directPrint());
}

// A topic too long for one sheet: the preview, its thumbnails and "Spremi
// PDF" show the same sheets, every line of it on one of them, each with the
// header and the credit line; the topics after it follow on.
void TestPrintForm::longTopicOnEverySheet()
{
    Topics topics;
    topics.add(topic(QStringLiteral("Alfa")));
    tema *tall = topics.add(topic(QStringLiteral("Duga")));
    const QStringList tokens = makeTopicLong(tall);
    topics.add(topic(QStringLiteral("Gama")));
    TPrintForm form;
    form.setSource(&m_source);
    topics.fill(form.PrintList);
    form.show();

    PrintPreview *preview = pp1(form);
    auto *strip = form.findChild<ThumbnailPreview *>(QStringLiteral("ThumbnailPreview1"));
    const int pages = preview->totalPages();
    // At least one sheet for Alfa, two for Duga and one for Gama.
    QVERIFY(pages >= 4);
    QCOMPARE(strip->count(), pages);
    QStringList titles = previewTitles(form);
    QCOMPARE(titles.takeFirst(), QStringLiteral("Alfa"));
    QCOMPARE(titles.takeFirst(), QStringLiteral("Duga"));
    QCOMPARE(titles.takeLast(), QStringLiteral("Gama"));
    // With 5 pages, removing the first two titles and the last leaves 2 empty entries, one per
    // continuation sheet.
    QCOMPARE(titles, QStringList(pages - 3, QString())); // the sheets the long topic goes on to
    // A click on a thumbnail shows its page, as drawn there.
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->thumbnailRect(2).center());
    // Thumbnail index 2 makes page 3 current.
    QCOMPARE(preview->currentPage(), 3);
    // Different images for the second and third thumbnails show each is drawn from its own page.
    QVERIFY(strip->thumbnail(2) != strip->thumbnail(1));

    const QString file = m_dir.filePath(QStringLiteral("long.pdf"));
    TPrintForm::setPdfFileChooser([&](QWidget *, const QString &) { return file; });
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("SavePdfButton")), Qt::LeftButton);
    QVERIFY(Boxes::takeShown().isEmpty());
    QCOMPARE(pdfPages(file), pages);
    // pdfText separates the pages with form feeds, so entry i holds page i.
    const QStringList saved = pdfText(file).split(QLatin1Char('\f'));
    QStringList words;
    for (int i = 0; i < pages; ++i) {
        const QString text = previewText(*preview, i);
        // Whitespace is normalised before comparing, so the saved page and the preview page must
        // hold the same words in the same order.
        QCOMPARE(saved.at(i).simplified(), text);
        QVERIFY2(text.startsWith(QStringLiteral("Učitelj: Ana Horvat Osnovna škola Lipik")),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("www.brezovac-ucila.example")), qPrintable(text));
        words << text.split(QLatin1Char(' '));
    }
    for (const QString &token : std::as_const(tokens))
        QVERIFY2(words.count(token) == 1, qPrintable(token));
}

// Three cases: plan pages on a full disk, plan pages under a file size limit, and the hours
// overview on a full disk.
void TestPrintForm::failedPdfKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("fullDisk"); // or else a file size limit
    QTest::addColumn<bool>("hours");    // the hours overview's pages, or plan pages
    QTest::addColumn<QString>("reason");
    QTest::newRow("plan pages, full disk") << true << false << "na disku nema dovoljno slobodnog mjesta";
    QTest::newRow("plan pages, file size limit") << false << false << "veća nego što disk ili sustav dopušta";
    QTest::newRow("hours overview, full disk") << true << true << "na disku nema dovoljno slobodnog mjesta";
}

// "Spremi PDF" over an earlier PDF whose new pages cannot all be written:
// the earlier file stays byte for byte, she is told why, nothing else is
// left in the folder, and with room again the same button saves.
void TestPrintForm::failedPdfKeepsTheOldFile()
{
    // The first save succeeds; the second, larger save over it must fail without touching the
    // earlier file; a third save after space is freed succeeds.
    QFETCH(bool, fullDisk);
    QFETCH(bool, hours);
    QFETCH(QString, reason);
    std::unique_ptr<FullFileSystem> disk;
    if (fullDisk) {
        disk = std::make_unique<FullFileSystem>();
        // Skips the case with the reason given when the full file system cannot be mounted on this
        // machine.
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->error()));
    }
    const QString folder = fullDisk ? disk->path() : m_dir.filePath(QStringLiteral("limit"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("planovi.pdf"));

    Topics topics;
    // Forty topics, each with one line of activities, for a forty-page second save.
    for (int i = 1; i <= 40; ++i)
        topics.add(topic(QStringLiteral("Tema%1").arg(i)))->Aktivnosti =
            lines({QStringLiteral("Učenici čitaju, pišu i razgovaraju o temi broj %1.").arg(i)});
    TPrintForm form;
    form.setSource(&m_source);
    // Only the first topic at first, so the earlier file is small.
    form.PrintList = {topics.owned.front().get()};
    // The hours document replaces the plan pages, so changing PrintList afterwards does not change
    // its page count, and the last check expects oldPages again.
    if (hours) {
        HoursSheet sheet;
        sheet.teacher = m_source.teacher;
        sheet.heading = QStringLiteral("Pregled sati – školska godina 2008./2009.");
        sheet.captions = QStringList{QStringLiteral("Razred"), QStringLiteral("Ukupno")};
        for (int i = 1; i <= 60; ++i)
            sheet.rows << QStringList{QStringLiteral("Razred %1").arg(i), QString::number(i)};
        form.setDocument(std::make_shared<HoursPages>(sheet));
    }
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TPrintForm::setPdfFileChooser([&](QWidget *, const QString &) { return file; });
    auto *save = form.findChild<QPushButton *>(QStringLiteral("SavePdfButton"));

    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(Boxes::takeShown().isEmpty());
    QFile old(file);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    old.close();
    // The earlier file is a complete PDF, ending with its %%EOF trailer.
    QVERIFY(oldBytes.endsWith("%%EOF\n"));
    const int oldPages = pdfPages(file);

    topics.fill(form.PrintList); // forty pages now
    {
        // The block bounds the limit's lifetime, so the limit covers only the failing save. Half
        // the earlier file's size is too small even for a file the same size as the earlier one.
        std::unique_ptr<FileSizeLimit> limit;
        if (fullDisk)
            QVERIFY(disk->fill());
        else
            limit = std::make_unique<FileSizeLimit>(oldBytes.size() / 2);
        QTest::mouseClick(save, Qt::LeftButton);
    }
    const QList<Boxes::Shown> shown = Boxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, Boxes::Shown::Error);
    const QString text = shown.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Datoteku „%1“ nije moguće zapisati: ").arg(file)),
             qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Dosadašnja datoteka tog imena ostala je kakva je bila.")),
             qPrintable(text));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), oldBytes);
    old.close();
    // Hidden files are listed too, so a left-over temporary file would show; the entry named
    // filler is not counted.
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("filler"));
    QCOMPARE(left, QStringList{QStringLiteral("planovi.pdf")});
    QCOMPARE(pp1(form)->state(), PrintPreview::State::Ready);

    // Frees space again; in the size-limit case the limit already ended with its block.
    if (disk)
        disk->release();
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(Boxes::takeShown().isEmpty());
    // The hours document keeps its own page count, while plan pages now follow the forty-topic
    // list.
    QCOMPARE(pdfPages(file), hours ? oldPages : 40);
}

// After a save the window says where the file went, in a bar that takes no
// focus; its buttons open the file and its folder through the desktop, and
// the next run clears it. A failed save says so in its box, not in the bar.
void TestPrintForm::savedFileNotice()
{
    QList<QUrl> opened;
    UrlOpener::setOpener([&opened](const QUrl &url) { opened << url; });
    // cleanup does not reset these two hooks, so the guard restores them even when a failing check
    // returns early.
    const auto restore = qScopeGuard([] {
        UrlOpener::setOpener({});
        TPrintForm::setDocumentFileChooser({});
    });
    Topics topics;
    topics.add(topic(QStringLiteral("Alfa")));
    topics.add(topic(QStringLiteral("Beta")));
    TPrintForm form;
    form.setSource(&m_source);
    topics.fill(form.PrintList);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *notice = form.findChild<MessageBar *>(QStringLiteral("SavedNotice"));
    QVERIFY(notice && !notice->isVisible());

    // A subfolder of m_dir with a unique suffix, whose path the "open folder" button must report.
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("notice-XXXXXX")));
    const QString pdf = folder.filePath(QStringLiteral("planovi.pdf"));
    const QString odt = folder.filePath(QStringLiteral("planovi.odt"));
    TPrintForm::setPdfFileChooser([&](QWidget *, const QString &) { return pdf; });
    TPrintForm::setDocumentFileChooser([&](QWidget *, const QString &) { return odt; });
    // One entry per save button: the file its chooser returns and the text the notice must start
    // with.
    const struct
    {
        const char *button;
        QString file;
        QString said;
    } saves[] = {{"SavePdfButton", pdf, QStringLiteral("PDF je spremljen: ")},
                 {"SaveDocumentButton", odt, QStringLiteral("Dokument je spremljen: ")}};
    for (const auto &save : saves) {
        auto *button = form.findChild<QPushButton *>(QString::fromLatin1(save.button));
        // Focus is put on the button first so the checks below can show the notice does not take
        // it.
        button->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
        // Waits until the save has finished before checking the file and the notice.
        QTRY_VERIFY(!form.isBusy());
        QVERIFY(Boxes::takeShown().isEmpty());
        QVERIFY(QFile::exists(save.file));
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), save.said + save.file);
        QCOMPARE(form.focusWidget(), button);

        // Cleared on each pass, so the comparison sees only this pass's two URLs: the file first,
        // then its folder.
        opened.clear();
        QTest::mouseClick(notice->findChild<QPushButton *>(QStringLiteral("OpenSavedFile")), Qt::LeftButton);
        QTest::mouseClick(notice->findChild<QPushButton *>(QStringLiteral("OpenSavedFolder")),
                          Qt::LeftButton);
        QCOMPARE(opened, (QList<QUrl>{QUrl::fromLocalFile(save.file), QUrl::fromLocalFile(folder.path())}));
        QCOMPARE(form.focusWidget(), button);
    }

    // A new run of the window clears it.
    form.hide();
    form.show();
    QVERIFY(!notice->isVisible());
    // A save that fails leaves it hidden.
    TPrintForm::setPdfFileChooser(
        [&](QWidget *, const QString &) { return folder.filePath(QStringLiteral("nema/x.pdf")); });
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("SavePdfButton")), Qt::LeftButton);
    QCOMPARE(Boxes::takeShown().size(), 1);
    QVERIFY(!notice->isVisible());
}

// Creates the application object and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestPrintForm)
#include "tst_printform.moc"
