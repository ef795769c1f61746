/*
 * Paints and measures a NodeList's cells. paint() lets the style draw the background and marks
 * with the text removed, then draws the text itself in the font and colour OnPaintText chooses,
 * elided on one line or word-wrapped, and finally wavy underlines for the ranges OnGetTextMarks
 * returns. paint(), textLayout() and isTextCut() all use the same margin-shrunk rectangle and
 * textFlags(), so hit-testing and the tooltip decision match what was drawn. helpEvent shows the
 * whole text as a tooltip only when isTextCut finds it does not fit.
 */
#include "nodelistdelegate.h"

#include "celltextlayout.h"
#include "nodelist.h"
#include "nodelistmodel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <QtMath>

namespace {

// Code point U+2026, the horizontal ellipsis, put at the end of the last visible line when wrapped
// text overflows.
const QChar kEllipsis(0x2026);

// Word-wrapped text in `rect` as far as whole lines fit, the last of them
// ending in "…": the text goes on below the row's edge.
void drawCutWrappedText(QPainter *painter, const QRect &rect, Qt::Alignment alignment, const QString &text)
{
    QString shown = text;
    // QTextLayout lays out one paragraph and breaks lines at QChar::LineSeparator, so this keeps
    // each newline of the cell text as a line break.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, painter->font());
    // Only horizontal alignment is passed on; vertical placement comes from the line positions
    // below, which start at y = 0, the top of the rectangle.
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<QTextLine> lines;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
        if (!lines.isEmpty() && y > rect.height())
            break;
        lines.append(line);
    }
    layout.endLayout();
    // Every kept line except the last is drawn as laid out, offset to the rectangle's top-left;
    // the last one is redrawn below with the ellipsis.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        lines[i].draw(painter, rect.topLeft());
    // For empty text no line is kept, so value() at index -1 yields a default, invalid QTextLine
    // and nothing more is drawn.
    const QTextLine last = lines.value(lines.size() - 1);
    if (!last.isValid())
        return;
    const QFontMetrics metrics(painter->font());
    QString tail = shown.mid(last.textStart(), last.textLength()).trimmed();
    // Characters are chopped from the end until the text plus the ellipsis fits the width. If the
    // line already fits, it still gets the ellipsis, to show that more text follows below.
    while (!tail.isEmpty() && metrics.horizontalAdvance(tail + kEllipsis) > rect.width())
        tail.chop(1);
    tail += kEllipsis;
    // The line's laid-out y is rounded and its height rounded up, so it lands where the layout put
    // it.
    const QRect lineRect(rect.left(), rect.top() + qRound(last.y()), rect.width(), qCeil(last.height()));
    painter->drawText(lineRect, int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine,
                      tail);
}

} // namespace

// The delegate is parented to the list; m_list is used for node lookup, row state and the owner's
// callbacks.
NodeListDelegate::NodeListDelegate(NodeList *list) : QStyledItemDelegate(list), m_list(list)
{}

// Multi-line cells keep only the horizontal alignment and are forced to the top with word wrap, so
// text starts at the top of a tall row. Single-line cells keep the model's full alignment,
// including the vertical one.
int NodeListDelegate::textFlags(Qt::Alignment alignment, bool multiLine)
{
    if (multiLine)
        return int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextWordWrap;
    return int(alignment) | Qt::TextSingleLine;
}

void NodeListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    // initStyleOption fills in the text, font, alignment and state from the model for this index.
    initStyleOption(&opt, index);
    const int column = index.column();
    const Node node = m_list->nodeAt(index.row());
    const bool multiLine = m_list->isNodeMultiLine(node);
    // Read before opt.state is edited below, so OnPaintText hears the row's real selection in
    // every column.
    const bool rowSelected = opt.state & QStyle::State_Selected;
    const bool markColumn = column == m_list->mainColumn();

    // The selection mark and the focus mark live in the main column; other
    // columns keep their own background.
    if (!markColumn)
        opt.state &= ~QStyle::State_Selected;
    // The style's own focus frame is removed from every cell. It comes back only on the current
    // row's main column while the list has focus and isFocusAlwaysShown() is off; when that is on,
    // drawFocusMark() draws the frame instead, whether or not the list has focus.
    opt.state &= ~QStyle::State_HasFocus;
    const bool focusedRow =
        markColumn && m_list->currentIndex().isValid() && m_list->currentIndex().row() == index.row();
    if (focusedRow && !m_list->isFocusAlwaysShown() && m_list->hasFocus())
        opt.state |= QStyle::State_HasFocus;

    const QString text = opt.text;
    // The text is cleared so drawControl paints only the background, selection and icon, and the
    // text is drawn below with the owner's font and colour.
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (focusedRow && m_list->isFocusAlwaysShown())
        drawFocusMark(painter, opt, opt.state & QStyle::State_Selected);

    // The colour group follows the state as the style's does: Disabled, Normal while the window is
    // active, otherwise Inactive.
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    QColor colour = opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                  : QPalette::Text);
    QFont font = opt.font;
    // The owner may change both the font and the colour in place.
    if (m_list->OnPaintText)
        m_list->OnPaintText(node, column, font, colour, rowSelected);

    const QRect textRect = opt.rect.adjusted(kMarginH, kMarginV, -kMarginH, -kMarginV);
    const int flags = textFlags(opt.displayAlignment, multiLine);
    painter->save();
    painter->setFont(font);
    painter->setPen(colour);
    // Clipping to the cell keeps wrapped text and underline waves out of neighbouring cells.
    painter->setClipRect(opt.rect);
    if (multiLine) {
        // Measuring against a near-unbounded height (1 << 20) gives the full wrapped height. Only
        // when that is taller than the text rectangle does the cut drawer with the ellipsis run.
        if (QFontMetrics(font).boundingRect(QRect(0, 0, textRect.width(), 1 << 20), flags, text).height() >
            textRect.height())
            drawCutWrappedText(painter, textRect, opt.displayAlignment, text);
        else
            painter->drawText(textRect, flags, text);
    } else {
        const QString line =
            QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width(), Qt::TextSingleLine);
        painter->drawText(textRect, flags, line);
    }
    // An open editor covers the cell and marks its own text.
    const bool edited =
        m_list->isEditing() && m_list->editedNode() == node && m_list->m_edit.column == column;
    // Marks are asked for only when the owner provides OnGetTextMarks and no editor covers this
    // cell.
    if (m_list->OnGetTextMarks && !edited) {
        const QList<TextRange> marks = m_list->OnGetTextMarks(node, column, text);
        if (!marks.isEmpty()) {
            // Built with the same rectangle and flags as the drawn text, so each mark's underline
            // segments fall under the right characters.
            const CellTextLayout layout(text, font, painter->device(), textRect, flags,
                                        m_list->viewport()->height());
            for (const TextRange &mark : marks)
                for (const QLineF &segment : layout.underlines(mark.start, mark.length))
                    CellTextLayout::drawWave(painter, segment);
        }
    }
    // Undoes the font, pen and clip set above.
    painter->restore();
}

