#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

#include <span>
#include <vector>

class TCanvas;

// Box text: a multi-line text wrapped into a device rectangle, aligned
// horizontally and placed vertically, turned about the rectangle's centre.
// The plain and field text figures, their previews and the alignment dialog's
// preview draw through it. Everything is in device pixels on a canvas that
// already carries the font at device size.
//
// Flags: exactly one horizontal and at most one vertical bit.
enum TBoxTextFlag : unsigned {
    tfLeft = 0x01,
    tfCenter = 0x02,
    tfRight = 0x04,
    // Starts at the left edge; lines that end by wrapping are stretched to
    // the full width.
    tfJustify = 0x08,
    tfTop = 0x10,
    tfMiddle = 0x20,
    tfBottom = 0x40,
    // Lay out and measure, draw nothing.
    tfMeasureOnly = 0x80,
};

// The flags of a figure's alignments: horizontal 0 left, 1 centre, 2 right,
// 3 justified; vertical 0 top, 1 middle, 2 bottom. Values out of range count
// as left and top.
unsigned BoxTextFlags(int horizontal, int vertical);

// What box text reports: the bounding box of the drawn lines before rotation
// (device pixels, Windows edges) and whether all of the text fitted into the
// box's height.
struct TBoxTextResult
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool AllFits = true;

    QRect Rect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
};

// Draws |text| (lines separated by CR LF) in |box| with |flags|, turned by
// |angle| degrees clockwise on the screen about the box's centre. Middle and
// bottom placement measure the lines that fit first. Leaves the canvas font
// unrotated and the justification cleared.
void DrawBoxText(TCanvas &canvas, const QString &text, QRect box, TBoxTextResult &result, unsigned flags,
    double angle);

// One layout pass of DrawBoxText: lines start at box.top(), each line's
// origin is turned about |pivot|. Answers the height the laid-out lines used
// (blank lines included). Stops after 10000 lines and when a line makes no
// progress (a box narrower than one character).
int BoxTextPass(TCanvas &canvas, const QString &text, QRect box, TBoxTextResult &result, unsigned flags,
    double angle, QPoint pivot);

// The advance of every character of |line| with |extra| pixels spread over
// its |gaps| spaces: each space gets extra div gaps, and an accumulated
// remainder adds one pixel whenever it reaches gaps div 2. With no gaps the
// natural advances.
std::vector<int> JustifiedAdvances(const TCanvas &canvas, const QString &line, int gaps, int extra);

// The 10000-line stop of box text.
constexpr int kBoxTextMaxLines = 10000;
