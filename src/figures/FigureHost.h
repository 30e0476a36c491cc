#pragma once

#include "platform/Region.h"

#include <QList>
#include <QString>

class TPYWindow;
class TSuchTabelle;

// What a figure needs of the design window it belongs to. The design window
// implements it; figures keep a pointer but do not own it. A figure without a
// host (null) is a plain data holder: it has no view and draws nothing on
// the screen.
class FigureHost
{
public:
    virtual ~FigureHost() = default;

    // The design view, or null while the window has none.
    virtual TPYWindow *View() const = 0;

    // Opens one undo step over the current selection, captioned |caption|
    // (already translated). Interactive changes call it when a drag starts.
    virtual void PushUndoProperty(const QString &caption) = 0;

    // True while the document's option to mark off labels is shown and on.
    virtual bool LabelClipActive() const = 0;

    // The label outlines on the screen in device pixels, in stock order
    // (built from the stock's clip regions for the current view mapping).
    virtual QList<Region> ScreenClipRegions() const = 0;

    // The placeholder values the figures' texts show (the design's search
    // table); null: texts as written.
    virtual const TSuchTabelle *Placeholders() const { return nullptr; }
};
