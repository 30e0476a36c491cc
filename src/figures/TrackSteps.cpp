/*
 * Keeps the grid and angle steps in two file-scope globals that every caller shares, and snaps
 * values to the grid step. Pixel snapping converts to millimetres through the scaler, snaps, and
 * converts back, keeping the original pixel when the snapped value is not representable.
 */
#include "figures/TrackSteps.h"

#include "core/canvas/CustomScaler.h"

#include <cmath>

namespace {

double g_gridStep = 5.0;
double g_angleStep = 5.0;

double SnapToGrid(double v)
{
    // Example: step 5 and v 12.5 give 2.5, which rounds to 2 (ties to even), then 10.
    return std::nearbyint(v / g_gridStep) * g_gridStep;
}

bool Representable(double v)
{
    // Refuses NaN, infinity and values of 1e9 mm or more before they are cast to float and mapped
    // to pixels.
    return std::isfinite(v) && std::fabs(v) < 1.0e9;
}

} // namespace

double GridStep()
{
    return g_gridStep;
}

void SetGridStep(double mm)
{
    // Only zero and non-finite values are replaced; negative steps are stored as given.
    g_gridStep = mm == 0.0 || !std::isfinite(mm) ? 0.1 : mm;
}

double AngleStep()
{
    return g_angleStep;
}

void SetAngleStep(double degrees)
{
    g_angleStep = degrees == 0.0 || !std::isfinite(degrees) ? 0.2 : degrees;
}

double SnapX(double v)
{
    return SnapToGrid(v);
}

double SnapY(double v)
{
    return SnapToGrid(v);
}

int SnapPixelX(const TCustomScaler &scaler, int px)
{
    const double snapped = SnapX(scaler.ModelX(float(px)));
    return Representable(snapped) ? scaler.DeviceX(float(snapped)) : px;
}

int SnapPixelY(const TCustomScaler &scaler, int py)
{
    const double snapped = SnapY(scaler.ModelY(float(py)));
    return Representable(snapped) ? scaler.DeviceY(float(snapped)) : py;
}

QPoint SnapPixel(const TCustomScaler &scaler, QPoint p)
{
    return QPoint(SnapPixelX(scaler, p.x()), SnapPixelY(scaler, p.y()));
}
