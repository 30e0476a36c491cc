#pragma once

#include "imaging/PictureDecoder.h"
#include "platform/dib/PackedDib.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QIODevice;
class QTemporaryFile;
class TCanvas;

// The raster picture of a picture figure. It holds the decoded picture as a
// packed DIB, already turned by the quarter turn it was last drawn at, and,
// when the picture came from a file, a private copy of that file's bytes:
// designs store the original file, not the decoded pixels, so a JPEG stays
// the same JPEG through any number of saves.
//
// States: empty; a picture from a file (DIB plus source copy); a bare DIB
// (pasted or converted, no source). A stored picture that cannot be decoded
// keeps its bytes without a DIB, so saving the design again does not lose
// it.
class TPMTRotate90DIB
{
public:
    explicit TPMTRotate90DIB(PictureDecoder decoder = PictureDecoder());
    ~TPMTRotate90DIB();
    TPMTRotate90DIB(const TPMTRotate90DIB &) = delete;
    TPMTRotate90DIB &operator=(const TPMTRotate90DIB &) = delete;

    // Replaces the content with the picture of a file. The file's bytes are
    // copied to a temporary file first and decoded from that copy, so what is
    // saved later is exactly what was decoded. False (and empty) when the
    // file cannot be read or decoded.
    bool ImportFile(const QString &fileName);

    // Replaces the content with a picture that has no file behind it.
    void TakeDIB(PackedDib dib);

    // Makes this holder a copy of |other|, with a source copy of its own.
    void Assign(const TPMTRotate90DIB &other);

    // Frees the picture and deletes the source copy.
    void Clear();

    // Draws the picture turned by |angle| degrees clockwise into |destination|
    // (device pixels, QRect(left, top, width, height), already with width and
    // height exchanged for 90 and 270). Only quarter turns are drawn. The
    // printer receives the DIB itself, reduced first when the destination is
    // smaller; other devices get a cached rendering no larger than the
    // destination, the DIB and the screen, rebuilt only after a turn or a
    // size change.
    void Draw(TCanvas &canvas, int angle, const QRect &destination);

    // The destination Draw expects for a picture of |width| x |height| mm
    // centred on (centreX, centreY) mm and turned by |angle| degrees: the
    // edges mapped by the scaler's DeviceX and DeviceY (a scale canvas), with
    // the half extents exchanged at 90 and 270 degrees.
    template<typename Scaler>
    static QRect DestinationRect(
        const Scaler &scaler, int angle, double centreX, double centreY, double width, double height)
    {
        const bool across = ((angle % 180) + 180) % 180 == 90;
        const double halfX = (across ? height : width) / 2;
        const double halfY = (across ? width : height) / 2;
        const int left = scaler.DeviceX(centreX - halfX);
        const int top = scaler.DeviceY(centreY - halfY);
        return QRect(
            left, top, scaler.DeviceX(centreX + halfX) - left, scaler.DeviceY(centreY + halfY) - top);
    }

    // The picture block of a design file: nothing for an empty holder; else
    // the extension as a length-prefixed string (".jpg") and the source
    // file's bytes, or ".bmp" and a BMP file of the DIB when there is no
    // source. Throws StreamError when the device cannot be written.
    void SaveToStream(QIODevice &stream) const;

    // Reads a picture block that fills the rest of |stream| (a block stored
    // inside a figure record). An empty block leaves the holder empty. False
    // when the bytes cannot be decoded (they are kept for saving, but nothing
    // is drawn); throws StreamError when the block is cut short.
    bool LoadFromStream(QIODevice &stream);

    // Size of the DIB as it is currently turned; 0 when there is none.
    int PictureWidth() const { return m_header.biWidth; }
    int PictureHeight() const { return m_header.biHeight; }

    bool IsEmpty() const { return m_dib.isNull() && !m_sourceCopy; }
    bool HasPicture() const { return !m_dib.isNull(); }
    const PackedDib &DIB() const { return m_dib; }
    // The quarter turn (0, 90, 180, 270) already applied to DIB().
    int Rotation() const { return m_rotation; }
    // Extension of the imported file with its dot, e.g. ".jpg"; empty without
    // a source.
    const QString &SourceExt() const { return m_sourceExt; }
    // Path of the private source copy; empty without a source.
    QString SourceCopy() const;

    // The screen rendering Draw keeps; null before the first screen draw.
    const QImage &Cache() const { return m_cache; }
    // The screen size that bounds the cache; the primary screen unless set.
    void SetScreenSize(QSize size) { m_screenSize = size; }

private:
    bool AdoptSource(std::unique_ptr<QTemporaryFile> copy, const QString &extension);
    void SetDib(PackedDib dib);
    void TurnTo(int angle);
    void DrawOnPrinter(TCanvas &canvas, const QRect &destination) const;
    void DrawFromCache(TCanvas &canvas, const QRect &destination);
    QSize ScreenSize() const;

    PictureDecoder m_decoder;
    QImage m_cache;
    bool m_cacheDirty = true;
    BitmapInfoHeader m_header;
    PackedDib m_dib;
    int m_rotation = 0;
    std::unique_ptr<QTemporaryFile> m_sourceCopy;
    QString m_sourceExt;
    QSize m_screenSize;
};
