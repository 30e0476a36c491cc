/*
 * Builds the design view's mouse cursors: ToolCursor picks a shape by tool number, and for the
 * zoom tool it draws a magnifier pixmap whose sign follows controlHeld.
 */
#include "app/ChildCursors.h"

#include "app/Child.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSize = 32;
constexpr int kLensCentre = 12;
constexpr int kLensRadius = 8;

QCursor MagnifierCursor(bool zoomOut)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(kLensCentre, kLensCentre);
        // A wide white stroke goes under the black one, so the lens stays visible on dark
        // backgrounds.
        painter.setPen(QPen(Qt::white, 4));
        painter.drawEllipse(centre, kLensRadius, kLensRadius);
        painter.drawLine(QPointF(18, 18), QPointF(27, 27));
        painter.setPen(QPen(Qt::black, 2));
        painter.drawEllipse(centre, kLensRadius, kLensRadius);
        painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(18, 18), QPointF(27, 27));
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(QPointF(8, 12), QPointF(16, 12));
        // The horizontal bar alone is the minus sign; the vertical bar makes it a plus.
        if (!zoomOut)
            painter.drawLine(QPointF(12, 8), QPointF(12, 16));
    }
    // The hot spot is the lens centre.
    return QCursor(pixmap, kLensCentre, kLensCentre);
}

} // namespace

QCursor ToolCursor(int tool, bool controlHeld)
{
    if (tool == TChild::ToolSelect)
        return QCursor(Qt::ArrowCursor);
    if (tool == TChild::ToolZoom)
        return MagnifierCursor(controlHeld);
    return QCursor(Qt::CrossCursor);
}
