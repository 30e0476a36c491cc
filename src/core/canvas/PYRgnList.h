/*
 * Declares a list that owns label outline records through unique pointers. Copying clones every
 * record, moving transfers them, and records are added only through the Add methods.
 */
#pragma once

#include "core/canvas/PYRgn.h"

#include <memory>
#include <vector>

// The label outlines of a stock, in order. Owns its records; copies are deep.
class TPYRgnList
{
public:
    TPYRgnList() = default;
    TPYRgnList(const TPYRgnList &other);
    TPYRgnList &operator=(const TPYRgnList &other);
    // Moves transfer the records without cloning them.
    TPYRgnList(TPYRgnList &&) noexcept = default;
    TPYRgnList &operator=(TPYRgnList &&) noexcept = default;

    // Corners in any order; the record holds them normalised.
    void AddRect(
        const QString &name, std::uint8_t flags, float inflate, float x1, float y1, float x2, float y2);
    void AddEllipse(
        const QString &name, std::uint8_t flags, float inflate, float x1, float y1, float x2, float y2);
    // Takes a centre and a full width and height instead of two corners.
    void AddEllipseCentred(const QString &name, std::uint8_t flags, float inflate, float centreX,
        float centreY, float width, float height);

    // An index outside 0..Count()-1 throws std::out_of_range, since vector::at checks it.
    const TPYRgn &Items(int index) const { return *m_items.at(size_t(index)); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

    bool HasClipRegions() const;
    bool HasZoomTargets() const;

private:
    void Append(std::unique_ptr<TPYRgn> record, const QString &name, std::uint8_t flags, float inflate,
        float x1, float y1, float x2, float y2);

    std::vector<std::unique_ptr<TPYRgn>> m_items;
};
