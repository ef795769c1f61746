#include "main.h"

#include "data/classkey.h"
#include "data/topicsearch.h"
#include "data/win1250.h"
#include "findbox.h"
#include "planwatch.h"
#include "platform/anchors.h"
#include "platform/boxes.h"
#include "platform/controls.h"
#include "platform/nodelist.h"

#include <QSet>
#include <QShortcut>
#include <QTabWidget>

void TMainForm::buildFind()
{
    auto search = [this](const QString &text) {
        QSet<QByteArray> listed;
        for (const razred *r : *Razredi)
            listed.insert(classKey(r->Naziv));
        QList<FoundTopic> results;
        for (tema *t : findTopics(*Razredi, *Teme, TopicQuery(text)))
            results.append({t, listed.contains(classKey(t->Razred))});
        return results;
    };
    Trazi = new FindBox(TabSheet1, TemeTree, search);
    Controls::name(Trazi, "Trazi", QStringLiteral("Traži"));
    // Reached by a click or Ctrl+F; the Tab key keeps to the tab's own round.
    Trazi->setFocusPolicy(Qt::ClickFocus);
    // The free corner left of the spelling and print buttons, which follow
    // the list's bottom edge; so does the box.
    Anchors::place(Trazi, QRect(13, 253, 96, 21), kTabDesign, Qt::LeftEdge | Qt::BottomEdge);
    connect(Trazi, &FindBox::topicChosen, this, &TMainForm::FindTopicChosen);
    connect(planWatch(), &PlanWatch::listsChanged, Trazi, &FindBox::planChanged);

    auto *shortcut = new QShortcut(QKeySequence::Find, this);
    connect(shortcut, &QShortcut::activated, this, [this]() {
        PageControl1->setCurrentWidget(TabSheet1);
        Trazi->openSearch();
    });
}

void TMainForm::FindTopicChosen(const FoundTopic &found)
{
    if (ShowTopics(found.topic->Razred, {found.topic}))
        return;
    Boxes::notice(this,
                  QStringLiteral("Tema „%1” pripada razredu „%2”, kojeg nema u popisu razreda. Dodajte "
                                 "razred tog imena na kartici „Razredi i predmeti” i tema će se "
                                 "ponovno vidjeti u njegovom popisu tema.")
                      .arg(Win1250::toUnicode(found.topic->Naziv), Win1250::toUnicode(found.topic->Razred)));
}
