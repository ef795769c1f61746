/*
 * Runs a document in one of three states. beginDoc() opens a preview, a PDF written to a given
 * device, or a print job that spools a PDF to a temporary file and hands it to the spooler at
 * endDoc(). Callers draw each page on canvas(), call newPage() between pages and endDoc() at the
 * end. Any failure goes through fail(), which ends the canvas, drops the PDF, job and spool file,
 * and returns to Ready with the message kept. In preview, canvas() gives no painter and pages are
 * only counted; paintEvent() replays the current page through m_pagePainter, caching it as an
 * image while it is small enough.
 */
#include "preview.h"

#include "pagecanvas.h"
#include "printerobject.h"
#include "printsetup.h"
#include "spooler.h"

#include <QDir>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEvent>
#include <QPdfWriter>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryFile>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// 21000 by 29700 hundredths of a millimetre, that is 210 by 297 mm.
constexpr int kPageWidth = 21000; // A4 portrait in page units
constexpr int kPageHeight = 29700;
// The largest page picture kept for scrolling: a few tens of megabytes.
constexpr qint64 kMaxCachedPixels = 12'000'000;
constexpr int kPdfResolution = 1200; // dpi, as QPrinter::HighResolution writes PDFs

QRect sheet(bool landscape)
{
    // Landscape swaps the sides: 29700 wide by 21000 high.
    return landscape ? QRect(0, 0, kPageHeight, kPageWidth) : QRect(0, 0, kPageWidth, kPageHeight);
}

// Every document says its orientation, so a landscape one never leaves the
// printer turned for the next.
void setA4(QPagedPaintDevice &printer, bool landscape)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// The PDF writer takes a buffer of some megabytes for every page it
// compresses and frees it again. With the C library's defaults each of those
// goes back to the system and comes again as fresh pages, which costs more
// than drawing the page; keeping freed memory for reuse makes a long run two
// to three times as fast.
void keepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    // The static makes the settings apply once per process, however many documents are written.
    static const bool done = [] {
        // Requests below 32 MB are served from the heap instead of separate mappings, and free
        // memory at the heap's top goes back to the system only beyond 64 MB.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(done);
#endif
}

QString refusedMessage(const QString &printer, const QString &reason)
{
    // The message names the printer and puts the reason in its own paragraph.
    return QStringLiteral("Pisač „%1“ nije prihvatio ispis, pa ništa nije ispisano.\n\n%2")
        .arg(printer, reason);
}

} // namespace

PrintPreview::PrintPreview(QWidget *parent) : QAbstractScrollArea(parent)
{
    // Both bars are hidden, but their ranges, set by updateScrollRange(), still drive scrolling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // The scroll bar stays hidden but still takes the wheel.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

PrintPreview::~PrintPreview()
{
    // A document still being written when the widget goes is ended here, before the members are
    // destroyed.
    if (m_canvas.isActive())
        m_canvas.end();
}

bool PrintPreview::fail(const QString &message)
{
    m_error = message;
    // The canvas is ended before m_pdf is reset, since it paints on that device.
    if (m_canvas.isActive())
        m_canvas.end();
    m_pdf.reset();
    m_job.reset(); // a job that never got its pages is cancelled
    m_spoolFile.reset();
    m_printer = nullptr;
    m_state = State::Ready;
    // After a failure the next beginDoc() opens a preview until direct printing is asked for
    // again.
    m_directPrint = false;
    return false;
}

void PrintPreview::prepareCanvas(QPainter &canvas) const
{
    // Each page starts with a copy of the component's font, in true size.
    QFont font = this->font();
    // A pixel-sized font is read as screen pixels and converted through the screen's vertical DPI:
    // 16 px at 96 dpi gives 16 × 2540 / 96 ≈ 423 units.
    if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * qreal(PageCanvas::UnitsPerInch) / logicalDpiY()));
    else
        font.setPixelSize(PageCanvas::fontPixels(font.pointSizeF()));
    canvas.setFont(font);
    canvas.setPen(palette().color(QPalette::WindowText));
    canvas.setRenderHint(QPainter::Antialiasing, false);
}

