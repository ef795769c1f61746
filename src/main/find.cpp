/*
 * Sets up the search box on the topics tab and acts on the result the user chooses. The search
 * collects matches from this plan. When the box asks for all plans and a session exists, it also
 * collects them from the other plans, as far as the session's shelf has read them; each such
 * result carries its plan's name and path. A result from this plan is shown at once. One from
 * another plan makes the session switch, and the new form then finds the topic again by index,
 * title and class, since that plan may have changed in between.
 */
#include "main.h"

#include "allplans.h"
#include "data/classkey.h"
#include "data/planshelf.h"
#include "data/topicsearch.h"
#include "data/win1250.h"
#include "findbox.h"
#include "plansession.h"
#include "planwatch.h"
#include "platform/anchors.h"
#include "platform/boxes.h"
#include "platform/controls.h"
#include "platform/nodelist.h"

#include <QSet>
#include <QShortcut>
#include <QTabWidget>

namespace {

// The plan's topics that hold the text, in the order findTopics() gives.
void addFound(FoundTopics &results, const RazredList &razredi, const TemaList &teme, const TopicQuery &query,
              const FoundTopic &plan = {})
{
    // Keys of the listed classes. A topic whose class key is not among them is marked as unlisted.
    QSet<QByteArray> listed;
    for (const razred *r : razredi)
        listed.insert(classKey(r->Naziv));
    for (tema *t : findTopics(razredi, teme, query)) {
        FoundTopic found = plan;
        found.topic = t;
        found.listed = listed.contains(classKey(t->Razred));
        results.topics.append(found);
    }
}

// The other plans as far as they have been read; what could not be read
// is named once, below the count.
void addFoundElsewhere(FoundTopics &results, PlanSession *session, const QStringList &plans,
                       const TopicQuery &query)
{
    PlanShelf *shelf = session->shelf();
    // Reading of the wanted plans is asked for here. Results come only from plans the shelf
    // already holds.
    shelf->want(plans);
    QStringList unread;
    for (const PlanOnShelf &other : shelf->plans()) {
        const QString name = session->displayName(other.path);
        // A shelf entry without a plan is named as unread and not searched.
        if (!other.plan) {
            unread << QStringLiteral("„%1”").arg(name);
            continue;
        }
        addFound(results, other.plan->razredi, other.plan->teme, query,
                 {nullptr, true, name, other.path, other.plan});
    }
    QStringList notes;
    if (shelf->isReading())
        notes << QStringLiteral("Ostali planovi još se čitaju…");
    if (unread.size() == 1)
        notes << QStringLiteral("Plan %1 ne može se pročitati pa nije pretražen.").arg(unread.first());
    else if (!unread.isEmpty())
        notes << QStringLiteral("Planovi %1 ne mogu se pročitati pa nisu pretraženi.")
                     .arg(unread.join(QStringLiteral(", ")));
    // Notes are empty when everything was read and nothing is still reading.
    results.note = notes.join(u'\n');
}

} // namespace

void TMainForm::buildFind()
{
    auto search = [this](const QString &text) {
        const TopicQuery query(text);
        FoundTopics results;
        // Without a session only this plan is searched, whatever the box asks.
        const bool allPlans = m_session && Trazi->allPlans();
        // Where several plans are searched, every result names its own.
        FoundTopic here;
        // This plan's results are named only when several plans are searched. Their path stays
        // empty, which FindTopicChosen takes to mean this plan.
        if (allPlans)
            here.plan = m_session->displayName(m_session->planPath());
        addFound(results, *Razredi, *Teme, query, here);
        if (allPlans)
            addFoundElsewhere(results, m_session, m_otherPlans, query);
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
    // The box hears of every change to the lists, so its results can follow the plan.
    connect(planWatch(), &PlanWatch::listsChanged, Trazi, &FindBox::planChanged);

    auto *shortcut = new QShortcut(QKeySequence::Find, this);
    connect(shortcut, &QShortcut::activated, this, [this]() {
        // The topics tab is brought forward first, so the box opened is on the visible page.
        PageControl1->setCurrentWidget(TabSheet1);
        Trazi->openSearch();
    });
}

void TMainForm::FindTopicChosen(const FoundTopic &found)
{
    if (!found.path.isEmpty()) {
        // Another plan's: shown once the session has switched to it.
        if (!m_session || !found.shelved)
            return;
        // Index, title and class are taken by value, because the shelved record belongs to a copy
        // the switched-to form does not share.
        const qsizetype index = found.shelved->teme.indexOf(found.topic);
        const QByteArray naziv = found.topic->Naziv;
        const QByteArray razred = found.topic->Razred;
        AllPlans::switchThen(m_session, found.path, [index, naziv, razred](TMainForm *form) {
            form->ShowFoundTopic(index, naziv, razred);
        });
        return;
    }
    // ShowTopics gives false when the topic's class is not in the list, and the notice explains
    // how to bring it back.
    if (ShowTopics(found.topic->Razred, {found.topic}))
        return;
    Boxes::notice(this,
                  QStringLiteral("Tema „%1” pripada razredu „%2”, kojeg nema u popisu razreda. Dodajte "
                                 "razred tog imena na kartici „Razredi i predmeti” i tema će se "
                                 "ponovno vidjeti u njegovom popisu tema.")
                      .arg(Win1250::toUnicode(found.topic->Naziv), Win1250::toUnicode(found.topic->Razred)));
}

void TMainForm::ShowFoundTopic(qsizetype index, const QByteArray &naziv, const QByteArray &razred)
{
    const qsizetype place = placeOfTopic(*Teme, index, naziv, razred);
    // A negative place means the topic no longer matches where it was when searched.
    if (place < 0) {
        Boxes::notice(this, QStringLiteral("Teme „%1” više nema u ovom planu: plan se promijenio otkako je "
                                           "pretražen.")
                                .arg(Win1250::toUnicode(naziv)));
        return;
    }
    FoundTopic found;
    found.topic = Teme->at(place);
    // The path stays empty, so the topic is shown as this plan's own.
    FindTopicChosen(found);
}
