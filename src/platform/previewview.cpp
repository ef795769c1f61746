// The page view's geometry: where the sheet lies at each zoom, scrolling,
// and the wheel. Nothing here knows how pages are made or counted.

#include "preview.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <array>

namespace {

constexpr int kViewMargin = 8;  // between the view's edge and the paper frame
constexpr int kWheelStep = 120; // one notch of a mouse wheel
constexpr qreal kMillimetresPerInch = 25.4;

// The zooms Ctrl + plus and minus go through, in percent.
constexpr std::array<int, 12> kZoomSteps{10, 25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400};

QSizeF sheetMillimetres(bool landscape)
{
    return landscape ? QSizeF(297, 210) : QSizeF(210, 297);
}

} // namespace

int PrintPreview::paperInset() const
{
    return kViewMargin + m_paper.frameWidth;
}

QSize PrintPreview::paperSize() const
{
    const QSizeF sheet = sheetMillimetres(m_previewLandscape);
    const int inset = paperInset();
    const qreal roomWidth = qMax(1, viewport()->width() - 2 * inset - m_paper.shadowWidth);
    const qreal roomHeight = qMax(1, viewport()->height() - 2 * inset - m_paper.shadowWidth);
    qreal width = roomWidth;
    switch (m_zoomState) {
    case zsZoomToWidth:
        break;
    case zsZoomToFit:
        width = qMin(roomWidth, roomHeight * sheet.width() / sheet.height());
        break;
    case zsZoomOther:
        width = sheet.width() / kMillimetresPerInch * logicalDpiX() * m_zoom / 100.0;
        break;
    }
    width = qMax<qreal>(1, qRound(width));
    return QSize(int(width), qMax(1, qRound(width * sheet.height() / sheet.width())));
}

QRect PrintPreview::paperRect() const
{
    const int inset = paperInset();
    const QSize size = paperSize();
    // A sheet narrower than the view stands in its middle.
    const int room = viewport()->width() - m_paper.shadowWidth;
    const int left =
        size.width() + 2 * inset <= room ? (room - size.width()) / 2 : inset - horizontalScrollBar()->value();
    return QRect(QPoint(left, inset - verticalScrollBar()->value()), size);
}

void PrintPreview::updateScrollRange()
{
    // Scroll bars show only for a zoom of her own: fitted, the sheet is
    // scrolled by wheel and keys alone, as the view has always been.
    const Qt::ScrollBarPolicy policy =
        m_zoomState == zsZoomOther ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    const QSize paper = paperSize();
    const int extra = 2 * paperInset() + m_paper.shadowWidth;
    QScrollBar *vertical = verticalScrollBar();
    vertical->setRange(0, m_pageCount == 0 ? 0 : qMax(0, paper.height() + extra - viewport()->height()));
    vertical->setPageStep(viewport()->height());
    vertical->setSingleStep(qMax(1, viewport()->height() / 10));
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setRange(0, m_pageCount == 0 ? 0 : qMax(0, paper.width() + extra - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(qMax(1, viewport()->width() / 10));
}

void PrintPreview::setZoomState(ZoomState state)
{
    if (state == m_zoomState && state != zsZoomOther)
        return;
    // The same part of the sheet stays in view.
    QScrollBar *vertical = verticalScrollBar();
    QScrollBar *horizontal = horizontalScrollBar();
    const qreal down = vertical->maximum() > 0 ? qreal(vertical->value()) / vertical->maximum() : 0;
    const qreal across = horizontal->maximum() > 0 ? qreal(horizontal->value()) / horizontal->maximum() : 0.5;
    m_zoomState = state;
    updateScrollRange();
    vertical->setValue(qRound(down * vertical->maximum()));
    horizontal->setValue(qRound(across * horizontal->maximum()));
    viewport()->update();
    emit zoomChanged();
}

int PrintPreview::zoom() const
{
    const qreal trueWidth =
        sheetMillimetres(m_previewLandscape).width() / kMillimetresPerInch * logicalDpiX();
    return qRound(paperSize().width() * 100 / trueWidth);
}

void PrintPreview::setZoom(int percent)
{
    m_zoom = qBound(kMinZoom, percent, kMaxZoom);
    setZoomState(zsZoomOther);
}

void PrintPreview::zoomIn()
{
    const int shown = zoom();
    for (int step : kZoomSteps) {
        if (step > shown) {
            setZoom(step);
            return;
        }
    }
    setZoom(kMaxZoom);
}

void PrintPreview::zoomOut()
{
    const int shown = zoom();
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
        if (*step < shown) {
            setZoom(*step);
            return;
        }
    }
    setZoom(kMinZoom);
}

void PrintPreview::wheelEvent(QWheelEvent *event)
{
    const int turn = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        m_wheelTurn += turn;
        for (; m_wheelTurn >= kWheelStep; m_wheelTurn -= kWheelStep)
            zoomIn();
        for (; m_wheelTurn <= -kWheelStep; m_wheelTurn += kWheelStep)
            zoomOut();
        event->accept();
        return;
    }
    // Past a page's end the wheel goes on to the next page, and back past its
    // top to the end of the one before; a notch at a time, so a fast turn
    // does not run through the pages.
    QScrollBar *bar = verticalScrollBar();
    const bool onward = turn < 0 && bar->value() >= bar->maximum() && m_currentPage < m_pageCount;
    const bool back = turn > 0 && bar->value() <= bar->minimum() && m_currentPage > 1;
    if (!onward && !back) {
        m_wheelTurn = 0;
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    m_wheelTurn += turn;
    if (qAbs(m_wheelTurn) < kWheelStep)
        return;
    m_wheelTurn = 0;
    setCurrentPage(m_currentPage + (onward ? 1 : -1));
    if (back)
        bar->setValue(bar->maximum());
}
