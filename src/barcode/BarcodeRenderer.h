#pragma once

#include "barcode/BarcodeLayout.h"
#include "platform/Region.h"

#include <QPoint>
#include <QRect>

#include <array>

class TCustomScaler;
class TScaleCanvas;

// Where a laid-out symbol goes: the centre of its box (mm) and its turn
// (degrees, clockwise on the page).
struct TBarcodePlacement
{
    double CentreX = 0;
    double CentreY = 0;
    double Angle = 0;
};

// The one painter of every symbology. It works in the device's pixels: the
// box centre is put on a whole pixel and every bar edge is counted from the
// box's left edge in whole units, so where the device's resolution is the
// layout's (a printer, an export at its own resolution) each bar and space is
// exactly its number of dots wide, turned by a quarter or not.
namespace BarcodeRenderer {

// The white box, the bars, the texts; or the framed placeholder.
void Draw(TScaleCanvas &canvas, const TBarcodeLayout &layout, const TBarcodePlacement &placement);

// The four corners of the turned box in device pixels (top-left, top-right,
// bottom-right, bottom-left of the unturned box).
std::array<QPoint, 4> Corners(
    const TCustomScaler &scaler, const TBarcodeLayout &layout, const TBarcodePlacement &placement);
// Their bounding rectangle, right and bottom exclusive.
QRect Bounds(const TCustomScaler &scaler, const TBarcodeLayout &layout, const TBarcodePlacement &placement);
Region HitRegion(const TCustomScaler &scaler, const TBarcodeLayout &layout, const TBarcodePlacement &placement);

// Text in Arial regular at |points|, measured independently of any device
// (on the shared measuring canvas, to a hundredth of a millimetre).
double TextWidthMM(const QString &text, double points);
// The font's cell height (ascent and descent).
double TextHeightMM(double points);

} // namespace BarcodeRenderer
