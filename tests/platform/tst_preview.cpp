// The print preview component, its thumbnail strip and the printer setup
// hook, without any plan drawing.
#include "platform/fonts.h"
#include "platform/pagecanvas.h"
#include "platform/preview.h"
#include "platform/printerobject.h"
#include "platform/printsetup.h"
#include "platform/thumbnail.h"

#include <QHBoxLayout>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

// Test fixture for the print preview widget, the thumbnail strip and the printer setup dialog;
// QtTest runs each private slot as one test, and any slot with a matching _data slot once per data
// row.
class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test; if the QVERIFY in it fails, QtTest runs none of the test
    // functions.
    void initTestCase();
    // Runs before every test function, so a fake printer list or dialog hook installed by one test
    // never reaches the next.
    void init();
    // Each row gives a source and target unit as int plus a point and its expected conversion;
    // convertUnits runs once per row.
    void convertUnits_data();
    void convertUnits();
    void previewDocument();
    void beginOnlyWhenReady();
    void secondPreviewReplacesFirst();
    void thinPensShowInPreview();
    void pageViewFitsWidth();
    void pageViewZooms();
    void thumbnails();
    void pagesPaintedWhenShown();
    void directPrintErrors_data();
    void directPrintErrors();
    void pdfMapsPageUnitsFromSheetCorner();
    void setupDialogChoosesPrinter();

private:
    // One page per rectangle: a black square at that place (page units).
    void previewPages(PrintPreview &preview, const QList<QRect> &squares);
    // Draws one page into an image shaped like A4, its height being round(width × 297 / 210):
    // width 210 gives 297 and width 794 gives 1123.
    static QImage render(const PrintPreview &preview, int index, int width);
    // Takes a position in millimetres on an A4 image and reports whether the pixel there has a
    // gray value below 128.
    static bool darkAt(const QImage &image, QPointF mm);

    // Holds the PDF written by pdfMapsPageUnitsFromSheetCorner; it is checked in initTestCase.
    QTemporaryDir m_dir;
};

void TestPreview::initTestCase()
{
    QVERIFY(m_dir.isValid());
    installFontSubstitutions();
}

void TestPreview::init()
{
    // An empty printer list with index -1 means no printer is installed, the state
    // directPrintErrors also uses for its first row.
    Printers::setFakePrinters({}, -1);
    PrinterSetupDialog::setHook({});
}

void TestPreview::previewPages(PrintPreview &preview, const QList<QRect> &squares)
{
    // Forces the preview path even after a test that left direct print on, so beginDoc enters
    // Preview state rather than Printing.
    preview.setDirectPrint(false);
    // The list is captured by value because pages are painted only when drawn, long after this
    // function has returned.
    preview.setPagePainter(
        [squares](QPainter &page, int index) { page.fillRect(squares.at(index), Qt::black); });
    QVERIFY(preview.beginDoc());
    QVERIFY(!preview.canvas()); // preview pages are painted when shown
    // beginDoc opens the first page and each newPage one more, so n rectangles need n - 1 calls;
    // endDoc then counts the open page.
    for (qsizetype i = 1; i < squares.size(); ++i)
        QVERIFY(preview.newPage());
    QVERIFY(preview.endDoc());
}

QImage TestPreview::render(const PrintPreview &preview, int index, int width)
{
    // The image is never filled before painting, so drawPage must cover the whole target rectangle
    // with the sheet.
    QImage image(width, qRound(width * 297.0 / 210), QImage::Format_RGB32);
    QPainter painter(&image);
    preview.drawPage(painter, index, QRectF(QPointF(0, 0), QSizeF(image.size())));
    return image;
}

bool TestPreview::darkAt(const QImage &image, QPointF mm)
{
    // Pixels per millimetre: width 794 gives about 3.78, so (25, 35) mm lands near pixel (95,
    // 132).
    const qreal scale = image.width() / 210.0;
    return qGray(image.pixel((mm * scale).toPoint())) < 128;
}

