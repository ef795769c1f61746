#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <memory>

class QFont;
class QPainter;
class QRawFont;
struct tema;

// The text of a plan page that belongs to its topic alone: the title and the
// four word-wrapped blocks, laid out and shaped. Shaping is what a page costs
// most, and it needs no painter: a print run shapes the pages ahead on a
// thread of its own while it draws. Made on any thread; drawn on the thread
// that paints.
class PlanTopicText
{
public:
    // Lays out and shapes the topic's title and blocks.
    static std::shared_ptr<const PlanTopicText> shape(const tema &topic);

    // The four blocks: Keywords, Aktivnosti, Korelacija, Cjelina.
    static constexpr int BlockCount = 4;
    // A block's list as it is drawn: its lines, one per line.
    static QString blockText(const tema &topic, int block);

    // Text that could not be shaped ahead (a character the font lacks, a
    // control character) is not drawn here: the painter draws it its own way.
    // `font` is the page's regular body font, made on the painting thread.

    // Draws the block with the top-left corner of its rectangle at `topLeft`
    // and returns the height of its text; -1 where it was not shaped.
    int drawBlock(QPainter &page, int block, QPointF topLeft, const QRawFont &font) const;
    // Draws the title with the top-left corner of its cell at `topLeft`, the
    // cell's ascent being `ascent`; false where it was not shaped.
    bool drawTitle(QPainter &page, QPointF topLeft, int ascent, const QRawFont &font) const;

private:
    // Glyphs of the page's regular font at their places, relative to where
    // the text is drawn.
    struct Glyphs
    {
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    struct Piece
    {
        bool shaped = false;
        QList<Glyphs> runs;
        int height = 0;   // blocks
        qreal ascent = 0; // the title's line
    };

    static void drawRuns(QPainter &page, const Piece &piece, QPointF origin, const QRawFont &font);

    Piece m_title;
    std::array<Piece, BlockCount> m_blocks;
};
