#pragma once

#include <QPoint>
#include <QRect>

#include <array>

class GridSteps;
class TCustomScaler;

// The geometry a rectangle tracker hands to its figure: centre and size in
// millimetres, angle in degrees (clockwise), and the handle that was dragged.
struct TTrackGeometry
{
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
    float Angle = 0;
    int Mode = -1;

    // Equal in position, size and angle; the mode is not compared.
    bool SameShape(const TTrackGeometry &other) const
    {
        return X == other.X && Y == other.Y && Width == other.Width && Height == other.Height
            && Angle == other.Angle;
    }
};

// One adjustment handle of an auto shape or word-art effect (stored raw in
// design files, so the field order matters). Cartesian handles sit at
// (X + Width * A, Y + Height * B) in the figure's unturned frame; polar ones at
// angle B (degrees) and radius A: (X + Width * A * cos B, Y + Height * A * sin B).
struct TAdjustHandle
{
    bool Polar = false;
    float A = 0;
    float MinA = 0;
    float MaxA = 0;
    float B = 0;
    float MinB = 0;
    float MaxB = 0;
};

constexpr int kMaxAdjustHandles = 8;
using TAdjustHandles = std::array<TAdjustHandle, kMaxAdjustHandles>;

// Handle numbers of the rectangle tracker (the tracker's Mode during a drag).
namespace TrackHandle {
constexpr int None = -1;
constexpr int FirstCorner = 0; // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left
constexpr int FirstEdge = 4; // 4 top, 5 right, 6 bottom, 7 left
constexpr int Rotation = 8;
constexpr int FirstAdjust = 100;

inline bool IsCorner(int mode)
{
    return mode >= 0 && mode <= 3;
}
inline bool IsEdge(int mode)
{
    return mode >= 4 && mode <= 7;
}
inline bool IsResize(int mode)
{
    return mode >= 0 && mode <= 7;
}
inline bool IsAdjust(int mode)
{
    return mode >= FirstAdjust && mode < FirstAdjust + kMaxAdjustHandles;
}
} // namespace TrackHandle

// Bits of TRectTracker::HandleOptions.
namespace HandleOption {
constexpr unsigned Corners = 0x01;
constexpr unsigned Edges = 0x02;
constexpr unsigned Rotation = 0x04;
constexpr unsigned All = 0x07;
// Groups and circular texts: no edge handles.
constexpr unsigned NoEdges = 0x05;
} // namespace HandleOption

// Cursor ids of the trackers (drawn by TrackerCursor).
namespace TrackerCursorId {
constexpr int Default = 0;
constexpr int Rotate = 200;
constexpr int RotateStep15 = 201;
constexpr int RotateStep10 = 202;
constexpr int RotateStep5 = 203;
constexpr int RotateStep1 = 204;
constexpr int RotateStepTenth = 205;
constexpr int Adjust = 210;
constexpr int SizeVertical = 211;
constexpr int SizeFalling = 212;
constexpr int SizeHorizontal = 213;
constexpr int SizeRising = 214;
} // namespace TrackerCursorId

// The handles of a rectangle tracker in device pixels: nine unturned (four
// corners, four edge midpoints, rotation), the same nine turned by the angle,
// the adjustment handles, and the bounding rectangle of all turned handles.
struct THandlePixels
{
    std::array<QPoint, 9> Unrotated {};
    std::array<QPoint, 9> Rotated {};
    std::array<QPoint, kMaxAdjustHandles> Adjust {};
    QRect Bounds;
};

// Pure geometry of the rectangle tracker, free of events and drawing.
namespace TrackMath {

// P turned by angleDeg (clockwise on the screen) about C, rounded half to even.
QPoint TurnPixel(QPoint p, QPoint c, double angleDeg);

THandlePixels ComputeHandles(
    const TTrackGeometry &g, const TCustomScaler &scaler, const TAdjustHandles &adjust, int adjustCount);

// Within |x - hx| <= 4 and |y - hy| < 5 of the handle.
bool NearHandle(QPoint p, QPoint handle);

// Resizing by handle 0..7 with the mouse moved by (du, dv) mm in the start
// frame. Without Shift the opposite corner or edge stays; with it the centre
// stays and the size changes by twice the movement. Corners keep the start
// aspect ratio (the smaller scale wins). Sizes are snapped to |steps|.
TTrackGeometry Resize(
    const TTrackGeometry &start, int mode, double du, double dv, bool shift, const GridSteps &steps);

// Rotation step in degrees for a mouse |distance| pixels from the centre on a
// screen |screenWidth| pixels wide: 15, 10, 5, 1 or 0.1; 0.1 with Ctrl.
double RotationStep(double distance, int screenWidth, bool ctrl);
// The cursor id showing that step (201..205).
int RotationStepCursor(double step);
// The snapped angle of offset d from the centre (not brought into [0, 360)).
double RotationAngle(QPointF d, double step);

// The resize cursor (211..214) for handle 0..7 when the rotation handle lies
// at |rotationDirectionDeg| seen from the centre.
int ResizeCursor(int mode, double rotationDirectionDeg);

// Clamp as the adjustment handles use it: lo when v < lo, hi when v > hi.
float ClampAdjust(float v, float lo, float hi);

// Moves an adjustment handle to the point (px, py) mm of the unturned frame.
void DragAdjust(TAdjustHandle &handle, const TTrackGeometry &g, double px, double py);

// The handle's position in mm in the unturned frame.
QPointF AdjustPosition(const TAdjustHandle &handle, const TTrackGeometry &g);

} // namespace TrackMath
