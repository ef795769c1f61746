#pragma once

#include <QtGlobal>

#include <memory>
#include <utility>
#include <vector>

// An ordered collection that owns its records. Everything else (list rows,
// the print list) holds plain pointers into it and never releases them.
template <typename T> class RecordList
{
public:
    qsizetype count() const { return qsizetype(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    T *at(qsizetype i) const { return m_items[size_t(i)].get(); }

    T *append(std::unique_ptr<T> record)
    {
        m_items.push_back(std::move(record));
        return m_items.back().get();
    }

    qsizetype indexOf(const T *record) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].get() == record)
                return qsizetype(i);
        return -1;
    }

    // Hands the record back to the caller, which decides when it dies.
    std::unique_ptr<T> take(qsizetype i)
    {
        auto record = std::move(m_items[size_t(i)]);
        m_items.erase(m_items.begin() + i);
        return record;
    }

    // Takes the records at `places` (ascending) out in one pass, in that
    // order; the others close up.
    std::vector<std::unique_ptr<T>> takeAt(const std::vector<qsizetype> &places)
    {
        std::vector<std::unique_ptr<T>> taken;
        taken.reserve(places.size());
        size_t kept = 0;
        size_t next = 0;
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (next < places.size() && size_t(places[next]) == i) {
                taken.push_back(std::move(m_items[i]));
                ++next;
            } else {
                m_items[kept++] = std::move(m_items[i]);
            }
        }
        m_items.resize(kept);
        return taken;
    }

    // The reverse of takeAt: each record goes back to its place (ascending
    // places, counted in the list as it will be), in one pass.
    void insertAt(const std::vector<qsizetype> &places, std::vector<std::unique_ptr<T>> records)
    {
        std::vector<std::unique_ptr<T>> merged;
        merged.reserve(m_items.size() + records.size());
        size_t from = 0;
        for (size_t k = 0; k < records.size(); ++k) {
            while (merged.size() < size_t(places[k]) && from < m_items.size())
                merged.push_back(std::move(m_items[from++]));
            merged.push_back(std::move(records[k]));
        }
        while (from < m_items.size())
            merged.push_back(std::move(m_items[from++]));
        m_items = std::move(merged);
    }

    void exchange(qsizetype i, qsizetype j) { std::swap(m_items[size_t(i)], m_items[size_t(j)]); }
    // Every record of the list for every one of `records`, in one move.
    void exchangeAll(std::vector<std::unique_ptr<T>> &records) { m_items.swap(records); }
    void clear() { m_items.clear(); }

    class const_iterator
    {
    public:
        explicit const_iterator(typename std::vector<std::unique_ptr<T>>::const_iterator it) : m_it(it) {}
        T *operator*() const { return m_it->get(); }
        const_iterator &operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator==(const const_iterator &other) const = default;

    private:
        typename std::vector<std::unique_ptr<T>>::const_iterator m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
