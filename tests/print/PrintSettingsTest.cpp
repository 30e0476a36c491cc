// The calibration and the per-printer options in the settings store.
#include "core/localisation/Localizer.h"
#include "platform/Settings.h"
#include "platform/printing/PrinterCatalog.h"
#include "print/DruckPositionData.h"
#include "print/PrinterOptions.h"
#include "print/PrinterSupport.h"
#include "support/LocaleScope.h"
#include "support/TempDir.h"

#include <QFile>

#include <optional>

#include <gtest/gtest.h>

namespace {

class PrintSettings : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Selecting the PDF writer fixes the printer's settings section at "Druckoption\\Print to
        // PDF", which the option tests below read back by that literal name.
        ASSERT_TRUE(printer.SelectPrinter(PrinterCatalog::PdfPrinterName));
    }

    TNZRegIniFile settings { path(QStringLiteral("Rondisc.ini")) };
    TPrinterSupport printer;
};

} // namespace

TEST_F(PrintSettings, CalibrationDefaultsToNoOffset)
{
    const TDruckPositionData data(settings);
    EXPECT_EQ(data.OffsetX, 0);
    EXPECT_EQ(data.OffsetY, 0);
    // Reading the calibration with nothing stored yields zero offsets and must not create the
    // settings file.
    EXPECT_FALSE(QFile::exists(settings.fileName()));
}

TEST_F(PrintSettings, CalibrationRoundTripsThroughTheDruckerSection)
{
    // Held in an optional so that reset() can end the German scope before the English one starts,
    // so the two scopes never overlap.
    std::optional<LocaleScope> german(std::in_place, QLocale::German);
    TDruckPositionData data(settings);
    data.OffsetX = -1.5;
    data.OffsetY = 0.25;
    ASSERT_TRUE(data.Save());
    // The stored text uses a dot under the German locale, so the file's value does not depend on
    // the locale it was saved in.
    EXPECT_EQ(settings.ReadString(QStringLiteral("Drucker"), QStringLiteral("OffsetX"), {}),
        QStringLiteral("-1.5"));
    german.reset();

    // Calibrated in German, printed in English: the same offsets.
    const LocaleScope english(QLocale::English);
    const TDruckPositionData reloaded(settings);
    EXPECT_EQ(reloaded.OffsetX, -1.5);
    EXPECT_EQ(reloaded.OffsetY, 0.25);

    // Load throws away what was not saved.
    data.OffsetX = 7;
    // Load rereads the stored values, so the unsaved 7 is replaced by the saved -1.5.
    data.Load();
    EXPECT_EQ(data.OffsetX, -1.5);
}

TEST_F(PrintSettings, CalibrationIgnoresValuesThatAreNoNumbers)
{
    // A non-numeric OffsetX falls back to 0 while the valid OffsetY still loads: each key is
    // parsed on its own.
    settings.WriteString(QStringLiteral("Drucker"), QStringLiteral("OffsetX"), QStringLiteral("left"));
    settings.WriteFloat(QStringLiteral("Drucker"), QStringLiteral("OffsetY"), 2);
    const TDruckPositionData data(settings);
    EXPECT_EQ(data.OffsetX, 0);
    EXPECT_EQ(data.OffsetY, 2);
}

TEST_F(PrintSettings, CalibrationIsDescribedInTheUsersLanguage)
{
    struct Case
    {
        int language;
        QLocale::Language locale;
        double x, y;
        const char *describeX;
        const char *describeY;
    };
    // Negative X reads as left and positive Y as down, with the sign dropped: -1.5 gives "1,5 mm
    // nach links" with a German decimal comma. Zero gives the no-offset text, 1000.5 has no group
    // separator and 1e-7 is written out without an exponent.
    const Case cases[] = {
        { 0, QLocale::German, -1.5, 2, "1,5 mm nach links", "2 mm nach unten" },
        { 0, QLocale::German, 0, -0.5, "kein Versatz", "0,5 mm nach oben" },
        { 1, QLocale::English, 1000.5, 0, "1000.5 mm to right", "no offset" },
        { 1, QLocale::English, -0.1, 1e-7, "0.1 mm to left", "0.0000001 mm to bottom" },
    };
    for (const Case &c : cases) {
        // A fresh localizer is installed for each case, so the text language and the number locale
        // switch together.
        TLocalizer localizer;
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(c.language);
        const LocaleScope locale(c.locale);
        TDruckPositionData data(settings);
        data.OffsetX = c.x;
        data.OffsetY = c.y;
        EXPECT_EQ(data.DescribeX(), QString::fromUtf8(c.describeX));
        EXPECT_EQ(data.DescribeY(), QString::fromUtf8(c.describeY));
    }
}

TEST_F(PrintSettings, PrinterOptionsDefaultToNotAskedAndDirectBitmaps)
{
    const PrinterOptions options = PrinterOptions::Load(printer, settings);
    EXPECT_EQ(options.Druckstil, PrintStyle::NotAsked);
    EXPECT_FALSE(options.UseBMPScanlines);
}

TEST_F(PrintSettings, PrinterOptionsLiveInThePrintersOwnSection)
{
    PrinterOptions options;
    options.Druckstil = PrintStyle::Laser;
    options.UseBMPScanlines = true;
    // SaveStyle writes only the style, stored as 1 for Laser; the flag still reads false although
    // it is true in memory.
    ASSERT_TRUE(options.SaveStyle(printer, settings));
    const QString section = QStringLiteral("Druckoption\\Print to PDF");
    EXPECT_EQ(settings.ReadInteger(section, QStringLiteral("Druckstil"), -1), 1);
    EXPECT_FALSE(settings.ReadBool(section, QStringLiteral("UseBMPScanlines"), false));

    // SaveScanlines writes the flag, so Load now sees both values.
    ASSERT_TRUE(options.SaveScanlines(printer, settings));
    const PrinterOptions reloaded = PrinterOptions::Load(printer, settings);
    EXPECT_EQ(reloaded.Druckstil, PrintStyle::Laser);
    EXPECT_TRUE(reloaded.UseBMPScanlines);
    // The calibration is shared by all printers and stays apart.
    EXPECT_TRUE(settings.ReadSection(QStringLiteral("Drucker")).isEmpty());
}

TEST_F(PrintSettings, UnknownStoredPrintStyleCountsAsNotAsked)
{
    const QString section = printer.SettingsSection();
    for (int stored : { 0, 1, 2, 3, -1, 99 }) {
        settings.WriteInteger(section, QStringLiteral("Druckstil"), stored);
        // Only 0 and 1 name a style; 2, 3, negative and large values all load as NotAsked.
        const PrintStyle expected = stored == 0 ? PrintStyle::Inkjet
            : stored == 1                       ? PrintStyle::Laser
                                                : PrintStyle::NotAsked;
        EXPECT_EQ(PrinterOptions::Load(printer, settings).Druckstil, expected) << stored;
    }
}