void PrintPreview::closePreviewPage()
{
    ++m_pageCount;
    emit pagesChanged();
    if (m_pageCount == 1) {
        updateScrollRange();
        setCurrentPage(1);
    }
}

bool PrintPreview::beginDoc()
{
    m_error.clear();
    // A document already running, preview or print, is not restarted.
    if (m_state != State::Ready)
        return false;

    if (!m_directPrint) {
        m_pageCount = 0;
        // The painter and orientation are captured at the start, so later changes to
        // m_nextPagePainter or m_landscape leave this document's pages alone.
        m_pagePainter = m_nextPagePainter;
        m_previewLandscape = m_landscape;
        m_cache = QImage();
        m_cachePage = 0;
        m_currentPage = 0;
        // Page 0 with no pages means only the background is painted until closePreviewPage()
        // finishes the first page.
        m_state = State::Preview;
        emit pagesChanged();
        emit currentPageChanged(0);
        updateScrollRange();
        viewport()->update();
        return true;
    }

    m_printLandscape = m_landscape;
    if (m_pdfDevice) {
        // A device not open for writing fails here, before a writer is made for it.
        if (!m_pdfDevice->isWritable())
            return fail(unwritableMessage());
        // The same sheet and resolution as the printer's PDF below.
        auto pdf = std::make_unique<QPdfWriter>(m_pdfDevice);
        pdf->setResolution(kPdfResolution);
        pdf->setCreator(QStringLiteral("Zorvan"));
        pdf->setTitle(m_printJobTitle);
        setA4(*pdf, m_printLandscape);
        // Zero margins put page unit 0,0 at the sheet's corner, as setFullPage(true) does for the
        // printer path below.
        pdf->setPageMargins(QMarginsF());
        return beginPdf(std::move(pdf));
    }

    const QString name = Printers::currentName();
    if (name.isEmpty())
        return fail(QStringLiteral("Nije instaliran nijedan pisač, pa se ne može ispisivati."));
    // m_printer only supplies settings; the pages are drawn into a separate PDF QPrinter.
    m_printer = PrinterSettings::current();
    if (!m_printer)
        return fail(QStringLiteral("Pisač „%1“ nije dostupan. Provjerite je li uključen i "
                                   "instaliran ili odaberite drugi pisač.")
                        .arg(name));
    setA4(*m_printer, m_printLandscape);
    m_job = std::make_unique<SpoolerJob>();
    // The job is created before the spool file, so a printer that refuses fails before anything is
    // written.
    if (!m_job->create(name, m_printJobTitle, SpoolerJob::jobOptions(*m_printer)))
        return fail(refusedMessage(name, m_job->errorString()));
    // QTemporaryFile replaces the XXXXXX with a unique part and removes the file when m_spoolFile
    // is destroyed.
    m_spoolFile = std::make_unique<QTemporaryFile>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("zorvan-XXXXXX.pdf")));
    if (!m_spoolFile->open())
        return fail(QStringLiteral("Ispis za pisač „%1“ nije moguće pripremiti: %2")
                        .arg(name, m_spoolFile->errorString()));
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(m_spoolFile->fileName());
    pdf->setCreator(QStringLiteral("Zorvan"));
    // The PDF takes the printer's colour mode.
    pdf->setColorMode(m_printer->colorMode());
    setA4(*pdf, m_printLandscape);
    pdf->setFullPage(true);
    pdf->setDocName(m_printJobTitle);
    return beginPdf(std::move(pdf));
}

bool PrintPreview::beginPdf(std::unique_ptr<QPagedPaintDevice> pdf)
{
    keepFreedMemoryForReuse();
    m_pdf = std::move(pdf);
    if (!m_canvas.begin(m_pdf.get()))
        return fail(unwritableMessage());
    // Scales page units to device pixels: at 1200 dpi one unit is 1200 / 2540 ≈ 0.47 pixels, so
    // the 21000-unit A4 width spans about 9921 pixels.
    m_canvas.setTransform(QTransform::fromScale(m_pdf->logicalDpiX() / qreal(PageCanvas::UnitsPerInch),
                                                m_pdf->logicalDpiY() / qreal(PageCanvas::UnitsPerInch)));
    prepareCanvas(m_canvas);
    m_state = State::Printing;
    return true;
}