void TestPreview::convertUnits_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QPoint>("in");
    QTest::addColumn<QPoint>("out");
    // Ten tenths of a millimetre are a millimetre, or 100 hundredths.
    QTest::newRow("tenths to hundredths of a mm")
        << int(PrintPreview::mmLoMetric) << int(PrintPreview::mmHiMetric) << QPoint(10, 10)
        << QPoint(100, 100);
    // Signs are kept: -2970 hundredths become -297 tenths.
    QTest::newRow("hundredths to tenths") << int(PrintPreview::mmHiMetric) << int(PrintPreview::mmLoMetric)
                                          << QPoint(2100, -2970) << QPoint(210, -297);
    // 1000 of these units come out as 2540 hundredths of a millimetre, that is one inch as 25.4
    // mm.
    QTest::newRow("inch to mm") << int(PrintPreview::mmHiEnglish) << int(PrintPreview::mmHiMetric)
                                << QPoint(1000, 500) << QPoint(2540, 1270);
    // A point is 20 twips, so 12 becomes 240 and 1 becomes 20.
    QTest::newRow("points to twips") << int(PrintPreview::mmPoints) << int(PrintPreview::mmTWIPS)
                                     << QPoint(12, 1) << QPoint(240, 20);
}

void TestPreview::convertUnits()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QPoint, in);
    QFETCH(QPoint, out);
    PrintPreview preview;
    // The columns hold plain ints, so they are cast back to the Units enum here.
    QCOMPARE(preview.convertUnits(in, PrintPreview::Units(from), PrintPreview::Units(to)), out);
}

// Pages are painted in page units from the sheet's corner and come back at
// their place whatever the size they are shown at; each is painted only
// when it is drawn, by the painter of its own document.
void TestPreview::previewDocument()
{
    PrintPreview preview;
    QSignalSpy added(&preview, &PrintPreview::pagesChanged);
    // The default page is A4 in hundredths of a millimetre: 210 × 297 mm becomes 21000 × 29700.
    QCOMPARE(preview.pageRect(), QRect(0, 0, 21000, 29700));
    QCOMPARE(preview.state(), PrintPreview::State::Ready);
    QVERIFY(!preview.canvas());

    QList<int> painted;
    // In millimetres these squares cover 20–30 × 30–40 and 150–160 × 250–260 on the sheet.
    const QList<QRect> squares{QRect(2000, 3000, 1000, 1000), QRect(15000, 25000, 1000, 1000)};
    preview.setPagePainter([&](QPainter &page, int index) {
        painted.append(index);
        page.fillRect(squares.at(index), Qt::black);
    });
    QVERIFY(preview.beginDoc());
    QCOMPARE(preview.state(), PrintPreview::State::Preview);
    // No page exists until newPage or endDoc closes one.
    QCOMPARE(preview.totalPages(), 0);
    QVERIFY(preview.newPage());
    QCOMPARE(preview.totalPages(), 1);
    QCOMPARE(preview.currentPage(), 1); // shown as soon as there is a page
    QVERIFY(preview.endDoc());
    QCOMPARE(preview.state(), PrintPreview::State::Ready);
    QVERIFY(!preview.canvas());
    // endDoc adds the page still open, taking the count from 1 to 2.
    QCOMPARE(preview.totalPages(), 2);
    QCOMPARE(preview.currentPage(), 1);
    QVERIFY(added.count() >= 2);
    // Nothing was painted while the document was built; the painter is only kept for later
    // drawing.
    QVERIFY(painted.isEmpty());

    // Another painter set meanwhile waits for the next document.
    preview.setPagePainter([](QPainter &page, int) { page.fillRect(QRect(0, 0, 21000, 29700), Qt::black); });
    // 210 px is one pixel per millimetre and 2100 is ten.
    for (int width : {210, 794, 2100}) {
        const QImage first = render(preview, 0, width);
        const QImage second = render(preview, 1, width);
        // (25, 35) lies inside the first square and (155, 255) inside the second.
        QVERIFY(darkAt(first, {25, 35}));
        QVERIFY(!darkAt(first, {155, 255}));
        QVERIFY(darkAt(second, {155, 255}));
        QVERIFY(!darkAt(second, {25, 35}));
        // 18 mm is two millimetres left of the first square's edge at 20 mm.
        QVERIFY(!darkAt(first, {18, 35})); // nothing spills out of place
    }
    // The replacement painter never appends, so six entries, one per render in width then page
    // order, show the document's own painter drew every page.
    QCOMPARE(painted, (QList<int>{0, 1, 0, 1, 0, 1}));
}

