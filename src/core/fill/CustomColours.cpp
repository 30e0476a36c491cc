#include "core/fill/CustomColours.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

CustomColours::CustomColours(QString fileName)
    : m_fileName(std::move(fileName))
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Only whole values of the first 32 count; the rest of a longer file is
    // not ours.
    const QByteArray bytes = file.read(MaxCount * 4);
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4)
        m_colours.append(qFromLittleEndian<quint32>(bytes.constData() + i) & 0xFFFFFF);
}

void CustomColours::Add(TColor colour)
{
    colour &= 0xFFFFFF;
    m_colours.removeAll(colour);
    m_colours.prepend(colour);
    while (m_colours.size() > MaxCount)
        m_colours.removeLast();
}

bool CustomColours::Save() const
{
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (TColor colour : m_colours) {
        char bytes[4];
        qToLittleEndian<quint32>(colour, bytes);
        file.write(bytes, 4);
    }
    return file.commit();
}
