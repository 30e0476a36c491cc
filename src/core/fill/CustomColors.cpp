/*
 * Loads, reorders and writes the list of custom colours. The constructor reads at most 32
 * four-byte little-endian values and keeps their low 24 bits. Add keeps the list free of
 * duplicates with the newest first, and Save writes the list back in the same layout through
 * AtomicFile.
 */
#include "core/fill/CustomColors.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QtEndian>

CustomColors::CustomColors(QString fileName)
    : m_fileName(std::move(fileName))
{
    QFile file;
    // A missing or unopenable file leaves the list empty.
    if (OpenRegularFile(file, m_fileName) != FileFault::None)
        return;
    // Only whole values of the first 32 count; the rest of a longer file is
    // not ours.
    const QByteArray bytes = file.read(MaxCount * 4);
    // A trailing partial value is ignored: 10 bytes give 2 colours.
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4)
        m_colors.append(qFromLittleEndian<quint32>(bytes.constData() + i) & 0xFFFFFF);
}

void CustomColors::Add(TColor colour)
{
    colour &= 0xFFFFFF;
    m_colors.removeAll(colour);
    m_colors.prepend(colour);
    while (m_colors.size() > MaxCount)
        m_colors.removeLast();
}

bool CustomColors::Save() const
{
    QByteArray bytes(m_colors.size() * 4, '\0');
    for (qsizetype i = 0; i < m_colors.size(); ++i)
        qToLittleEndian<quint32>(m_colors.at(i), bytes.data() + 4 * i);
    return AtomicFile::Write(m_fileName, [&bytes](QIODevice &file) {
        return file.write(bytes) == bytes.size();
    }) == FileFault::None;
}
