/*
 * Owns figures as a vector of entries, each pairing a text with a unique_ptr, and the vector's
 * order is the list's order. Lookups by pointer are linear. Take moves a figure's ownership out
 * and erases its entry. Reorder rebuilds the vector from a map of pointers to positions.
 */
#include "figures/FigureList.h"

#include "figures/Figure.h"

#include <algorithm>
#include <unordered_map>

TFigureList::TFigureList() = default;
TFigureList::~TFigureList() = default;
// The list can only be moved: its entries hold unique_ptrs.
TFigureList::TFigureList(TFigureList &&) noexcept = default;
TFigureList &TFigureList::operator=(TFigureList &&) noexcept = default;

int TFigureList::IndexOf(const TFigure *figure) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].figure.get() == figure)
            return int(i);
    }
    return -1;
}

void TFigureList::Add(std::unique_ptr<TFigure> figure, const QString &text)
{
    m_entries.push_back(Entry { text, std::move(figure) });
}

void TFigureList::Add(std::unique_ptr<TFigure> figure)
{
    // The text is the count before adding, so the third figure added gets "2".
    Add(std::move(figure), QString::number(Count()));
}

void TFigureList::Insert(int index, std::unique_ptr<TFigure> figure, const QString &text)
{
    index = std::clamp(index, 0, Count());
    m_entries.insert(m_entries.begin() + index, Entry { text, std::move(figure) });
}

std::unique_ptr<TFigure> TFigureList::Take(int index)
{
    // An index out of range gives null, so Take of a figure that is not in the list also gives
    // null.
    if (index < 0 || index >= Count())
        return nullptr;
    std::unique_ptr<TFigure> figure = std::move(m_entries[size_t(index)].figure);
    m_entries.erase(m_entries.begin() + index);
    return figure;
}

std::unique_ptr<TFigure> TFigureList::Take(const TFigure *figure)
{
    return Take(IndexOf(figure));
}

void TFigureList::Clear()
{
    m_entries.clear();
}

std::vector<TFigure *> TFigureList::Figures() const
{
    std::vector<TFigure *> figures;
    figures.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        figures.push_back(entry.figure.get());
    return figures;
}

void TFigureList::Reorder(const std::vector<TFigure *> &order)
{
    // One pass over each list: designs reorder thousands of figures.
    std::unordered_map<const TFigure *, size_t> position;
    position.reserve(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i)
        position.emplace(m_entries[i].figure.get(), i);
    std::vector<Entry> reordered;
    reordered.reserve(m_entries.size());
    for (TFigure *figure : order) {
        const auto found = position.find(figure);
        // Entries already moved out are skipped, so a figure named twice in order is placed only
        // once.
        if (found != position.end() && m_entries[found->second].figure)
            reordered.push_back(std::move(m_entries[found->second]));
    }
    // Entries still filled are the ones order lacked, and they are appended in their old order.
    for (Entry &entry : m_entries) {
        if (entry.figure)
            reordered.push_back(std::move(entry));
    }
    m_entries = std::move(reordered);
}
