#pragma once

#include "core/fill/GradientEntry.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

// The colour stops of a gradient and the colour table built from them.
//
// Stops are kept sorted by position. The table is built lazily: 255 source
// colours (flat margins at both ends, smooth-step easing between stops), of
// which Count evenly spaced ones are handed out by GetColor. Count is the
// number of bands a rasteriser draws at most ("Streifen").
class QIODevice;
class TMyMemIniFile;

class TGradientpalette
{
public:
    static constexpr int DefaultCount = 256;
    static constexpr double MaxMargin = 0.49;

    TGradientpalette(TColor start = FillColor::Black, TColor end = FillColor::White);
    TGradientpalette(const TGradientpalette &) = delete;
    TGradientpalette &operator=(const TGradientpalette &) = delete;

    TGradientEntry *AddEntry(int position, TColor colour);
    void DeleteEntry(TGradientEntry *entry);
    // Drops every stop; the caller adds at least two again.
    void ClearEntries();
    int EntryCount() const { return int(m_entries.size()); }
    TGradientEntry *Entry(int index) { return m_entries.at(size_t(index)).get(); }
    const TGradientEntry *Entry(int index) const { return m_entries.at(size_t(index)).get(); }

    // Colour index of the built table, clamped to [0, Count - 1]. With Count 1
    // or less the table is the first stop's colour.
    TColor GetColor(int index) const;
    // The colour at a position in percent of the full 255-entry table, as the
    // editor's stop bar shows it.
    TColor ColorAtPercent(double percent) const;

    int Count() const { return m_count; }
    void SetCount(int count);
    double Margin() const { return m_margin; }
    void SetMargin(double margin);

    // Copies Count and the stops, not Margin; raises no OnChange while copying
    // but one when done.
    void Assign(const TGradientpalette &source);
    // Makes the stops usable after loading: pads with black stops at 0 to two,
    // sorts, forces the first position to 0 and the last to 100.
    void Normalise();

    // The stops as a stop count and (position, colour) pairs, 4-byte
    // little-endian each. Loading replaces the stops and normalises them;
    // throws StreamError on a short or implausible block.
    void SaveToStream(QIODevice &stream) const;
    void LoadFromStream(QIODevice &stream);

    // "Streifen", "PalNumColor" and per stop "PalPos%d"/"PalColor%d" in the
    // section of a named-gradient file. Loading normalises the stops.
    void SaveToIni(TMyMemIniFile &ini, const QString &section) const;
    void LoadFromIni(const TMyMemIniFile &ini, const QString &section);

    bool Updating = false;
    std::function<void()> OnChange;

    // The 255-entry source table (for tests and the editor).
    const std::array<TColor, 255> &SourceTable() const;

private:
    void changed();
    void sortEntries();
    void rebuild() const;
    void hook(TGradientEntry &entry);

    std::vector<std::unique_ptr<TGradientEntry>> m_entries;
    int m_count = DefaultCount;
    double m_margin = 0;
    mutable bool m_dirty = true;
    mutable std::array<TColor, 255> m_table {};
};

// Holds a palette at a temporary Count and Margin for one rendering and puts
// both (and Updating) back on destruction, so the owner sees no change.
class PaletteTableScope
{
public:
    explicit PaletteTableScope(TGradientpalette &palette);
    ~PaletteTableScope();
    PaletteTableScope(const PaletteTableScope &) = delete;
    PaletteTableScope &operator=(const PaletteTableScope &) = delete;

    void set(int count, double margin);
    void setCount(int count);

private:
    TGradientpalette &m_palette;
    int m_count;
    double m_margin;
    bool m_updating;
};
