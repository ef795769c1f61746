#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QPagedPaintDevice;
class QPrinter;
class QTemporaryFile;
class SpoolerJob;

// How a sheet of paper is drawn on screen: a frame of `frameWidth` pixels
// around it and an optional shadow below and to the right.
struct PaperView
{
    QColor frameColor = Qt::gray;
    int frameWidth = 1;
    int shadowWidth = 0;
    QColor shadowColor = Qt::darkGray;
};

// Print preview with pages in hundredths of a millimetre. A document either
// becomes preview pages held here (DirectPrint off) or goes straight to the
// current printer (DirectPrint on), drawn by the same code either way. Also
// the page view: one page at a time, fitted to the width as it starts, the
// whole page in view, or zoomed.
//
// Preview pages are painted when they are shown, by the page painter, so a
// preview of thousands of pages is there at once; a direct print draws every
// page on the page canvas as the document goes.
class PrintPreview : public QAbstractScrollArea
{
    Q_OBJECT
    Q_PROPERTY(bool DirectPrint READ directPrint WRITE setDirectPrint)
    Q_PROPERTY(QString PrintJobTitle READ printJobTitle WRITE setPrintJobTitle)
public:
    enum class State { Ready, Preview, Printing };
    // Measuring units: screen pixels, tenths and hundredths of a millimetre,
    // hundredths and thousandths of an inch, points, twentieths of a point.
    enum Units { mmPixel, mmLoMetric, mmHiMetric, mmLoEnglish, mmHiEnglish, mmPoints, mmTWIPS };

    explicit PrintPreview(QWidget *parent = nullptr);
    ~PrintPreview() override;

    bool directPrint() const { return m_directPrint; }
    void setDirectPrint(bool on) { m_directPrint = on; }
    QString printJobTitle() const { return m_printJobTitle; }
    void setPrintJobTitle(const QString &title) { m_printJobTitle = title; }
    // When set, a direct print writes its PDF onto this device, open for
    // writing, instead of going to the current printer; same pages, same
    // mapping. Whether every byte reached it is the device's to say.
    QIODevice *pdfDevice() const { return m_pdfDevice; }
    void setPdfDevice(QIODevice *device) { m_pdfDevice = device; }

    // Paints preview page `index` (0-based) on a painter in page units
    // (0.01 mm from the sheet's top-left corner), whenever that page is shown.
    using PagePainter = std::function<void(QPainter &page, int index)>;
    // The painter of the next preview document; the pages of the current one
    // keep theirs until that document begins.
    void setPagePainter(PagePainter painter) { m_nextPagePainter = std::move(painter); }
    // The sheet of the next documents, preview or print: A4 landscape when
    // on, A4 portrait (as it starts) when off. Preview pages keep the sheet
    // they were made on.
    bool landscape() const { return m_landscape; }
    void setLandscape(bool on) { m_landscape = on; }

    // --- the document. Each returns false when it did not happen; on an
    // error (errorString() not empty) the component is back to ready with
    // DirectPrint off. beginDoc() does nothing unless the state is ready.
    // A preview document is a count of pages: beginDoc() opens the first,
    // newPage() closes it and opens the next, endDoc() closes the last.
    // A direct print draws the pages into a PDF file; for the printer, that
    // file goes to the spooler as one job when the document ends, and a
    // spooler that refuses the job is an error like any other.
    bool beginDoc();
    bool newPage();
    bool endDoc();
    QString errorString() const { return m_error; }

    // The canvas of the page being printed, in page units (0.01 mm) from the
    // sheet's top-left corner; null between documents and while a preview is
    // made, whose pages are painted when shown.
    QPainter *canvas();
    // The sheet of the pages being printed, or else of the preview pages
    // held, in page units: (0, 0, 21000, 29700) for A4 portrait,
    // (0, 0, 29700, 21000) for A4 landscape.
    QRect pageRect() const;
    QPoint convertUnits(const QPoint &point, Units from, Units to) const;
    // Writes A4 in the next documents' orientation into the current
    // printer's settings, when there is one; its other settings stay as
    // they are.
    void applyPageSettings();
    State state() const { return m_state; }

    // --- preview pages
    int totalPages() const { return m_pageCount; }
    // 1-based; 0 while there is no page.
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    // Draws page `index` (0-based) scaled into `target`, on white, clipped to
    // the sheet: the page painter starts as on a fresh page canvas.
    void drawPage(QPainter &painter, int index, const QRectF &target) const;

    void setBackgroundColor(const QColor &color);
    void setPaperView(const PaperView &view);
    // Where the current page's sheet lies in the viewport.
    QRect paperRect() const;

    // --- zoom. The sheet fills the view's width (as it starts), or the whole
    // sheet is in view, or it has a zoom of its own (scroll bars as needed).
    enum ZoomState { zsZoomToWidth, zsZoomToFit, zsZoomOther };
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;
    ZoomState zoomState() const { return m_zoomState; }
    void setZoomState(ZoomState state);
    // The sheet's size on screen, in percent of its true size.
    int zoom() const;
    // A zoom of its own, held to kMinZoom..kMaxZoom.
    void setZoom(int percent);
    // The next step up or down from the zoom shown (Ctrl + wheel).
    void zoomIn();
    void zoomOut();

signals:
    // Pages were discarded or one was added.
    void pagesChanged();
    void currentPageChanged(int page);
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool fail(const QString &message);
    bool beginPdf(std::unique_ptr<QPagedPaintDevice> pdf);
    QString unwritableMessage() const;
    void prepareCanvas(QPainter &canvas) const;
    void closePreviewPage();
    void updateScrollRange();
    // The sheet's size on screen in the current zoom.
    QSize paperSize() const;
    // Room around the sheet: margin, frame and shadow.
    int paperInset() const;

    bool m_directPrint = false;
    bool m_landscape = false;
    bool m_previewLandscape = false; // of the preview pages held
    bool m_printLandscape = false;   // of the document being printed
    QString m_printJobTitle;
    QIODevice *m_pdfDevice = nullptr;
    State m_state = State::Ready;
    QString m_error;

    QPainter m_canvas;
    PagePainter m_nextPagePainter;
    PagePainter m_pagePainter; // of the pages held
    int m_pageCount = 0;
    QPrinter *m_printer = nullptr; // the current printer's settings, not owned
    std::unique_ptr<QPagedPaintDevice> m_pdf;
    std::unique_ptr<SpoolerJob> m_job;           // while printing to the printer
    std::unique_ptr<QTemporaryFile> m_spoolFile; // the job's pages

    int m_currentPage = 0;
    QColor m_background = Qt::darkGray;
    PaperView m_paper;
    QImage m_cache; // the current page at the view's size
    int m_cachePage = 0;

    ZoomState m_zoomState = zsZoomToWidth;
    int m_zoom = 100;    // of zsZoomOther
    int m_wheelTurn = 0; // wheel turned at a page's edge, or with Ctrl, not yet acted on
};
