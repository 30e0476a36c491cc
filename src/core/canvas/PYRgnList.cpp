/*
 * Builds and queries the owned list of label outline records. Each Add method fills a new
 * rectangle or ellipse record and appends it. Copies clone every record through its virtual Clone,
 * so the derived kind is kept.
 */
#include "core/canvas/PYRgnList.h"

#include <algorithm>

TPYRgnList::TPYRgnList(const TPYRgnList &other)
{
    m_items.reserve(other.m_items.size());
    for (const auto &item : other.m_items)
        m_items.push_back(item->Clone());
}

TPYRgnList &TPYRgnList::operator=(const TPYRgnList &other)
{
    if (this != &other) {
        // Copying first and then move-assigning means a failing clone leaves this list unchanged.
        TPYRgnList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void TPYRgnList::Append(std::unique_ptr<TPYRgn> record, const QString &name, std::uint8_t flags,
    float inflate, float x1, float y1, float x2, float y2)
{
    record->Name = name;
    record->Flags = flags;
    record->Inflate = inflate;
    // Corners are normalised: (10, 5) and (2, 8) give Left 2, Right 10, Top 5, Bottom 8.
    record->Left = std::min(x1, x2);
    record->Right = std::max(x1, x2);
    record->Top = std::min(y1, y2);
    record->Bottom = std::max(y1, y2);
    m_items.push_back(std::move(record));
}

void TPYRgnList::AddRect(
    const QString &name, std::uint8_t flags, float inflate, float x1, float y1, float x2, float y2)
{
    Append(std::make_unique<TPYRectRgn>(), name, flags, inflate, x1, y1, x2, y2);
}

void TPYRgnList::AddEllipse(
    const QString &name, std::uint8_t flags, float inflate, float x1, float y1, float x2, float y2)
{
    Append(std::make_unique<TPYEllipticRgn>(), name, flags, inflate, x1, y1, x2, y2);
}

void TPYRgnList::AddEllipseCentred(const QString &name, std::uint8_t flags, float inflate, float centreX,
    float centreY, float width, float height)
{
    auto record = std::make_unique<TPYEllipticRgn>();
    record->Name = name;
    record->Flags = flags;
    record->Inflate = inflate;
    // Width and height are full extents: centre 50 with width 20 gives Left 40 and Right 60. This
    // path does not normalise, so a negative width leaves Left above Right.
    record->Left = centreX - width / 2;
    record->Right = centreX + width / 2;
    record->Top = centreY - height / 2;
    record->Bottom = centreY + height / 2;
    m_items.push_back(std::move(record));
}

bool TPYRgnList::HasClipRegions() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const auto &item) { return item->IsClip(); });
}

bool TPYRgnList::HasZoomTargets() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const auto &item) { return item->IsZoomTarget(); });
}
