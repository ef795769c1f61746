#pragma once

#include "recordlist.h"

#include <QSet>

#include <memory>
#include <vector>

// Records that a step of the plan took out of a collection (a deleted
// class, the topics an undone copy had added), kept alive with their
// places so that putting them back gives the collection exactly as it was,
// the same records at the same places. Taking and putting back alternate,
// each on the list as the other left it; both are linear in its length.
template <typename T> class TakenRecords
{
public:
    TakenRecords() = default;
    explicit TakenRecords(std::vector<T *> records) : m_records(std::move(records)) {}

    // The records, whether they are in the list or held here.
    const std::vector<T *> &records() const { return m_records; }
    bool isTaken() const { return !m_held.empty(); }

    // Takes the records out of `list`; those it does not hold are passed over.
    void takeFrom(RecordList<T> &list)
    {
        if (m_records.empty() || isTaken())
            return;
        QSet<const T *> wanted;
        wanted.reserve(qsizetype(m_records.size()));
        for (const T *record : m_records)
            wanted.insert(record);
        m_places.clear();
        for (qsizetype i = 0; i < list.count(); ++i)
            if (wanted.contains(list.at(i)))
                m_places.push_back(i);
        m_held = list.takeAt(m_places);
    }

    // Puts what takeFrom took back where it was.
    void putBack(RecordList<T> &list)
    {
        if (!isTaken())
            return;
        list.insertAt(m_places, std::move(m_held));
        m_held.clear();
    }

private:
    std::vector<T *> m_records;
    std::vector<qsizetype> m_places;
    std::vector<std::unique_ptr<T>> m_held;
};
