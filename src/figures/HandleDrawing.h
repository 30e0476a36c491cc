#pragma once

#include "platform/Color.h"

#include <QPoint>

class TCanvas;

// The pen of a tracker's dragged outline.
constexpr TColor kTrackerFeedbackColor = 0xFF8080;

// A diamond handle (adjustment handles yellow, line end points lime), black
// outline, centred on c. Leaves the canvas's pen and brush changed.
void DrawDiamondHandle(TCanvas &canvas, QPoint c, TColor fill);
