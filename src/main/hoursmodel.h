#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

struct HoursTable;
struct HoursRow;

// The hours of one school year as the overview shows them: a row per class,
// the class's name, then rujan to kolovoz, then the total. It keeps the texts
// it shows, never references to the records, so it never reads a topic that
// has gone.
class HoursModel : public QAbstractTableModel
{
public:
    enum Column { NameColumn = 0, FirstMonthColumn = 1, TotalColumn = 13, ColumnCount = 14 };

    using QAbstractTableModel::QAbstractTableModel;

    // Keeps the rows (and so the view's current cell) when the classes are
    // the same; otherwise starts again.
    void setTable(const HoursTable &table);
    bool anyMarked() const { return m_anyMarked; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The column's caption: the class, a month's full name, or the total.
    // `plans`: the rows name their plan too.
    static QString columnCaption(int column, bool plans = false);

private:
    struct Cell
    {
        QString text;
        QString toolTip; // plain text
        bool marked = false;
    };
    QList<QList<Cell>> m_rows;
    bool m_anyMarked = false;
    bool m_plans = false; // rows of several plans
};

// The marks and notes a cell's topics earn: " *" after the number when some
// topic's hours were not written as a whole number, and the tooltip lines
// naming them.
QString hoursCellText(qint64 hours, int topics, bool marked);

// A row's first cell: its class, after its plan when it names one.
QString hoursRowName(const HoursRow &row);
