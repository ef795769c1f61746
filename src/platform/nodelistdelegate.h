#pragma once

#include <QStyledItemDelegate>

class CellTextLayout;
class NodeList;

// Draws the cells of a NodeList: the owner's font and colour per cell
// (OnPaintText), the selection and focus marks in the main column only,
// word-wrapped top-aligned text in multi-line rows, and "…" where a cell's
// text is cut short.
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
    // A cell cut short with "…" shows its whole text as a tooltip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The flags cell text is drawn and measured with.
    static int textFlags(Qt::Alignment alignment, bool multiLine);
    // A cell's text as paint() lays it out on that device.
    CellTextLayout textLayout(const QStyleOptionViewItem &option, const QModelIndex &index,
                              QPaintDevice *device) const;

    // Whether the cell's text does not fit its rectangle (option.rect).
    bool isTextCut(const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    // The list's own focus mark: strong while the list has the keyboard,
    // quiet otherwise.
    void drawFocusMark(QPainter *painter, const QStyleOptionViewItem &option, bool selected) const;
    // The font a cell is drawn in, after the owner's say.
    QFont cellFont(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    NodeList *m_list;
};
