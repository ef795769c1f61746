/*
 * Builds a flat, single-level tree view over NodeListModel and NodeListDelegate, with a header
 * whose height can be fixed. Columns are set from NodeColumn entries: applyColumns sets each
 * column's resize mode and clamped width, and columnResized clamps the user's resizes to the same
 * bounds and remeasures wrapped rows. m_adjustingColumns is set during resizes made by the list
 * itself, so columnResized does not clamp them again. The view paints a hint text over an empty
 * list and measures wrapped text and cut-off cells with the delegate's own flags and margins. Two
 * single-shot timers drive delayed click-editing and the end of type-ahead search.
 */
#include "nodelist.h"

#include "nodelistdelegate.h"
#include "nodelistmodel.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTimer>

namespace {

// A header whose height the owner may fix; the view places its rows below
// the header's size hint, so a fixed height has to come from there.
class NodeListHeader : public QHeaderView
{
public:
    explicit NodeListHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

    // Zero or less sets no fixed height, and sizeHint falls back to the base hint; updateGeometry
    // makes the layout ask for the hint again.
    void setFixedHintHeight(int pixels)
    {
        m_height = pixels;
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        if (m_height > 0)
            size.setHeight(m_height);
        return size;
    }

private:
    int m_height = 0;
};

} // namespace

NodeList::NodeList(QWidget *parent)
    : QTreeView(parent), m_model(new NodeListModel(this)), m_delegate(new NodeListDelegate(this))
{
    auto *columnHeader = new NodeListHeader(this);
    columnHeader->setSectionsMovable(true);
    // Columns can be reordered by dragging, but the first column stays first.
    columnHeader->setFirstSectionMovable(false);
    columnHeader->setStretchLastSection(false);
    columnHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHeader(columnHeader);
    setModel(m_model);
    setItemDelegate(m_delegate);

    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setAnimated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editors are opened by the list itself, never by Qt's triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);

    // setModel creates the selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &NodeList::currentRowChanged);
    connect(header(), &QHeaderView::sectionResized, this, &NodeList::columnResized);

    m_clickEditTimer = new QTimer(this);
    m_clickEditTimer->setSingleShot(true);
    connect(m_clickEditTimer, &QTimer::timeout, this, &NodeList::clickEditTimeout);

    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    connect(m_searchTimer, &QTimer::timeout, this, [this]() { m_searching = false; });
}

NodeList::~NodeList()
{
    // No notifications while the owner's handlers may already be gone.
    OnFocusChanged = nullptr;
    OnChange = nullptr;
    OnNewText = nullptr;
    if (m_edit.editor)
        m_edit.editor->removeEventFilter(this);
}

void NodeList::setColumns(const QList<NodeColumn> &columns)
{
    m_columns = columns;
    m_model->setColumns(columns);
    applyColumns();
}

