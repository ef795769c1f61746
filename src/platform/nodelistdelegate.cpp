#include "nodelistdelegate.h"

#include "nodelist.h"
#include "nodelistmodel.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

NodeListDelegate::NodeListDelegate(NodeList *list) : QStyledItemDelegate(list), m_list(list)
{}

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
    initStyleOption(&opt, index);
    const int column = index.column();
    const Node node = m_list->nodeAt(index.row());
    const bool multiLine = m_list->isNodeMultiLine(node);
    const bool rowSelected = opt.state & QStyle::State_Selected;
    const bool markColumn = column == m_list->mainColumn();

    // The selection mark and the focus mark live in the main column; other
    // columns keep their own background.
    if (!markColumn)
        opt.state &= ~QStyle::State_Selected;
    opt.state &= ~QStyle::State_HasFocus;
    if (markColumn && m_list->hasFocus() && m_list->currentIndex().row() == index.row())
        opt.state |= QStyle::State_HasFocus;

    const QString text = opt.text;
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    QColor colour = opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                  : QPalette::Text);
    QFont font = opt.font;
    if (m_list->OnPaintText)
        m_list->OnPaintText(node, column, font, colour, rowSelected);

    const QRect textRect = opt.rect.adjusted(kMarginH, kMarginV, -kMarginH, -kMarginV);
    const int flags = textFlags(opt.displayAlignment, multiLine);
    painter->save();
    painter->setFont(font);
    painter->setPen(colour);
    painter->setClipRect(opt.rect);
    if (multiLine) {
        painter->drawText(textRect, flags, text);
    } else {
        const QString line =
            QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width(), Qt::TextSingleLine);
        painter->drawText(textRect, flags, line);
    }
    painter->restore();
}

QSize NodeListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const int width = option.fontMetrics.horizontalAdvance(text) + 2 * kMarginH;
    return QSize(width, m_list->m_model->rowHeight(index.row()));
}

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
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect textRect = option.rect.adjusted(kMarginH, kMarginV, -kMarginH, -kMarginV);
    const bool cut = !m_list->isNodeMultiLine(m_list->nodeAt(index.row())) &&
                     QFontMetrics(cellFont(option, index))
                             .elidedText(text, Qt::ElideRight, textRect.width(), Qt::TextSingleLine) != text;
    if (!cut) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    // A tooltip guesses whether its text is rich; a title holding "<b>" or
    // "&amp;" must show as typed, so it goes in escaped and marked as rich.
    const QString tip = QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
    QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    return true;
}
