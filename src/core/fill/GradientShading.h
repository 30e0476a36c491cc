#pragma once

#include "core/fill/FillTypes.h"

#include <QGradient>
#include <QPolygonF>
#include <QRect>

#include <span>
#include <vector>

class TGradientpalette;

// The gradients a vector page (PDF, and so every printer queue, which gets
// PDF from Qt) can draw as its own smooth shadings instead of a picture: the
// linear, mirrored linear and radial kinds, and the rectangular kind as four
// triangles each shaded from the centre to one side. They put the same
// colours where the rasterisers put their bands (GradientRasterisers.h, same
// arguments), band edges included where the bands are few enough to be seen.
// The conical kind has no such form: Qt's PDF writer cannot shade it.
bool HasSmoothShading(TGradienttyp typ);

// One shaded area: |gradient| (device pixels, pad spread) fills |area|.
struct GradientShadingPiece
{
    QPolygonF area;
    QGradient gradient;
};

// The pieces that cover r for a gradient of kind |typ|; empty for the kinds
// HasSmoothShading refuses and for an empty r. The palette is restored as the
// rasterisers restore it.
std::vector<GradientShadingPiece> GradientShadings(TGradienttyp typ, const QRect &r,
    TGradientpalette &palette, double abstandX, double abstandY, double winkel, double margin, int step);

// A colour run given as bands: band i has colours[i] from edges[i] to
// edges[i + 1] (edges ascending, one more than colours). The stops follow it
// within |tolerance| colour levels per channel in the middle of every band: a
// smooth run of many narrow bands becomes a few straight pieces; a step
// between bands larger than twice the tolerance stays a step (two stops a
// hair apart), so the bands on both sides keep their colour up to their edge.
QGradientStops BandStops(std::span<const TColor> colours, std::span<const double> edges, double tolerance);
