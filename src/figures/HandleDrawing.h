#pragma once

#include "platform/Color.h"

#include <QPoint>

class TCanvas;

// A diamond handle (adjustment handles yellow, line end points lime), black
// outline, centred on c. Leaves the canvas's pen and brush changed.
void DrawDiamondHandle(TCanvas &canvas, QPoint c, TColor fill);
