/*
 * Reads and writes the two calibration offsets as floats under the keys OffsetX and OffsetY in
 * section "Drucker", and turns each offset into a translated description.
 */
#include "print/DruckPositionData.h"

#include "core/localisation/Localizer.h"
#include "platform/Settings.h"

namespace {

const QString Section = QStringLiteral("Drucker");
const QString KeyX = QStringLiteral("OffsetX");
const QString KeyY = QStringLiteral("OffsetY");

// Zero gives a fixed text. Otherwise the sign picks the direction text and the amount loses its
// sign: for example, -1.5 gives "1.5" plus the negative key's text.
QString describe(double offset, const char *positiveKey, const char *negativeKey)
{
    if (offset == 0)
        return GetText(QStringLiteral("IDS_DLGPOSDRUCKMSG3"));
    const double amount = offset > 0 ? offset : -offset;
    const QString number
        = TNZRegIniFile::displayLocale().toString(amount, 'f', QLocale::FloatingPointShortest);
    return number + QLatin1Char(' ') + GetText(QLatin1String(offset > 0 ? positiveKey : negativeKey));
}

} // namespace

TDruckPositionData::TDruckPositionData()
    : TDruckPositionData(Settings())
{ }

TDruckPositionData::TDruckPositionData(TNZRegIniFile &settings)
    : m_settings(&settings)
{
    // Keys that are absent read as 0.
    Load();
}

void TDruckPositionData::Load()
{
    OffsetX = m_settings->ReadFloat(Section, KeyX, 0);
    OffsetY = m_settings->ReadFloat(Section, KeyY, 0);
}

bool TDruckPositionData::Save() const
{
    // Both writes are attempted even when the first one fails.
    const bool x = m_settings->WriteFloat(Section, KeyX, OffsetX);
    const bool y = m_settings->WriteFloat(Section, KeyY, OffsetY);
    return x && y;
}

QString TDruckPositionData::DescribeX() const
{
    return describe(OffsetX, "IDS_DLGPOSDRUCKMSG1", "IDS_DLGPOSDRUCKMSG2");
}

QString TDruckPositionData::DescribeY() const
{
    return describe(OffsetY, "IDS_DLGPOSDRUCKMSG4", "IDS_DLGPOSDRUCKMSG5");
}
