/*
 * Provides a search field that, while it has keyboard focus and holds text, covers a given widget
 * with a panel of found topics. Each text change, focus gain or tick of the all-plans box runs the
 * search callback. Its results go into FoundTopicsModel and are drawn by FoundTopicDelegate. The
 * panel's list never takes focus: the arrow keys and Enter are forwarded from the box, Escape
 * empties the box and gives focus back, and losing focus hides the panel. The results hold raw
 * pointers to topics, so the model is emptied whenever the panel hides or the plan may change.
 */
#include "findbox.h"

#include "data/monthnames.h"
#include "data/records.h"
#include "recordtext.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Its class, month and year.
QString placeOf(const FoundTopic &found)
{
    // Dereferenced without a check: each result is expected to point at a topic that still exists,
    // which is why the model is emptied whenever the plan may be changing.
    const tema &t = *found.topic;
    QString detail = oneLineText(t.Razred);
    if (!found.listed)
        detail += QStringLiteral(" (nije u popisu razreda)");
    return detail + QStringLiteral(" · ") + monthNameHr(t.Mjesec) + u' ' + QString::number(t.Godina) + u'.';
}

// The same after its plan, where the search covers several.
QString detailOf(const FoundTopic &found)
{
    // Results of the open plan have an empty plan name, so they get only the place; others get the
    // plan name, " · ", then the place.
    return found.plan.isEmpty() ? placeOf(found) : found.plan + QStringLiteral(" · ") + placeOf(found);
}

// PlaceRole is Qt::UserRole + 1 and PlanRole follows it, so neither clashes with Qt's own roles.
enum Role { PlaceRole = Qt::UserRole + 1, PlanRole };

} // namespace

// The results: references to topics, read only while the search is open; the
// box drops them whenever the plan may be changing.
class FoundTopicsModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // A full reset rather than row inserts: every new search replaces the whole list, and the view
    // drops its current index, which runSearch sets again.
    void setResults(QList<FoundTopic> results)
    {
        beginResetModel();
        m_results = std::move(results);
        endResetModel();
    }
    const FoundTopic &at(int row) const { return m_results.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat list: any valid parent has no children.
        return parent.isValid() ? 0 : int(m_results.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rejects invalid indexes and child indexes before the row is used in at().
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const FoundTopic &found = m_results.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return oneLineText(found.topic->Naziv);
        case PlaceRole:
            return placeOf(found);
        case PlanRole:
            return found.plan;
        case Qt::AccessibleTextRole:
            // Screen readers get the title and the detail in one string, since the delegate paints
            // the detail in extra lines that carry no text role of their own.
            return oneLineText(found.topic->Naziv) + QStringLiteral(", ") + detailOf(found);
        case Qt::ToolTipRole:
            // Converted to rich text without wrapping, so a long title shows whole on one line.
            return Qt::convertFromPlainText(oneLineText(found.topic->Naziv) + u'\n' + detailOf(found),
                                            Qt::WhiteSpaceNoWrap);
        default:
            return {};
        }
    }

private:
    QList<FoundTopic> m_results;
};

namespace {

// Two lines a result: the title, and below it in grey its class, month and
// year; three where the search covers several plans, its plan between.
class FoundTopicDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Example: with a font height of 16, a result without a plan is 2 × 16 + 6 = 38 pixels
        // high and one with a plan is 54. The extra 6 matches the 3-pixel inset at the top and
        // bottom in paint.
        const int lines = index.data(PlanRole).toString().isEmpty() ? 2 : 3;
        return {option.rect.width(), lines * option.fontMetrics.height() + 6};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        // The title is taken out of the style option and the text cleared, so the style draws only
        // the background, selection and focus. The lines are then drawn here.
        initStyleOption(&opt, index);
        const QString title = opt.text;
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

        const bool selected = opt.state & QStyle::State_Selected;
        // The same 3-pixel top and bottom inset that sizeHint adds to the height.
        const QRect area = opt.rect.adjusted(4, 3, -4, -3);
        const int line = opt.fontMetrics.height();
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRect(area.left(), area.top(), area.width(), line),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(title, Qt::ElideRight, area.width()));
        // Detail lines are greyed unless the row is selected. On a selected row they use the
        // highlighted text colour so they stay readable on the highlight.
        painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText)
                                 : opt.palette.color(QPalette::PlaceholderText));
        int top = area.top() + line;
        // Plan comes before place, so a plan name sits between title and place. An empty plan is
        // skipped and leaves two lines, as sizeHint expects.
        for (const int role : {int(PlanRole), int(PlaceRole)}) {
            const QString detail = index.data(role).toString();
            if (detail.isEmpty())
                continue;
            painter->drawText(QRect(area.left(), top, area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                              opt.fontMetrics.elidedText(detail, Qt::ElideRight, area.width()));
            top += line;
        }
        painter->restore();
    }
};

} // namespace

