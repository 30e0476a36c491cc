/*
 * Keeps a gradient as stops sorted by position in percent and turns them into a 255-entry colour
 * table, which is rebuilt only when it is read after a change. Mutations mark the table stale,
 * keep the stops in order and call OnChange unless Updating is set. Entries report their own edits
 * through the callback installed by hook. GetColor maps a band index among m_count bands onto the
 * table. PaletteTableScope lets a renderer set the count and margin for a while without
 * notifications and puts the old values back when it ends.
 */
#include "core/fill/Gradientpalette.h"

#include "platform/MulDiv.h"

#include <algorithm>
#include <cmath>

namespace {

// This is the length of m_table, indexed 0..254.
constexpr int TableSize = 255;

// c0 + Round((c1 - c0) * w) per channel.
TColor blend(TColor c0, TColor c1, double w)
{
    // For example, a = 0, b = 255 and w = 0.5 give 127.5, which rounds to 128 because ties go to
    // even.
    auto mix = [w](int a, int b) {
        return a + int(std::nearbyint((b - a) * w));
    };
    return makeColor(mix(colorRed(c0), colorRed(c1)), mix(colorGreen(c0), colorGreen(c1)),
        mix(colorBlue(c0), colorBlue(c1)));
}

} // namespace

TGradientpalette::TGradientpalette(TColor start, TColor end)
{
    // The two initial stops are added without calling OnChange.
    Updating = true;
    AddEntry(0, start);
    AddEntry(100, end);
    Updating = false;
}

void TGradientpalette::hook(TGradientEntry &entry)
{
    // An edit of an entry runs changed(), which re-sorts the list when SetPosition moves a stop
    // past its neighbours.
    entry.OnChange = [this] {
        changed();
    };
}

TGradientEntry *TGradientpalette::AddEntry(int position, TColor colour)
{
    auto entry = std::make_unique<TGradientEntry>(position, colour);
    TGradientEntry *raw = entry.get();
    hook(*raw);
    // Inserted where it sorts (after equal positions), so that stops read in
    // order cost no sorting and the list never needs a full sort here.
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), position,
        [](int p, const auto &owned) { return p < owned->Position(); });
    m_entries.insert(at, std::move(entry));
    m_dirty = true;
    // changed() is not needed here because the insertion already keeps the order.
    if (!Updating && OnChange)
        OnChange();
    return raw;
}

void TGradientpalette::DeleteEntry(TGradientEntry *entry)
{
    const auto it = std::find_if(
        m_entries.begin(), m_entries.end(), [entry](const auto &owned) { return owned.get() == entry; });
    if (it == m_entries.end())
        return;
    // The entry is destroyed, so outside pointers to it are left dangling.
    m_entries.erase(it);
    changed();
}

void TGradientpalette::ClearEntries()
{
    m_entries.clear();
    changed();
}

void TGradientpalette::SetCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    changed();
}

void TGradientpalette::SetMargin(double margin)
{
    // NaN becomes 0, and other values are held within 0..MaxMargin.
    margin = std::isnan(margin) ? 0.0 : std::clamp(margin, 0.0, MaxMargin);
    if (margin == m_margin)
        return;
    m_margin = margin;
    changed();
}

void TGradientpalette::Assign(const TGradientpalette &source)
{
    if (&source == this)
        return;
    const bool wasUpdating = Updating;
    Updating = true;
    // The count and the stops are copied, but the margin is left as it was.
    m_count = source.m_count;
    m_entries.clear();
    for (const auto &entry : source.m_entries)
        AddEntry(entry->Position(), entry->Color());
    Updating = wasUpdating;
    changed();
}

void TGradientpalette::Normalise()
{
    const bool wasUpdating = Updating;
    Updating = true;
    // With no stops two black ones are added, and with one stop a black stop at 0 joins it.
    while (m_entries.size() < 2)
        AddEntry(0, FillColor::Black);
    sortEntries();
    m_entries.front()->SetPosition(0);
    m_entries.back()->SetPosition(100);
    Updating = wasUpdating;
    changed();
}

void TGradientpalette::changed()
{
    m_dirty = true;
    sortEntries();
    if (!Updating && OnChange)
        OnChange();
}

