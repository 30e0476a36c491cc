// Painting of TFillData: solid colours, gradients through the screen cache,
// as smooth shadings or rendered pictures for the printer, row-by-row printer
// output, and bitmap fills.
//
// On a printer every rendered picture goes through the job's picture cache
// (PrinterPictureCache), keyed by what it depends on, so that a fill repeated
// on every label is rendered once and the PDF holds it once. Rendered fills
// are sent lossless: Qt's PDF writer would otherwise store them as JPEG, whose
// 8 x 8 blocks show as bands and steps in smooth colour runs.
#include "core/fill/CanvasGradientSurface.h"
#include "core/fill/FillData.h"
#include "core/fill/GradientRasterisers.h"
#include "core/fill/GradientShading.h"
#include "core/fill/RowByRowPrinting.h"
#include "platform/Canvas.h"
#include "platform/MulDiv.h"
#include "platform/PrinterPictureCache.h"
#include "platform/VectorPage.h"
#include "platform/dib/DibOperations.h"
#include "platform/dib/PackedDib.h"

#include <QApplication>
#include <QBuffer>

#include <algorithm>
#include <climits>

namespace {

constexpr int LinearCacheSide = 512;
constexpr int OtherCacheSide = 256;
constexpr int PrinterMaxSide = 1000;
constexpr int RowByRowSide = 512;
// Minimum band widths in pixels.
constexpr int ScreenStep = 2;
constexpr int PrinterStep = 1;

bool isPrinter(const TCanvas &canvas)
{
    return canvas.deviceCaps().printer;
}

// The box of the points, right and bottom exclusive as the polygon fill
// covers it.
QRect pointBounds(std::span<const QPoint> points)
{
    if (points.empty())
        return {};
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const QPoint &p : points) {
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    return QRect(left, top, right - left, bottom - top);
}

// Restricts drawing to a shape while it lives: the shape is intersected with
// a clip the canvas already has, or becomes the clip; the previous state comes
// back on destruction. Regions are in device coordinates.
class ShapeClip
{
public:
    ShapeClip(TCanvas &canvas, const Region &shape)
        : m_canvas(canvas)
        , m_hadClip(canvas.hasClipRegion())
        , m_previous(canvas.clipRegion())
    {
        if (m_hadClip)
            m_canvas.ExtSelectClipRgn(shape, TRegionCombine::And);
        else
            m_canvas.SelectClipRgn(shape);
    }
    ~ShapeClip()
    {
        if (m_hadClip)
            m_canvas.SelectClipRgn(m_previous);
        else
            m_canvas.SelectClipRgn(nullptr);
    }
    ShapeClip(const ShapeClip &) = delete;
    ShapeClip &operator=(const ShapeClip &) = delete;

private:
    TCanvas &m_canvas;
    bool m_hadClip;
    Region m_previous;
};

// A region built from drawing coordinates, moved to device coordinates.
Region toDevice(const TCanvas &canvas, const Region &region)
{
    const QPoint origin = canvas.viewportOrigin();
    return region.translated(origin.x(), origin.y());
}

// What the printer receives of a picture: it goes through the DIB layer as a
// 24-bit DIB; null when it cannot be converted.
QImage printerImage(const QImage &picture)
{
    return PackedDib::fromImage(picture, 24).toImage();
}

// The picture under |key| in the job's cache, or rendered now when the
// canvas has no cache.
QImage jobPicture(TCanvas &canvas, const QByteArray &key, const std::function<QImage()> &render)
{
    if (PrinterPictureCache *cache = PrinterPictureCache::of(canvas))
        return cache->picture(key, render);
    return render();
}

// The same for a picture rendered at about |size| pixels.
QImage jobPicture(
    TCanvas &canvas, const QByteArray &key, QSize size, const std::function<QImage(QSize)> &render)
{
    if (PrinterPictureCache *cache = PrinterPictureCache::of(canvas))
        return cache->picture(key, size, render);
    return render(size);
}

// Draws a rendered picture lossless on the printer. A picture that could not
// be converted beeps and leaves the area unpainted; printing goes on.
bool transferStretched(TCanvas &canvas, const QImage &picture, const QRect &target)
{
    if (picture.isNull()) {
        QApplication::beep();
        return false;
    }
    StretchLossless(canvas, target, picture);
    return true;
}

// |use| followed by the fill record: names what a rendered picture of the
// fill depends on.
QByteArray recordKey(const TFillData &fill, const char *use)
{
    QByteArray key(use);
    QBuffer buffer(&key);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    fill.SaveToStream(buffer);
    return key;
}

// The gradient as smooth shadings on a vector page; false for the kinds that
// have none.
bool paintShadings(TFillData &fill, TCanvas &canvas, const QRect &box)
{
    if (!HasSmoothShading(fill.GradientTyp()))
        return false;
    const std::vector<GradientShadingPiece> pieces = GradientShadings(fill.GradientTyp(), box, fill.Palette(),
        fill.AbstandX(), fill.AbstandY(), fill.Winkel(), fill.Randabstand(), PrinterStep);
    for (const GradientShadingPiece &piece : pieces)
        FillShading(canvas, piece.area, piece.gradient);
    return !pieces.empty();
}

QByteArray sizeKey(QSize size)
{
    return QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
}

// The pixel size a rendered printer fill gets: what its box needs on paper
// (PaperPictureSize), and no more than PrinterMaxSide on the longer side,
// which bands of at most 256 colours never need.
QSize printerFillSize(const TCanvas &canvas, QSize box)
{
    QSize size = PaperPictureSize(box, canvas.deviceCaps());
    while (size.width() > PrinterMaxSide || size.height() > PrinterMaxSide)
        size = QSize(size.width() * 3 / 4, size.height() * 3 / 4);
    return size.expandedTo(QSize(1, 1));
}

// The picture repeated side by side and on top of each other into a block
// at least |minWidth| wide and about 64 rows high, so that tiling a large box
// takes few transfers however small the picture is.
QImage tileBlock(const QImage &picture, int minWidth)
{
    const int across = std::max(1, (minWidth + picture.width() - 1) / picture.width());
    const int down = std::max(1, 64 / picture.height());
    QImage block(picture.width() * across, picture.height() * down, QImage::Format_RGB888);
    const QImage source = picture.convertToFormat(QImage::Format_RGB888);
    for (int ty = 0; ty < down; ++ty)
        for (int y = 0; y < source.height(); ++y) {
            const uchar *from = source.constScanLine(y);
            uchar *to = block.scanLine(ty * source.height() + y);
            for (int tx = 0; tx < across; ++tx)
                std::copy_n(from, source.width() * 3, to + size_t(tx) * source.width() * 3);
        }
    return block;
}

} // namespace

