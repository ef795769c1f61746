#include "plantopictext.h"

#include "data/records.h"
#include "data/win1250.h"
#include "planlayout.h"
#include "platform/pagecanvas.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

using namespace PlanLayout;

namespace {

const LineList &blockList(const tema &topic, int block)
{
    switch (block) {
    case 0:
        return topic.Keywords;
    case 1:
        return topic.Aktivnosti;
    case 2:
        return topic.Korelacija;
    default:
        return topic.Cjelina;
    }
}

// Control characters (tabs, breaks other than between the lines of a list)
// get the painter's own treatment, which is not laid out here.
bool shapeable(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\n') || (u >= 0x7f && u < 0xa0))
            return false;
    }
    return true;
}

} // namespace

QString PlanTopicText::blockText(const tema &topic, int block)
{
    // The break after the last line starts no further line.
    QString text = Win1250::toUnicode(blockList(topic, block).text());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

std::shared_ptr<const PlanTopicText> PlanTopicText::shape(const tema &topic)
{
    const QFont font = PageCanvas::pageFont(QString::fromLatin1(SansFamily), BodyPoints);
    const QRawFont raw = QRawFont::fromFont(font);
    // The glyphs of the page's own font, line by line, or nothing where
    // another font had to stand in for a character.
    const auto glyphsOf = [&raw](const QTextLayout &layout, Piece &piece) {
        for (int i = 0; i < layout.lineCount(); ++i) {
            for (const QGlyphRun &run : layout.lineAt(i).glyphRuns()) {
                if (run.rawFont() != raw)
                    return;
                piece.runs.append({run.glyphIndexes(), run.positions()});
            }
        }
        piece.shaped = true;
    };

    auto text = std::shared_ptr<PlanTopicText>(new PlanTopicText);
    const QString title = Win1250::toUnicode(topic.Naziv);
    if (shapeable(title) && !title.contains(QLatin1Char('\n'))) {
        QTextLayout layout(title, font);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(PageWidth * 16); // one line, however long
        text->m_title.ascent = line.ascent();
        layout.endLayout();
        glyphsOf(layout, text->m_title);
    }

    // As the painter lays out word-wrapped text: lines break between words
    // at the block's width and at each line of the list, and stand on whole
    // page units one below the other.
    const QFontMetricsF metrics(font);
    for (int b = 0; b < BlockCount; ++b) {
        Piece &piece = text->m_blocks[size_t(b)];
        QString lines = blockText(topic, b);
        if (!shapeable(lines))
            continue;
        if (lines.isEmpty()) {
            piece.height = int(std::ceil(metrics.height()));
            piece.shaped = true;
            continue;
        }
        lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QTextLayout layout(lines, font);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WordWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        const qreal leading = metrics.leading();
        qreal height = -leading;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(BlockRight - ValueLeft);
            height = std::ceil(height + leading);
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();
        }
        layout.endLayout();
        piece.height = int(std::ceil(height));
        glyphsOf(layout, piece);
    }
    return text;
}

void PlanTopicText::drawRuns(QPainter &page, const Piece &piece, QPointF origin, const QRawFont &font)
{
    for (const Glyphs &glyphs : piece.runs) {
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs.indexes);
        run.setPositions(glyphs.positions);
        page.drawGlyphRun(origin, run);
    }
}

int PlanTopicText::drawBlock(QPainter &page, int block, QPointF topLeft, const QRawFont &font) const
{
    const Piece &piece = m_blocks[size_t(block)];
    if (!piece.shaped)
        return -1;
    drawRuns(page, piece, topLeft, font);
    return piece.height;
}

bool PlanTopicText::drawTitle(QPainter &page, QPointF topLeft, int ascent, const QRawFont &font) const
{
    if (!m_title.shaped)
        return false;
    drawRuns(page, m_title, topLeft + QPointF(0, ascent - m_title.ascent), font);
    return true;
}