void TGradientpalette::sortEntries()
{
    // Almost every change leaves the stops in order; checking is linear.
    const auto byPosition = [](const auto &a, const auto &b) {
        return a->Position() < b->Position();
    };
    // stable_sort keeps stops with equal positions in their current order, matching AddEntry's
    // insertion after equals.
    if (!std::is_sorted(m_entries.begin(), m_entries.end(), byPosition))
        std::stable_sort(m_entries.begin(), m_entries.end(), byPosition);
}

const std::array<TColor, 255> &TGradientpalette::SourceTable() const
{
    if (m_dirty)
        rebuild();
    return m_table;
}

TColor TGradientpalette::GetColor(int index) const
{
    const auto &table = SourceTable();
    // With 0 or 1 bands the whole fill is the first table colour.
    if (m_count <= 1)
        return table[0];
    index = std::clamp(index, 0, m_count - 1);
    // For example, m_count = 3 and index 1 give MulDiv(254, 1, 2) = 127, the middle of the table.
    return table[size_t(std::clamp(MulDiv(TableSize - 1, index, m_count - 1), 0, TableSize - 1))];
}

TColor TGradientpalette::ColorAtPercent(double percent) const
{
    // 50 % gives 50 * 254 / 100 = 127.
    const double index = std::nearbyint(std::clamp(percent, 0.0, 100.0) * (TableSize - 1) / 100.0);
    return SourceTable()[size_t(index)];
}

void TGradientpalette::rebuild() const
{
    m_table.fill(FillColor::Black);
    if (!m_entries.empty()) {
        // Margin 0.1 gives a = 25 (25.5 truncated) and b = 230. Indices 0..25 take the first
        // colour, 230..254 the last, and the stops spread over a span of 205.
        const int a = int(m_margin * TableSize);
        const int b = TableSize - a;
        std::fill(m_table.begin(), m_table.begin() + a + 1, m_entries.front()->Color());
        std::fill(m_table.begin() + std::min(b, TableSize), m_table.end(), m_entries.back()->Color());
        const int span = b - a;
        // Positions outside 0..100 (possible in loaded files) would index
        // outside the table; they count as the nearest end.
        auto indexOf = [&](const TGradientEntry &e) {
            return MulDiv(span, std::clamp(e.Position(), 0, 100), 100) + a;
        };
        for (size_t i = 0; i + 1 < m_entries.size(); ++i) {
            const TGradientEntry &first = *m_entries[i];
            const TGradientEntry &second = *m_entries[i + 1];
            const int s = indexOf(first);
            // With margin 0, position 100 maps to MulDiv(255, 100, 100) = 255, one past the end,
            // hence the clamp to 254.
            const int e = std::min(TableSize - 1, indexOf(second));
            // Two stops that land on one index leave their midpoint colour there, and a later pair
            // may overwrite it.
            if (s == e) {
                m_table[size_t(s)] = blend(first.Color(), second.Color(), 0.5);
                continue;
            }
            for (int j = s; j <= e; ++j) {
                const double t = double(j - s) / (e - s);
                // Smoothstep t²(3 − 2t) eases each blend at both ends: t = 0.5 gives 0.5 and t =
                // 0.25 gives 0.15625.
                m_table[size_t(j)] = blend(first.Color(), second.Color(), t * t * (3 - 2 * t));
            }
        }
    }
    m_dirty = false;
}

PaletteTableScope::PaletteTableScope(TGradientpalette &palette)
    : m_palette(palette)
    , m_count(palette.Count())
    , m_margin(palette.Margin())
    , m_updating(palette.Updating)
{
    // With Updating on, the SetCount and SetMargin calls made through the scope raise no OnChange.
    m_palette.Updating = true;
}

PaletteTableScope::~PaletteTableScope()
{
    // The old values are restored while Updating is still on, so no OnChange fires here, but a
    // changed value marks the table stale for the next read.
    m_palette.SetCount(m_count);
    m_palette.SetMargin(m_margin);
    m_palette.Updating = m_updating;
}

void PaletteTableScope::set(int count, double margin)
{
    m_palette.SetCount(count);
    m_palette.SetMargin(margin);
}

void PaletteTableScope::setCount(int count)
{
    m_palette.SetCount(count);
}
