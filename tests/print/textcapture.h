/*
 * Collects the strings a preview page draws, in drawing order, by painting the page onto a device
 * whose engine records the text of each text item and drops all other drawing. pageText creates
 * the device and paints one page across its full size, then joins the recorded texts with spaces.
 */
#pragma once

// The texts a preview page draws, in drawing order: painted onto a paint
// device that keeps the text and throws the ink away.

#include "platform/preview.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>

namespace printtest {

class TextCaptureEngine : public QPaintEngine
{
public:
    // Claims every feature, so the painter sends text straight to drawTextItem instead of
    // emulating it through other calls.
    TextCaptureEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // The base class draws each of these through another of them.
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    // Appends in call order, so the list follows the page's drawing order.
    void drawTextItem(const QPointF &, const QTextItem &item) override { texts.append(item.text()); }
    Type type() const override { return QPaintEngine::User; }

    QStringList texts;
};

class TextCaptureDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &engine; }
    // Mutable because the const paintEngine() must return a non-const pointer; the texts live as
    // long as the device.
    mutable TextCaptureEngine engine;

protected:
    // An A4 sheet at 254 dpi, which is 10 device pixels per millimetre: 210 mm gives 2100 pixels,
    // 297 mm gives 2970.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 2100;
        case PdmHeight:
            return 2970;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 254;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        // Any metric not listed above reads as 0.
        return 0;
    }
};

// Everything preview page `index` (0-based) writes, joined by blanks.
inline QString pageText(const PrintPreview &preview, int index)
{
    TextCaptureDevice device;
    QPainter painter(&device);
    preview.drawPage(painter, index, QRectF(0, 0, device.width(), device.height()));
    // Ends painting before the texts are read; otherwise the painter's destructor would end it
    // only after the return.
    painter.end();
    return device.engine.texts.join(QLatin1Char(' '));
}

} // namespace printtest
