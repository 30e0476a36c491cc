/*
 * Pure geometry for the rectangle tracker, with no shared state. ComputeHandles maps the figure's
 * millimetre box to device pixels, places the nine handles and the adjustment handles, turns them
 * all about the centre with TurnPixel, and takes their bounds. Resize, RotationAngle and
 * DragAdjust turn mouse movement back into a new TTrackGeometry or new handle values. ResizeCursor
 * and RotationStepCursor pick the cursor ids. Grid snapping comes only through the GridSteps
 * object passed to Resize.
 */
#include "figures/TrackGeometry.h"

#include "core/Rounding.h"
#include "core/canvas/CustomScaler.h"
#include "core/view/GridSteps.h"

#include <algorithm>
#include <cmath>

namespace TrackMath {

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
// Handles sit this many pixels outside the box.
constexpr int kHandleMargin = 7;
// The rotation handle's distance to the right of the right edge handle.
constexpr int kRotationHandleOffset = 18;

// Direction of each resize handle seen from the centre of the unturned box.
constexpr int kHandleDirX[8] = { -1, 1, 1, -1, 0, 1, 0, -1 };
// Both arrays are indexed by the handle number 0..7. An edge handle has 0 on the axis it does not
// change, so mode 5 (the right edge) gives (1, 0) and only the width moves.
constexpr int kHandleDirY[8] = { -1, -1, 1, 1, -1, 0, 1, 0 };

// Needs count >= 1 because points[0] seeds the extremes. A QRect built from two corners includes
// both of them, so its width is right - left + 1.
QRect BoundsOf(const QPoint *points, int count)
{
    int left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x());
        right = std::max(right, points[i].x());
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// Applies the rotation matrix to the offset from c. With y pointing down on the screen, a positive
// angle turns clockwise. Example: p (10, 0), c (0, 0) and 90 degrees give (0, 10).
QPoint TurnPixel(QPoint p, QPoint c, double angleDeg)
{
    const double a = angleDeg * kDegToRad;
    const double cs = std::cos(a);
    const double sn = std::sin(a);
    const double dx = p.x() - c.x();
    const double dy = p.y() - c.y();
    return QPoint(c.x() + RoundHalfEven(dx * cs - dy * sn), c.y() + RoundHalfEven(dx * sn + dy * cs));
}

// Cartesian A and B are fractions of the width and height measured from the centre. Example: Width
// 20 and A 0.5 give X + 10, the right edge.
QPointF AdjustPosition(const TAdjustHandle &handle, const TTrackGeometry &g)
{
    if (!handle.Polar)
        return QPointF(g.X + double(g.Width) * handle.A, g.Y + double(g.Height) * handle.B);
    const double b = handle.B * kDegToRad;
    return QPointF(
        g.X + double(g.Width) * handle.A * std::cos(b), g.Y + double(g.Height) * handle.A * std::sin(b));
}

// Each edge is found in millimetres from the centre and half the size, then mapped to pixels and
// pushed out by kHandleMargin. Unrotated is listed in handle-number order 0..8, so Rotated[mode]
// is the handle of that mode. Adjust slots beyond the clamped count keep (0, 0) and are left out
// of Bounds.
THandlePixels ComputeHandles(
    const TTrackGeometry &g, const TCustomScaler &scaler, const TAdjustHandles &adjust, int adjustCount)
{
    THandlePixels h;
    const int l = scaler.DeviceX(g.X - g.Width / 2) - kHandleMargin;
    const int t = scaler.DeviceY(g.Y - g.Height / 2) - kHandleMargin;
    const int r = scaler.DeviceX(g.X + g.Width / 2) + kHandleMargin;
    const int b = scaler.DeviceY(g.Y + g.Height / 2) + kHandleMargin;
    const int mx = (l + r) / 2;
    const int my = (t + b) / 2;
    h.Unrotated = { QPoint(l, t), QPoint(r, t), QPoint(r, b), QPoint(l, b), QPoint(mx, t), QPoint(r, my),
        QPoint(mx, b), QPoint(l, my), QPoint(r + kRotationHandleOffset, my) };

    const QPoint centre(scaler.DeviceX(g.X), scaler.DeviceY(g.Y));
    for (size_t i = 0; i < h.Unrotated.size(); ++i)
        h.Rotated[i] = TurnPixel(h.Unrotated[i], centre, g.Angle);
    // Clamping keeps a negative or oversized count from indexing past the eight adjust slots.
    const int count = std::clamp(adjustCount, 0, kMaxAdjustHandles);
    for (int i = 0; i < count; ++i) {
        const QPointF mm = AdjustPosition(adjust[size_t(i)], g);
        const QPoint px(scaler.DeviceX(float(mm.x())), scaler.DeviceY(float(mm.y())));
        h.Adjust[size_t(i)] = TurnPixel(px, centre, g.Angle);
    }

    // The nine turned handles come first, then only the adjust handles in use, so Bounds covers
    // exactly 9 + count points.
    std::array<QPoint, 9 + kMaxAdjustHandles> all {};
    std::copy(h.Rotated.begin(), h.Rotated.end(), all.begin());
    std::copy(h.Adjust.begin(), h.Adjust.begin() + count, all.begin() + 9);
    h.Bounds = BoundsOf(all.data(), 9 + count);
    return h;
}

// For integer points, both tests allow offsets from -4 to 4, which is a 9×9 pixel square.
bool NearHandle(QPoint p, QPoint handle)
{
    return std::abs(p.x() - handle.x()) <= 4 && std::abs(p.y() - handle.y()) < 5;
}

// Each side changes by the handle direction times the movement. Example: dragging the right edge
// (mode 5, hx 1) by du 3 from width 20 gives 23, or 26 with Shift, before snapping. Left-side
// handles have hx -1, so moving left (du < 0) grows the box.
TTrackGeometry Resize(
    const TTrackGeometry &start, int mode, double du, double dv, bool shift, const GridSteps &steps)
{
    TTrackGeometry g = start;
    if (!TrackHandle::IsResize(mode))
        return g;
    const int hx = kHandleDirX[mode];
    const int hy = kHandleDirY[mode];
    const double factor = shift ? 2.0 : 1.0;
    const double w0 = start.Width;
    const double h0 = start.Height;
    double w = w0;
    double h = h0;
    if (hx != 0)
        w = steps.SnapX(w0 + hx * factor * du);
    if (hy != 0)
        h = steps.SnapY(h0 + hy * factor * dv);
    // The smaller relative scale wins. Example: w0 20, h0 10, new w 30 and h 12 give h/h0 1.2 <
    // w/w0 1.5, so w becomes 24. A zero start side skips this step, which avoids dividing by zero.
    if (TrackHandle::IsCorner(mode) && w0 != 0 && h0 != 0) {
        if (h / h0 > w / w0)
            h = h0 * w / w0;
        else
            w = w0 * h / h0;
    }

    if (!shift) {
        // The opposite corner or edge midpoint stays where it was; the new
        // centre lies half the new extent from it towards the dragged handle.
        const double a = start.Angle * kDegToRad;
        const double c = std::cos(a);
        const double s = std::sin(a);
        // (fx, fy) is the fixed point relative to the old centre in the unturned frame, and (ox,
        // oy) is the new centre's offset, turned into model coordinates by the start angle.
        // Example: right edge, w0 20, w 24: fx -10 and ox 2, so at angle 0 the centre moves 2 mm
        // right and the left edge stays at -10.
        const double fx = -hx * w0 / 2;
        const double fy = -hy * h0 / 2;
        const double ox = fx + hx * w / 2;
        const double oy = fy + hy * h / 2;
        g.X = float(start.X + c * ox - s * oy);
        g.Y = float(start.Y + s * ox + c * oy);
    }
    // Dragging past the opposite side gives a negative extent. The centre computed above already
    // lies on the far side, and only the size is made positive. Example: w0 20 dragged to w -10
    // puts the centre at -15 and the box from -20 to -10.
    g.Width = float(std::fabs(w));
    g.Height = float(std::fabs(h));
    g.Mode = mode;
    return g;
}

// Rings s = screenWidth / 16 pixels wide (integer division) lie beyond a 20-pixel core, and
// farther rings give finer steps. Example: width 1920 gives s 120, so distance 100 gives 15, 200
// gives 10, and 500 gives 0.1.
double RotationStep(double distance, int screenWidth, bool ctrl)
{
    if (ctrl)
        return 0.1;
    const double s = screenWidth / 16;
    if (distance < s + 20)
        return 15;
    if (distance < 2 * s + 20)
        return 10;
    if (distance < 3 * s + 20)
        return 5;
    if (distance < 4 * s + 20)
        return 1;
    return 0.1;
}

int RotationStepCursor(double step)
{
    if (step >= 15)
        return TrackerCursorId::RotateStep15;
    if (step >= 10)
        return TrackerCursorId::RotateStep10;
    if (step >= 5)
        return TrackerCursorId::RotateStep5;
    if (step >= 1)
        return TrackerCursorId::RotateStep1;
    return TrackerCursorId::RotateStepTenth;
}

// nearbyint rounds ties to even under the default rounding mode. Example: 37.5 degrees with step 5
// gives 7.5, then 8, then 40. The result stays in atan2's range of about -180 to 180.
double RotationAngle(QPointF d, double step)
{
    // The +1 keeps atan2 away from its (0, 0) case at the centre pixel.
    const double angle = std::atan2(d.y() + 1, d.x() + 1) * kRadToDeg;
    return std::nearbyint(angle / step) * step;
}

// kOffset is each handle's direction relative to the rotation handle, which points right (0) when
// the box is unturned. phi is folded into [0, 180] because a double arrow looks the same both
// ways. Example: mode 0 at direction 0 gives -135, then 225, then 45, which is SizeFalling.
int ResizeCursor(int mode, double rotationDirectionDeg)
{
    static constexpr double kOffset[8] = { -135, -45, 45, 135, -90, 0, 90, 180 };
    if (!TrackHandle::IsResize(mode) || !std::isfinite(rotationDirectionDeg))
        return TrackerCursorId::Default;
    double phi = std::fmod(rotationDirectionDeg + kOffset[mode], 360.0);
    if (phi < 0)
        phi += 360;
    if (phi > 180)
        phi -= 180;
    if (phi < 22.5)
        return TrackerCursorId::SizeHorizontal;
    if (phi < 67.5)
        return TrackerCursorId::SizeFalling;
    if (phi < 112.5)
        return TrackerCursorId::SizeVertical;
    if (phi < 157.5)
        return TrackerCursorId::SizeRising;
    // Angles near 180 mean the same horizontal arrow as those near 0.
    return TrackerCursorId::SizeHorizontal;
}

// The order of the tests means that lo wins when lo > hi.
float ClampAdjust(float v, float lo, float hi)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

// Works as the inverse of AdjustPosition. A zero width or height counts as 1 so the divisions stay
// finite.
void DragAdjust(TAdjustHandle &handle, const TTrackGeometry &g, double px, double py)
{
    const double w = g.Width == 0 ? 1.0 : g.Width;
    const double h = g.Height == 0 ? 1.0 : g.Height;
    if (!handle.Polar) {
        handle.A = ClampAdjust(float((px - g.X) / w), handle.MinA, handle.MaxA);
        handle.B = ClampAdjust(float((py - g.Y) / h), handle.MinB, handle.MaxB);
        return;
    }
    // For polar handles, the x offset is rescaled by h / w so the box counts as square, and the
    // radius is measured in heights. Example: w 20, h 10 and a point 10 mm right of the centre
    // give dx 5, dy 0, B 0 and A 0.5.
    const double dx = h * (px - g.X) / w;
    const double dy = py - g.Y;
    double b = std::atan2(dy, dx) * kRadToDeg;
    // Raised into the handle's range in whole turns (the limits come from
    // stored records, so no loop that a huge limit could keep going).
    if (b < handle.MinB && std::isfinite(handle.MinB))
        b += std::ceil((handle.MinB - b) / 360.0) * 360.0;
    // A turn is taken off when b lies more than 180 above the middle of the range, so the nearer
    // wrap is chosen. Example: range 0..90 and b -10 is raised to 350, brought back to -10, and
    // clamps to 0 rather than 90.
    if (b - (double(handle.MinB) + handle.MaxB) / 2 > 180)
        b -= 360;
    handle.B = ClampAdjust(float(b), handle.MinB, handle.MaxB);
    handle.A = ClampAdjust(float(std::sqrt(dx * dx + dy * dy) / h), handle.MinA, handle.MaxA);
}

} // namespace TrackMath
