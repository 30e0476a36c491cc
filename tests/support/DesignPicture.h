#pragma once

#include "core/canvas/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "platform/Canvas.h"

#include <QImage>

// The figures of |design| drawn for |target| on a white picture of
// |widthMM| x |heightMM| at |pixelsPerMM|, with the context the design gives
// that target: what a test probes to see that a figure drew itself.
inline QImage DrawDesignPicture(
    TEinzelEtikett &design, DrawTarget target, int widthMM, int heightMM, int pixelsPerMM)
{
    QImage image(widthMM * pixelsPerMM, heightMM * pixelsPerMM, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas device(&image);
    TScaleCanvas canvas(&device);
    canvas.SetPixelsPerMMX(pixelsPerMM);
    canvas.SetPixelsPerMMY(pixelsPerMM);
    design.DrawFigures(canvas, design.ContextFor(target, canvas));
    device.end();
    return image;
}
