#pragma once

#include "platform/Font.h"
#include "platform/FontLookup.h"

#include <QList>
#include <QPointF>

#include <memory>

// One record of a glyph contour in the native TrueType form: straight lines
// through each point, or a quadratic spline whose consecutive control points
// imply the on-curve points halfway between them (the last point is on the
// curve), or cubic segments of (control, control, end) triples for faces
// with cubic outlines. Every record starts at the end of the one before it.
struct OutlineRecord
{
    enum Kind : unsigned char { Line = 1, QSpline = 2, CSpline = 3 };
    Kind kind = Line;
    QList<QPointF> points;
};

// A closed contour: the start point and the records leading back to it (the
// closing line to the start is implied when the last point differs).
struct OutlinePolygon
{
    QPointF start;
    QList<OutlineRecord> records;
};

// The outline of one glyph in font units, y up, origin on the baseline at the
// pen position.
struct GlyphOutline
{
    QList<OutlinePolygon> polygons;
    // Horizontal advance, font units.
    double advance = 0;
    int unitsPerEm = 0;
    // False when the face has no glyph for the character or no face could be
    // loaded; the outline is then empty and the advance 0.
    bool found = false;

    bool isEmpty() const { return polygons.isEmpty(); }
    // The same outline with every coordinate and the advance multiplied by
    // |factor| (e.g. pixelsPerEm / unitsPerEm for device pixels).
    GlyphOutline scaled(double factor) const;
};

// Reads glyph outlines through FreeType from the faces FontLookup chooses.
// Keeps the FreeType library and the faces it opened until destroyed; one
// source per thread.
class GlyphOutlineSource
{
public:
    GlyphOutlineSource();
    ~GlyphOutlineSource();
    GlyphOutlineSource(const GlyphOutlineSource &) = delete;
    GlyphOutlineSource &operator=(const GlyphOutlineSource &) = delete;

    // The outline of |ch| in the face chosen for the font's name and
    // bold/italic style (height and angles play no part: font units).
    GlyphOutline outline(const TFont &font, char32_t ch);
    GlyphOutline outline(const FontFace &face, char32_t ch);

private:
    class Private;
    std::unique_ptr<Private> d;
};
