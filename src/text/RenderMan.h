#pragma once

#include "core/Matrix3.h"

class TKonturList;
class TPolyPolygonData;

// Bends points of the unit square before they are placed on the device: the
// hook word-art effects implement. MapPoint changes x and y in place; it may
// rebuild cached curves, hence not const.
class TContourTransform
{
public:
    virtual ~TContourTransform() = default;
    virtual void MapPoint(float &x, float &y) = 0;
};

// Maps a contour list (normalised into the unit square) onto a device frame:
// centre, size and angle in device pixels, optionally bending every point
// through a TContourTransform first, and flattens its curves adaptively into
// a polygon set of integer device points (one polygon per contour).
//
// Curves are halved until the middle point lies within 0.7 pixels of the
// chord or 16 levels deep; the first split of a curve falls at 0.4 instead of
// 0.5 so that symmetric curves do not look straight. With a transform,
// straight strokes are flattened too, since a line of the unit square bends.
class TRenderMan
{
public:
    float CenterX = 0;
    float CenterY = 0;
    float Width = 0;
    float Height = 0;
    float Angle = 0;

    // Clears |polygons|, then renders with the matrix of the frame: the unit
    // square's centre lands on (CenterX, CenterY), scaled to Width x Height
    // and turned by Angle (degrees, clockwise).
    void Render(const TKonturList &contours, TPolyPolygonData &polygons, TContourTransform *transform = nullptr);
    // The same with |matrix| from the unit square to pixels and no transform.
    void RenderWithMatrix(const TKonturList &contours, TPolyPolygonData &polygons, const TMatrix3 &matrix);

    // The frame's matrix as Render builds it.
    TMatrix3 FrameMatrix() const;

    // A damaged outline could ask for 2^16 points per curve; rendering adds
    // curve points only up to this many per render and then ends curves with
    // their end points.
    static constexpr int kPointBudget = 4'000'000;

private:
    void RenderContours(const TKonturList &contours, TPolyPolygonData &polygons);

    TMatrix3 m_matrix = IdentityMatrix3;
    TContourTransform *m_transform = nullptr;
};
