/*
 * Builds the topics list's right-click menu and carries out its moves and copies of topics into
 * other classes. Each menu entry stores its index in RazrediFilter. The handlers read that index
 * back and take the class key from the selector's item data. They then change or duplicate the
 * selected topics of the current class, rebuild the list, and record one history step against the
 * view taken before the change.
 */
#include "main.h"

#include "planhistory.h"
#include "platform/nodelist.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

QMenu *TMainForm::TemeTreeGetPopupMenu(Node node)
{
    if (!node || m_readOnly)
        return nullptr;
    // With a single class in the selector there is nowhere else to move or copy to, so no menu is
    // offered.
    if (RazrediFilter->count() == 1)
        return nullptr;
    const int selected = TemeTree->selectedCount();
    if (selected == 0)
        return nullptr;

    // The menu and its two submenus are made once, then retitled and refilled on every call, so
    // their entries follow the selector's current classes.
    if (!PopupMenu1) {
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        SM1 = PopupMenu1->addMenu(QString());
        SM1->setObjectName(QStringLiteral("SM1"));
        SM2 = PopupMenu1->addMenu(QString());
        SM2->setObjectName(QStringLiteral("SM2"));
    }
    SM1->setTitle(selected == 1 ? QStringLiteral("Premjesti označenu temu u predmet")
                                : QStringLiteral("Premjesti označene teme u predmet"));
    SM2->setTitle(selected == 1 ? QStringLiteral("Kopiraj označenu temu u predmet")
                                : QStringLiteral("Kopiraj označene teme u predmet"));
    SM1->clear();
    SM2->clear();
    for (int i = 0; i < RazrediFilter->count(); ++i) {
        // A class name is shown as it is: an ampersand is no shortcut here.
        QString caption = RazrediFilter->itemText(i);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *move = SM1->addAction(caption);
        move->setData(i);
        // Moving into the class already shown would change nothing, so that entry is disabled;
        // copying into it stays allowed.
        move->setEnabled(i != RazrediFilter->currentIndex());
        connect(move, &QAction::triggered, this, [this, move]() { MoveTopicsClick(move); });
        QAction *copy = SM2->addAction(caption);
        copy->setData(i);
        connect(copy, &QAction::triggered, this, [this, copy]() { CopyTopicsClick(copy); });
    }
    return PopupMenu1;
}

void TMainForm::MoveTopicsClick(QAction *entry)
{
    const int source = RazrediFilter->currentIndex();
    const int target = entry->data().toInt();
    // The index was stored when the menu was built; if the selector no longer has it, nothing
    // happens.
    if (source < 0 || target < 0 || target >= RazrediFilter->count())
        return;
    const QByteArray sourceText = RazrediFilter->itemData(source).toByteArray();
    const QByteArray targetText = RazrediFilter->itemData(target).toByteArray();
    const PlanView before = m_history->view();
    std::vector<ValuesStep<tema>::Change> moved;
    for (Node row : TemeTree->selectedNodes())
        if (tema *t = topicOf(row); t && t->Razred == sourceText) {
            // Before and after both start as copies of the topic and only after's Razred is
            // changed, so the history holds the old and the new class.
            moved.push_back({t, *t, *t});
            t->Razred = targetText;
            moved.back().after.Razred = targetText;
        }
    RefreshTopicList();
    m_history->changed<tema>(before, QStringLiteral("Premještanje tema"), std::move(moved));
}

void TMainForm::CopyTopicsClick(QAction *entry)
{
    const int source = RazrediFilter->currentIndex();
    const int target = entry->data().toInt();
    if (source < 0 || target < 0 || target >= RazrediFilter->count())
        return;
    const QByteArray sourceText = RazrediFilter->itemData(source).toByteArray();
    const QByteArray targetText = RazrediFilter->itemData(target).toByteArray();
    const PlanView before = m_history->view();
    std::vector<tema *> copies;
    // The rows are visited, not Teme, and the list is rebuilt only at the end,
    // so a copy into this same class is never copied again.
    for (Node row : TemeTree->selectedNodes()) {
        tema *t = topicOf(row);
        if (!t || t->Razred != sourceText)
            continue;
        std::unique_ptr<tema> copy = DuplicateTema(*t, targetText);
        // Copying "Zbrajanje" within its own class gives "Kopija - Zbrajanje"; into another class
        // the title stays.
        if (target == source)
            copy->Naziv = "Kopija - " + t->Naziv;
        copies.push_back(Teme->append(std::move(copy)));
    }
    RefreshTopicList();
    m_history->added(before, QStringLiteral("Kopiranje tema"), {}, std::move(copies));
}
