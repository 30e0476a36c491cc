#pragma once

#include "imaging/NZMetaFile.h"

#include <set>

// Player of standard metafiles (".WMF"). Placeable files carry a 22-byte
// header with the picture's bounds before the standard metafile; a bare
// standard metafile is taken too, its bounds found in its window records.
class TNZWMF : public TCustomNZMetaFile
{
public:
    static constexpr quint32 PlaceableKey = 0x9AC6CDD7;
    static constexpr int PlaceableSize = 22;

    int Height() const override;
    int Width() const override;
    bool IsEmpty() const override { return m_data.isEmpty(); }
    void LoadFromStream(QIODevice &stream, qint64 size) override;
    void SaveToStream(QIODevice &stream) const override;
    void SetMetaFileHandle(const QByteArray &enhancedMetafile) override;
    void Draw(TCanvas &canvas, int cx, int cy, int w, int h, float angle) override;

    // Takes the bytes of a metafile file (placeable or not); throws
    // MetafileError.
    void LoadFromBytes(const QByteArray &bytes);

    // Bounds in logical units and logical units per inch.
    QRect Bounds() const { return m_bounds; }
    int UnitsPerInch() const { return m_unitsPerInch; }
    const QByteArray &Header() const { return m_header; }
    const QByteArray &Data() const { return m_data; }

private:
    void Play(const MetaBytes &data);
    void PlayRecord(int function, const MetaBytes &p);
    int CreateSlot();
    void AddObject(MetaObject object);
    void RemoveObject(int index);
    // Draws the DIB at |dibAt| of a DIB record; |stretched| records give a
    // source size of their own.
    void PlayDib(const MetaBytes &p, qint64 dibAt, bool stretched);

    QByteArray m_header; // the 22 placeable bytes
    QByteArray m_data; // the standard metafile
    QRect m_bounds; // left, top, right, bottom as QRect(QPoint, QPoint)
    int m_unitsPerInch = 1440;
    int m_nextSlot = 0;
    std::set<int> m_freeSlots;
};

// The placeable header's checksum: the XOR of its first ten 16-bit words.
quint16 PlaceableChecksum(const char *header);

// A DIB image from the bitmap information and bits of a metafile record;
// null when they are not a DIB this program draws or do not fit the bytes.
QImage MetaDibImage(const MetaBytes &info, const MetaBytes &bits);
