/*
 * Exports the selected figures of a design as a bitmap, SVG, EMF or file. Each path runs Render on
 * a canvas, which sizes the canvas to the selection's scaled bounds and shifts the origin so that
 * the selection starts at 0,0. Then it takes the result as a bitmap, metafile bytes or a file
 * written by the canvas.
 */
#include "io/SelectionExport.h"

#include "core/canvas/ExportBMPCanvas.h"
#include "core/canvas/ExportWMFCanvas.h"
#include "core/localisation/Localizer.h"
#include "document/EinzelEtikett.h"
#include "platform/LocalizedError.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>

#include <cmath>

namespace {

// Pixels added to the width and height of the selection's bounds when sizing a bitmap canvas.
constexpr int kBitmapExtra = 2;
// The same margin for the vector canvas.
constexpr int kVectorExtra = 1;

bool IsBitmapSuffix(const QString &suffix)
{
    return suffix == QLatin1String("png") || suffix == QLatin1String("bmp");
}

} // namespace

// Returns false and leaves the canvas untouched when nothing is selected.
bool SelectionExport::Render(TEinzelEtikett &design, TExportCanvas &canvas, int extra)
{
    if (design.SelectionCount() == 0)
        return false;
    TScaleCanvas &scale = canvas.ScaleCanvas();
    // The origin is reset first so the bounds are measured in unshifted scaled coordinates.
    scale.SetOriginX(0);
    scale.SetOriginY(0);
    const QRect bounds = design.SelectionScaledBounds(scale);
    canvas.SetSize(bounds.width() + extra, bounds.height() + extra);
    // With bounds at left 30, top 40, size 100x50, a bitmap canvas is 102x52 and the origin
    // becomes (30, 40), so the selection draws from the canvas corner.
    scale.SetOriginX(bounds.left());
    scale.SetOriginY(bounds.top());
    design.ExportSelected(canvas);
    return true;
}

QImage SelectionExport::Bitmap(TEinzelEtikett &design)
{
    TExportBMPCanvas canvas;
    if (!Render(design, canvas, kBitmapExtra))
        return {};
    return canvas.Bitmap();
}

QByteArray SelectionExport::Svg(TEinzelEtikett &design)
{
    TExportWMFCanvas canvas;
    if (!Render(design, canvas, kVectorExtra))
        return {};
    const QPicture picture = canvas.Metafile();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(canvas.Width(), canvas.Height()));
    svg.setViewBox(QRect(0, 0, canvas.Width(), canvas.Height()));
    // Dots per inch from the canvas's vertical pixels per millimetre times 25.4.
    svg.setResolution(int(std::lround(canvas.ScaleCanvas().PixelsPerMMY() * 25.4)));
    QPainter painter;
    // An SVG generator that cannot start painting yields empty bytes, like an empty selection.
    if (!painter.begin(&svg))
        return {};
    painter.drawPicture(0, 0, picture);
    painter.end();
    return bytes;
}

QByteArray SelectionExport::Emf(TEinzelEtikett &design)
{
    TExportWMFCanvas canvas;
    if (!Render(design, canvas, kVectorExtra))
        return {};
    return canvas.EnhancedMetafile();
}

bool SelectionExport::IsSupported(const QString &suffix)
{
    return IsBitmapSuffix(suffix) || suffix == QLatin1String("svg") || suffix == QLatin1String("pdf")
        || suffix == QLatin1String("emf");
}

bool SelectionExport::ExportToFile(
    TEinzelEtikett &design, const QString &fileName, const std::function<void(const QString &)> &warn)
{
    // An empty selection is reported through |warn|, if one is given, and returns false instead of
    // throwing.
    if (design.SelectionCount() == 0) {
        if (warn)
            warn(GetText(QStringLiteral("IDS_NOCOPYELEMENT")));
        return false;
    }
    // Lowercased, so "X.PNG" is treated as png.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    bool written = false;
    if (IsBitmapSuffix(suffix)) {
        TExportBMPCanvas canvas;
        written = Render(design, canvas, kBitmapExtra) && canvas.SaveToFile(fileName);
    } else if (IsSupported(suffix)) {
        TExportWMFCanvas canvas;
        written = Render(design, canvas, kVectorExtra) && canvas.SaveToFile(fileName);
    }
    if (!written) {
        throw LocalizedError(
            FormatText(QStringLiteral("IDS_CANNOTSAVEFILE"), { QDir::toNativeSeparators(fileName) }));
    }
    return true;
}
