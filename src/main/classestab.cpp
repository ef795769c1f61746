/*
 * Builds the classes tab of the main form and handles its events. The tab holds a tree of classes
 * with add, delete and move buttons, a subject name edit, and a group of print settings: teacher,
 * subtitle, printer and a printer-setup box. The tree holds no names of its own. Each row is tied
 * by position to the record at the same index in Razredi, and its text is read and written through
 * the three callbacks. Every change to the list repaints or re-ties the rows, refreshes the class
 * filter and records a step in m_history. Each step takes the view from before the change, so it
 * can be undone. buildClassesTab must run before the other methods here, since they use the
 * widgets it creates.
 */
#include "main.h"

#include "data/win1250.h"
#include "planhistory.h"
#include "platform/anchors.h"
#include "platform/boxes.h"
#include "platform/controls.h"
#include "platform/nodelist.h"
#include "platform/printerobject.h"
#include "platform/textguard.h"
#include "storableguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

// Design size of the print-settings group, the same as GroupBox1's rectangle. The group's children
// are placed against it, while widgets on the tab itself use kTabDesign.
const QSize kGroupDesign(340, 129);

// A one-line edit for a stored value: it takes the value whole, however long
// (a line edit cuts at 32767 characters unless told otherwise), and keeps to
// the input rule.
QLineEdit *valueEdit(QWidget *parent, const char *objectName, const QString &caption)
{
    auto *edit = new QLineEdit(parent);
    Controls::name(edit, objectName, caption);
    edit->setMaxLength(std::numeric_limits<int>::max());
    installTextGuard(edit, storableTextGuard());
    return edit;
}

// A one-line edit with its label three pixels to the left, as the group's
// labelled edits are drawn.
QLineEdit *labelledEdit(QWidget *parent, const char *objectName, const QString &caption, const QRect &rect)
{
    QLineEdit *edit = valueEdit(parent, objectName, caption);
    Anchors::place(edit, rect, kGroupDesign);
    auto *label = new QLabel(caption, parent);
    label->setBuddy(edit);
    label->adjustSize();
    // The label is right-aligned 3 pixels before the edit and centred on it vertically. For
    // example, with the rect (99, 23, 142, 21) and a 40×15 label, the label's top-left is at (56,
    // 26).
    Anchors::place(
        label,
        QRect(QPoint(rect.left() - 3 - label->width(), rect.top() + (rect.height() - label->height()) / 2),
              label->size()),
        kGroupDesign);
    return edit;
}

} // namespace

