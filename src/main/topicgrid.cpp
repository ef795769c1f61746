/*
 * Builds and drives the topic property grid on TabSheet1: a two-column NodeList with labels on the
 * left and the shown topic's values on the right, one row per Row value. ShowTopicProperties adds
 * the rows, each carrying the topic as Item. The NodeList callbacks then fetch the text and allow
 * editing only from the name row down. They also write edits back into the topic in the code page,
 * size the list rows to their wrapped text and colour the two fixed rows. Each edit that changes
 * the topic becomes one history step. Selecting a row opens its editor through a queued call.
 */
#include "main.h"

#include "data/integer.h"
#include "data/today.h"
#include "data/win1250.h"
#include "planhistory.h"
#include "platform/anchors.h"
#include "platform/controls.h"
#include "platform/nodelist.h"
#include "storableguard.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The enum order is the grid's row order and indexes kLabels. ShowTopicProperties adds exactly
// RowCount rows, so a node's index is its Row.
enum Row {
    RowPredmet,
    RowRazred,
    RowNaziv,
    RowMjesec,
    RowGodina,
    RowKeywords,
    RowAktivnosti,
    RowKorelacija,
    RowCjelina,
    RowBrSati,
    RowCount
};

const char *const kLabels[RowCount] = {"Predmet",        "Razred",     "Naziv teme", "Mjesec",  "Godina",
                                       "Ključne riječi", "Aktivnosti", "Korelacija", "Cjelina", "Broj sati"};

// The four list rows, RowKeywords to RowCjelina, must stay contiguous in the enum for this range
// test.
bool isMultiLine(int row)
{
    return row >= RowKeywords && row <= RowCjelina;
}

// Any row other than the three named lists falls through to Cjelina, so callers pass only
// multi-line rows.
const LineList &listOf(const tema &t, int row)
{
    switch (row) {
    case RowKeywords:
        return t.Keywords;
    case RowAktivnosti:
        return t.Aktivnosti;
    case RowKorelacija:
        return t.Korelacija;
    default:
        return t.Cjelina;
    }
}

LineList &listOf(tema &t, int row)
{
    // t is non-const here, so the reference returned by the const overload may be written through.
    return const_cast<LineList &>(listOf(std::as_const(t), row));
}

