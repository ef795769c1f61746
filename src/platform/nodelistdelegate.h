#pragma once

#include <QStyledItemDelegate>

class NodeList;

// Draws the cells of a NodeList: the owner's font and colour per cell
// (OnPaintText), the selection mark in the main column only, word-wrapped
// top-aligned text in multi-line rows.
class NodeListDelegate : public QStyledItemDelegate
{
public:
    // Room between a cell's edges and its text.
    static constexpr int kMarginH = 4;
    static constexpr int kMarginV = 2;

    explicit NodeListDelegate(NodeList *list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A one-line cell cut short with "…" shows its whole text as a tooltip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The flags cell text is drawn and measured with.
    static int textFlags(Qt::Alignment alignment, bool multiLine);

private:
    // The font a cell is drawn in, after the owner's say.
    QFont cellFont(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    NodeList *m_list;
};
