/*
 * Stores 32-bit integers in a vector that is either kept sorted, with binary-search insertion, or
 * in insertion order.
 */
#include "io/aaIntList.h"

#include <algorithm>

qsizetype TaaIntList::Add(qint32 value)
{
    if (!m_sorted) {
        m_items.push_back(value);
        return Count() - 1;
    }
    const auto at = std::lower_bound(m_items.begin(), m_items.end(), value);
    // For example, with items {2, 5, 5}, adding 5 with duplicates allowed inserts at index 1;
    // without duplicates it returns -1.
    if (at != m_items.end() && *at == value && !m_duplicates)
        return -1;
    const auto inserted = m_items.insert(at, value);
    return qsizetype(inserted - m_items.begin());
}

void TaaIntList::Clear()
{
    m_items.clear();
    // The duplicates setting is kept.
    m_sorted = true;
}

void TaaIntList::SetCapacity(qsizetype capacity)
{
    // A capacity below the current count is ignored; a larger one reserves, and anything else only
    // asks the vector to shrink.
    if (capacity < Count())
        return;
    if (size_t(capacity) > m_items.capacity())
        m_items.reserve(size_t(capacity));
    else
        m_items.shrink_to_fit();
}

void TaaIntList::SetSorted(bool sorted)
{
    // Only a switch from unsorted to sorted sorts, since a list that is already sorted is already
    // in order.
    if (sorted && !m_sorted)
        std::sort(m_items.begin(), m_items.end());
    m_sorted = sorted;
}
