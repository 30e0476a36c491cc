#pragma once

#include "text/RTFDrawer.h"

// Where a circular rich text was drawn on the screen: radii in pixels, angles
// in radians, clockwise on the screen from the positive x axis.
struct TRTFCircleInfo
{
    int InnerRadius = 0;
    int OuterRadius = 0;
    double StartAngle = 0;
    double EndAngle = 0;
    double Span = 0;
};

// The circle a circular rich text runs along, in millimetres and degrees.
struct TRTFCircle
{
    double CenterX = 0;
    double CenterY = 0;
    double Radius = 0;
    double Angle = 0;
};

// Sets rich text one character after another along a circle: over the top
// (placement 0, reading clockwise) or along the bottom (placement 1, reading
// left to right), starting at the left end, centred, or ending at the right
// end (HAlign 0, 1, 2).
class TRTFEllipseDrawer : public TRTFBasicDrawer
{
public:
    TRTFEllipseDrawer();

    void MeasureTokens(int pixelsPerInch) override;

    // Draws on |surface| and answers where; nothing without tokens or with a
    // radius of 0 or less.
    TRTFCircleInfo Draw(TScaleCanvas &surface, const TRTFCircle &circle, int placement, int hAlign, double kerning);

    float CapHeight() const { return m_capHeight; }
    float TotalWidth() const { return m_totalWidth; }

    // Below this device font height on the screen, characters are drawn as
    // outlined boxes.
    static constexpr int kTinyTextPixels = 6;
    // Once a screen drawing took longer than this, later screen drawings of
    // every circular text fill glyph outlines instead of drawing text.
    static constexpr qint64 kSlowScreenMilliseconds = 100;
    // Whether screen drawings fill glyph outlines (shared by all circular
    // texts for the program run; tests may set it).
    static bool ScreenOutlines();
    static void SetScreenOutlines(bool on);

private:
    float m_capHeight = 0;
    float m_totalWidth = 0;
};