FindBox::FindBox(QWidget *parent, QWidget *covered, Search search)
    : QLineEdit(parent), m_search(std::move(search)), m_covered(covered)
{
    setPlaceholderText(QStringLiteral("Traži (Ctrl+F)"));
    setClearButtonEnabled(true);
    // A leading icon inside the field, not a clickable action that does anything.
    addAction(QIcon(QStringLiteral(":/icons/find.svg")), QLineEdit::LeadingPosition);

    // The panel is a sibling of the box under the same parent, not a popup, so showing it does not
    // take focus from the box.
    m_panel = new QFrame(parent);
    m_panel->setObjectName(QStringLiteral("TraziRezultati"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setAutoFillBackground(true);
    m_panel->hide();
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_count = new QLabel(m_panel);
    m_count->setObjectName(QStringLiteral("TraziBroj"));
    m_count->setTextFormat(Qt::PlainText);
    m_count->setContentsMargins(4, 3, 4, 3);
    QFont bold = m_count->font();
    bold.setBold(true);
    m_count->setFont(bold);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 4, 0);
    top->addWidget(m_count, 1);
    m_allPlans = new QCheckBox(QStringLiteral("S&vi planovi"), m_panel);
    m_allPlans->setObjectName(QStringLiteral("TraziSviPlanovi"));
    m_allPlans->setAccessibleName(QStringLiteral("Svi planovi"));
    m_allPlans->setToolTip(QStringLiteral("Traži u svim vašim planovima, ne samo u ovome (Alt+V)"));
    // The keyboard stays in the box, which would close the search if it lost it.
    m_allPlans->setFocusPolicy(Qt::NoFocus);
    m_allPlans->hide();
    top->addWidget(m_allPlans);
    layout->addLayout(top);
    m_note = new QLabel(m_panel);
    m_note->setObjectName(QStringLiteral("TraziNapomena"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setContentsMargins(4, 0, 4, 3);
    m_note->hide();
    layout->addWidget(m_note);

    // The model and view belong to the panel and are deleted with it.
    m_model = new FoundTopicsModel(m_panel);
    m_view = new QListView(m_panel);
    m_view->setObjectName(QStringLiteral("TraziPopis"));
    m_view->setAccessibleName(QStringLiteral("Pronađene teme"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new FoundTopicDelegate(m_view));
    // Every row gets the height of one, which holds while a search's results all have a plan name
    // or all lack one.
    m_view->setUniformItemSizes(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The keyboard stays in the box; the arrow keys reach the list from there.
    m_view->setFocusPolicy(Qt::NoFocus);
    // Lets the tooltip follow the row under the pointer.
    m_view->setMouseTracking(true);
    // Long titles are cut short with "…"; the tooltip holds them whole.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_view, 1);
    // A click chooses the row directly. The keyboard path through keyPressEvent reaches the same
    // choose().
    connect(m_view, &QListView::clicked, this, [this](const QModelIndex &index) { choose(index.row()); });

    connect(this, &QLineEdit::textChanged, this, &FindBox::runSearch);
    // The search runs again first, so the results match the new tick before listeners hear of it.
    connect(m_allPlans, &QCheckBox::toggled, this, [this](bool ticked) {
        runSearch();
        emit allPlansToggled(ticked);
    });
    // Keeps the panel over the covered widget when it moves or resizes; see eventFilter.
    m_covered->installEventFilter(this);
}

void FindBox::openSearch()
{
    // Only when focus comes from elsewhere, so a second Ctrl+F does not record the box itself as
    // the place to return to.
    if (!hasFocus())
        m_returnFocus = QApplication::focusWidget();
    // If the box lacked focus, focusInEvent also runs the search. The explicit call below covers
    // the case where it already had focus.
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
    runSearch();
}

void FindBox::closeSearch()
{
    // Hiding before clear() empties the model first. clear() then fires textChanged, whose
    // runSearch finds an empty query and hides again.
    hideResults();
    clear();
    // QPointer becomes null if the widget is deleted. A deleted or hidden widget falls back to the
    // covered widget.
    QWidget *back = m_returnFocus && m_returnFocus->isVisible() ? m_returnFocus.data() : m_covered;
    m_returnFocus = nullptr;
    back->setFocus(Qt::OtherFocusReason);
}

void FindBox::planChanged()
{
    // With the panel hidden the model is already empty, and the next focus or text change searches
    // afresh.
    if (!m_panel->isVisible())
        return;
    // Dropped at once because the results point into records the change may free.
    m_model->setResults({});
    // Several changes within one pass of the event loop lead to a single search.
    if (m_searchPending)
        return;
    m_searchPending = true;
    // Queued so the search runs after the current change has finished, against the plan as it ends
    // up.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            m_searchPending = false;
            // The panel may have closed in the meantime; then nothing is searched.
            if (m_panel->isVisible())
                runSearch();
        },
        Qt::QueuedConnection);
}

void FindBox::offerAllPlans(bool ticked)
{
    // Blocks toggled, so setting the box from outside neither re-runs the search nor echoes
    // allPlansToggled back.
    const QSignalBlocker quiet(m_allPlans);
    m_allPlans->setChecked(ticked);
    m_allPlans->show();
}

bool FindBox::allPlans() const
{
    // Offered or not, not whether the results show now.
    return !m_allPlans->isHidden() && m_allPlans->isChecked();
}

bool FindBox::resultsShown() const
{
    return m_panel->isVisible();
}

void FindBox::runSearch()
{
    const QString query = text().trimmed();
    // Example: "  tema  " trims to "tema". Whitespace alone trims to empty and hides the panel,
    // and so does any change while the box lacks focus.
    if (query.isEmpty() || !hasFocus()) {
        hideResults();
        return;
    }
    const FoundTopics found = m_search(query);
    const QList<FoundTopic> &results = found.topics;
    // Replaces the old results before the count and note labels change, so all three describe the
    // same search.
    m_model->setResults(results);
    m_note->setText(found.note);
    m_note->setVisible(!found.note.isEmpty());
    m_count->setText(results.isEmpty() ? QStringLiteral("Nijedna tema ne sadrži taj tekst.")
                                       : QStringLiteral("Pronađeno: %1").arg(results.size()));
    // The first result becomes current, so Enter right after typing chooses it.
    if (!results.isEmpty())
        m_view->setCurrentIndex(m_model->index(0, 0));
    // Placed and raised only when first shown. Later moves of the covered widget are handled by
    // eventFilter.
    if (!m_panel->isVisible()) {
        placeResults();
        m_panel->show();
        // Raised above its siblings, which include the covered widget, so the panel is drawn on
        // top.
        m_panel->raise();
    }
}

void FindBox::hideResults()
{
    m_panel->hide();
    // Emptying the model releases the topic pointers along with the shared plan records the
    // results keep.
    m_model->setResults({});
}

void FindBox::placeResults()
{
    // geometry() is in the covered widget's parent's coordinates, so this lines the panel up with
    // it when both share the panel's parent.
    m_panel->setGeometry(m_covered->geometry());
}

void FindBox::choose(int row)
{
    // Rejects -1, which Enter yields when the list has no current row.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Copied before hideResults empties the model, which would destroy the result being referred
    // to.
    const FoundTopic found = m_model->at(row);
    hideResults();
    // The chooser of the topic decides where focus goes next. A later closeSearch falls back to
    // the covered widget instead of an old one.
    m_returnFocus = nullptr;
    emit topicChosen(found);
}

void FindBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        closeSearch();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Returns without calling QLineEdit, so Return is consumed here whether or not the panel
        // shows.
        if (m_panel->isVisible())
            choose(m_view->currentIndex().row());
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The list has no focus, so its keyboard navigation is driven by forwarding these keys.
        // Without the panel they are swallowed.
        if (m_panel->isVisible())
            QApplication::sendEvent(m_view, event);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void FindBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Coming back to a box that still holds text shows the results again.
    runSearch();
}

void FindBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The box's own context menu leaves the results where they are.
    if (event->reason() != Qt::PopupFocusReason)
        hideResults();
}

bool FindBox::eventFilter(QObject *watched, QEvent *event)
{
    // Move and resize keep the panel's geometry equal to the covered widget's. Returning the base
    // result lets the covered widget still get the events.
    if (watched == m_covered && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeResults();
    return QLineEdit::eventFilter(watched, event);
}