QSize TFillData::CacheSize(QSize box) const
{
    const int n
        = (m_gradientTyp == gtLinear || m_gradientTyp == gtLinearDoppelt) ? LinearCacheSide : OtherCacheSide;
    const int w = box.width();
    const int h = box.height();
    if (w <= 0 || h <= 0)
        return {};
    const QSize size = h < w ? QSize(n, MulDiv(h, n, w)) : QSize(MulDiv(w, n, h), n);
    return size.expandedTo(QSize(1, 1));
}

QImage TFillData::RenderGradient(QSize size, int step)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB888);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    CanvasGradientSurface surface(canvas);
    const QRect r(QPoint(0, 0), image.size());
    switch (m_gradientTyp) {
    case gtRadial:
        DrawRadialGradient(surface, r, m_palette, m_abstandX, m_abstandY, m_randabstand, step);
        break;
    case gtKegel:
        DrawConicalGradient(surface, r, m_palette, m_abstandX, m_abstandY, m_winkel);
        break;
    case gtRect:
        DrawRectGradient(surface, r, m_palette, m_abstandX, m_abstandY, m_winkel, m_randabstand, step);
        break;
    case gtLinearDoppelt:
        DrawDoubleLinearGradient(surface, r, m_palette, m_winkel, m_randabstand, step);
        break;
    case gtLinear:
    default: // unknown kinds from files paint as linear
        DrawLinearGradient(surface, r, m_palette, m_winkel, m_randabstand, step);
        break;
    }
    return image;
}

