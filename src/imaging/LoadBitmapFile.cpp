/*
 * Loads a picture file as a QImage for display and printing, with a busy cursor shown meanwhile.
 * .bmt and .bml files are read as BMP at their own size; all others go through the decoder and are
 * brought within twice the screen size. Any failure gives the 50 × 50 crossed placeholder, which
 * LoadPictureFile also answers for unusable metafiles.
 */
#include "imaging/LoadBitmapFile.h"

#include "imaging/BusyCursor.h"
#include "platform/AtomicFile.h"
#include "platform/dib/DibOperations.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace {

bool isPlainBitmapName(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    // The suffix is compared in upper case, so .bmt and .BMT both qualify.
    return suffix == QLatin1String("BMT") || suffix == QLatin1String("BML");
}

// ".bmt" and ".bml" files are BMP files kept at their own size.
QImage decodePlainBitmap(const QString &fileName, const PictureDecoder &decoder)
{
    QFile file;
    if (OpenRegularFile(file, fileName) != FileFault::None)
        return {};
    // The format is forced to BMP rather than guessed from the suffix.
    return decoder.Decode(file, QByteArrayLiteral("bmp")).toImage();
}

QImage decodeForBrowser(const QString &fileName, QSize screenSize, const PictureDecoder &decoder)
{
    PackedDib dib = decoder.DecodeFile(fileName);
    if (dib.isNull())
        return {};
    // The cap is twice the screen in each direction, so a 1920 × 1080 screen allows 3840 × 2160.
    // The picture is resampled only when fittedInto answers a different size.
    const QSize fitted = DibOperations::fittedInto(dib.size(), screenSize * 2);
    if (fitted != dib.size())
        dib = DibOperations::resampled(dib, fitted);
    return dib.toImage();
}

} // namespace

QImage LoadBitmapFile(const QString &fileName, QSize screenSize, const PictureDecoder &decoder)
{
    const BusyCursor busy;
    const QImage image = isPlainBitmapName(fileName) ? decodePlainBitmap(fileName, decoder)
                                                     : decodeForBrowser(fileName, screenSize, decoder);
    return image.isNull() ? CrossedPlaceholder() : image;
}

QImage LoadBitmapFile(const QString &fileName)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The screen size is in device pixels; without a screen, 1024 × 768 is assumed.
    const QSize size = screen ? screen->size() * screen->devicePixelRatio() : QSize(1024, 768);
    return LoadBitmapFile(fileName, size);
}

QImage CrossedPlaceholder()
{
    constexpr int Side = 50;
    QImage image(Side, Side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    // Each step sets one pixel on each of the four edges and on both diagonals.
    for (int i = 0; i < Side; ++i) {
        image.setPixel(i, 0, black);
        image.setPixel(i, Side - 1, black);
        image.setPixel(0, i, black);
        image.setPixel(Side - 1, i, black);
        image.setPixel(i, i, black);
        image.setPixel(i, Side - 1 - i, black);
    }
    return image;
}
