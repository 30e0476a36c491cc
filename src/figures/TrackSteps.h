#pragma once

#include <QPoint>

class TCustomScaler;

// The two process-wide steps shared by trackers, keyboard nudging and figure
// creation. The main window sets them from its grid-width and angle controls.

// Millimetres; 5 at start. Setting 0 stores 0.1 so snapping never divides by 0.
double GridStep();
void SetGridStep(double mm);

// Degrees; 5 at start. Setting 0 stores 0.2.
double AngleStep();
void SetAngleStep(double degrees);

// Round(v / GridStep) x GridStep, ties to even; both axes use GridStep.
double SnapX(double v);
double SnapY(double v);

// A device pixel snapped through millimetres on the given scaler; the pixel
// comes back unchanged where the mapping breaks down (no finite result).
int SnapPixelX(const TCustomScaler &scaler, int px);
int SnapPixelY(const TCustomScaler &scaler, int py);
QPoint SnapPixel(const TCustomScaler &scaler, QPoint p);
