#pragma once

class TScaleCanvas;

// The process-wide canvas figures are measured on, in hundredths of a
// millimetre: screen resolution with the zoom chosen so that ScaleY is 100
// pixels per millimetre. Created on first use (a QGuiApplication must exist),
// freed when the application object goes.
TScaleCanvas &MeasureCanvas();
