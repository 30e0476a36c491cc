#pragma once

#include <QByteArrayView>
#include <QImage>

// Reader for Truevision Targa (.tga) pictures. Qt's own plugin reads only
// uncompressed true-colour files that carry the version 2 footer, which most
// writers leave out; this one reads colour-mapped, true-colour (15, 16, 24
// and 32 bits) and grey pictures, uncompressed or run-length coded, stored
// from either corner.
//
// Targa files have no signature, so callers choose this reader by the file's
// suffix. Sizes are checked before anything is allocated; data ending early
// leaves the rest of the picture black.
class TgaDecoder
{
public:
    static constexpr int HeaderSize = 18;

    // Format_Indexed8 (8-bit colour-mapped), Format_Grayscale8, Format_RGB32
    // or Format_ARGB32 (when the file declares alpha bits). Null when the
    // header is not understood or width x height exceeds |maxPixels|.
    static QImage Decode(QByteArrayView file, qint64 maxPixels);
};
