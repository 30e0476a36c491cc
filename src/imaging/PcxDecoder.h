#pragma once

#include <QByteArrayView>
#include <QImage>

// Reader for ZSoft PC Paintbrush (.pcx) pictures, which Qt has no plugin
// for. Handles the layouts writers produce: 1 bit in 1 to 4 planes (mono,
// EGA), 2 and 4 bits in one plane (CGA, 16 colours), 8 bits with the
// 256-colour palette at the end of the file (or grey without it), and 24 or
// 32 bits as 3 or 4 planes of 8 bits. Run-length and uncompressed data.
//
// The file is untrusted: sizes come from a 128-byte header and are checked
// before anything is allocated; data ending early leaves the rest of the
// picture black instead of failing, as other readers do with cut files.
class PcxDecoder
{
public:
    static constexpr int HeaderSize = 128;

    // True when the first bytes look like a PCX header this reader knows.
    static bool CanDecode(QByteArrayView file);

    // The picture of a whole file in memory: Format_Indexed8 with its colour
    // table (2, 4, 16 or 256 entries) or Format_RGB32 / Format_ARGB32. A null
    // image when the header is not understood, the sides are out of range or
    // width x height exceeds |maxPixels|.
    static QImage Decode(QByteArrayView file, qint64 maxPixels);
};
