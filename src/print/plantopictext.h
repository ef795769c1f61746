#pragma once

#include "planbreaks.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <memory>

class QFont;
class QPainter;
class QRawFont;
class QTextLayout;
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
    static constexpr int BlockCount = PlanBreaks::BlockCount;
    // How the page draws a block's text that it could not shape ahead.
    static constexpr int PlainFlags =
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs | Qt::TextDontClip;
    // A block's list as it is drawn: its lines, one per line.
    static QString blockText(const tema &topic, int block);
    // Lays out a block's text as the page draws text it could not shape
    // ahead: word-wrapped to the block's width, tabs expanded, each line on a
    // whole page unit below the one before. Made on the thread that draws it.
    static void layOutPlainly(QTextLayout &layout, const QString &text, const QFont &font);

    // The height of a block's text as a whole, as the page measures it.
    int blockHeight(int block) const { return m_blocks[size_t(block)].height; }
    // Its lines one by one, from the top of its text.
    const PlanBreaks::Lines &blockLines(int block) const { return m_blocks[size_t(block)].lines; }

    // Text that could not be shaped ahead (a character the font lacks, a
    // control character) is not drawn here: the painter draws it its own way.
    // `font` is the page's regular body font, made on the painting thread.

    // Draws the block with the top-left corner of its rectangle at `topLeft`
    // and returns the height of its text; -1 where it was not shaped.
    int drawBlock(QPainter &page, int block, QPointF topLeft, const QRawFont &font) const;
    // Draws the block's lines [first, end), the top of the first at `topLeft`;
    // false where it was not shaped.
    bool drawBlockLines(QPainter &page, int block, int first, int end, QPointF topLeft,
                        const QRawFont &font) const;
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
        QList<qsizetype> lineEnds; // where each line's runs end, of blocks
        PlanBreaks::Lines lines;   // of blocks, shaped or not
        int height = 0;            // blocks
        qreal ascent = 0;          // the title's line
    };

    static void drawRuns(QPainter &page, const Piece &piece, qsizetype first, qsizetype end, QPointF origin,
                         const QRawFont &font);

    Piece m_title;
    std::array<Piece, BlockCount> m_blocks;
};
