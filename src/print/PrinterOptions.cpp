/*
 * Reads and writes the two per-printer options in the section of the printer selected when called,
 * so a load or save after changing printers touches the new printer's section.
 */
#include "print/PrinterOptions.h"

#include "platform/Settings.h"
#include "print/PrinterSupport.h"

namespace {

const QString StyleKey = QStringLiteral("Druckstil");
const QString ScanlinesKey = QStringLiteral("UseBMPScanlines");

} // namespace

PrinterOptions PrinterOptions::Load(const TPrinterSupport &printer, const TNZRegIniFile &settings)
{
    const QString section = printer.SettingsSection();
    PrinterOptions options;
    const int style = settings.ReadInteger(section, StyleKey, int(PrintStyle::NotAsked));
    // Anything but 0 or 1 stays NotAsked: a stored 2 and a stored 7 both lead to asking again.
    if (style == int(PrintStyle::Inkjet) || style == int(PrintStyle::Laser))
        options.Druckstil = PrintStyle(style);
    options.UseBMPScanlines = settings.ReadBool(section, ScanlinesKey, false);
    return options;
}

PrinterOptions PrinterOptions::Load(const TPrinterSupport &printer)
{
    return Load(printer, Settings());
}

bool PrinterOptions::SaveStyle(const TPrinterSupport &printer, TNZRegIniFile &settings) const
{
    return settings.WriteInteger(printer.SettingsSection(), StyleKey, int(Druckstil));
}

bool PrinterOptions::SaveScanlines(const TPrinterSupport &printer, TNZRegIniFile &settings) const
{
    return settings.WriteBool(printer.SettingsSection(), ScanlinesKey, UseBMPScanlines);
}