void TestPreview::beginOnlyWhenReady()
{
    PrintPreview preview;
    // Before beginDoc, adding or ending a page is refused.
    QVERIFY(!preview.newPage());
    QVERIFY(!preview.endDoc());
    QVERIFY(preview.beginDoc());
    // A second beginDoc during a preview returns false without setting an error.
    QVERIFY(!preview.beginDoc()); // ignored, and nothing reported
    QVERIFY(preview.errorString().isEmpty());
    QCOMPARE(preview.state(), PrintPreview::State::Preview);
    QVERIFY(preview.endDoc());
    // A document begun and ended with no newPage still has one page.
    QCOMPARE(preview.totalPages(), 1);
}

void TestPreview::secondPreviewReplacesFirst()
{
    PrintPreview preview;
    previewPages(preview,
                 {QRect(2000, 3000, 1000, 1000), QRect(2000, 3000, 1000, 1000), QRect(0, 0, 10, 10)});
    // Moves to the last of three pages so the next preview has to reset the current page.
    preview.setCurrentPage(3);
    previewPages(preview, {QRect(15000, 25000, 1000, 1000)});
    QCOMPARE(preview.totalPages(), 1);
    QCOMPARE(preview.currentPage(), 1);
    // Only the new document's square at 150–160 × 250–260 mm may show; the old pages are gone.
    const QImage page = render(preview, 0, 210);
    QVERIFY(darkAt(page, {155, 255}));
    QVERIFY(!darkAt(page, {25, 35}));
}

// Rules of 0.01 and 0.02 mm are far below a screen pixel; they must still show.
void TestPreview::thinPensShowInPreview()
{
    PrintPreview preview;
    preview.setPagePainter([](QPainter &page, int) {
        // Pens of 2 and 1 page units, the 0.02 and 0.01 mm rules of the comment above.
        page.setPen(PageCanvas::pen(page, 2));
        page.drawLine(3000, 10000, 18000, 10000);
        page.setPen(PageCanvas::pen(page, 1));
        page.drawLine(3000, 20000, 18000, 20000);
    });
    QVERIFY(preview.beginDoc());
    QVERIFY(preview.endDoc());

    // At width 79 a millimetre is about 0.38 px, so the 0.02 mm rule is under a hundredth of a
    // pixel wide.
    for (int width : {79, 400, 794}) {
        const QImage page = render(preview, 0, width);
        for (int y : {10000, 20000}) {
            int darkest = 255;
            // The line's row in the image: y 10000 at width 400 gives round(190.48) = 190; the row
            // above and below are searched too.
            const int row = qRound(y * width / 21000.0);
            for (int r = row - 1; r <= row + 1; ++r)
                darkest = qMin(darkest, qGray(page.pixel(width / 2, r)));
            QVERIFY2(darkest < 100,
                     qPrintable(QStringLiteral("width %1, y %2: %3").arg(width).arg(y).arg(darkest)));
        }
    }
}

