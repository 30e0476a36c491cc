/*
 * Hands a packed DIB, as an image, to the canvas's stretch call; null pictures and zero-sized
 * targets draw nothing.
 */
#include "platform/dib/DibTransfer.h"

#include "platform/Canvas.h"

namespace DibTransfer {

void stretchToDevice(TCanvas &canvas, const QRect &target, const PackedDib &dib, const QRect &source)
{
    if (dib.isNull() || target.width() == 0 || target.height() == 0)
        return;
    canvas.StretchDIBits(target, dib.toImage(), source);
}

} // namespace DibTransfer
