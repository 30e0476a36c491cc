#pragma once

#include <QPoint>

class TCustomScaler;

// The grid and angle steps a design view snaps to: its trackers, keyboard
// nudging and figure creation. The main window owns the steps of its views
// (its grid-width control sets them); a design without a view, and a view
// without an owner, use the defaults.
class GridSteps
{
public:
    // Millimetres; 5 at start. Setting 0 (or no number) stores 0.1 so that
    // snapping never divides by 0.
    double Grid() const { return m_grid; }
    void SetGrid(double mm);
    // Degrees; 5 at start. Setting 0 (or no number) stores 0.2.
    double Angle() const { return m_angle; }
    void SetAngle(double degrees);

    // Round(v / Grid) x Grid, ties to even; both axes use Grid.
    double SnapX(double v) const;
    double SnapY(double v) const;
    // A device pixel snapped through millimetres on |scaler|; the pixel
    // comes back unchanged where the mapping breaks down (no finite result).
    int SnapPixelX(const TCustomScaler &scaler, int px) const;
    int SnapPixelY(const TCustomScaler &scaler, int py) const;
    QPoint SnapPixel(const TCustomScaler &scaler, QPoint p) const;

    // The steps nobody set (5 mm, 5 degrees).
    static const GridSteps &Defaults();

private:
    double m_grid = 5.0;
    double m_angle = 5.0;
};
