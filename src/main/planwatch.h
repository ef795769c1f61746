#pragma once

#include <QList>
#include <QObject>

class QAbstractItemModel;

// Tells the views that show the plan as a whole (the search results, the
// hours overview) that it may have changed. Every change to classes or
// topics, whichever action makes it, ends in one of the window's three lists
// being refilled or redrawn, so watching their rows is enough and no action
// needs to know about these views.
class PlanWatch : public QObject
{
    Q_OBJECT
public:
    PlanWatch(const QList<QAbstractItemModel *> &models, QObject *parent);

signals:
    // Rows of one of the lists came, went, moved or changed. Sent at once, in
    // the middle of the change: a listener must not read the records here (a
    // topic may be on its way out); it may drop what it holds of them and
    // look again later.
    void listsChanged();
};