// Rebuilds the layout paint() used, with the same rectangle, flags and the font from cellFont(),
// so a point can be mapped to a character of the drawn text.
CellTextLayout NodeListDelegate::textLayout(const QStyleOptionViewItem &option, const QModelIndex &index,
                                            QPaintDevice *device) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool multiLine = m_list->isNodeMultiLine(m_list->nodeAt(index.row()));
    const QRect textRect = opt.rect.adjusted(kMarginH, kMarginV, -kMarginH, -kMarginV);
    return CellTextLayout(opt.text, cellFont(option, index), device, textRect,
                          textFlags(opt.displayAlignment, multiLine));
}

// The width is the single-line advance of the text plus both horizontal margins, measured in the
// option's font rather than the owner's. The height comes from the model's row height, so all
// cells of a row share it.
QSize NodeListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const int width = option.fontMetrics.horizontalAdvance(text) + 2 * kMarginH;
    return QSize(width, m_list->m_model->rowHeight(index.row()));
}

// Runs OnPaintText with a throwaway colour only to learn the font it picks, passing the selection
// from the option's state.
QFont NodeListDelegate::cellFont(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QFont font = opt.font;
    QColor colour;
    if (m_list->OnPaintText)
        m_list->OnPaintText(m_list->nodeAt(index.row()), index.column(), font, colour,
                            opt.state & QStyle::State_Selected);
    return font;
}

bool NodeListDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                 const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Other help events and invalid indexes get the base behaviour.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!isTextCut(option, index)) {
        // Text that fits hides any tooltip still shown, for instance from another cell, and
        // reports the event as unhandled.
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    // A tooltip guesses whether its text is rich; a title holding "<b>" or
    // "&amp;" must show as typed, so it goes in escaped and marked as rich.
    const QString tip = QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
    // Passing option.rect ties the tooltip to the cell, so it is hidden once the mouse leaves it.
    QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    return true;
}

bool NodeListDelegate::isTextCut(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    // Empty text never counts as cut.
    if (text.isEmpty())
        return false;
    const QRect textRect = option.rect.adjusted(kMarginH, kMarginV, -kMarginH, -kMarginV);
    const QFontMetrics metrics(cellFont(option, index));
    if (m_list->isNodeMultiLine(m_list->nodeAt(index.row()))) {
        // Alignment does not change the wrapped height, so AlignLeft is enough for measuring.
        const int flags = textFlags(Qt::AlignLeft, true);
        return metrics.boundingRect(QRect(0, 0, textRect.width(), 1 << 20), flags, text).height() >
               textRect.height();
    }
    // A single line counts as cut exactly when eliding changes it.
    return metrics.elidedText(text, Qt::ElideRight, textRect.width(), Qt::TextSingleLine) != text;
}

void NodeListDelegate::drawFocusMark(QPainter *painter, const QStyleOptionViewItem &option,
                                     bool selected) const
{
    // The Active group keeps the mark's colour when the window is inactive.
    QColor mark = option.palette.color(QPalette::Active, QPalette::Highlight);
    painter->save();
    // With the keyboard in the list, the frame has the full highlight colour.
    if (m_list->hasFocus()) {
        // On the selection's own colour the frame needs to be darker to show.
        if (selected)
            mark = mark.darker(170);
    } else {
        // Without focus, an unselected row gets a faint wash (alpha 36 of 255) and a
        // half-transparent frame (alpha 150).
        if (!selected) {
            QColor wash = mark;
            wash.setAlpha(36);
            painter->fillRect(option.rect, wash);
        }
        mark.setAlpha(selected ? 255 : 150);
        // A selected row instead gets an opaque frame darkened to 140%, taken fresh from the
        // palette.
        if (selected)
            mark = option.palette.color(QPalette::Active, QPalette::Highlight).darker(140);
    }
    painter->setPen(QPen(mark, 1));
    painter->setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel pen on pixel centres inside the cell.
    painter->drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}
