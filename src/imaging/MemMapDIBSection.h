#pragma once

#include "platform/dib/PackedDib.h"

#include <QImage>
#include <QRect>
#include <QTemporaryFile>

#include <memory>

class TCanvas;

// The off-screen page the printer draws a whole page into before sending it
// as one picture: 2000 x 2000 pixels of 24-bit colour whose 12,000,000 bytes
// live in a memory-mapped temporary file rather than in process memory.
//
// The mapped bytes are the picture's rows from the top, three bytes per pixel
// in blue-green-red order, 6000 bytes a row. The printer owns one surface and
// keeps it for the rest of the program.
class TMemMapDIBSection
{
public:
    static constexpr int Side = 2000;

    // Creates the file, maps it and opens a canvas on it. Throws
    // LocalizedError when the file cannot be created or mapped or the
    // surface cannot be set up.
    TMemMapDIBSection();
    ~TMemMapDIBSection();
    TMemMapDIBSection(const TMemMapDIBSection &) = delete;
    TMemMapDIBSection &operator=(const TMemMapDIBSection &) = delete;

    TCanvas &Canvas() { return *m_canvas; }
    // The header of the surface as a DIB: 2000 x 2000, 24 bits, 12,000,000
    // bytes of pixels, resolution fields 0.
    const BitmapInfoHeader &Header() const { return m_header; }
    // The pixels as an image over the mapped memory.
    const QImage &Surface() const { return m_image; }
    QString FileName() const { return m_file.fileName(); }

    // Sends |source| of the surface to |destination| on |canvas| (both
    // QRect(left, top, width, height) in pixels). On a printer the
    // destination is first clipped to the page, the source in proportion;
    // a monochrome printer receives grey levels 0.3 R + 0.59 G + 0.11 B.
    // False when the canvas cannot draw.
    bool Transfer(TCanvas &canvas, const QRect &destination, const QRect &source);

private:
    bool TransferGrey(TCanvas &canvas, const QRect &destination, const QRect &source) const;
    bool TransferColor(TCanvas &canvas, const QRect &destination, const QRect &source) const;

    QTemporaryFile m_file;
    uchar *m_bits = nullptr;
    BitmapInfoHeader m_header;
    QImage m_image;
    std::unique_ptr<TCanvas> m_canvas;
};
