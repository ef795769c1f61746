/*
 * Serves the version list as a five-column table. A row's texts are filled only when a view first
 * asks for them, and then kept in a cache that holds one optional row for each version.
 */
#include "versionlistmodel.h"

VersionListModel::VersionListModel(const PlanVersions &store, QObject *parent)
    : QAbstractTableModel(parent), m_store(store)
{}

void VersionListModel::reset(QList<PlanVersion> versions, VersionSummary now, const QDateTime &today)
{
    beginResetModel();
    m_versions = std::move(versions);
    m_now = std::move(now);
    m_today = today;
    // Every slot starts empty, so each row is worked out again against the new plan and the new
    // day.
    m_rows.assign(size_t(m_versions.size()), std::nullopt);
    endResetModel();
}

const VersionListModel::Row &VersionListModel::row(int i) const
{
    std::optional<Row> &row = m_rows[size_t(i)];
    if (row)
        return *row;
    const PlanVersion &v = m_versions[i];
    row = Row{versionTimeText(v.taken, m_today), versionReasonText(v.reason), {}, {}, {}};
    // A version whose summary cannot be read keeps empty counts and says so in the difference
    // column.
    if (const std::optional<VersionSummary> s = m_store.summary(v)) {
        row->classes = QString::number(s->classCount());
        row->topics = QString::number(s->topicCount());
        row->difference = differenceText(versionDifference(*s, m_now));
    } else {
        row->difference = QStringLiteral("nije ju moguće pročitati");
    }
    return *row;
}

int VersionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_versions.size());
}

int VersionListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VersionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Alignment and the tooltip come straight from the column or the version, without filling the
    // row.
    if (role == Qt::TextAlignmentRole && (index.column() == ClassesColumn || index.column() == TopicsColumn))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole && index.column() == TimeColumn)
        return m_versions[index.row()].taken.toString(QStringLiteral("d. M. yyyy. 'u' H:mm:ss"));
    if (role != Qt::DisplayRole)
        return {};
    const Row &r = row(index.row());
    switch (index.column()) {
    case TimeColumn:
        return r.time;
    case ReasonColumn:
        return r.reason;
    case ClassesColumn:
        return r.classes;
    case TopicsColumn:
        return r.topics;
    // With five columns, the only other column is DifferenceColumn.
    default:
        return r.difference;
    }
}

QVariant VersionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TimeColumn:
        return QStringLiteral("Vrijeme");
    case ReasonColumn:
        return QStringLiteral("Zašto je spremljena");
    case ClassesColumn:
        return QStringLiteral("Razredi");
    case TopicsColumn:
        return QStringLiteral("Teme");
    default:
        return QStringLiteral("Razlika od sadašnjeg plana");
    }
}
