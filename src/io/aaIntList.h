#pragma once

#include <QtGlobal>

#include <vector>

// A list of 32-bit integers that is either kept sorted (the default, found by
// binary search) or in insertion order.
class TaaIntList
{
public:
    // Sorted: binary-searches the place. An equal value is rejected (-1,
    // nothing added) unless duplicates are allowed, when it goes before the
    // first equal one. Unsorted: appends. Returns the index of the new item.
    qsizetype Add(qint32 value);
    // Empties the list and makes it sorted again.
    void Clear();

    qsizetype Count() const { return qsizetype(m_items.size()); }
    qsizetype Capacity() const { return qsizetype(m_items.capacity()); }
    void SetCapacity(qsizetype capacity);

    qint32 Item(qsizetype index) const { return m_items[size_t(index)]; }
    qint32 operator[](qsizetype index) const { return Item(index); }
    // Replaces an item in place; on a sorted list the caller keeps the order.
    void SetItem(qsizetype index, qint32 value) { m_items[size_t(index)] = value; }
    qint32 Last() const { return m_items.back(); }

    bool Sorted() const { return m_sorted; }
    // Turning sorting on sorts the present items.
    void SetSorted(bool sorted);
    bool Duplicates() const { return m_duplicates; }
    void SetDuplicates(bool duplicates) { m_duplicates = duplicates; }

private:
    std::vector<qint32> m_items;
    bool m_sorted = true;
    bool m_duplicates = false;
};
