#pragma once

#include <QString>

class PrinterDevice;
class TEtikett;

// The calibration test page: the outlines of |stock|'s sheet and labels,
// printed in portrait with the offsets (mm, positive right and down) the
// user is trying out. Laid on a label sheet against the light it shows how
// far the printer still misses. False when the printer refused the job.
bool PrintCalibrationSheet(
    PrinterDevice &device, const TEtikett &stock, double offsetX, double offsetY, const QString &title);