// Widgets are placed in the tab's design coordinates. Each one is created before it is used as a
// buddy, a shortcut target or a stop in the tab order.
void TMainForm::buildClassesTab()
{
    QWidget *tab = TabSheet2;
    const QFont labelFont = Controls::font(QStringLiteral("Arial"), 13, true);

    Label2 = new QLabel(QStringLiteral("Razredi:"), tab);
    Controls::name(Label2, "Label2", Label2->text());
    Label2->setFont(labelFont);
    // Sized to its text first, so the rectangle placed below fits the caption in the bold font.
    Label2->adjustSize();
    Anchors::place(Label2, QRect(QPoint(13, 12), Label2->size()), kTabDesign);

    BitBtn2 = Controls::pictureButton(tab, "BitBtn2", QStringLiteral("cylinder-add"),
                                      QStringLiteral("Dodaj razred/kategoriju u popis"));
    // The four buttons sit in two pairs, add/delete and up/down, with a 6-pixel gap between them.
    // The last one ends at x 196, in line with the tree's right edge (13 + 184).
    Anchors::place(BitBtn2, QRect(78, 6, 28, 25), kTabDesign);
    connect(BitBtn2, &QPushButton::clicked, this, &TMainForm::BitBtn2Click);
    BitBtn3 = Controls::pictureButton(tab, "BitBtn3", QStringLiteral("cylinder-remove"),
                                      QStringLiteral("Obriši označeni razred iz popisa"));
    Anchors::place(BitBtn3, QRect(106, 6, 28, 25), kTabDesign);
    connect(BitBtn3, &QPushButton::clicked, this, &TMainForm::BitBtn3Click);
    BitBtn6 =
        Controls::pictureButton(tab, "BitBtn6", QStringLiteral("move-up"), QStringLiteral("Pomakni gore"));
    Anchors::place(BitBtn6, QRect(140, 6, 28, 25), kTabDesign);
    connect(BitBtn6, &QPushButton::clicked, this, &TMainForm::BitBtn6Click);
    BitBtn7 =
        Controls::pictureButton(tab, "BitBtn7", QStringLiteral("move-down"), QStringLiteral("Pomakni dolje"));
    Anchors::place(BitBtn7, QRect(168, 6, 28, 25), kTabDesign);
    connect(BitBtn7, &QPushButton::clicked, this, &TMainForm::BitBtn7Click);

    RazrediTree = new NodeList(tab);
    Controls::name(RazrediTree, "RazrediTree", QStringLiteral("Razred - kategorija"));
    NodeColumn column;
    column.caption = QStringLiteral("Razred - kategorija");
    column.width = 180;
    RazrediTree->setColumns({column});
    // The single 180-wide column stretches to the tree's full width.
    RazrediTree->setLastColumnFills(true);
    RazrediTree->setHeaderHeight(22);
    RazrediTree->setHeaderFont(Controls::font(QStringLiteral("Arial"), 12, true));
    RazrediTree->setDefaultNodeHeight(18);
    RazrediTree->setMultiSelect(false);
    // Delete and a new name act on the focused row; it stays marked.
    RazrediTree->setFocusAlwaysShown(true);
    RazrediTree->setClickToEdit(NodeList::ClickToEdit::FocusedRow, 500);
    RazrediTree->setStoreOnFocusOut(true);
    // Class names are held to the same input rule as the other stored values.
    RazrediTree->setTextGuard(storableTextGuard());
    // Init ties a row to its record, GetText shows the record's name, and NewText stores an edited
    // name.
    RazrediTree->OnInitNode = [this](Node n) { RazrediTreeInitNode(n); };
    RazrediTree->OnGetText = [this](Node n, int c, QString &text) { RazrediTreeGetText(n, c, text); };
    RazrediTree->OnNewText = [this](Node n, int c, const QString &text) { RazrediTreeNewText(n, c, text); };
    // Not anchored on the right, so the tree keeps its width and grows only in height with the
    // tab.
    Anchors::place(RazrediTree, QRect(13, 34, 184, 242), kTabDesign,
                   Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
    // Keys for the picture buttons, which the Tab key passes by; an open
    // name editor keeps Insert and Delete for itself.
    Controls::shortcut(RazrediTree, Qt::Key_Insert, Qt::WidgetShortcut, BitBtn2);
    Controls::shortcut(RazrediTree, Qt::Key_Delete, Qt::WidgetShortcut, BitBtn3);
    Controls::shortcut(RazrediTree, Qt::ALT | Qt::Key_Up, Qt::WidgetShortcut, BitBtn6);
    Controls::shortcut(RazrediTree, Qt::ALT | Qt::Key_Down, Qt::WidgetShortcut, BitBtn7);

    PredmetNaziv = valueEdit(tab, "PredmetNaziv", QStringLiteral("Naziv predmeta:"));
    Anchors::place(PredmetNaziv, QRect(211, 34, 178, 21), kTabDesign);
    auto *subjectLabel = new QLabel(QStringLiteral("Naziv predmeta:"), tab);
    subjectLabel->setFont(labelFont);
    subjectLabel->setBuddy(PredmetNaziv);
    subjectLabel->adjustSize();
    // Unlike the group's labels, this one sits above its edit, 5 pixels clear. A 16-pixel-high
    // label, for example, gets its top at y 13.
    Anchors::place(subjectLabel, QRect(QPoint(211, 34 - 5 - subjectLabel->height()), subjectLabel->size()),
                   kTabDesign);

    GroupBox1 = new QGroupBox(QStringLiteral("Postavke ispisa na pisač:"), tab);
    Controls::name(GroupBox1, "GroupBox1", GroupBox1->title());
    Anchors::place(GroupBox1, QRect(210, 147, 340, 129), kTabDesign);

    // Both edits, the printer box and the checkbox share the left edge at x 99, so their labels
    // line up before it.
    Ucitelj = labelledEdit(GroupBox1, "Ucitelj", QStringLiteral("Učitelj:"), QRect(99, 23, 142, 21));
    Podnaslov =
        labelledEdit(GroupBox1, "Podnaslov", QStringLiteral("Škola/podnaslov:"), QRect(99, 46, 227, 21));

    Label5 = new QLabel(QStringLiteral("Pisač:"), GroupBox1);
    Controls::name(Label5, "Label5", Label5->text());
    Label5->adjustSize();
    Anchors::place(Label5, QRect(QPoint(66, 83), Label5->size()), kGroupDesign);
    Pisaci = new QComboBox(GroupBox1);
    Controls::name(Pisaci, "Pisaci", QStringLiteral("Pisač"));
    // Only installed printers can be chosen; no name can be typed.
    Pisaci->setEditable(false);
    Label5->setBuddy(Pisaci);
    Anchors::place(Pisaci, QRect(99, 79, 228, 21), kGroupDesign);
    // activated fires only when the user picks an entry, so an index set in code does not reach
    // PisaciSelect.
    connect(Pisaci, &QComboBox::activated, this, &TMainForm::PisaciSelect);

    PrintSettings = new QCheckBox(QStringLiteral("&Podešavanje pisača prije ispisa"), GroupBox1);
    Controls::name(PrintSettings, "PrintSettings", QStringLiteral("Podešavanje pisača prije ispisa"));
    // Our stand-in font runs wider than the one the box was sized for.
    Anchors::place(PrintSettings, QRect(99, 104, qMax(181, PrintSettings->sizeHint().width()), 17),
                   kGroupDesign);

    // The picture buttons are left out of this chain; they are reached through the tree's
    // shortcuts.
    setTabOrder(PredmetNaziv, RazrediTree);
    setTabOrder(RazrediTree, Ucitelj);
    setTabOrder(Ucitelj, Podnaslov);
    setTabOrder(Podnaslov, Pisaci);
    setTabOrder(Pisaci, PrintSettings);
    buildTopicCopyButtons();
}

void TMainForm::fillPrinterList()
{
    // Cleared first, so a repeated call does not list the printers twice.
    Pisaci->clear();
    Pisaci->addItems(Printers::names());
    // With no printers the index stays at -1, which is when the placeholder text is shown.
    if (Pisaci->count() > 0)
        Pisaci->setCurrentIndex(Printers::index());
    // Shown only while nothing is chosen, which with printers installed is
    // never for long: the data file's printer, when there, is chosen next.
    Pisaci->setPlaceholderText(Pisaci->count() > 0 ? QString()
                                                   : QStringLiteral("Nije instaliran nijedan pisač"));
}

void TMainForm::RazrediTreeInitNode(Node node)
{
    NodeData *data = RazrediTree->nodeData(node);
    if (!data)
        return;
    // If the row is beyond the list's end, Item is left as it was. GetText and NewText then act
    // only when Item is not null.
    data->tag = 0;
    // The row's position is the record's index: row 2 shows Razredi->at(2).
    const int row = RazrediTree->indexOf(node);
    if (row >= 0 && row < Razredi->count())
        data->Item = Razredi->at(row);
}

void TMainForm::RazrediTreeGetText(Node node, int column, QString &cellText)
{
    // Cleared first, so columns other than 0, and rows without a record, show nothing.
    cellText.clear();
    if (column != 0)
        return;
    // Names are stored as Windows-1250 bytes and converted only for display.
    if (NodeData *data = RazrediTree->nodeData(node); data && data->Item)
        cellText = Win1250::toUnicode(static_cast<razred *>(data->Item)->Naziv);
}

void TMainForm::RazrediTreeNewText(Node node, int column, const QString &newText)
{
    NodeData *data = RazrediTree->nodeData(node);
    if (column != 0 || !data || !data->Item)
        return;
    const PlanView before = m_history->view();
    auto *r = static_cast<razred *>(data->Item);
    // A copy of the record as it was, kept for the undo step.
    const razred old = *r;
    r->Naziv = Win1250::fromUnicode(newText);
    RazrediTree->invalidateNode(node);
    // Class names feed the filter, so a rename must reach it.
    RefreshClassFilter();
    // An editor closed on the same name records no step.
    if (r->Naziv != old.Naziv)
        m_history->changed<razred>(before, QStringLiteral("Preimenovanje razreda"), {{r, old, *r}});
}

void TMainForm::BitBtn2Click()
{
    const PlanView before = m_history->view();
    auto r = std::make_unique<razred>();
    // With three classes in the list, the new one is named "Razred4".
    r->Naziv = "Razred" + QByteArray::number(Razredi->count() + 1);
    razred *added = Razredi->append(std::move(r));
    // The tree gets one root row per record, and the rows are re-tied by position, so the new last
    // row shows the appended class.
    RazrediTree->setRootNodeCount(int(Razredi->count()));
    RazrediTree->reinitNodes();
    RefreshClassFilter();
    m_history->added(before, QStringLiteral("Dodavanje razreda"), {added}, {});
}

void TMainForm::BitBtn3Click()
{
    const Node node = RazrediTree->focusedNode();
    NodeData *data = RazrediTree->nodeData(node);
    // Without a focused row that has a record, nothing happens and no question is asked.
    if (!data || !data->Item)
        return;
    auto *r = static_cast<razred *>(data->Item);
    // The question opens centred on the screen, hence no parent.
    if (!Boxes::confirm(nullptr, QStringLiteral("Jeste li sigurni da želite obrisati kategoriju/razred ") +
                                     Win1250::toUnicode(r->Naziv) + QStringLiteral(" iz popisa?")))
        return;
    // The view is taken only after the question is confirmed, so a refusal leaves the history
    // untouched.
    const PlanView before = m_history->view();
    RazrediTree->deleteNode(node);
    // The step keeps the record, so that an undo can put it back.
    std::unique_ptr<PlanStep> step = m_history->remove(before, QStringLiteral("Brisanje razreda"), {r}, {});
    // The rows are re-tied by position to the list as it stands after the step.
    RazrediTree->reinitNodes();
    RefreshClassFilter();
    // The step is recorded last, once the tree and the filter match the list.
    m_history->record(std::move(step));
}

namespace {

// Exchanges the selected class with its neighbour; the selection follows the
// class, the focus stays on its row. True when there was a neighbour.
bool moveSelectedClass(NodeList *tree, RazredList &razredi, bool up)
{
    // Works on the selected row, while the delete button works on the focused one.
    const Node row = tree->firstSelected();
    if (!row)
        return false;
    const Node neighbour = up ? tree->previousNode(row) : tree->nextNode(row);
    if (!neighbour)
        return false;
    // Both indices are looked up by record pointer, not by row position.
    const qsizetype i = razredi.indexOf(static_cast<razred *>(tree->nodeData(row)->Item));
    const qsizetype j = razredi.indexOf(static_cast<razred *>(tree->nodeData(neighbour)->Item));
    if (i >= 0 && j >= 0)
        razredi.exchange(i, j);
    // After the re-tie the neighbour row shows the moved class, so the selection moves with it.
    // Moving up from row 2, for example, swaps records 1 and 2, and row 1 becomes selected.
    tree->setSelected(row, false);
    tree->setSelected(neighbour, true);
    tree->reinitNodes();
    // Both rows are repainted, since their texts have traded places.
    tree->invalidateNode(row);
    tree->invalidateNode(neighbour);
    return true;
}

} // namespace

void TMainForm::BitBtn6Click()
{
    moveClass(true);
}

void TMainForm::BitBtn7Click()
{
    moveClass(false);
}

void TMainForm::moveClass(bool up)
{
    // The records are read before the move: once the rows are re-tied, row would hold the other
    // class.
    const PlanView before = m_history->view();
    const Node row = RazrediTree->firstSelected();
    const Node neighbour = up ? RazrediTree->previousNode(row) : RazrediTree->nextNode(row);
    NodeData *a = RazrediTree->nodeData(row);
    NodeData *b = RazrediTree->nodeData(neighbour);
    auto *moved = a ? static_cast<razred *>(a->Item) : nullptr;
    auto *other = b ? static_cast<razred *>(b->Item) : nullptr;
    // A step is recorded only when a move happened and both records were known.
    if (moveSelectedClass(RazrediTree, *Razredi, up) && moved && other)
        m_history->exchanged(before, QStringLiteral("Pomicanje razreda"), *Razredi, moved, other);
}

void TMainForm::PisaciSelect()
{
    // The printer layer follows the index of the entry the user picked.
    Printers::setIndex(Pisaci->currentIndex());
    m_history->printerPicked();
}