void TFillData::paintSolid(TCanvas &canvas, const std::function<void()> &draw) const
{
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    canvas.Pen().setStyle(TPenStyle::Clear);
    canvas.setBrush(TBrush(m_color));
    draw();
    canvas.setPen(pen);
    canvas.setBrush(brush);
}

void TFillData::FillPolygon(TCanvas &canvas, std::span<const QPoint> points)
{
    if (m_kind == fkSolid) {
        paintSolid(canvas, [&] { canvas.Polygon(points); });
        return;
    }
    if (m_kind == fkGradient || m_kind == fkBitmap)
        paintInShape(
            canvas, toDevice(canvas, Region::polygon(points, TFillMode::Alternate)), pointBounds(points));
}

void TFillData::FillPolyPolygon(
    TCanvas &canvas, std::span<const QPoint> points, std::span<const int> counts, const QRect &bounds)
{
    if (counts.empty())
        return;
    // Counts that ask for more points than given would read past the list.
    qint64 total = 0;
    for (int count : counts) {
        if (count < 0)
            return;
        total += count;
    }
    if (total > qint64(points.size()))
        return;
    if (m_kind == fkSolid) {
        paintSolid(canvas, [&] { canvas.PolyPolygon(points, counts); });
        return;
    }
    if (m_kind == fkGradient || m_kind == fkBitmap)
        paintInShape(
            canvas, toDevice(canvas, Region::polyPolygon(points, counts, TFillMode::Alternate)), bounds);
}

void TFillData::FillRegion(TCanvas &canvas, const Region &region)
{
    if (m_kind == fkSolid) {
        paintSolid(canvas, [&] { canvas.FillRgn(region, TBrush(m_color)); });
        return;
    }
    const QPoint origin = canvas.viewportOrigin();
    if (m_kind == fkGradient || m_kind == fkBitmap)
        paintInShape(canvas, region, region.boundingRect().translated(-origin));
}

