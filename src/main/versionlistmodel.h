#pragma once

#include "data/planversions.h"
#include "data/versionsummary.h"

#include <QAbstractTableModel>
#include <QDateTime>

#include <optional>
#include <vector>

// The rows of "Starije verzije": each version with when and why it was
// taken, its numbers of classes and topics, and how it differs from the plan
// of now. A row is worked out when a view first asks for it, from the
// summary kept beside the version, so a long list costs only what is seen.
class VersionListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { TimeColumn, ReasonColumn, ClassesColumn, TopicsColumn, DifferenceColumn, ColumnCount };

    struct Row
    {
        QString time;
        QString reason;
        QString classes;
        QString topics;
        QString difference;
    };

    VersionListModel(const PlanVersions &store, QObject *parent);

    // The versions (newest first), the plan they are compared with, and the
    // moment "danas" and "jučer" count from.
    void reset(QList<PlanVersion> versions, VersionSummary now, const QDateTime &today);
    const PlanVersion &version(int row) const { return m_versions[row]; }
    const Row &row(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    PlanVersions m_store;
    QList<PlanVersion> m_versions;
    VersionSummary m_now;
    QDateTime m_today;
    mutable std::vector<std::optional<Row>> m_rows;
};