void TestPreview::pageViewFitsWidth()
{
    PrintPreview preview;
    preview.setFrameShape(QFrame::NoFrame);
    preview.setBackgroundColor(QColor(241, 239, 226));
    // The gray and the 10 given here are checked below as the colour and spacing around the sheet.
    preview.setPaperView({Qt::gray, 10, 0, Qt::darkGray});
    preview.resize(400, 300);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    previewPages(preview, {QRect(0, 0, 21000, 1000)}); // a black band along the top
    // 364 px: the 400 px view less 8 + 10 px on each side.
    QCOMPARE(preview.paperRect().width(), 400 - 2 * (8 + 10));

    const QImage shot = preview.grab().toImage();
    const QRect paper = preview.paperRect();
    // A corner pixel, outside the sheet and its surround, shows the background colour.
    QCOMPARE(QColor(shot.pixel(2, 2)), QColor(241, 239, 226));
    // Five pixels left of the sheet show the gray given to setPaperView.
    QCOMPARE(QColor(shot.pixel(paper.left() - 5, paper.center().y())), QColor(Qt::gray));
    QVERIFY(qGray(shot.pixel(paper.left() + 2, paper.top() + 2)) < 64);                    // the band
    // At 364 px per 210 mm, 40 px is about 23 mm down, below the 10 mm band.
    QCOMPARE(QColor(shot.pixel(paper.center().x(), paper.top() + 40)), QColor(Qt::white)); // the sheet

    // The sheet is taller than the view: the wheel scrolls, bars or not.
    const QPointF at(200, 150);
    // A vertical angle delta of -120 is one wheel notch turned toward the user, which scrolls
    // down.
    QWheelEvent wheel(at, preview.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(preview.viewport(), &wheel);
    QVERIFY(preview.paperRect().top() < paper.top());
}

void TestPreview::pageViewZooms()
{
    PrintPreview preview;
    preview.setFrameShape(QFrame::NoFrame);
    preview.setPaperView({Qt::gray, 10, 0, Qt::darkGray});
    preview.resize(400, 300);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    previewPages(preview, {QRect(), QRect(), QRect()});
    QSignalSpy zoomed(&preview, &PrintPreview::zoomChanged);
    const QRect view = preview.viewport()->rect();
    // The sheet's width on screen at actual size: at 96 dpi, 210 / 25.4 × 96 ≈ 793.7 px.
    const qreal trueWidth = 210 / 25.4 * preview.logicalDpiX();
    const auto wheel = [&](int turn, Qt::KeyboardModifiers modifiers) {
        const QPointF at(200, 150);
        QWheelEvent event(at, preview.viewport()->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(preview.viewport(), &event);
    };
    QCOMPARE(preview.zoomState(), PrintPreview::zsZoomToWidth);
    // Fit-to-width zoom is the 364 px sheet against its actual width: at 96 dpi 364 × 100 / 793.7
    // rounds to 46.
    QCOMPARE(preview.zoom(), qRound(364 * 100 / trueWidth));

    // Ctrl + wheel goes a step at a time from the zoom shown.
    wheel(120, Qt::ControlModifier);
    QCOMPARE(preview.zoomState(), PrintPreview::zsZoomOther);
    QCOMPARE(preview.zoom(), 50);
    // At 50 percent the sheet is half its actual width, about 397 px at 96 dpi.
    QCOMPARE(preview.paperRect().width(), qRound(trueWidth / 2));
    wheel(-120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    QCOMPARE(preview.zoom(), 25);
    QVERIFY(view.contains(preview.paperRect()));
    // A small sheet stands in the middle of the view (now beside its bar).
    QCOMPARE(preview.paperRect().center().x(), preview.viewport()->rect().center().x());
    // Zoom values above the limit are clamped to kMaxZoom.
    preview.setZoom(1000);
    QCOMPARE(preview.zoom(), PrintPreview::kMaxZoom);
    QVERIFY(!zoomed.isEmpty());

    // The whole page in view; the wheel then turns the pages, a notch at a
    // time.
    preview.setZoomState(PrintPreview::zsZoomToFit);
    QVERIFY(view.contains(preview.paperRect()));
    // Fitting the whole sheet is bounded by the 300 px height: 300 - 2 × 18 = 264.
    QCOMPARE(preview.paperRect().height(), 300 - 2 * (8 + 10));
    // A half notch alone does not turn the page; the second half completes a notch and moves to
    // page 2.
    wheel(-60, Qt::NoModifier);
    QCOMPARE(preview.currentPage(), 1);
    wheel(-60, Qt::NoModifier);
    QCOMPARE(preview.currentPage(), 2);
    wheel(-120, Qt::NoModifier);
    wheel(-120, Qt::NoModifier);
    // Two notches from page 2 stop at page 3, the last of the three pages.
    QCOMPARE(preview.currentPage(), 3);
    wheel(120, Qt::NoModifier);
    QCOMPARE(preview.currentPage(), 2);

    // Fitted to the width again: the wheel scrolls down the sheet before it
    // goes on, and coming back up a page shows that page's end.
    preview.setZoomState(PrintPreview::zsZoomToWidth);
    QCOMPARE(preview.paperRect().width(), 364);
    const int top = preview.paperRect().top();
    // Fitted to 364 px the sheet is about 515 px tall, more than the 300 px view, so this notch
    // scrolls within page 2.
    wheel(-120, Qt::NoModifier);
    QCOMPARE(preview.currentPage(), 2);
    QVERIFY(preview.paperRect().top() < top);
    wheel(120, Qt::NoModifier);
    QCOMPARE(preview.paperRect().top(), top);
    // Already at the top of page 2, a notch up goes back to page 1, shown at its bottom end.
    wheel(120, Qt::NoModifier);
    QCOMPARE(preview.currentPage(), 1);
    QVERIFY(preview.paperRect().bottom() < view.bottom());
}

void TestPreview::thumbnails()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    // The strip and preview become children of the window through the layout, so window destroys
    // them.
    auto *strip = new ThumbnailPreview;
    auto *preview = new PrintPreview;
    strip->setFixedWidth(118);
    strip->setPaperView({Qt::gray, 5, 1, Qt::darkGray});
    strip->setPrintPreview(preview);
    layout->addWidget(strip);
    layout->addWidget(preview);
    window.resize(500, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Pages 0 and 2 are black all over and pages 1 and 3 blank.
    previewPages(*preview, {QRect(0, 0, 21000, 29700), QRect(), QRect(0, 0, 21000, 29700), QRect()});
    QCOMPARE(strip->count(), 4);
    // A tenth of the sheet's actual size on screen.
    const QSize expected(qRound(210 / 25.4 * strip->logicalDpiX() / 10),
                         qRound(297 / 25.4 * strip->logicalDpiY() / 10));
    QCOMPARE(strip->thumbnail(0).size(), expected);
    QVERIFY(qGray(strip->thumbnail(0).pixel(10, 10)) < 64);
    QVERIFY(qGray(strip->thumbnail(1).pixel(10, 10)) > 200);

    // Reports whether the pixel two to the left of a thumbnail is blue, the frame of the current
    // page.
    const auto framedBlue = [&](int index) {
        const QImage shot = strip->viewport()->grab().toImage();
        const QRect r = strip->thumbnailRect(index);
        return QColor(shot.pixel(r.left() - 2, r.center().y())) == QColor(Qt::blue);
    };
    QVERIFY(framedBlue(0));
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->thumbnailRect(2).center());
    // Thumbnail indexes start at 0 while current pages start at 1, so index 2 is page 3.
    QCOMPARE(preview->currentPage(), 3);
    QVERIFY(framedBlue(2));
    QVERIFY(!framedBlue(0));

    // A new document refreshes the strip.
    previewPages(*preview, {QRect()});
    QCOMPARE(strip->count(), 1);
    QVERIFY(qGray(strip->thumbnail(0).pixel(10, 10)) > 200);
    QCOMPARE(strip->indexAt(strip->thumbnailRect(0).center()), 0);
}

// A long preview is there at once: no page is painted until it is shown,
// and then only the shown page and the thumbnails in view; the rest follow
// as the strip scrolls.
void TestPreview::pagesPaintedWhenShown()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *strip = new ThumbnailPreview;
    auto *preview = new PrintPreview;
    strip->setFixedWidth(118);
    strip->setPrintPreview(preview);
    layout->addWidget(strip);
    layout->addWidget(preview);
    window.resize(500, 700);

    // Building 2000 pages paints none of them; the set records which pages the painter is asked
    // for.
    constexpr int kPages = 2000;
    QSet<int> painted;
    preview->setPagePainter([&](QPainter &, int index) { painted.insert(index); });
    QVERIFY(preview->beginDoc());
    for (int i = 1; i < kPages; ++i)
        QVERIFY(preview->newPage());
    QVERIFY(preview->endDoc());
    QCOMPARE(strip->count(), kPages);
    QVERIFY(painted.isEmpty());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(painted.contains(0));
    // Showing the window paints page 1 and the thumbnails in view, checked here as fewer than 20
    // pages.
    QVERIFY2(painted.size() < 20, qPrintable(QString::number(painted.size())));
    QVERIFY(!painted.contains(kPages - 1));

    // Key_End moves the preview to the last page, and the strip has to scroll and paint that
    // thumbnail.
    QTest::keyClick(preview, Qt::Key_End); // the strip follows the shown page
    QCOMPARE(preview->currentPage(), kPages);
    QTRY_VERIFY(painted.contains(kPages - 1));
    QVERIFY2(painted.size() < 40, qPrintable(QString::number(painted.size())));
}

void TestPreview::directPrintErrors_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<QString>("pdf");
    QTest::addColumn<QString>("mentions");
    // Each row's last column is text errorString must contain.
    QTest::newRow("no printer installed") << QStringList() << QString() << "pisač";
    QTest::newRow("unknown printer") << QStringList{"Nepostojeći pisač"} << QString() << "Nepostojeći pisač";
    // A file the caller could not open.
    QTest::newRow("unwritable PDF") << QStringList() << "/nonexistent-folder/x.pdf"
                                    << "/nonexistent-folder/x.pdf";
}