// |shape| in device coordinates, |box| in drawing coordinates.
void TFillData::paintInShape(TCanvas &canvas, const Region &shape, const QRect &box)
{
    if (shape.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    if (m_kind == fkGradient && UseBMPScanlines() && isPrinter(canvas)) {
        paintGradientRows(canvas, shape);
        return;
    }
    ShapeClip clip(canvas, shape);
    paintBox(canvas, box);
}

void TFillData::paintBox(TCanvas &canvas, const QRect &box)
{
    const bool printer = isPrinter(canvas);
    if (m_kind == fkBitmap) {
        paintBitmap(canvas, box, printer);
        return;
    }
    if (!printer) {
        const QSize size = CacheSize(box.size());
        if (Dirty || m_bitmap.size() != size) {
            m_bitmap = RenderGradient(size, ScreenStep);
            Dirty = false;
        }
        canvas.StretchDIBits(box, m_bitmap);
        return;
    }
    if (!canvas.deviceCaps().raster && paintShadings(*this, canvas, box))
        return;
    const QSize size = printerFillSize(canvas, box.size());
    const QImage picture = jobPicture(canvas, recordKey(*this, "gradient "), size,
        [&](QSize rendered) { return printerImage(RenderGradient(rendered, PrinterStep)); });
    transferStretched(canvas, picture, box);
}

void TFillData::paintGradientRows(TCanvas &canvas, const Region &shapeRegion)
{
    const QRect box = shapeRegion.boundingRect();
    // Boxes smaller than the square get it reduced to their size.
    const QSize size(std::min(box.width(), RowByRowSide), std::min(box.height(), RowByRowSide));
    const QByteArray key = recordKey(*this, "rows ");
    const QImage picture = jobPicture(canvas, key, size, [&](QSize reduced) {
        const QImage square = RenderGradient(QSize(RowByRowSide, RowByRowSide), PrinterStep);
        if (reduced == square.size())
            return square;
        return DibOperations::resampled(PackedDib::fromImage(square, 24), reduced).toImage();
    });
    Region shape = shapeRegion;
    const bool hadClip = canvas.hasClipRegion();
    const QPoint origin = canvas.viewportOrigin();
    const Region previous = canvas.clipRegion();
    if (hadClip) {
        canvas.SelectClipRgn(nullptr);
        shape = shape.combined(previous, TRegionCombine::And);
    }
    if (!picture.isNull()) {
        const int lastX = picture.width() - 1;
        const int lastY = picture.height() - 1;
        for (const QRect &rect : shape.toQRegion()) {
            const int x0 = MulDiv(lastX, rect.left() - box.left(), box.width());
            const int x1 = MulDiv(lastX, rect.right() - box.left(), box.width());
            const int y0 = MulDiv(lastY, rect.top() - box.top(), box.height());
            const int y1 = MulDiv(lastY, rect.bottom() - box.top(), box.height());
            // One band of rows at a time keeps what goes to the printer small;
            // the same band of the next label is the same picture.
            const QRect part(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
            const QImage band = jobPicture(canvas,
                key + QByteArray::number(picture.cacheKey()) + ' ' + QByteArray::number(part.x()) + ','
                    + QByteArray::number(part.y()) + ' ' + sizeKey(part.size()),
                [&] { return picture.copy(part); });
            StretchLossless(canvas, rect.translated(-origin), band);
        }
    }
    if (hadClip)
        canvas.SelectClipRgn(previous);
}

void TFillData::paintBitmap(TCanvas &canvas, const QRect &box, bool printer) const
{
    if (m_bitmap.isNull())
        return;
    const QByteArray key = "bitmap " + QByteArray::number(m_bitmap.cacheKey()) + ' ';
    if (m_bitmapMode == 0) {
        if (!printer) {
            canvas.StretchDIBits(box, m_bitmap);
            return;
        }
        // Reduced, filtered, to what the box needs on paper; never enlarged.
        const QSize size = PaperPictureSize(box.size(), canvas.deviceCaps()).boundedTo(m_bitmap.size());
        transferStretched(canvas, jobPicture(canvas, key, size, [&](QSize reduced) {
            if (reduced == m_bitmap.size())
                return printerImage(m_bitmap);
            return DibOperations::resampled(PackedDib::fromImage(m_bitmap, 24), reduced).toImage();
        }), box);
        return;
    }
    if (!printer) {
        const QImage block = tileBlock(m_bitmap, box.width());
        for (int y = box.top(); y < box.top() + box.height(); y += block.height())
            canvas.StretchDIBits(QRect(box.left(), y, block.width(), block.height()), block);
        return;
    }
    // Keyed by the tiles across, which a pixel more or less of box rarely changes.
    const int across = std::max(1, (box.width() + m_bitmap.width() - 1) / m_bitmap.width());
    const QImage block = jobPicture(canvas, key + "tiles " + QByteArray::number(across),
        [&] { return printerImage(tileBlock(m_bitmap, across * m_bitmap.width())); });
    if (block.isNull()) {
        QApplication::beep();
        return;
    }
    for (int y = box.top(); y < box.top() + box.height(); y += block.height())
        transferStretched(canvas, block, QRect(box.left(), y, block.width(), block.height()));
}

void TFillData::fillSide(TCanvas &canvas, std::span<const QPoint> points, bool dark) const
{
    const TPen pen = canvas.Pen();
    const TBrush brush = canvas.Brush();
    canvas.Pen().setStyle(TPenStyle::Clear);
    canvas.setBrush(TBrush(SideShade(dark)));
    canvas.Polygon(points);
    canvas.setPen(pen);
    canvas.setBrush(brush);
}

void TFillData::FillSideDark(TCanvas &canvas, std::span<const QPoint> points)
{
    fillSide(canvas, points, true);
}

void TFillData::FillSideLight(TCanvas &canvas, std::span<const QPoint> points)
{
    fillSide(canvas, points, false);
}
