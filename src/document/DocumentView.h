#pragma once

#include "core/fill/FillData.h"
#include "core/view/GridSteps.h"
#include "platform/Color.h"
#include "platform/Region.h"

#include <QList>

class TPYWindow;
class TScaleCanvas;

// What a label document needs of the window that shows it. The design
// window implements it; a document without a window (batch export, batch
// printing, tests) has none and gets the defaults of LabelDocument.
class DocumentView
{
public:
    virtual ~DocumentView() = default;

    // The design view, or null while the window has none. The document only
    // hands it on to the figures' trackers.
    virtual TPYWindow *View() const = 0;
    // The grid and angle steps the design snaps to.
    virtual const GridSteps &Steps() const { return GridSteps::Defaults(); }
    // The view's mapping of label millimetres to its pixels, or null.
    virtual const TScaleCanvas *ScreenMapping() const { return nullptr; }
    // The view repaints |pixels| (all of it for an empty rectangle).
    virtual void RepaintArea(const QRect &pixels) { }
    // Called after each figure while the whole design paints.
    virtual void ShowPaintProgress() { }
    // Tells the user a command found nothing to act on.
    virtual void Beep() { }
    // True while the option to mark off labels is shown and on.
    virtual bool LabelClipActive() const = 0;
    // The label outlines on the screen in device pixels, in stock order.
    virtual QList<Region> ScreenClipRegions() const = 0;

    // The main window updates its tools and command states.
    virtual void RefreshTools() = 0;
    // The drawing tool goes back to the arrow.
    virtual void SelectArrowTool() = 0;
    // The document became modified (title, save command).
    virtual void DocumentModified() = 0;
    // The current design's field list changed (the field panel follows).
    virtual void FieldListChanged() = 0;

    // The main window's current fill and pen colour, the presets of the
    // fill and pen dialogs.
    virtual const TFillData &CurrentFill() const = 0;
    virtual TColor CurrentPenColor() const = 0;
};
