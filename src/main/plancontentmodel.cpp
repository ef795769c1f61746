/*
 * Presents a plan read from a file as a read-only two-level tree with four columns. The top rows
 * are the groups that importGroups builds from the content, and their child rows are the topics of
 * each group. The internal id of each index records its level: zero marks a class row, and a topic
 * row stores its group's row plus one. That lets parent() and topicAt() find the group without
 * keeping pointers. setContent replaces both the content and the groups inside one model reset.
 */
#include "plancontentmodel.h"

#include "copychoice.h"
#include "data/win1250.h"

namespace {

// A class row has no parent; a topic row carries its class's row plus one.
constexpr quintptr kClassRow = 0;

} // namespace

PlanContentModel::PlanContentModel(QObject *parent) : QAbstractItemModel(parent)
{}

void PlanContentModel::setContent(DataFileContent content)
{
    // The reset must enclose both assignments, so that no view keeps indexes into the old groups
    // while they change.
    beginResetModel();
    m_content = std::move(content);
    // The groups are built from m_content after the new content has moved into it; built from the
    // argument, they would read a moved-from object.
    m_groups = importGroups(m_content);
    endResetModel();
}

void PlanContentModel::clear()
{
    setContent(DataFileContent());
}

const tema *PlanContentModel::topicAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == kClassRow)
        return nullptr;
    // For example, a topic at row 2 under class row 1 has internal id 2, so it reads
    // m_groups[1].topics[2], which is a position in m_content.teme.
    const ImportGroup &group = m_groups[index.internalId() - 1];
    return m_content.teme[size_t(group.topics[size_t(index.row())])].get();
}

QModelIndex PlanContentModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, kClassRow);
    // The offset of one keeps the topics of class row 0 at id 1, so that they are not read as
    // class rows.
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex PlanContentModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == kClassRow)
        return {};
    // The parent is always in column 0, because only column 0 of a class row has children.
    return createIndex(int(child.internalId() - 1), 0, kClassRow);
}

int PlanContentModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    // Other columns of a class row, and every topic row, report no children.
    if (parent.internalId() == kClassRow && parent.column() == 0)
        return int(m_groups[size_t(parent.row())].topics.size());
    return 0;
}

int PlanContentModel::columnCount(const QModelIndex &) const
{
    return ColumnCount;
}

QVariant PlanContentModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The alignment is given before the display check and for class rows too, so every numeric
    // column lines up to the right.
    if (role == Qt::TextAlignmentRole && index.column() != NameColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    if (const tema *t = topicAt(index)) {
        switch (index.column()) {
        case NameColumn:
            return Win1250::toUnicode(t->Naziv);
        case MonthColumn:
            return t->Mjesec;
        case YearColumn:
            return t->Godina;
        default:
            return Win1250::toUnicode(t->BrSati);
        }
    }
    // A class row shows text only in the name column: its shown name, a note when group.listed is
    // false, and then its topic count in parentheses.
    if (index.column() != NameColumn)
        return {};
    const ImportGroup &group = m_groups[size_t(index.row())];
    QString shown = CopyChoice::shownClassName(group.name);
    if (!group.listed)
        shown += QStringLiteral(" (izvan popisa razreda)");
    return QStringLiteral("%1 (%2)").arg(shown, CopyChoice::topicCount(qsizetype(group.topics.size())));
}

QVariant PlanContentModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return QStringLiteral("Razred / tema");
    case MonthColumn:
        return QStringLiteral("Mjesec");
    case YearColumn:
        return QStringLiteral("Godina");
    default:
        return QStringLiteral("Sati");
    }
}
