/*
 * Builds the context a figure is drawn in from its host and target, and finds the label region
 * holding a device pixel.
 */
#include "figures/DrawContext.h"

#include "core/canvas/RegionScaleCanvas.h"
#include "figures/FigureHost.h"

DrawContext DrawContext::For(DrawTarget target, const TScaleCanvas &canvas, const FigureHost *host)
{
    DrawContext context;
    context.Target = target;
    if (!host)
        return context;
    context.Placeholders = host->Placeholders();
    // Export never clips to labels. A non-region canvas on the printer or plain target leaves
    // LabelClip false.
    if (target == DrawTarget::Export || !host->LabelClipActive())
        return context;
    if (target == DrawTarget::Screen) {
        context.LabelClip = true;
        context.LabelRegions = host->ScreenClipRegions();
    } else if (const auto *regions = dynamic_cast<const TRegionScaleCanvas *>(&canvas)) {
        context.LabelClip = true;
        context.LabelRegions = regions->RegionList;
    }
    return context;
}

const Region *DrawContext::LabelAt(QPoint pixel) const
{
    // Regions are tested in list order, so where labels overlap the earlier one wins.
    for (const Region &region : LabelRegions) {
        if (region.contains(pixel))
            return &region;
    }
    return nullptr;
}
