#pragma once

#include "core/localisation/MyMemIniFile.h"

#include <QString>
#include <QStringList>

class TFillData;

// The named gradients of "Gradient.ini" in the data folder: one section per
// saved gradient, named by the user; the reserved section "LastGradient"
// holds the gradient last confirmed in the fill editor and is not listed.
//
// Keys: "Typ" (0..3), "AbstandX", "AbstandY" (percent of the width, -50..50),
// "Winkel" (degrees 0..359) and the palette's keys. The file is read once and
// written after every change; it is UTF-8, and a file in the Windows code page
// (as older installations left it) is read as such.
class GradientStore
{
public:
    static inline const QString LastGradient = QStringLiteral("LastGradient");

    explicit GradientStore(QString fileName);

    // The saved gradients in file order, without "LastGradient".
    QStringList Names() const;
    bool Contains(const QString &name) const;

    // Sets the gradient fields of |fill| from the section; false (and |fill|
    // untouched) when the section has no "Typ".
    bool Load(const QString &name, TFillData &fill) const;
    // Replaces the section with the gradient of |fill|. False when the file
    // could not be written (the store keeps the change in memory).
    bool Save(const QString &name, const TFillData &fill);
    bool Erase(const QString &name);

    const QString &FileName() const { return m_fileName; }

private:
    bool Write() const;

    QString m_fileName;
    TMyMemIniFile m_ini;
};
