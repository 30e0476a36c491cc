#pragma once

#include "platform/Region.h"

#include <QList>
#include <QRect>
#include <QString>

class GridSteps;
class TFigure;
class TPYWindow;
class TScaleCanvas;
class TSuchTabelle;

// What a figure needs of the design it belongs to. The design implements it
// (and passes on to its window what concerns the screen); figures keep a
// pointer but do not own it. Figures never touch the view: they report
// changes here and ask for the screen mapping when they need it. A figure
// without a host (null) is a plain data holder: it draws only on the
// canvases it is given.
class FigureHost
{
public:
    virtual ~FigureHost() = default;

    // The design view the figures' trackers work on, or null while the
    // window has none. Only trackers use it.
    virtual TPYWindow *View() const = 0;

    // The view's mapping of label millimetres to its pixels (device bounds,
    // hit tests and dragged rectangles are in these pixels); null without a
    // view.
    virtual const TScaleCanvas *ScreenMapping() const { return nullptr; }
    // "This rectangle changed": the view repaints |pixels| without erasing.
    virtual void AreaChanged(const QRect &pixels) { }
    // "This figure's drawing changed": by default its area is repainted.
    virtual void FigureChanged(TFigure &figure);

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

    // The grid and angle steps of the view (dragged rectangles snap to
    // them); the defaults without one.
    virtual const GridSteps &Steps() const;
};