QString PrintPreview::unwritableMessage() const
{
    // With a print job the unwritable file is the spool file; otherwise it is the caller's device,
    // named only if it is a file.
    if (m_job)
        return QStringLiteral("Ispis za pisač „%1“ nije moguće pripremiti: privremenu datoteku „%2“ nije "
                              "moguće zapisati.")
            .arg(m_job->printer(), m_spoolFile ? m_spoolFile->fileName() : QString());
    const auto *file = qobject_cast<const QFileDevice *>(m_pdfDevice);
    return QStringLiteral("Datoteku „%1“ nije moguće zapisati.")
        .arg(file ? QDir::toNativeSeparators(file->fileName()) : QString());
}

bool PrintPreview::newPage()
{
    switch (m_state) {
    case State::Ready:
        return false;
    case State::Preview:
        closePreviewPage();
        return true;
    case State::Printing:
        // A failed new page ends the whole document through fail().
        if (!m_pdf->newPage())
            return fail(unwritableMessage());
        return true;
    }
    return false;
}

bool PrintPreview::endDoc()
{
    switch (m_state) {
    case State::Ready:
        return false;
    case State::Preview:
        // Ending a preview counts the last page, so a document of N pages calls newPage() N-1
        // times.
        closePreviewPage();
        m_state = State::Ready;
        return true;
    case State::Printing: {
        // Only the QPrinter-based PDF has an error state to check; a QPdfWriter is checked through
        // end() alone.
        const auto *printer = dynamic_cast<const QPrinter *>(m_pdf.get());
        if (!m_canvas.end() || (printer && printer->printerState() == QPrinter::Error))
            return fail(unwritableMessage());
        if (m_job) {
            // The file is closed so all its data is written before the spooler reads it; the file
            // itself stays until m_spoolFile is reset.
            m_spoolFile->close();
            if (!m_job->send(m_spoolFile->fileName()))
                return fail(refusedMessage(m_job->printer(), m_job->errorString()));
        }
        m_pdf.reset();
        m_job.reset();
        m_spoolFile.reset();
        m_printer = nullptr;
        m_state = State::Ready;
        return true;
    }
    }
    return false;
}

QPainter *PrintPreview::canvas()
{
    // Also null in preview: there the canvas is never begun, and pages are drawn later through
    // m_pagePainter.
    return m_state != State::Ready && m_canvas.isActive() ? &m_canvas : nullptr;
}

QRect PrintPreview::pageRect() const
{
    // Printing and preview keep separate orientations, so a preview shown while a print runs keeps
    // its own sheet.
    return sheet(m_state == State::Printing ? m_printLandscape : m_previewLandscape);
}

QPoint PrintPreview::convertUnits(const QPoint &point, Units from, Units to) const
{
    const auto perInch = [this](Units unit) -> qreal {
        switch (unit) {
        case mmPixel:
            return logicalDpiX();
        case mmLoMetric:
            return 254;
        case mmHiMetric:
            return 2540;
        case mmLoEnglish:
            return 100;
        case mmHiEnglish:
            return 1000;
        case mmPoints:
            return 72;
        case mmTWIPS:
            return 1440;
        }
        return 1;
    };
    // From HiMetric to LoMetric the factor is 254 / 2540 = 0.1, so 1000 becomes 100.
    const qreal factor = perInch(to) / perInch(from);
    return QPoint(qRound(point.x() * factor), qRound(point.y() * factor));
}

void PrintPreview::applyPageSettings()
{
    // With no printer installed there is nothing to set.
    if (Printers::names().isEmpty())
        return;
    if (QPrinter *printer = PrinterSettings::current())
        setA4(*printer, m_landscape);
}

