#pragma once

#include <QGradient>
#include <QImage>
#include <QPolygonF>
#include <QRect>

class TCanvas;

// Drawing a vector page (PDF, and so every printer queue, which gets PDF from
// Qt) can do beyond the Windows device context the canvas models. Both
// draw in the canvas's drawing coordinates (moved by its viewport origin),
// inside its clip, on any device.

// Fills |area| with a smooth |gradient|, without outline. On a PDF page the
// gradient becomes the page's own shading.
void FillShading(TCanvas &canvas, const QPolygonF &area, const QGradient &gradient);

// StretchDIBits of all of |picture| into |target|, stored without loss on a
// PDF page. Qt's PDF writer stores pictures as JPEG otherwise, whose 8 x 8
// blocks show as bands and steps in smooth colour runs. The picture reaches
// the device as itself, so a PDF stores a picture drawn many times once.
void StretchLossless(TCanvas &canvas, const QRect &target, const QImage &picture);
