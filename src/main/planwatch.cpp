/*
 * Forwards every row-level change in the given models as one listsChanged signal, so that views
 * built over the whole plan need not hook each action that edits it.
 */
#include "planwatch.h"

#include <QAbstractItemModel>

PlanWatch::PlanWatch(const QList<QAbstractItemModel *> &models, QObject *parent) : QObject(parent)
{
    for (QAbstractItemModel *model : models) {
        connect(model, &QAbstractItemModel::modelReset, this, &PlanWatch::listsChanged);
        connect(model, &QAbstractItemModel::rowsInserted, this, &PlanWatch::listsChanged);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &PlanWatch::listsChanged);
        connect(model, &QAbstractItemModel::rowsMoved, this, &PlanWatch::listsChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &PlanWatch::listsChanged);
        // A dataChanged that carries only the size-hint role is dropped. Any other role list still
        // signals, including an empty one, which stands for all roles.
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                    // Rows measured again after a column was resized: only
                    // their heights changed.
                    if (roles != QList<int>{Qt::SizeHintRole})
                        emit listsChanged();
                });
    }
}
