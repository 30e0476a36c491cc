/*
 * Draws the preview of a design file's first design and fits a cached or freshly drawn preview
 * into a thumbnail box. DrawDesignPreview reads the file with a forgiving, first-design-only read,
 * then sizes an image from the stock's design size and the box. It draws the background, the
 * figures and the guides through a scaling canvas. DesignThumbnail first asks the thumb cache for
 * a preview stamped with the file's modification time. It redraws and stores a preview only when
 * the cached one is missing or does not fit the box.
 */
#include "io/DesignThumbnail.h"

#include "core/canvas/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/DrawContext.h"
#include "figures/Figure.h"
#include "imaging/ThumbList.h"
#include "imaging/ThumbManager.h"
#include "io/EtikettFiler.h"
#include "platform/Canvas.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace {

// Previews larger than this are never drawn (the open dialog's pane is far
// smaller); it bounds what a caller's box can make us allocate.
constexpr int kMaxSide = 2048;

std::unique_ptr<LabelDocument> ReadFirstDesign(QIODevice &device)
{
    auto document = std::make_unique<LabelDocument>();
    TEtikettFiler filer;
    DesignReadOptions options;
    options.FirstDesignOnly = true;
    options.Forgiving = true;
    try {
        // Any exception from the read means no preview; the half-filled document is freed with its
        // unique_ptr.
        filer.ReadDocument(device, *document, options);
    } catch (...) {
        return nullptr;
    }
    if (document->DesignCount() < 1)
        return nullptr;
    return document;
}

} // namespace

QImage DrawDesignPreview(QIODevice &device, QSize box)
{
    if (box.width() < 2 || box.height() < 2 || box.width() > kMaxSide || box.height() > kMaxSide)
        return {};
    const std::unique_ptr<LabelDocument> document = ReadFirstDesign(device);
    if (!document)
        return {};
    const TEtikett &stock = document->Stock();
    const float width = stock.DesignWidth();
    const float height = stock.DesignHeight();
    // Written as !(x > 0) so that a NaN size is refused as well as zero or negative ones.
    if (!(width > 0) || !(height > 0))
        return {};
    // Millimetres times 100 keep the aspect ratio to two decimals for FitThumbSize; its result
    // only sets the scale below.
    const QSize fitted = FitThumbSize(QSize(qRound(width * 100), qRound(height * 100)), box);
    // The longer side spans the fitted size less one pixel. For example, a 100 mm wide label with
    // a fitted width of 201 gives (201 - 1) / 100 = 2 pixels per mm.
    const float pixelsPerMM
        = width >= height ? float(fitted.width() - 1) / width : float(fitted.height() - 1) / height;

    // A scaler without a canvas only converts millimetres to device units, so the image matches
    // what the drawing scaler reaches. The + 1 makes room for the last pixel row and column.
    TScaleCanvas sizing(nullptr);
    sizing.SetPixelsPerMMX(pixelsPerMM);
    sizing.SetPixelsPerMMY(pixelsPerMM);
    const QSize size(std::clamp(sizing.DeviceX(width) + 1, 1, kMaxSide),
        std::clamp(sizing.DeviceY(height) + 1, 1, kMaxSide));
    QImage preview(size, QImage::Format_RGB32);
    // A null image here means the pixels could not be allocated.
    if (preview.isNull())
        return {};
    preview.fill(Qt::white);
    try {
        TCanvas canvas(&preview);
        TScaleCanvas scale(&canvas);
        scale.SetPixelsPerMMX(pixelsPerMM);
        scale.SetPixelsPerMMY(pixelsPerMM);
        stock.DrawDesignBackground(scale, false);
        DrawContext context;
        context.Target = DrawTarget::Plain;
        context.Preview = true;
        context.LabelClip = true;
        stock.BuildClipRegions(scale, context.LabelRegions);
        TEinzelEtikett &design = document->Design(0);
        for (int i = 0; i < design.FigureCount(); ++i) {
            // Each figure is culled against the whole picture, not against
            // the label the figure before it was clipped to.
            canvas.SelectClipRgn(nullptr);
            design.FigureAt(i)->Draw(scale, context);
        }
        canvas.SelectClipRgn(nullptr);
        stock.DrawGuides(scale);
        canvas.end();
    } catch (...) {
        return {};
    }
    // RGB888 drops the unused fourth byte of each RGB32 pixel.
    return preview.convertToFormat(QImage::Format_RGB888);
}

QImage DrawDesignPreview(const QString &fileName, QSize box)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DrawDesignPreview(file, box);
}

bool DesignThumbnail(QImage &bitmap, const QString &fileName, TThumbManager &cache)
{
    if (bitmap.isNull())
        return false;
    bitmap.fill(Qt::white);
    const QDateTime time = QFileInfo(fileName).lastModified();
    QImage preview;
    // Redraws when nothing is cached for this time, when the cached image overflows the box, or
    // when it is more than one pixel short on both sides. For example, in a 200 x 200 box a 100 x
    // 60 preview is redrawn, while 199 x 60 is kept.
    if (!cache.ReadThumb(fileName, preview, time) || preview.width() > bitmap.width()
        || preview.height() > bitmap.height()
        || (preview.width() < bitmap.width() - 1 && preview.height() < bitmap.height() - 1)) {
        preview = DrawDesignPreview(fileName, bitmap.size());
        if (preview.isNull())
            return false;
        // Stored with the file's time so that the next call for the same file version can reuse
        // it.
        cache.WriteThumb(fileName, preview, time);
    }
    const QSize size = FitThumbSize(preview.size(), bitmap.size());
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centres the fitted preview; integer halving puts an odd leftover pixel on the right or at
    // the bottom.
    painter.drawImage(QRect(QPoint((bitmap.width() - size.width()) / 2, (bitmap.height() - size.height()) / 2), size),
        preview);
    return true;
}
