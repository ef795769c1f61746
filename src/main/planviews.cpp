// What the search and the hours overview share: word of changes to the plan,
// and showing chosen topics in the topic list.

#include "main.h"

#include "data/classkey.h"
#include "planwatch.h"
#include "platform/nodelist.h"

#include <QComboBox>
#include <QSet>
#include <QTabWidget>

PlanWatch *TMainForm::planWatch()
{
    if (!m_planWatch)
        m_planWatch = new PlanWatch({TemeTree->model(), TemaTree->model(), RazrediTree->model()}, this);
    return m_planWatch;
}

bool TMainForm::ShowTopics(const QByteArray &razred, const QList<const tema *> &topics)
{
    // The class of that very name when there is one, otherwise one whose name
    // lists the same topics.
    int item = -1;
    for (int i = 0; i < RazrediFilter->count() && item < 0; ++i)
        if (RazrediFilter->itemData(i).toByteArray() == razred)
            item = i;
    const QByteArray key = classKey(razred);
    for (int i = 0; i < RazrediFilter->count() && item < 0; ++i)
        if (classKey(RazrediFilter->itemData(i).toByteArray()) == key)
            item = i;
    if (item < 0)
        return false;

    PageControl1->setCurrentWidget(TabSheet1);
    RazrediFilter->setCurrentIndex(item);
    RefreshTopicList();
    const QSet<const tema *> wanted(topics.begin(), topics.end());
    QList<Node> shown;
    for (Node row = TemeTree->firstNode(); row; row = TemeTree->nextNode(row))
        if (wanted.contains(topicOf(row)))
            shown.append(row);
    TemeTree->selectNodes(shown);
    Node first = shown.value(0);
    if (!first)
        first = TemeTree->lastNode();
    if (first)
        TemeTree->setFocusedNode(first);
    TemeTree->setFocus(Qt::OtherFocusReason);
    return true;
}