void NodeList::applyColumns()
{
    QHeaderView *h = header();
    // Lowers the header's minimum to the smallest column minimum, counting a negative one as 0,
    // and never raises it. For example, a header minimum of 20 with column minimums of 10 and 40
    // gives 10.
    int smallest = h->minimumSectionSize();
    for (const NodeColumn &c : std::as_const(m_columns))
        smallest = qMin(smallest, qMax(0, c.minWidth));
    h->setMinimumSectionSize(smallest);
    // Guards only the clamping in columnResized; the remeasuring of wrapped rows still runs for
    // these resizes.
    m_adjustingColumns = true;
    for (int i = 0; i < m_columns.size(); ++i) {
        const NodeColumn &c = m_columns[i];
        // A column whose minimum is at least its maximum is fixed. The upper bound qMax makes it
        // take its minimum: with min 50, max 30 and width 100 it gets 50.
        const bool fixed = c.minWidth >= c.maxWidth;
        h->setSectionResizeMode(i, fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
        h->resizeSection(i, qBound(c.minWidth, c.width, qMax(c.minWidth, c.maxWidth)));
    }
    m_adjustingColumns = false;
}

void NodeList::columnResized(int column, int, int newSize)
{
    // A stretched last column takes its width from the view, so it is not clamped.
    const bool stretched = header()->stretchLastSection() && column == m_columns.size() - 1;
    if (!m_adjustingColumns && !stretched && column >= 0 && column < m_columns.size()) {
        const NodeColumn &c = m_columns[column];
        const int bounded = qBound(c.minWidth, newSize, qMax(c.minWidth, c.maxWidth));
        // With min 40 and max 200, a drag to 250 is resized to 200. That nested call comes back
        // through here within bounds and remeasures.
        if (bounded != newSize) {
            m_adjustingColumns = true;
            header()->resizeSection(column, bounded);
            m_adjustingColumns = false;
            return; // the nested resize has done the rest
        }
    }
    // Runs for in-range resizes and for the list's own resizes alike.
    if (m_model->variableHeight()) {
        // Wrapped text takes a new height in a new width.
        m_model->remeasureAll();
        scheduleDelayedItemsLayout();
    }
}

void NodeList::setMainColumn(int column)
{
    // A negative column becomes 0; there is no upper check here.
    m_mainColumn = qMax(0, column);
    viewport()->update();
}

int NodeList::mainColumn() const
{
    return m_mainColumn;
}

void NodeList::setLastColumnFills(bool fills)
{
    header()->setStretchLastSection(fills);
}

void NodeList::setHeaderHeight(int pixels)
{
    // Only the list's own header type honours a fixed height; updateGeometries then places the
    // viewport below it.
    if (auto *h = dynamic_cast<NodeListHeader *>(header()))
        h->setFixedHintHeight(pixels);
    updateGeometries();
}

void NodeList::setHeaderFont(const QFont &font)
{
    header()->setFont(font);
    updateGeometries();
}

void NodeList::setMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void NodeList::setDefaultNodeHeight(int pixels)
{
    m_model->setDefaultHeight(pixels);
}

void NodeList::setFocusAlwaysShown(bool shown)
{
    m_focusAlwaysShown = shown;
    viewport()->update();
}

void NodeList::setEmptyText(const QString &text)
{
    if (m_emptyText == text)
        return;
    m_emptyText = text;
    viewport()->update();
}

void NodeList::paintEvent(QPaintEvent *event)
{
    // The hint is drawn over the base painting, and only while there are no rows and a hint is
    // set.
    QTreeView::paintEvent(event);
    if (m_emptyText.isEmpty() || m_model->count() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const int margin = 3 * NodeListDelegate::kMarginH;
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_emptyText);
}

void NodeList::setVariableNodeHeight(bool variable)
{
    setUniformRowHeights(!variable);
    m_model->setVariableHeight(variable);
}

void NodeList::setClickToEdit(ClickToEdit mode, int delayMs)
{
    // A delay of zero or less turns click-editing off, and any click edit that is waiting is
    // dropped.
    m_clickToEdit = delayMs > 0 ? mode : ClickToEdit::Never;
    m_clickEditTimer->setInterval(qMax(0, delayMs));
    cancelClickEdit();
}

void NodeList::setStoreOnFocusOut(bool store)
{
    m_storeOnFocusOut = store;
}

void NodeList::setTextGuard(TextGuard guard)
{
    m_textGuard = std::move(guard);
}

int NodeList::columnTextWidth(int column) const
{
    if (column < 0 || column >= m_model->columnCount())
        return 0;
    // The section width less both horizontal margins, never below 0: a 100-pixel section gives 100
    // − 2·kMarginH.
    return qMax(0, header()->sectionSize(column) - 2 * NodeListDelegate::kMarginH);
}

QFont NodeList::rowFont() const
{
    return font();
}

int NodeList::wrappedTextHeight(const QString &text, int column) const
{
    const QFontMetrics metrics(rowFont());
    // The width is at least 1, and the height of 1 << 20 is large enough that the wrapped text is
    // not cut off.
    const QRect bounds(0, 0, qMax(1, columnTextWidth(column)), 1 << 20);
    // Uses the delegate's own flags, so the measurement matches how the cell draws its text.
    const int flags = NodeListDelegate::textFlags(Qt::AlignLeft, true);
    return metrics.boundingRect(bounds, flags, text).height() + 2 * NodeListDelegate::kMarginV;
}

bool NodeList::isCellTextCut(Node node, int column) const
{
    // A null or deleted handle gives -1 and so the answer false.
    const int row = indexOf(node);
    if (row < 0 || column < 0 || column >= m_model->columnCount())
        return false;
    QStyleOptionViewItem option;
    // Fills the option from the view's own font, palette and state, as a painted cell would get
    // them.
    initViewItemOption(&option);
    option.rect = visualRect(m_model->index(row, column));
    if (!option.rect.isValid())
        option.rect = QRect(0, 0, header()->sectionSize(column), m_model->rowHeight(row));
    return m_delegate->isTextCut(option, m_model->index(row, column));
}
