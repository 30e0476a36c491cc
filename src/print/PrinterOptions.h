#pragma once

class TNZRegIniFile;
class TPrinterSupport;

// How one-label stocks go to a printer: drawn directly, or each piece rendered
// through an off-screen bitmap for drivers that fail on complex output. The
// numbers are the stored values.
enum class PrintStyle {
    Inkjet = 0,
    Laser = 1,
    NotAsked = 2,
};

// What the program remembers for one printer, in the section
// TPrinterSupport::SettingsSection() of the settings store.
struct PrinterOptions
{
    PrintStyle Druckstil = PrintStyle::NotAsked;
    bool UseBMPScanlines = false; // "Print bitmaps row by row"

    // The options of the printer currently selected in |printer|; a stored
    // style other than the three known ones counts as not yet asked.
    static PrinterOptions Load(const TPrinterSupport &printer, const TNZRegIniFile &settings);
    static PrinterOptions Load(const TPrinterSupport &printer);

    // Each answers whether the store now holds the value.
    bool SaveStyle(const TPrinterSupport &printer, TNZRegIniFile &settings) const;
    bool SaveScanlines(const TPrinterSupport &printer, TNZRegIniFile &settings) const;
};