// The widgets break lines at LF; the list's text form uses CR LF.
QString listText(const LineList &list)
{
    QString text = Win1250::toUnicode(list.text());
    // For example, "a\r\nb" is shown as "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

void TMainForm::buildTopicGrid()
{
    TemaTree = new NodeList(TabSheet1);
    Controls::name(TemaTree, "TemaTree", QStringLiteral("Svojstva teme"));
    NodeColumn label;
    label.caption = QStringLiteral("Svojstvo");
    // The label column is fixed at 110. The value column starts at 200 and, as the last column,
    // takes the rest of the width.
    label.width = label.minWidth = label.maxWidth = 110;
    label.alignment = Qt::AlignCenter;
    label.background = QColor(246, 243, 231);
    NodeColumn value;
    value.caption = QStringLiteral("Podatak");
    value.width = value.minWidth = 200;
    TemaTree->setColumns({label, value});
    TemaTree->setMainColumn(1);
    TemaTree->setLastColumnFills(true);
    TemaTree->setHeaderHeight(22);
    TemaTree->setHeaderFont(Controls::font(QStringLiteral("Arial"), 12, true));
    TemaTree->setMultiSelect(false);
    TemaTree->setVariableNodeHeight(true);
    TemaTree->setClickToEdit(NodeList::ClickToEdit::SelectedRow, 500);
    TemaTree->setStoreOnFocusOut(false);
    // Every edit passes the stored-value guard, which also keeps one-line rows to one line.
    TemaTree->setTextGuard(storableTextGuard());
    TemaTree->OnGetText = [this](Node n, int c, QString &text) { TemaTreeGetText(n, c, text); };
    TemaTree->OnEditing = [this](Node n, int c, bool &allowed) { TemaTreeEditing(n, c, allowed); };
    TemaTree->OnNewText = [this](Node n, int c, const QString &text) { TemaTreeNewText(n, c, text); };
    TemaTree->OnMeasureItem = [this](Node n, int &height) { TemaTreeMeasureItem(n, height); };
    TemaTree->OnPaintText = [this](Node n, int c, QFont &f, QColor &color, bool selected) {
        TemaTreePaintText(n, c, f, color, selected);
    };
    TemaTree->OnChange = [this](Node n) { TemaTreeChange(n); };
    Anchors::place(TemaTree, QRect(209, 10, 346, 266), kTabDesign,
                   Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);

    setTabOrder(TemeTree, RazrediFilter);
    setTabOrder(RazrediFilter, TemaTree);
}

void TMainForm::ShowTopicProperties(tema *topic)
{
    // Clearing first drops the previous topic's rows before the new ones are added.
    TemaTree->clear();
    m_gridTopic = topic;
    TemaTree->beginUpdate();
    for (int row = 0; row < RowCount; ++row) {
        // Multi-line rows start at height 60 and the rest at 20. TemaTreeMeasureItem later grows
        // the list rows to fit their text.
        const Node node = TemaTree->addChild({3, topic}, isMultiLine(row) ? 60 : 20);
        TemaTree->setNodeMultiLine(node, isMultiLine(row));
    }
    TemaTree->endUpdate();
}

void TMainForm::ClearTopicProperties()
{
    TemaTree->clear();
    m_gridTopic = nullptr;
}

void TMainForm::TemaTreeGetText(Node node, int column, QString &cellText)
{
    NodeData *data = TemaTree->nodeData(node);
    if (!data || !data->Item)
        return;
    const tema &t = *static_cast<tema *>(data->Item);
    const int row = TemaTree->indexOf(node);
    if (row < 0 || row >= RowCount)
        return;
    if (column == 0) {
        cellText = QString::fromUtf8(kLabels[row]);
        return;
    }
    if (column != 1)
        return;
    switch (row) {
    case RowPredmet:
        // The subject row shows the form's subject field rather than the topic's own Predmet.
        cellText = PredmetNaziv->text();
        break;
    case RowRazred:
        cellText = Win1250::toUnicode(t.Razred);
        break;
    case RowNaziv:
        cellText = Win1250::toUnicode(t.Naziv);
        break;
    case RowMjesec:
        cellText = QString::number(t.Mjesec);
        break;
    case RowGodina:
        cellText = QString::number(t.Godina);
        break;
    case RowBrSati:
        cellText = Win1250::toUnicode(t.BrSati);
        break;
    default:
        cellText = listText(listOf(t, row));
        break;
    }
}

void TMainForm::TemaTreeEditing(Node node, int column, bool &allowed)
{
    // The label column never edits, and the Predmet and Razred rows above RowNaziv are shown but
    // fixed.
    allowed = column != 0 && TemaTree->indexOf(node) >= RowNaziv;
}

void TMainForm::TemaTreeNewText(Node node, int column, const QString &newText)
{
    NodeData *data = TemaTree->nodeData(node);
    if (column == 1 && data && data->Item) {
        tema &t = *static_cast<tema *>(data->Item);
        const PlanView before = m_history->view();
        // The copy taken before the switch lets the step compare the topic and restore it on undo.
        const tema old = t;
        const int row = TemaTree->indexOf(node);
        const QByteArray text = Win1250::fromUnicode(newText);
        switch (row) {
        case RowNaziv:
            t.Naziv = text;
            break;
        case RowMjesec:
            // Unreadable text becomes 1, then the value is clamped to 1..12: "13" gives 12, "0"
            // gives 1, "abc" gives 1.
            t.Mjesec = qBound(1, readInteger(text, LeadingSpaces::Allowed).value_or(1), 12);
            break;
        case RowGodina:
            // Unreadable text gives the current year, and the year is not bounded.
            t.Godina = readInteger(text, LeadingSpaces::Allowed).value_or(Today::date().year());
            break;
        case RowKeywords:
        case RowAktivnosti:
        case RowKorelacija:
        case RowCjelina:
            listOf(t, TemaTree->indexOf(node)).setText(text);
            break;
        case RowBrSati:
            t.BrSati = text;
            break;
        default:
            break;
        }
        // A text that comes to the stored value (13 for a month of 12) is no step.
        if (old != t && row >= 0 && row < RowCount)
            m_history->changed<tema>(
                before, QStringLiteral("Izmjena: %1").arg(QString::fromUtf8(kLabels[row])), {{&t, old, t}});
    }
    // This row and the focused row of the topic list are repainted, since the list shows the
    // topic's name.
    TemaTree->invalidateNode(node);
    if (const Node focused = TemeTree->focusedNode())
        TemeTree->invalidateNode(focused);
}

void TMainForm::TemaTreeMeasureItem(Node node, int &nodeHeight)
{
    if (!isMultiLine(TemaTree->indexOf(node)))
        return;
    QString text;
    TemaTreeGetText(node, 1, text);
    // A list row is never lower than its initial 60, and longer text that wraps makes it taller.
    nodeHeight = qMax(TemaTree->wrappedTextHeight(text, 1), 60);
}

void TMainForm::TemaTreePaintText(Node node, int column, QFont &font, QColor &color, bool selected)
{
    if (column == 0) {
        font.setBold(true);
        return;
    }
    const int row = TemaTree->indexOf(node);
    if (column == 1 && (row == RowPredmet || row == RowRazred))
        color = selected ? QColor(255, 255, 0) : QColor(0, 0, 255);
}

void TMainForm::TemaTreeChange(Node node)
{
    // No editor opens while the user is typing to search the rows.
    if (!node || TemaTree->isIncrementalSearching())
        return;
    // Opening the editor inside the selection notification would fight the
    // click that caused it; it opens once that has been handled.
    QMetaObject::invokeMethod(
        this, [this, node]() { WMEditValue(node); }, Qt::QueuedConnection);
}

void TMainForm::WMEditValue(Node node)
{
    // The grid may have been refilled meanwhile: a row it no longer holds is
    // left alone.
    if (TemaTree->indexOf(node) < 0 || TemaTree->isEditing())
        return;
    TemaTree->setFocusedNode(node);
    TemaTree->editNode(node, 1);
}
