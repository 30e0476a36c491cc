/*
 * Keeps the custom colours in memory and in their file. Construction reads up to 32 little-endian
 * four-byte values, masked to 24 bits. Add moves or inserts a colour at the front and trims the
 * list to 32, and Save writes all entries back in that layout through AtomicFile.
 */
#include "core/fill/CustomColours.h"

#include "platform/AtomicFile.h"

#include <QFile>
#include <QtEndian>

CustomColours::CustomColours(QString fileName)
    : m_fileName(std::move(fileName))
{
    QFile file;
    // If the file cannot be opened, the list simply stays empty.
    if (OpenRegularFile(file, m_fileName) != FileFault::None)
        return;
    // Only whole values of the first 32 count; the rest of a longer file is
    // not ours.
    const QByteArray bytes = file.read(MaxCount * 4);
    // Bytes that do not make up a whole value are ignored: 7 bytes give one colour.
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4)
        m_colours.append(qFromLittleEndian<quint32>(bytes.constData() + i) & 0xFFFFFF);
}

void CustomColours::Add(TColor colour)
{
    colour &= 0xFFFFFF;
    // Removing before prepending keeps each colour listed once. Adding the third entry again makes
    // it first and shifts the first two down.
    m_colours.removeAll(colour);
    m_colours.prepend(colour);
    while (m_colours.size() > MaxCount)
        m_colours.removeLast();
}

bool CustomColours::Save() const
{
    QByteArray bytes(m_colours.size() * 4, '\0');
    for (qsizetype i = 0; i < m_colours.size(); ++i)
        qToLittleEndian<quint32>(m_colours.at(i), bytes.data() + 4 * i);
    return AtomicFile::Write(m_fileName, [&bytes](QIODevice &file) {
        return file.write(bytes) == bytes.size();
    }) == FileFault::None;
}
