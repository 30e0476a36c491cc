#pragma once

#include "platform/dib/PackedDib.h"

#include <QRect>

class TCanvas;

namespace DibTransfer {

// Draws |source| of the DIB (all of it when null; QRect(x, y, w, h) in
// picture pixels counted from the top) stretched into |target|
// (QRect(left, top, width, height) in device pixels). Pixels are picked, not
// blended, so callers that reduce a picture resample it first.
void stretchToDevice(TCanvas &canvas, const QRect &target, const PackedDib &dib, const QRect &source = {});

} // namespace DibTransfer
