/*
 * Finds the region hit by a device pixel by testing RegionList in order, so the earliest match
 * wins where regions overlap.
 */
#include "core/canvas/RegionScaleCanvas.h"

TRegionScaleCanvas::TRegionScaleCanvas(TCanvas *canvas)
    : TScaleCanvas(canvas)
{ }

const Region *TRegionScaleCanvas::RegionContaining(QPoint pixel) const
{
    for (const Region &region : RegionList) {
        if (region.contains(pixel))
            return &region;
    }
    return nullptr;
}
