#pragma once

#include "data/datafile.h"
#include "data/planimport.h"

#include <QAbstractItemModel>

#include <vector>

// A plan read from a file, shown and never changed: its classes, each with
// the topics its topic list shows (as "Uvoz tema" groups them), with month,
// year and hours.
class PlanContentModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Column { NameColumn, MonthColumn, YearColumn, HoursColumn, ColumnCount };

    explicit PlanContentModel(QObject *parent);

    void setContent(DataFileContent content);
    void clear();
    // The topic a row shows; none for a class row.
    const tema *topicAt(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    DataFileContent m_content;
    std::vector<ImportGroup> m_groups;
};
