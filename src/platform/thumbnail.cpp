/*
 * Draws a scrollable column of page thumbnails for a PrintPreview and lets a click pick the
 * preview's current page. Every cell has the same height, so a thumbnail's place is computed from
 * its index and the scroll value instead of being stored. Pictures are rendered through the
 * preview's drawPage only when first needed and cached in m_images, which is kept as long as the
 * page count. The preview's pagesChanged and currentPageChanged signals resize that cache, reset
 * the scroll range and scroll the current page into view.
 */
#include "thumbnail.h"

#include "pagecanvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr qreal kScale = 0.1;         // of a portrait page's actual size on screen
constexpr int kPortraitWidth = 21000; // A4 in page units
constexpr int kSpacing = 6;           // above each thumbnail
constexpr int kCurrentFrame = 2;      // the blue frame of the shown page
const QColor kCurrentColor = Qt::blue;

} // namespace

ThumbnailPreview::ThumbnailPreview(QWidget *parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Nothing is scrolled pixel by pixel: thumbnailRect subtracts the scroll value, so a repaint
    // is all a scroll needs.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void ThumbnailPreview::setPrintPreview(PrintPreview *preview)
{
    // Detaches from the old preview so its signals stop arriving. m_preview is a QPointer, so if
    // the preview is deleted, count() falls to 0.
    if (m_preview)
        disconnect(m_preview, nullptr, this, nullptr);
    m_preview = preview;
    if (m_preview) {
        connect(m_preview, &PrintPreview::pagesChanged, this, &ThumbnailPreview::pagesChanged);
        connect(m_preview, &PrintPreview::currentPageChanged, this, &ThumbnailPreview::currentPageChanged);
    }
    // Runs even for a null preview, so the cache empties and the scroll range drops to zero.
    pagesChanged();
}

void ThumbnailPreview::setPaperView(const PaperView &view)
{
    m_paper = view;
    updateScrollRange();
    viewport()->update();
}

int ThumbnailPreview::count() const
{
    return m_preview ? m_preview->totalPages() : 0;
}

QSize ThumbnailPreview::paperSize() const
{
    const QRect page = m_preview ? m_preview->pageRect() : QRect(0, 0, kPortraitWidth, 29700);
    // A landscape sheet is drawn as wide as a portrait one, so it fits the
    // strip that portrait pages were made for.
    const qreal pixelsPerUnit = kScale * logicalDpiX() / PageCanvas::UnitsPerInch *
                                qMin(1.0, qreal(kPortraitWidth) / qMax(1, page.width()));
    // pixelsPerUnit shrinks only sheets wider than kPortraitWidth. For a 29700-unit-wide landscape
    // page the factor is 21000/29700, so it ends up as wide as a portrait sheet. qMax(1, …) avoids
    // dividing by zero for an empty page rectangle.
    return QSize(qRound(page.width() * pixelsPerUnit), qRound(page.height() * pixelsPerUnit));
}

int ThumbnailPreview::cellHeight() const
{
    // Every cell reserves room for the thicker of the two frames, so cells do not change height
    // when the current page moves.
    const int frame = qMax(m_paper.frameWidth, kCurrentFrame);
    // From top to bottom: spacing, frame, sheet, frame, shadow, one line for the page number, and
    // two spare pixels.
    return kSpacing + 2 * frame + paperSize().height() + m_paper.shadowWidth + fontMetrics().height() + 2;
}

QRect ThumbnailPreview::thumbnailRect(int index) const
{
    const QSize size = paperSize();
    const int frame = qMax(m_paper.frameWidth, kCurrentFrame);
    const int x = (viewport()->width() - size.width() - m_paper.shadowWidth) / 2;
    // The cell's top in content coordinates, plus spacing and frame, minus the scroll value, gives
    // viewport coordinates.
    const int y = index * cellHeight() + kSpacing + frame - verticalScrollBar()->value();
    return QRect(QPoint(x, y), size);
}

int ThumbnailPreview::indexAt(const QPoint &pos) const
{
    const int frame = qMax(m_paper.frameWidth, kCurrentFrame);
    // Starts one cell above the cell the point falls in. For example, with cellHeight 200, no
    // scroll and y 450, the search starts at index 1. It stops at the first frame whose top lies
    // below the point.
    for (int i = qMax(0, (pos.y() + verticalScrollBar()->value()) / cellHeight() - 1), n = count(); i < n;
         ++i) {
        // The hit area is the sheet plus the widest frame; the shadow and the number do not count.
        const QRect r = thumbnailRect(i).adjusted(-frame, -frame, frame, frame);
        if (r.top() > pos.y())
            break;
        if (r.contains(pos))
            return i;
    }
    return -1;
}

QImage ThumbnailPreview::thumbnail(int index)
{
    if (!m_preview || index < 0 || index >= count())
        return QImage();
    // Covers a page count that changed before pagesChanged ran.
    if (m_images.size() != count())
        m_images.resize(count());
    QImage &image = m_images[index];
    if (image.isNull()) {
        const qreal dpr = devicePixelRatioF();
        const QSize size = paperSize();
        // The image is sized in device pixels, e.g. 150×212 at ratio 2 becomes 300×424.
        // setDevicePixelRatio lets painting on it use logical units.
        image = QImage((QSizeF(size) * dpr).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(dpr);
        QPainter painter(&image);
        m_preview->drawPage(painter, index, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return image;
}

void ThumbnailPreview::pagesChanged()
{
    const int n = count();
    // Pages are only ever added to a document or all thrown away together.
    if (n < m_images.size())
        m_images.clear();
    m_images.resize(n);
    updateScrollRange();
    viewport()->update();
}

void ThumbnailPreview::currentPageChanged(int page)
{
    // page is 1-based; values below 1 select nothing.
    if (page >= 1) {
        const QRect r = thumbnailRect(page - 1);
        const int frame = qMax(m_paper.frameWidth, kCurrentFrame);
        // Scrolls only when part of the current frame is outside the viewport. The new value
        // equals index × cellHeight, putting that cell's top at the viewport's top; the scroll bar
        // clamps it to its range.
        if (r.top() - frame < 0 || r.bottom() + frame >= viewport()->height())
            verticalScrollBar()->setValue(verticalScrollBar()->value() + r.top() - kSpacing - frame);
    }
    viewport()->update();
}

void ThumbnailPreview::updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    // Content height is every cell plus one spacing below the last; the range is 0 when all of it
    // fits.
    bar->setRange(0, qMax(0, count() * cellHeight() + kSpacing - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(cellHeight() / 2);
}

void ThumbnailPreview::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void ThumbnailPreview::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    const int current = m_preview ? m_preview->currentPage() - 1 : -1;
    for (int i = qMax(0, verticalScrollBar()->value() / cellHeight()), n = count(); i < n; ++i) {
        const QRect paper = thumbnailRect(i);
        // Stops only once a sheet starts more than a cell below the viewport, so a partly visible
        // last cell is still drawn.
        if (paper.top() - cellHeight() > viewport()->height())
            break;
        const int frame = i == current ? qMax(m_paper.frameWidth, kCurrentFrame) : m_paper.frameWidth;
        const QRect framed = paper.adjusted(-frame, -frame, frame, frame);
        // The shadow is the framed rectangle shifted down and right, painted first so the frame
        // covers all of it except its outer edge.
        if (m_paper.shadowWidth > 0)
            painter.fillRect(framed.translated(m_paper.shadowWidth, m_paper.shadowWidth),
                             m_paper.shadowColor);
        if (frame > 0)
            painter.fillRect(framed, i == current ? kCurrentColor : m_paper.frameColor);
        // The first paint of a page renders and caches its picture.
        painter.drawImage(paper.topLeft(), thumbnail(i));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(
            QRect(0, framed.bottom() + m_paper.shadowWidth + 1, viewport()->width(), fontMetrics().height()),
            Qt::AlignHCenter | Qt::AlignTop, QString::number(i + 1));
    }
}

void ThumbnailPreview::mousePressEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    // Only the left button changes the page; every press still reaches the base class.
    if (index >= 0 && m_preview && event->button() == Qt::LeftButton)
        m_preview->setCurrentPage(index + 1);
    QAbstractScrollArea::mousePressEvent(event);
}
