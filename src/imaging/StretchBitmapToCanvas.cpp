/*
 * Turns the image into a 24-bit packed DIB and stretches it into the target rectangle on the
 * canvas. It returns false, drawing nothing, when the DIB is null.
 */
#include "imaging/StretchBitmapToCanvas.h"

#include "platform/dib/DibTransfer.h"
#include "platform/dib/PackedDib.h"

bool StretchBitmapToCanvas(TCanvas &canvas, const QImage &bitmap, const QRect &target)
{
    const PackedDib dib = PackedDib::fromImage(bitmap, 24);
    if (dib.isNull())
        return false;
    DibTransfer::stretchToDevice(canvas, target, dib);
    return true;
}
