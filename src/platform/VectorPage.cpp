/*
 * Two drawing helpers that use the canvas's QPainter directly: one fills a shifted polygon with a
 * gradient, the other draws a picture with lossless image rendering. Both shift by the viewport
 * origin, and both do nothing when the canvas has no painter.
 */
#include "platform/VectorPage.h"

#include "platform/Canvas.h"

#include <QPainterPath>

void FillShading(TCanvas &canvas, const QPolygonF &area, const QGradient &gradient)
{
    QPainter *painter = canvas.painter();
    // Fewer than three points enclose no area.
    if (!painter || area.size() < 3)
        return;
    const QPoint origin = canvas.viewportOrigin();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QBrush brush(gradient);
    // The gradient moves with the area, so its colours stay in the same place relative to the
    // polygon.
    brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
    QPainterPath path;
    path.addPolygon(area.translated(origin));
    path.closeSubpath();
    painter->fillPath(path, brush);
}

void StretchLossless(TCanvas &canvas, const QRect &target, const QImage &picture)
{
    QPainter *painter = canvas.painter();
    if (!painter)
        return;
    // The previous hint is restored so that later pictures are drawn as before.
    const bool before = painter->testRenderHint(QPainter::LosslessImageRendering);
    painter->setRenderHint(QPainter::LosslessImageRendering, true);
    canvas.StretchDIBits(target, picture);
    painter->setRenderHint(QPainter::LosslessImageRendering, before);
}
