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

void PlanTopicText::layOutPlainly(QTextLayout &layout, const QString &text, const QFont &font)
{
    layout.setText(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator));
    layout.setFont(font);
    const QFontMetricsF metrics(font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(Qt::LeftToRight);
    // A tab stop every eight x, as the painter's own text drawing sets them.
    option.setTabStopDistance(qRound(metrics.horizontalAdvance(QLatin1Char('x')) * 8));
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const qreal leading = metrics.leading();
    qreal height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(BlockRight - ValueLeft);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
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
            piece.lineEnds.append(piece.runs.size());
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
    // Text the painter draws its own way is measured as it measures it when
    // it draws the block whole, and laid out as it draws the lines apart.
    // On a printer's page a tab reaches past the block's width and starts a
    // line of its own, on the screen it does not: the block is given the
    // taller of the two heights.
    const auto measurePlainly = [&](Piece &piece, const QString &lines) {
        piece = Piece();
        const QRectF block(ValueLeft, 0, BlockRight - ValueLeft, 0);
        const qreal height =
            qMax(metrics.boundingRect(block, PlainFlags, lines).height(),
                 metrics.boundingRect(block, PlainFlags, QString(lines).replace(u'\t', u'\n')).height());
        piece.height = int(std::ceil(height));
        QTextLayout layout;
        layOutPlainly(layout, lines, font);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            piece.lines.append({line.y(), line.y() + line.height()});
        }
    };
    for (int b = 0; b < BlockCount; ++b) {
        Piece &piece = text->m_blocks[size_t(b)];
        const QString lines = blockText(topic, b);
        if (!shapeable(lines)) {
            measurePlainly(piece, lines);
            continue;
        }
        if (lines.isEmpty()) {
            piece.height = int(std::ceil(metrics.height()));
            piece.shaped = true;
            continue;
        }
        QTextLayout layout(QString(lines).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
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
            piece.lines.append({height, height + line.ascent() + line.descent()});
            height += line.ascent() + line.descent();
        }
        layout.endLayout();
        piece.height = int(std::ceil(height));
        glyphsOf(layout, piece);
        if (!piece.shaped)
            measurePlainly(piece, lines);
    }
    return text;
}

void PlanTopicText::drawRuns(QPainter &page, const Piece &piece, qsizetype first, qsizetype end,
                             QPointF origin, const QRawFont &font)
{
    for (qsizetype i = first; i < end; ++i) {
        const Glyphs &glyphs = piece.runs.at(i);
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
    drawRuns(page, piece, 0, piece.runs.size(), topLeft, font);
    return piece.height;
}

bool PlanTopicText::drawBlockLines(QPainter &page, int block, int first, int end, QPointF topLeft,
                                   const QRawFont &font) const
{
    const Piece &piece = m_blocks[size_t(block)];
    if (!piece.shaped)
        return false;
    if (first >= end)
        return true;
    drawRuns(page, piece, first > 0 ? piece.lineEnds.at(first - 1) : 0, piece.lineEnds.at(end - 1),
             topLeft - QPointF(0, piece.lines.at(first).top), font);
    return true;
}

bool PlanTopicText::drawTitle(QPainter &page, QPointF topLeft, int ascent, const QRawFont &font) const
{
    if (!m_title.shaped)
        return false;
    drawRuns(page, m_title, 0, m_title.runs.size(), topLeft + QPointF(0, ascent - m_title.ascent), font);
    return true;
}
