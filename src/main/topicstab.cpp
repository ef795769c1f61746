#include "main.h"

#include "data/today.h"
#include "data/win1250.h"
#include "planhistory.h"
#include "platform/anchors.h"
#include "platform/boxes.h"
#include "platform/controls.h"
#include "platform/nodelist.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

namespace {

// What the topic list says while there is no class to list topics of.
const QString kNoClassesHint = QStringLiteral("Najprije dodajte razred na kartici „Razredi i predmeti”");

// Class names match in the topic list after upper-casing a to z only; the
// letters of the code page beyond ASCII keep their case.
QByteArray asciiUpper(const QByteArray &text)
{
    QByteArray out = text;
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

} // namespace

void TMainForm::buildTopicsTab()
{
    QWidget *tab = TabSheet1;
    const QFont labelFont = Controls::font(QStringLiteral("Arial"), 13, true);

    Label4 = new QLabel(QStringLiteral("Razredi:"), tab);
    Controls::name(Label4, "Label4", Label4->text());
    Label4->setFont(labelFont);
    Label4->adjustSize();
    Anchors::place(Label4, QRect(QPoint(13, 12), Label4->size()), kTabDesign);

    RazrediFilter = new QComboBox(tab);
    Controls::name(RazrediFilter, "RazrediFilter", QStringLiteral("Razredi"));
    RazrediFilter->setEditable(false);
    Anchors::place(RazrediFilter, QRect(74, 10, 124, 21), kTabDesign);
    connect(RazrediFilter, &QComboBox::activated, this, &TMainForm::RazrediFilterSelect);

    Label3 = new QLabel(QStringLiteral("Teme:"), tab);
    Controls::name(Label3, "Label3", Label3->text());
    Label3->setFont(labelFont);
    Label3->adjustSize();
    Anchors::place(Label3, QRect(QPoint(13, 44), Label3->size()), kTabDesign);

    BitBtn4 = Controls::pictureButton(tab, "BitBtn4", QStringLiteral("cylinder-add"),
                                      QStringLiteral("Dodaj novu temu"));
    Anchors::place(BitBtn4, QRect(78, 38, 28, 25), kTabDesign);
    connect(BitBtn4, &QPushButton::clicked, this, &TMainForm::BitBtn4Click);
    BitBtn5 = Controls::pictureButton(tab, "BitBtn5", QStringLiteral("cylinder-remove"),
                                      QStringLiteral("Obriši označenu temu"));
    Anchors::place(BitBtn5, QRect(106, 38, 28, 25), kTabDesign);
    connect(BitBtn5, &QPushButton::clicked, this, &TMainForm::BitBtn5Click);
    BitBtn8 =
        Controls::pictureButton(tab, "BitBtn8", QStringLiteral("move-up"), QStringLiteral("Pomakni gore"));
    Anchors::place(BitBtn8, QRect(140, 38, 28, 25), kTabDesign);
    connect(BitBtn8, &QPushButton::clicked, this, &TMainForm::BitBtn8Click);
    BitBtn9 =
        Controls::pictureButton(tab, "BitBtn9", QStringLiteral("move-down"), QStringLiteral("Pomakni dolje"));
    Anchors::place(BitBtn9, QRect(168, 38, 28, 25), kTabDesign);
    connect(BitBtn9, &QPushButton::clicked, this, &TMainForm::BitBtn9Click);

    TemeTree = new NodeList(tab);
    Controls::name(TemeTree, "TemeTree", QStringLiteral("Teme u evidenciji"));
    NodeColumn column;
    column.caption = QStringLiteral("Teme u evidenciji");
    column.width = 180;
    TemeTree->setColumns({column});
    TemeTree->setLastColumnFills(true);
    TemeTree->setHeaderHeight(22);
    TemeTree->setHeaderFont(Controls::font(QStringLiteral("Arial"), 12, true));
    TemeTree->setMultiSelect(true);
    // The property grid follows the focused row: it stays marked while she
    // types in the grid.
    TemeTree->setFocusAlwaysShown(true);
    TemeTree->setEmptyText(kNoClassesHint);
    TemeTree->OnGetText = [this](Node n, int c, QString &text) { TemeTreeGetText(n, c, text); };
    TemeTree->OnFocusChanged = [this](Node n, int c) { TemeTreeFocusChanged(n, c); };
    TemeTree->OnGetPopupMenu = [this](Node n, const QPoint &) { return TemeTreeGetPopupMenu(n); };
    Anchors::place(TemeTree, QRect(13, 66, 184, 182), kTabDesign,
                   Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);

    // These two follow the list's bottom edge: left where they were designed,
    // the growing list would cover them.
    BitBtn11 = Controls::pictureButton(tab, "BitBtn11", QStringLiteral("preview"),
                                       QStringLiteral("Pregledaj i ispiši označene teme na pisač"));
    Anchors::place(BitBtn11, QRect(140, 251, 28, 25), kTabDesign, Qt::LeftEdge | Qt::BottomEdge);
    connect(BitBtn11, &QPushButton::clicked, this, &TMainForm::BitBtn11Click);
    BitBtn10 = Controls::pictureButton(tab, "BitBtn10", QStringLiteral("printer"),
                                       QStringLiteral("Ispiši označene teme na pisač"));
    Anchors::place(BitBtn10, QRect(168, 251, 28, 25), kTabDesign, Qt::LeftEdge | Qt::BottomEdge);
    connect(BitBtn10, &QPushButton::clicked, this, &TMainForm::BitBtn10Click);

    // The picture buttons are passed by the Tab key; these keys press them.
    Controls::shortcut(TemeTree, Qt::Key_Insert, Qt::WidgetShortcut, BitBtn4);
    Controls::shortcut(TemeTree, Qt::Key_Delete, Qt::WidgetShortcut, BitBtn5);
    Controls::shortcut(TemeTree, Qt::ALT | Qt::Key_Up, Qt::WidgetShortcut, BitBtn8);
    Controls::shortcut(TemeTree, Qt::ALT | Qt::Key_Down, Qt::WidgetShortcut, BitBtn9);
    Controls::shortcut(tab, Qt::CTRL | Qt::Key_P, Qt::WidgetWithChildrenShortcut, BitBtn11);
    Controls::shortcut(tab, Qt::CTRL | Qt::SHIFT | Qt::Key_P, Qt::WidgetWithChildrenShortcut, BitBtn10);
}

tema *TMainForm::topicOf(Node node) const
{
    // Rows of the topic list and of the grid both carry a topic as Item.
    for (NodeList *list : {TemeTree, TemaTree})
        if (NodeData *data = list->nodeData(node))
            return static_cast<tema *>(data->Item);
    return nullptr;
}

void TMainForm::RefreshClassFilter()
{
    const int previous = RazrediFilter->currentIndex();
    const QString previousText = previous >= 0 ? RazrediFilter->currentText() : QString();

    RazrediFilter->clear();
    for (razred *r : *Razredi)
        RazrediFilter->addItem(Win1250::toUnicode(r->Naziv), r->Naziv);

    int chosen = -1;
    for (int i = 0; i < RazrediFilter->count(); ++i) {
        if (RazrediFilter->itemText(i).compare(previousText, Qt::CaseInsensitive) == 0) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0 && previous >= 0)
        chosen = previous < RazrediFilter->count() ? previous : -1;
    else if (chosen < 0 && RazrediFilter->count() > 0)
        chosen = 0;
    RazrediFilter->setCurrentIndex(chosen);

    RefreshTopicList();
}

void TMainForm::RefreshTopicList()
{
    // With no classes there is nothing to choose topics of: the empty list
    // says where to begin.
    TemeTree->setEmptyText(RazrediFilter->count() == 0 ? kNoClassesHint : QString());
    const int current = RazrediFilter->currentIndex();
    if (current < 0) {
        TemeTree->clear();
        return;
    }
    const QByteArray wanted = asciiUpper(RazrediFilter->itemData(current).toByteArray());
    TemeTree->clear();
    TemeTree->beginUpdate();
    for (tema *t : *Teme)
        if (t->Razred.size() == wanted.size() && asciiUpper(t->Razred) == wanted)
            TemeTree->addChild({0, t});
    TemeTree->endUpdate();
}

void TMainForm::RazrediFilterSelect()
{
    RefreshTopicList();
    if (Node last = TemeTree->lastNode())
        TemeTree->setFocusedNode(last);
}

void TMainForm::TemeTreeGetText(Node node, int column, QString &cellText)
{
    if (column != 0)
        return;
    if (NodeData *data = TemeTree->nodeData(node); data && data->Item)
        cellText = Win1250::toUnicode(static_cast<tema *>(data->Item)->Naziv);
}

void TMainForm::TemeTreeFocusChanged(Node node, int)
{
    if (NodeData *data = TemeTree->nodeData(node); data && data->Item)
        ShowTopicProperties(static_cast<tema *>(data->Item));
}

void TMainForm::BitBtn4Click()
{
    const int current = RazrediFilter->currentIndex();
    if (current < 0) {
        Boxes::notice(this, QStringLiteral("Morate odrediti razred/kategoriju prije definiranja teme!"));
        return;
    }
    const PlanView before = m_history->view();
    auto topic = std::make_unique<tema>();
    topic->Razred = RazrediFilter->itemData(current).toByteArray();
    topic->Predmet = Win1250::fromUnicode(PredmetNaziv->text());
    topic->Naziv = "Tema" + QByteArray::number(Teme->count() + 1);
    // Planned for now, so it falls in this school year.
    const QDate today = Today::date();
    topic->Mjesec = today.month();
    topic->Godina = today.year();
    tema *added = Teme->append(std::move(topic));
    RefreshTopicList();
    if (Node last = TemeTree->lastNode())
        TemeTree->setFocusedNode(last);
    m_history->added(before, QStringLiteral("Dodavanje teme"), {}, {added});
}

void TMainForm::BitBtn5Click()
{
    const Node node = TemeTree->focusedNode();
    NodeData *data = TemeTree->nodeData(node);
    if (!data || !data->Item)
        return;
    auto *topic = static_cast<tema *>(data->Item);
    if (!Boxes::confirm(this, QStringLiteral("Jeste li sigurni da želite obrisati temu ") +
                                  Win1250::toUnicode(topic->Naziv) + QStringLiteral(" iz popisa?")))
        return;
    const PlanView before = m_history->view();
    TemeTree->deleteNode(node);
    // The step keeps the record, so that an undo can put it back; taking it
    // out of the list, it makes the grid and the print list let go of it.
    std::unique_ptr<PlanStep> step = m_history->remove(before, QStringLiteral("Brisanje teme"), {}, {topic});
    TemeTree->viewport()->update();
    m_history->record(std::move(step));
}

void TMainForm::forgetTopics(const std::vector<tema *> &topics)
{
    if (topics.empty())
        return;
    const QSet<const tema *> gone(topics.begin(), topics.end());
    if (gone.contains(m_gridTopic))
        ClearTopicProperties();
    if (m_printForm)
        m_printForm->PrintList.removeIf([&gone](const tema *t) { return gone.contains(t); });
}

namespace {

// Exchanges the first selected row's topic with its neighbour's, in Teme and
// in the two rows; the selection follows the moved topic, the focus stays.
// True when there was a neighbour to exchange with.
bool moveFirstSelected(NodeList *list, TemaList &teme, bool up)
{
    const Node row = list->firstSelected();
    if (!row)
        return false;
    const Node neighbour = up ? list->previousNode(row) : list->nextNode(row);
    if (!neighbour)
        return false;
    NodeData *a = list->nodeData(row);
    NodeData *b = list->nodeData(neighbour);
    const qsizetype i = teme.indexOf(static_cast<tema *>(a->Item));
    const qsizetype j = teme.indexOf(static_cast<tema *>(b->Item));
    if (i >= 0 && j >= 0)
        teme.exchange(i, j);
    list->setSelected(neighbour, true);
    list->setSelected(row, false);
    std::swap(a->Item, b->Item);
    list->invalidateNode(row);
    list->invalidateNode(neighbour);
    return true;
}

} // namespace

void TMainForm::BitBtn8Click()
{
    moveTopic(true);
}

void TMainForm::BitBtn9Click()
{
    moveTopic(false);
}

void TMainForm::moveTopic(bool up)
{
    const PlanView before = m_history->view();
    const Node row = TemeTree->firstSelected();
    tema *moved = topicOf(row);
    tema *other = topicOf(up ? TemeTree->previousNode(row) : TemeTree->nextNode(row));
    if (moveFirstSelected(TemeTree, *Teme, up) && moved && other)
        m_history->exchanged(before, QStringLiteral("Pomicanje teme"), *Teme, moved, other);
}

// Refills the print list from the selected rows, top to bottom; false when
// nothing is selected (the list is then left empty). While a print run takes
// input between its pages, both print buttons are ignored: the run keeps its
// window hidden and its list as they are.
bool TMainForm::fillPrintList()
{
    if (!m_printForm || m_printForm->isBusy())
        return false;
    m_printForm->PrintList.clear();
    for (Node row : TemeTree->selectedNodes())
        if (tema *t = topicOf(row))
            m_printForm->PrintList.append(t);
    return !m_printForm->PrintList.isEmpty();
}

void TMainForm::BitBtn11Click()
{
    if (fillPrintList())
        m_printForm->exec();
}

void TMainForm::BitBtn10Click()
{
    if (fillPrintList())
        m_printForm->BitBtn2Click();
}
