#pragma once

// The process-wide "print bitmaps row by row" switch. The print dialogs set it
// from the current printer's setting; fills and pictures read it while they
// draw on a printer.
bool UseBMPScanlines();
void SetUseBMPScanlines(bool on);