void PrintPreview::setCurrentPage(int page)
{
    // Clamped to the pages that exist: page 7 of 5 gives 5; with no pages only 0 is possible.
    page = m_pageCount == 0 ? 0 : qBound(1, page, m_pageCount);
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    // Each newly shown page starts at its top.
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit currentPageChanged(page);
}

void PrintPreview::drawPage(QPainter &painter, int index, const QRectF &target) const
{
    painter.save();
    painter.fillRect(target, Qt::white);
    // The clip keeps a page painter from drawing outside the sheet.
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    const QRect page = sheet(m_previewLandscape);
    // Maps the whole sheet onto target: a target 420 pixels wide scales the 21000 units by 0.02.
    painter.scale(target.width() / page.width(), target.height() / page.height());
    painter.setRenderHint(QPainter::TextAntialiasing);
    prepareCanvas(painter);
    // Without a page painter the sheet stays blank white.
    if (m_pagePainter && index >= 0 && index < m_pageCount)
        m_pagePainter(painter, index);
    painter.restore();
}

void PrintPreview::setBackgroundColor(const QColor &color)
{
    m_background = color;
    viewport()->update();
}

void PrintPreview::setPaperView(const PaperView &view)
{
    m_paper = view;
    // The cached page is dropped so the next paint draws it again with the new paper settings.
    m_cache = QImage();
    updateScrollRange();
    viewport()->update();
}

void PrintPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    // A fitted sheet takes a new zoom with the view's size.
    if (m_zoomState != zsZoomOther)
        emit zoomChanged();
}

void PrintPreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), m_background);
    // Before any page is finished only the background is painted.
    if (m_currentPage < 1)
        return;

    const QRect paper = paperRect();
    const int frame = m_paper.frameWidth;
    // The shadow is the framed rectangle shifted right and down by the shadow width, drawn first
    // so frame and page cover most of it.
    if (m_paper.shadowWidth > 0)
        painter.fillRect(
            paper.adjusted(-frame, -frame, frame, frame).translated(m_paper.shadowWidth, m_paper.shadowWidth),
            m_paper.shadowColor);
    if (frame > 0)
        painter.fillRect(paper.adjusted(-frame, -frame, frame, frame), m_paper.frameColor);

    // Replaying a page costs a few milliseconds; scrolling should not. A
    // sheet zoomed far is drawn as far as it shows instead of kept whole.
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(paper.size()) * dpr).toSize();
    // An A4 sheet of 2480 × 3508 pixels has about 8.7 million pixels and is cached; at twice the
    // zoom it has 34.8 million and is drawn directly.
    if (qint64(pixels.width()) * pixels.height() > kMaxCachedPixels) {
        // The old cache is freed so a large zoom does not hold both.
        m_cache = QImage();
        // Clipping to the exposed area limits the drawing to what is visible.
        painter.setClipRect(event->rect());
        drawPage(painter, m_currentPage - 1, QRectF(paper));
        return;
    }
    // The cache is redrawn when the page changes or the paper's pixel size does, as on zoom or a
    // change of pixel ratio.
    if (m_cache.size() != pixels || m_cachePage != m_currentPage) {
        m_cache = QImage(pixels, QImage::Format_RGB32);
        // With the pixel ratio set, the image draws at the paper's logical size while holding
        // full-resolution pixels.
        m_cache.setDevicePixelRatio(dpr);
        QPainter cachePainter(&m_cache);
        drawPage(cachePainter, m_currentPage - 1, QRectF(QPointF(0, 0), QSizeF(paper.size())));
        m_cachePage = m_currentPage;
    }
    painter.drawImage(paper.topLeft(), m_cache);
}

void PrintPreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        setCurrentPage(m_currentPage + 1);
        break;
    case Qt::Key_PageUp:
        setCurrentPage(m_currentPage - 1);
        break;
    case Qt::Key_Home:
        setCurrentPage(1);
        break;
    case Qt::Key_End:
        setCurrentPage(totalPages());
        break;
    case Qt::Key_Down:
        // Arrow keys scroll within the page through the hidden scroll bars; page keys move between
        // pages.
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Up:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}
