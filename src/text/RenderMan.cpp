/*
 * Places normalised contours on the device. Render and RenderWithMatrix store the matrix and the
 * optional transform in members. RenderContours then walks every stroke, mapping each point first
 * through the transform and then through the matrix, and adds the results to |polygons|, one
 * polygon per contour.
 */
#include "text/RenderMan.h"

#include "text/CurveFlattening.h"
#include "text/Kontur.h"
#include "text/PolyPolygonData.h"

#include <array>

TMatrix3 TRenderMan::FrameMatrix() const
{
    TMatrix3 m = MatrixIdentity();
    // The steps run in this order: centre the unit square on the origin, scale, rotate, move, so
    // the square's centre (0.5, 0.5) ends on (CenterX, CenterY).
    MatrixTranslate(m, -0.5f, -0.5f);
    MatrixScale(m, Width, Height);
    MatrixRotate(m, Angle);
    MatrixTranslate(m, CenterX, CenterY);
    return m;
}

void TRenderMan::Render(const TKonturList &contours, TPolyPolygonData &polygons, TContourTransform *transform)
{
    polygons.Clear();
    m_matrix = FrameMatrix();
    m_transform = transform;
    RenderContours(contours, polygons);
    // Cleared so the caller's transform is not kept beyond this call.
    m_transform = nullptr;
}

void TRenderMan::RenderWithMatrix(const TKonturList &contours, TPolyPolygonData &polygons, const TMatrix3 &matrix)
{
    polygons.Clear();
    m_matrix = matrix;
    m_transform = nullptr;
    RenderContours(contours, polygons);
}

void TRenderMan::RenderContours(const TKonturList &contours, TPolyPolygonData &polygons)
{
    const auto map = [this](TFloatPoint p) {
        if (m_transform)
            m_transform->MapPoint(p.X, p.Y);
        return MatrixApply(m_matrix, p.X, p.Y);
    };
    // Checked once per stroke, so a curve started under the budget may run past it.
    int budget = kPointBudget;
    const auto sink = [&](TFloatPoint p) {
        polygons.AddPointF(p.X, p.Y);
        --budget;
    };
    // The control polygon of the current curve: the previous end, then the
    // stroke's points.
    std::array<TFloatPoint, 4> curve {};
    int curveCount = 0;
    const auto eval = [&](double t) { return map(CurveFlattening::BezierPoint(curve, curveCount, t)); };

    for (int c = 0; c < contours.Count(); ++c) {
        const TKontur &contour = contours.Kontur(c);
        TFloatPoint q {};
        for (const TStroke &s : contour.Strokes()) {
            const bool straight = s.StrokeKind == TStroke::Move
                || (s.StrokeKind == TStroke::Line && !m_transform);
            if (straight || budget <= 0) {
                const TFloatPoint end = map(s.EndPoint());
                polygons.AddPointF(end.X, end.Y);
            } else {
                // The previous end point is still in unit coordinates, since eval maps every
                // control point itself.
                curve[0] = q;
                curve[1] = s.P1;
                curve[2] = s.P2;
                curve[3] = s.P3;
                // UsedPoints counts the stroke's own points; the start point makes one more.
                curveCount = s.UsedPoints() + 1;
                CurveFlattening::Flatten(eval, 0.0, 1.0, sink, true);
            }
            q = s.EndPoint();
        }
        polygons.EndPolygon();
    }
}
