#pragma once

#include "platform/Region.h"

#include <QList>
#include <QtGlobal>

class FigureHost;
class TScaleCanvas;
class TSuchTabelle;

// What a figure is drawn for. The target decides the culling and the label
// clipping TFigure::Draw applies before the figure's own drawing, and the
// few differences that drawing makes itself.
enum class DrawTarget : quint8 {
    // The design view: culled against the canvas's visible rectangle; the
    // label clip is the label region holding the figure's centre (no clip
    // when none holds it). Only the screen shows helper frames.
    Screen,
    // An export picture of the selection: culled against the canvas's clip
    // rectangle, no label clipping; text as written.
    Export,
    // A print job on a region canvas: no culling; with label clipping a
    // figure whose centre is in no label is not printed, otherwise it is
    // clipped to the label holding its centre.
    Printer,
    // Any scale canvas (batch export, previews): culled against the clip
    // rectangle; label clipping as on the printer when regions are given.
    Plain,
};

// Everything a figure needs to know about one drawing besides the canvas.
// Cheap to copy: the regions are implicitly shared.
struct DrawContext
{
    DrawTarget Target = DrawTarget::Plain;
    // Only the outline, with the canvas's current pen and brush (drag
    // feedback, the outline-only view): no culling, no clipping, no pen or
    // fill of the figure's own.
    bool Outline = false;
    // The placeholder values of the design being drawn (the design shown or
    // the design printed); null draws text as written. Not owned.
    const TSuchTabelle *Placeholders = nullptr;
    // Label clipping ("mark off labels") and the label outlines in device
    // pixels of the canvas drawn on.
    bool LabelClip = false;
    QList<Region> LabelRegions;
    // Set by a group for its children: the clip the group chose stays, the
    // children neither test nor change it.
    bool InGroup = false;
    // The small picture of a design file: field texts draw nothing, and a
    // figure whose centre lies on no label is drawn unclipped, as on screen.
    bool Preview = false;

    // The context of a group's children.
    DrawContext ForChildren() const
    {
        DrawContext children = *this;
        children.InGroup = true;
        return children;
    }
    // Outlines on the design view (drag feedback, the outline-only view).
    static DrawContext OutlineOnly()
    {
        DrawContext outline;
        outline.Target = DrawTarget::Screen;
        outline.Outline = true;
        return outline;
    }

    // The context for |target| on |canvas| for the figures of |host|: the
    // host's placeholders and, when its label clipping is on, the view's
    // label regions (screen) or the region canvas's list (printer, plain).
    // A null host gives the bare target.
    static DrawContext For(DrawTarget target, const TScaleCanvas &canvas, const FigureHost *host);

    // The first label region holding |pixel|, or null.
    const Region *LabelAt(QPoint pixel) const;
};
