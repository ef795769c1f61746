#pragma once

#include <QFont>
#include <QLineF>
#include <QList>
#include <QRect>
#include <QString>
#include <QTextLayout>

class QPainter;
class QPaintDevice;

// A cell's text laid out line by line where QPainter::drawText() puts it
// with the same rectangle and flags (word-wrapped from the top, or one line
// centred in height), so that marks drawn over it meet its letters.
class CellTextLayout
{
public:
    // Lines below `stopAt` (in the rectangle's coordinates) are not laid out:
    // a cell taller than its list shows only so much.
    CellTextLayout(const QString &text, const QFont &font, QPaintDevice *device, const QRect &rect, int flags,
                   qreal stopAt = qreal(1 << 24));

    // Where a line beneath the characters from `start` runs, one segment a
    // line of text; characters past what is shown (cut short with "…") get
    // none.
    QList<QLineF> underlines(int start, int length) const;
    // The character under a point, or -1 off the text.
    int positionAt(const QPointF &point) const;

    // A red wavy line along a segment, as editors mark a misspelt word.
    static void drawWave(QPainter *painter, const QLineF &segment);

private:
    QTextLayout m_layout;
    QPointF m_origin;
    qreal m_underlineOffset = 0;
    int m_shown = 0; // characters shown before a "…"
};
