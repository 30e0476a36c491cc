#pragma once

#include <QImage>
#include <QRect>

class TCanvas;

// Draws all of |bitmap| stretched into |target| (QRect(left, top, width,
// height) in device pixels) through a 24-bit DIB, the way pictures reach a
// printer. False, with nothing drawn, when the bitmap cannot be turned into a
// DIB (null or too large); the caller tells the user (a beep).
bool StretchBitmapToCanvas(TCanvas &canvas, const QImage &bitmap, const QRect &target);
