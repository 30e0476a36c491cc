#pragma once

#include "platform/dib/PackedDib.h"

#include <QSize>

// Operations on packed DIBs that the picture holder, the fills and the page
// surface share. Each returns a new DIB and leaves its argument alone; a null
// result means the input was null or the result could not be allocated.
namespace DibOperations {

// The same picture at another bit count (1, 4, 8, 24 or 32). An indexed DIB
// that fits keeps its colour table, so 1 -> 4 -> 1 is lossless.
PackedDib converted(const PackedDib &dib, int bitCount);

// The picture resampled to |size| with area averaging when reducing and
// bilinear filtering when enlarging. 24 bits, or 32 when the input had 32.
PackedDib resampled(const PackedDib &dib, QSize size);

// The picture turned by a multiple of 90 degrees, clockwise as seen on the
// page (y grows downwards). Other angles give a null DIB. The bit count and
// colour table are kept.
PackedDib rotated(const PackedDib &dib, int clockwiseDegrees);

// Fits |size| into |box| keeping the aspect ratio: when a side exceeds the
// box, both sides are divided by the larger of the two ratios and rounded
// half to even.
// Sizes that already fit come back unchanged.
QSize fittedInto(QSize size, QSize box);

} // namespace DibOperations
