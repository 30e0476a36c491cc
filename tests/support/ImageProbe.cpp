/*
 * Pixel probes for rendering tests. blank fills a fresh ARGB32 image, and isInked counts any pixel
 * that is not opaque pure white as drawn. inkedBounds and inkedCount scan the image row by row
 * with that test. rasterisePdf turns one PDF page into an ARGB32 image by running pdftoppm in a
 * temporary folder.
 */
#include "support/ImageProbe.h"

#include <QProcess>
#include <QTemporaryDir>

namespace ImageProbe {

QImage blank(int width, int height, QColor fill)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

bool isInked(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return qRed(p) < 255 || qGreen(p) < 255 || qBlue(p) < 255 || qAlpha(p) < 255;
}

QRect inkedBounds(const QImage &image)
{
    // A null QRect united with a 1x1 rect yields that rect, so the first inked pixel seeds the
    // box; with no ink the result stays null, hence empty.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isInked(image, x, y))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

int inkedCount(const QImage &image, QRect area)
{
    // An empty area means the whole image, and the clip then keeps pixel() in range: e.g. area
    // (-5,-5,20,20) on a 10x10 image scans 0..9 both ways.
    if (area.isEmpty())
        area = image.rect();
    area &= image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += isInked(image, x, y) ? 1 : 0;
    }
    return count;
}

QImage rasterisePdf(const QString &pdfPath, int dpi, int page)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                    QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), QStringLiteral("-singlefile"), pdfPath, prefix});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    // The PNG is read here, before dir removes the folder at return; the conversion lets isInked
    // read alpha the same way for every page.
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_ARGB32);
}

} // namespace ImageProbe
