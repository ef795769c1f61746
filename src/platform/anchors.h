#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Places a child at its designed rectangle and keeps the edges it is anchored
// to at their designed distance from the parent's edges when the parent is
// resized. `designParentSize` is the parent's size the rectangle was laid out
// for.
namespace Anchors {

void place(QWidget *child, const QRect &designRect, const QSize &designParentSize,
           Qt::Edges edges = Qt::LeftEdge | Qt::TopEdge);

} // namespace Anchors
