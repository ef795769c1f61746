#pragma once

#include <QColor>
#include <QtGlobal>

class QFont;
class QPainter;
class QPen;
class QString;

// Page canvases measure in page units, hundredths of a millimetre from the
// sheet's top-left corner; fonts are sized in true points on the sheet.
namespace PageCanvas {

constexpr int UnitsPerInch = 2540;

// Font pixel size, in page units, for a size in typographic points
// (12 pt = 423 units). Point sizes would be scaled by the device's DPI and
// come out microscopic under the page transform.
int fontPixels(qreal points);

// A font of the given family and true point size.
QFont pageFont(const QString &family, qreal points, bool bold = false, bool italic = false);

// Device pixels per page unit on this canvas.
qreal pixelsPerUnit(const QPainter &canvas);

// A solid pen `width` page units wide. On a PDF it is exactly that wide: the
// file keeps any width, and whatever renders it draws at least the thinnest
// line it can. On a device of pixels it never comes out thinner than one
// pixel: where it would, it becomes a cosmetic one-pixel pen.
QPen pen(const QPainter &canvas, qreal width, const QColor &color = Qt::black);

} // namespace PageCanvas
