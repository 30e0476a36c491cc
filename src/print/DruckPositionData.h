#pragma once

#include <QString>

class TNZRegIniFile;

// The print-position calibration: one offset for the whole installation, not
// per printer, stored in the section "Drucker". Millimetres; positive values
// move the print right and down.
class TDruckPositionData
{
public:
    // Loads from the program's settings store.
    TDruckPositionData();
    // Loads from |settings|, which must outlive this object.
    explicit TDruckPositionData(TNZRegIniFile &settings);

    void Load();
    // Answers whether the store now holds both values.
    bool Save() const;

    // "1.5 mm to right", "no offset", "2 mm to left": the amount in its
    // shortest decimal form with the user's decimal separator.
    QString DescribeX() const;
    // The same with "mm to bottom" and "mm to top".
    QString DescribeY() const;

    double OffsetX = 0;
    double OffsetY = 0;

private:
    TNZRegIniFile *m_settings;
};
