#pragma once

#include "core/canvas/ScaleCanvas.h"
#include "platform/Region.h"

#include <QList>

#include <functional>

// The scale canvas of print jobs: besides the mapping it carries the device
// regions of the label outlines the figures are clipped to, and whether the
// sheet is printed turned by a quarter (figures then turn themselves).
class TRegionScaleCanvas : public TScaleCanvas
{
public:
    explicit TRegionScaleCanvas(TCanvas *canvas);

    QList<Region> RegionList;
    bool QuarterTurn = false;
    // Asked between figures: true once the print job was cancelled, so a
    // long page stops early. Unset on canvases that cannot be cancelled.
    std::function<bool()> AbortCheck;

    bool Aborted() const { return AbortCheck && AbortCheck(); }

    void ClearRegions() { RegionList.clear(); }
    // The first region holding the device pixel, or null when none does.
    const Region *RegionContaining(QPoint pixel) const;
};
