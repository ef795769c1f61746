/*
 * Helpers that let drawing code work in page units on any painter: they turn point sizes into
 * pixel font sizes and choose pen widths that stay visible on pixel devices.
 */
#include "pagecanvas.h"

#include <QFont>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace PageCanvas {

int fontPixels(qreal points)
{
    return qRound(points * UnitsPerInch / 72.0);
}

QFont pageFont(const QString &family, qreal points, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(fontPixels(points));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

qreal pixelsPerUnit(const QPainter &canvas)
{
    const QTransform t = canvas.deviceTransform();
    // The square root of the determinant is the geometric mean of the x and y scales: scales of 2
    // and 8 give 4; abs keeps mirrored transforms positive.
    return std::sqrt(std::abs(t.determinant()));
}

QPen pen(const QPainter &canvas, qreal width, const QColor &color)
{
    QPen result(color);
    result.setStyle(Qt::SolidLine);
    result.setCapStyle(Qt::FlatCap);
    const QPaintEngine *engine = canvas.paintEngine();
    const bool pdf = engine && engine->type() == QPaintEngine::Pdf;
    // A 5-unit line where one unit is 0.1 pixel would be half a pixel wide, so it becomes a
    // cosmetic one-pixel pen.
    if (!pdf && width * pixelsPerUnit(canvas) < 1.0) {
        result.setCosmetic(true);
        result.setWidthF(1.0);
    } else {
        result.setWidthF(width);
    }
    return result;
}

} // namespace PageCanvas
