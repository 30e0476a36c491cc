#pragma once

// A position in millimetres at the precision figures keep their geometry in.
struct TDoublePoint
{
    double X = 0.0;
    double Y = 0.0;

    friend bool operator==(const TDoublePoint &, const TDoublePoint &) = default;
};

inline TDoublePoint DoublePoint(double x, double y)
{
    return TDoublePoint { x, y };
}
