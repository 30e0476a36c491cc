/*
 * Connects picture figures to the figure system. It registers the TBild32 and TBild classes under
 * their file tags, an upgrade for the older fkBild kind and the picture tool. It also builds
 * picture figures at their natural size from pasted or dropped data.
 */
#include "imaging/ImagingFigureKinds.h"

#include "figures/FigureKind.h"
#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "imaging/Bild32.h"
#include "imaging/NZMetaFile.h"
#include "imaging/PMTRotate90DIB.h"
#include "imaging/PictureFileDialog.h"
#include "platform/dib/PackedDib.h"

namespace {

// The tool number of the picture tool in the design window.
constexpr int kToolPicture = ToolPicture;

} // namespace

std::unique_ptr<TBild32> PictureFigureOfNaturalSize(FigureHost *host, const QString &mimeType,
    const QByteArray &metafile, const QImage &image, double pixelsPerMM)
{
    auto figure = std::make_unique<TBild32>(host);
    QSizeF sizeMM;
    // Metafile bytes take precedence over |image|. SVG is first converted to an enhanced metafile,
    // which may also report the drawing's size in millimetres; a failed conversion or load gives
    // null.
    if (!metafile.isEmpty()) {
        QByteArray bytes = metafile;
        if (mimeType == QLatin1String("image/svg+xml"))
            bytes = SvgToEnhancedMetafile(bytes, &sizeMM);
        if (bytes.isEmpty() || !figure->LoadMetafileBytes(bytes))
            return nullptr;
        if (sizeMM.isEmpty())
            sizeMM = figure->MetaFile().SizeMM();
    } else {
        const PackedDib dib = PackedDib::fromImage(image, 24);
        if (dib.isNull())
            return nullptr;
        figure->Mode = TBild32::ModeBitmap;
        figure->Picture().TakeDIB(dib);
        // Without a resolution, 96 dpi is assumed (about 3.78 px/mm), so a picture 960 px wide
        // becomes 254 mm wide.
        const double perMM = pixelsPerMM > 0 ? pixelsPerMM : 96 / 25.4;
        sizeMM = QSizeF(dib.width() / perMM, dib.height() / perMM);
    }
    // As a last resort the size is taken from the picture's pixels at 96 dpi.
    if (sizeMM.isEmpty()) {
        const QSize pixels = figure->PictureSize();
        sizeMM = QSizeF(pixels.width(), pixels.height()) * 25.4 / 96;
    }
    figure->SetWidth(sizeMM.width());
    figure->SetHeight(sizeMM.height());
    figure->GeometryChanged();
    return figure;
}

void RegisterImagingFigureKinds()
{
    RegisterFigureClass(FigureTag::OfKind(fkBild32), [](FigureHost *host) { return std::make_unique<TBild32>(host); });
    RegisterFigureClass(FigureTag::OfKind(fkBild), [](FigureHost *host) { return std::make_unique<TBild>(host); });
    RegisterFigureUpgrade(fkBild, UpgradeBild);
    RegisterFigureTool(kToolPicture, CreatePictureFromDialog);
}
