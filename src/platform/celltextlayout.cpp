/*
 * Lays out a cell's text with QTextLayout the way QPainter::drawText would, so that underlines and
 * hit tests land on the drawn letters. The constructor elides or wraps the text and converts
 * breaks and tabs. It then creates lines until the rectangle or stopAt is full, and aligns the
 * block vertically. underlines() and positionAt() read the finished lines relative to m_origin.
 * drawWave paints a cached tile along a segment that underlines() gives.
 */
#include "celltextlayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLine>

#include <cmath>

CellTextLayout::CellTextLayout(const QString &text, const QFont &font, QPaintDevice *device,
                               const QRect &rect, int flags, qreal stopAt)
    : m_layout(QString(), font, device)
{
    const bool wrap = flags & Qt::TextWordWrap;
    const QFontMetricsF metrics(font, device);
    QString shown = text;
    m_shown = int(text.size());
    if (!wrap) {
        shown = metrics.elidedText(text, Qt::ElideRight, rect.width(), Qt::TextSingleLine);
        if (shown != text)
            m_shown = qMax(0, int(shown.size()) - 1);
    }
    // What drawText() makes of breaks and tabs before it lays a text out.
    for (QChar &c : shown) {
        // Without wrapping, a newline becomes a space, so the text stays on one line. With
        // wrapping it becomes a LineSeparator, which forces a new line.
        if (c == u'\r' || c == u'\t' || (!wrap && c == u'\n'))
            c = u' ';
        else if (c == u'\n')
            c = QChar::LineSeparator;
    }
    m_layout.setText(shown);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);

    // Without wrapping, the width 0x01000000 is so large that no line ever breaks.
    const qreal lineWidth = wrap ? qMax<qreal>(0, rect.width()) : qreal(0x01000000);
    const qreal leading = metrics.leading();
    // Starting at minus the leading puts the first line at y 0, since ceil(-leading + leading) is
    // 0. Each later line starts one leading further down, rounded up to a whole pixel.
    qreal height = -leading;
    m_layout.beginLayout();
    for (;;) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        // The line that crosses the bottom or stopAt is still kept, and its height is counted. The
        // last line may therefore be only partly inside the cell.
        if (height >= rect.height() || rect.y() + height > stopAt)
            break; // the cell shows no more lines
    }
    m_layout.endLayout();

    qreal yoff = 0;
    // For a rectangle 30 high holding 20 of text, bottom alignment gives an offset of 10, vertical
    // centring 5, and top alignment 0.
    if (flags & Qt::AlignBottom)
        yoff = rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (rect.height() - height) / 2;
    m_origin = QPointF(rect.x(), rect.y() + yoff);
    // The underline sits at least one pixel below the baseline, even when the font reports less.
    m_underlineOffset = qMax<qreal>(1, metrics.underlinePos());
}

QList<QLineF> CellTextLayout::underlines(int start, int length) const
{
    QList<QLineF> segments;
    // Clipping at m_shown keeps underlines off the ellipsis and anything hidden behind it.
    const int end = qMin(start + length, m_shown);
    for (int i = 0; i < m_layout.lineCount() && start < end; ++i) {
        const QTextLine line = m_layout.lineAt(i);
        // The range is clipped to this line's characters. A line the range does not reach is
        // skipped.
        const int from = qMax(start, line.textStart());
        const int to = qMin(end, line.textStart() + line.textLength());
        if (from >= to)
            continue;
        const qreal y = m_origin.y() + line.y() + line.ascent() + m_underlineOffset;
        segments.append(QLineF(m_origin.x() + line.cursorToX(from), y, m_origin.x() + line.cursorToX(to), y));
    }
    return segments;
}

int CellTextLayout::positionAt(const QPointF &point) const
{
    const QPointF p = point - m_origin;
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        if (p.y() < line.y() || p.y() >= line.y() + line.height())
            continue;
        // A point inside a line's band but left of the text or past its natural width counts as
        // off the text. It does not snap to the nearest character.
        if (p.x() < line.x() || p.x() >= line.x() + line.naturalTextWidth())
            return -1;
        const int pos = line.xToCursor(p.x(), QTextLine::CursorOnCharacter);
        // Positions at or past m_shown fall on the ellipsis and count as off the text.
        return pos < m_shown ? pos : -1;
    }
    return -1;
}

void CellTextLayout::drawWave(QPainter *painter, const QLineF &segment)
{
    // One wave, four pixels long and three high, drawn once and laid along
    // the segment as tiles: hundreds of marks cost little.
    static const QImage tile = [] {
        QImage wave(4, 3, QImage::Format_ARGB32_Premultiplied);
        wave.fill(Qt::transparent);
        QPainter p(&wave);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::red, 1));
        p.drawPolyline(QPolygonF({QPointF(0, 2.5), QPointF(2, 0.5), QPointF(4, 2.5)}));
        return wave;
    }();
    // The band starts one pixel above the segment and is as high as the tile, which is 3 pixels.
    const QRectF band(segment.x1(), segment.y1() - 1, segment.x2() - segment.x1(), tile.height());
    if (band.width() <= 0)
        return;
    painter->save();
    // Moving the brush origin to the band makes each wave begin at the segment's start, wherever
    // that is.
    painter->setBrushOrigin(band.topLeft());
    painter->fillRect(band, QBrush(tile));
    painter->restore();
}
