/*
 * Holds a view's grid and angle steps and snaps values to multiples of the grid. Zero or
 * non-finite settings are replaced, so division by the step stays defined. Pixel snapping converts
 * a pixel to millimetres through the scaler, snaps it, and converts back. It returns the input
 * pixel when the snapped value cannot be converted.
 */
#include "core/view/GridSteps.h"

#include "core/canvas/CustomScaler.h"

#include <cmath>

namespace {

bool Representable(double v)
{
    // The result goes through float to the scaler. Values at or beyond 1e9 mm are treated like
    // infinities and leave the pixel as it was.
    return std::isfinite(v) && std::fabs(v) < 1.0e9;
}

} // namespace

void GridSteps::SetGrid(double mm)
{
    m_grid = mm == 0.0 || !std::isfinite(mm) ? 0.1 : mm;
}

void GridSteps::SetAngle(double degrees)
{
    m_angle = degrees == 0.0 || !std::isfinite(degrees) ? 0.2 : degrees;
}

double GridSteps::SnapX(double v) const
{
    // With the default rounding mode, ties go to even: 12.5 on a 5 mm grid gives 2.5, which rounds
    // to 2, so 10.
    return std::nearbyint(v / m_grid) * m_grid;
}

double GridSteps::SnapY(double v) const
{
    return std::nearbyint(v / m_grid) * m_grid;
}

int GridSteps::SnapPixelX(const TCustomScaler &scaler, int px) const
{
    const double snapped = SnapX(scaler.ModelX(float(px)));
    return Representable(snapped) ? scaler.DeviceX(float(snapped)) : px;
}

int GridSteps::SnapPixelY(const TCustomScaler &scaler, int py) const
{
    const double snapped = SnapY(scaler.ModelY(float(py)));
    return Representable(snapped) ? scaler.DeviceY(float(snapped)) : py;
}

QPoint GridSteps::SnapPixel(const TCustomScaler &scaler, QPoint p) const
{
    return QPoint(SnapPixelX(scaler, p.x()), SnapPixelY(scaler, p.y()));
}

const GridSteps &GridSteps::Defaults()
{
    // Built once on first use with the member defaults of 5 and 5.
    static const GridSteps defaults;
    return defaults;
}