// Nothing goes anywhere else; the component is ready again with DirectPrint off.
void TestPreview::directPrintErrors()
{
    QFETCH(QStringList, printers);
    QFETCH(QString, pdf);
    QFETCH(QString, mentions);
    // Index 0 picks the single listed printer; -1 means there is none.
    Printers::setFakePrinters(printers, printers.isEmpty() ? -1 : 0);
    PrintPreview preview;
    QFile file(pdf);
    if (!pdf.isEmpty()) {
        // The device is handed over unopened, as a caller would after a failed open.
        QVERIFY(!file.open(QIODevice::WriteOnly));
        preview.setPdfDevice(&file);
    }
    preview.setDirectPrint(true);
    // In direct print mode beginDoc fails here and stays in Ready rather than Printing.
    QVERIFY(!preview.beginDoc());
    QVERIFY2(preview.errorString().contains(mentions), qPrintable(preview.errorString()));
    QCOMPARE(preview.state(), PrintPreview::State::Ready);
    // A failed beginDoc switches direct print off.
    QVERIFY(!preview.directPrint());
    QVERIFY(!preview.canvas());
    // and it works again afterwards
    previewPages(preview, {QRect()});
    QCOMPARE(preview.totalPages(), 1);
}

void TestPreview::pdfMapsPageUnitsFromSheetCorner()
{
    PrintPreview preview;
    preview.setPrintJobTitle(QStringLiteral("Mjesečni planovi"));
    QFile file(m_dir.filePath(QStringLiteral("corner.pdf")));
    // The file is opened before being handed to the preview.
    QVERIFY(file.open(QIODevice::WriteOnly));
    preview.setPdfDevice(&file);
    preview.setDirectPrint(true);
    QVERIFY(preview.beginDoc());
    QCOMPARE(preview.state(), PrintPreview::State::Printing);
    QPainter *canvas = preview.canvas();
    QVERIFY(canvas);
    const QPaintDevice *device = canvas->device();
    // The whole A4 sheet, corner to corner, is the page rectangle.
    const QPointF corner = canvas->deviceTransform().map(QPointF(21000, 29700));
    // (within the PDF's rounding of A4 to whole points, under 0.2 mm)
    const qreal slack = device->logicalDpiX() * 0.2 / 25.4;
    QVERIFY(qAbs(corner.x() - device->width()) <= slack);
    QVERIFY(qAbs(corner.y() - device->height()) <= slack);
    // Page origin maps to device origin, so no margin is added.
    QCOMPARE(canvas->deviceTransform().map(QPointF(0, 0)), QPointF(0, 0));
    QVERIFY(qAbs(device->widthMM() - 210) <= 1);
    QVERIFY(qAbs(device->heightMM() - 297) <= 1);
    QVERIFY(preview.newPage());
    QVERIFY(preview.endDoc());
    QCOMPARE(preview.state(), PrintPreview::State::Ready);
    QVERIFY(preview.errorString().isEmpty());
    file.close();
    // Ending the document wrote data to the file.
    QVERIFY(file.size() > 0);
}

