#pragma once

#include "core/fill/FillTypes.h"

#include <QList>
#include <QString>

// The user's own colours offered beside the standard ones by the colour
// choosers ("custcolo.dat" in the data folder): up to 32 colour values, 4
// bytes little-endian each, in the order the user made them.
class CustomColors
{
public:
    static constexpr int MaxCount = 32;

    explicit CustomColors(QString fileName);

    const QList<TColor> &Colors() const { return m_colors; }
    // Puts the colour first (moving it there when it is already listed) and
    // drops the oldest beyond MaxCount.
    void Add(TColor colour);
    // False when the file could not be written.
    bool Save() const;

private:
    QString m_fileName;
    QList<TColor> m_colors;
};
