#pragma once

#include "nodelist.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>

// The rows of one NodeList: a flat table whose row handles stay valid until
// their row is removed. Rows added inside an update bracket are held back
// from the view until the bracket closes (or something needs them), so a
// refill costs one insertion, not one per row.
class NodeListModel : public QAbstractItemModel
{
public:
    struct Row
    {
        quint64 id = 0;
        NodeData data;
        int height = 0;
        bool multiLine = false;
        bool measured = false; // OnMeasureItem has been asked since the last resize
    };

    explicit NodeListModel(NodeList *list);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Columns and heights
    void setColumns(const QList<NodeColumn> &columns);
    const QList<NodeColumn> &columns() const { return m_columns; }
    void setDefaultHeight(int pixels);
    void setVariableHeight(bool variable);
    bool variableHeight() const { return m_variableHeight; }
    // The height the row is shown with; asks OnMeasureItem first if due.
    int rowHeight(int row);
    // After a column resize every row is measured again when next needed.
    void remeasureAll();

    // Rows: all counts and positions include rows still held back.
    int count() const { return int(m_rows.size()); }
    Node nodeAt(int row) const;
    int rowOf(Node node) const;
    Row &row(int row) { return m_rows[row]; }
    const Row &row(int row) const { return m_rows[row]; }

    void beginUpdate() { ++m_updateDepth; }
    void endUpdate();
    bool updating() const { return m_updateDepth > 0; }
    // Lets the view see every row held back so far.
    void flush();

    Node append(const NodeData &data, int height, bool multiLine);
    void removeRange(int first, int last);
    void clearRows();
    void rowsChanged(int first, int last);

private:
    void reindex() const;

    NodeList *m_list;
    QList<Row> m_rows;
    int m_shown = 0; // rows the view has been told about
    int m_updateDepth = 0;
    QList<NodeColumn> m_columns;
    int m_defaultHeight = 18;
    bool m_variableHeight = false;
    // id -> row; entries at or past m_indexedUpTo may be stale after removals
    // and are rebuilt on the first lookup that finds one wrong.
    mutable QHash<quint64, int> m_rowOf;
    mutable int m_indexedUpTo = 0;
};