void TestPreview::setupDialogChoosesPrinter()
{
    // Two fake printers with the first, "A", current.
    Printers::setFakePrinters({QStringLiteral("A"), QStringLiteral("B")}, 0);
    PrinterSetupDialog dialog;
    int shown = 0;
    // The hook stands in for the dialog: it receives the QPrinter and returns whether the choice
    // was accepted and the printer name chosen.
    PrinterSetupDialog::setHook([&](QPrinter &) {
        ++shown;
        return PrinterSetupDialog::Answer{false, QStringLiteral("B")};
    });
    // An answer not accepted makes execute return false and leaves the printer index at 0 even
    // though "B" was named.
    QVERIFY(!dialog.execute(nullptr));
    QCOMPARE(Printers::index(), 0); // cancelled: nothing changes

    PrinterSetupDialog::setHook([&](QPrinter &) {
        ++shown;
        return PrinterSetupDialog::Answer{true, QStringLiteral("B")};
    });
    // An accepted answer makes "B" the current printer; both hooks were called once each.
    QVERIFY(dialog.execute(nullptr));
    QCOMPARE(shown, 2);
    QCOMPARE(Printers::currentName(), QStringLiteral("B"));
}

// Generates main, which creates the application object and runs the test slots in declaration
// order.
QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
