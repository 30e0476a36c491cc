#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <span>
#include <vector>

class TCanvas;

// Where a circular text lies, for hit tests: the radius of the letters'
// reference points and half the box width (device pixels), and the angles
// the text begins and ends at and covers (radians, counter-clockwise, y up).
struct TCircleTextInfo
{
    int InnerRadius = 0;
    int OuterRadius = 0;
    double StartAngle = 0;
    double EndAngle = 0;
    double Span = 0;
};

// Circular text placements.
constexpr int kCircleTextTop = 0; // over the top, reading clockwise, letters outside the circle
constexpr int kCircleTextBottom = 1; // along the bottom, reading left to right, letters hanging inside

// Sets |text| on one line along the circle inscribed in |box| (a square,
// device pixels, Windows edges) with the canvas's font. |spacing| stretches
// the distance between the letters' starts; |angle| turns the whole text
// clockwise on the screen (degrees). Angle 0 centres the text on the top of
// the circle (placement 0) or under its bottom (placement 1). An empty text
// or a box narrower than 2 pixels draws nothing and leaves |info| as it was.
//
// Each letter is drawn with the font turned to its place; on a printer where
// the user switched rotated fonts off (UseRotatedFonts) each letter is
// filled as its glyph outline instead. Leaves the canvas font unrotated and
// the text alignment top-left.
void DrawCircleText(TCanvas &canvas, QRect box, int placement, TCircleTextInfo &info, double spacing,
    const QString &text, double angle);

// False only when |canvas| is a printer and the setting NoRotate of section
// Drucker reads 1: such printers get glyph outlines instead of turned fonts.
bool UseRotatedFonts(const TCanvas &canvas);

// Fills the outline of character |ch| of the canvas's font in the font's
// colour, its baseline origin at device pixel (x, y), turned
// counter-clockwise by |angle| radians. Characters without an outline draw
// nothing. Flattens quadratic splines into six segments each and stops
// collecting after 1000 points.
void DrawGlyphOutline(TCanvas &canvas, char32_t ch, int x, int y, double angle);

// The point at |t| (0..1) of the Bezier curve of degree n = points.size() - 1
// with the given control points, each coordinate rounded.
QPoint BezierPoint(std::span<const QPoint> points, double t);
// m + 1 points at t = 0, 1/m, ..., 1.
std::vector<QPoint> BezierPolyline(std::span<const QPoint> points, int m);
