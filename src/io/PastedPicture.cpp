/*
 * Picks a picture out of clipboard data, preferring the vector formats in kMetafileTypes over a
 * bitmap, places it centred on the design area, and holds the one figure factory that turns such a
 * picture into a figure.
 */
#include "io/PastedPicture.h"

#include <QMimeData>

#include <algorithm>
#include <array>

namespace {

PictureFigureFactory &Factory()
{
    // A single factory for the process; registering replaces it.
    static PictureFigureFactory factory;
    return factory;
}

// Vector formats other programs offer, in the order they are preferred.
constexpr std::array<const char *, 5> kMetafileTypes {
    "image/svg+xml",
    "image/x-emf",
    "image/emf",
    "application/x-openoffice-emf;windows_formatname=\"Image EMF\"",
    "image/x-wmf",
};

constexpr double kFitShare = 0.9;

} // namespace

void RegisterPictureFigureFactory(PictureFigureFactory factory)
{
    Factory() = std::move(factory);
}

const PictureFigureFactory &PictureFigureFactoryInstalled()
{
    return Factory();
}

bool PictureFromMimeData(const QMimeData &mime, PastedPicture &picture)
{
    // The first type in array order that the data offers wins, even if a bitmap is offered too.
    for (const char *type : kMetafileTypes) {
        const QString name = QString::fromLatin1(type);
        if (mime.hasFormat(name)) {
            picture.kind = PastedPicture::Kind::Metafile;
            picture.mimeType = name;
            picture.data = mime.data(name);
            return true;
        }
    }
    if (mime.hasImage()) {
        picture.kind = PastedPicture::Kind::Bitmap;
        picture.mimeType = QStringLiteral("image/png");
        picture.image = qvariant_cast<QImage>(mime.imageData());
        // False when the offered image cannot be read as a QImage.
        return !picture.image.isNull();
    }
    return false;
}

bool OffersPicture(const QMimeData &mime)
{
    const bool metafile = std::any_of(kMetafileTypes.begin(), kMetafileTypes.end(),
        [&mime](const char *type) { return mime.hasFormat(QString::fromLatin1(type)); });
    return metafile || mime.hasImage();
}

QRectF PastedPictureBox(QSizeF sizeMM, QSizeF area)
{
    const QPointF centre(area.width() / 2, area.height() / 2);
    if (sizeMM.width() <= 0 || sizeMM.height() <= 0)
        return QRectF(centre, QSizeF(0, 0));
    // For 100x50 mm on a 200x200 area the scale is min(1.8, 3.6) = 1.8, giving a 180x90 box at
    // (10, 55).
    const double scale
        = std::min(kFitShare * area.width() / sizeMM.width(), kFitShare * area.height() / sizeMM.height());
    const QSizeF size = sizeMM * scale;
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}
