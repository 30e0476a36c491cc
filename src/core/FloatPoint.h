#pragma once

// A position in millimetres as handed to the scaled canvas, region records and
// position records: single precision, x to the right, y downwards.
struct TFloatPoint
{
    float X = 0.0f;
    float Y = 0.0f;

    friend bool operator==(const TFloatPoint &, const TFloatPoint &) = default;
};

inline TFloatPoint FloatPoint(float x, float y)
{
    return TFloatPoint { x, y };
}

// Turns V by AngleDeg degrees, clockwise on the page (y grows downwards). The
// angle is first brought into [-360, 360].
TFloatPoint RotateVector(TFloatPoint v, float angleDeg);

// Turns P about Centre by AngleDeg degrees, clockwise on the page.
TFloatPoint RotatePointAround(TFloatPoint p, TFloatPoint centre, float angleDeg);
