/*
 * Draws the listing's pictures with QPainter, either into an EmfPaintDevice whose bytes become a
 * metafile, or into a transparent ARGB32 image. The metafile pictures share a 90-unit square. The
 * image icons are laid out on a 16-unit grid that DrawnIcon scales to the requested side, and
 * FolderMetafile reuses that grid by scaling it up to 90 units. MetafileFromImage turns an image
 * back into a metafile by merging runs of equal opaque pixels into rectangles that grow downwards
 * row by row.
 */
#include "disc/TreeIcons.h"

#include "core/canvas/EmfPaintDevice.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <vector>

namespace {

// Signs and the older listing's pictures are drawn on a 90-unit square.
constexpr int kSignUnits = 90;

QByteArray DrawnMetafile(const std::function<void(QPainter &)> &draw)
{
    EmfPaintDevice device(QSize(kSignUnits, kSignUnits), 254);
    {
        QPainter painter(&device);
        draw(painter);
    }
    return device.Data();
}

// The frame is inset by 3 units so that the 6-unit pen, centred on the edge, stays inside 0..90.
// The centred 50 x 10 black bar is the minus. The pen is left off and the brush black, so
// PlusMetafile's vertical bar is drawn the same way.
void SignBox(QPainter &p)
{
    p.setPen(QPen(QColor(128, 128, 128), 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 84, 84));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(20, 40, 50, 10));
}

QImage Blank(int side)
{
    // Starting fully transparent means only drawn pixels become opaque, which is what
    // MetafileFromImage keeps.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Draws on a 16-unit square scaled to |side|.
QImage DrawnIcon(int side, const std::function<void(QPainter &)> &draw)
{
    QImage image = Blank(side);
    QPainter painter(&image);
    // Hard edges keep border pixels unblended, so each pixel is either drawn or left transparent.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // With side 32 the scale is 2, so the 16-unit grid fills 32 pixels.
    painter.scale(side / 16.0, side / 16.0);
    draw(painter);
    return image;
}

void Folder(QPainter &p, bool open)
{
    const QColor edge(150, 110, 20);
    // A width-0 pen is cosmetic in Qt: one pixel wide whatever the scale.
    p.setPen(QPen(edge, 0));
    p.setBrush(QColor(240, 200, 80));
    p.drawPolygon(QPolygonF({ QPointF(1, 3), QPointF(6, 3), QPointF(7, 5), QPointF(14, 5), QPointF(14, 13),
        QPointF(1, 13) }));
    // The open folder's front is a quadrilateral leaning right; the closed one is a rectangle over
    // the lower part.
    if (open) {
        p.setBrush(QColor(255, 225, 120));
        p.drawPolygon(QPolygonF({ QPointF(3, 7), QPointF(15, 7), QPointF(13, 13), QPointF(1, 13) }));
    } else {
        p.setBrush(QColor(255, 225, 120));
        p.drawRect(QRectF(1, 6, 13, 7));
    }
}

void Sheet(QPainter &p, const QColor &paper)
{
    p.setPen(QPen(QColor(90, 90, 90), 0));
    p.setBrush(paper);
    p.drawPolygon(QPolygonF({ QPointF(3, 1), QPointF(10, 1), QPointF(13, 4), QPointF(13, 15), QPointF(3, 15) }));
    // Draws the fold of the clipped corner, from (10,1) down to (10,4) and across to (13,4).
    p.drawPolyline(QPolygonF({ QPointF(10, 1), QPointF(10, 4), QPointF(13, 4) }));
}

} // namespace

namespace TreeIcons {

QByteArray PlusMetafile()
{
    return DrawnMetafile([](QPainter &p) {
        SignBox(p);
        p.drawRect(QRectF(40, 20, 10, 50));
    });
}

QByteArray MinusMetafile()
{
    return DrawnMetafile(SignBox);
}

QByteArray RootMetafile()
{
    return DrawnMetafile([](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 4));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(5, 30, 80, 40));
        p.setBrush(QColor(40, 180, 40));
        p.drawRect(QRectF(60, 55, 15, 8));
    });
}

QByteArray FolderMetafile()
{
    return DrawnMetafile([](QPainter &p) {
        // Each of the 16 icon units becomes 5.625 units, so the folder fills the 90-unit square.
        p.scale(kSignUnits / 16.0, kSignUnits / 16.0);
        Folder(p, false);
    });
}

QImage FolderIcon(int side)
{
    return DrawnIcon(side, [](QPainter &p) { Folder(p, false); });
}

QImage OpenFolderIcon(int side)
{
    return DrawnIcon(side, [](QPainter &p) { Folder(p, true); });
}

QImage FileIcon(int side)
{
    return DrawnIcon(side, [](QPainter &p) {
        Sheet(p, Qt::white);
        p.setPen(QPen(QColor(150, 150, 150), 0));
        for (int y = 6; y <= 12; y += 2)
            p.drawLine(QPointF(5, y), QPointF(11, y));
    });
}

QImage ProgramIcon(int side)
{
    return DrawnIcon(side, [](QPainter &p) {
        p.setPen(QPen(QColor(40, 40, 100), 0));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1, 2, 14, 11));
        p.setBrush(QColor(40, 70, 170));
        p.drawRect(QRectF(1, 2, 14, 3));
    });
}

QImage PictureIcon(int side)
{
    return DrawnIcon(side, [](QPainter &p) {
        p.setPen(QPen(QColor(90, 90, 90), 0));
        p.setBrush(QColor(170, 210, 250));
        p.drawRect(QRectF(1, 2, 14, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 150, 60));
        p.drawPolygon(QPolygonF({ QPointF(2, 13), QPointF(7, 7), QPointF(11, 13) }));
        p.setBrush(QColor(250, 210, 40));
        p.drawRect(QRectF(10, 4, 3, 3));
    });
}

QImage LinkIcon(int side)
{
    return DrawnIcon(side, [](QPainter &p) {
        Sheet(p, Qt::white);
        p.setPen(QPen(QColor(20, 20, 160), 0));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 9, 6, 6));
        p.drawLine(QPointF(5, 13), QPointF(8, 10));
        p.drawLine(QPointF(8, 10), QPointF(8, 12));
    });
}

QImage DriveIcon(int side)
{
    return DrawnIcon(side, [](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 0));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(1, 5, 14, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 180, 40));
        p.drawRect(QRectF(11, 9, 2, 2));
    });
}

QByteArray MetafileFromImage(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // An empty image still gets a 1 x 1 frame, so the device is never given an empty size.
    EmfPaintDevice device(image.size().isEmpty() ? QSize(1, 1) : image.size(), 96);
    QPainter painter(&device);
    painter.setPen(Qt::NoPen);
    // Open rectangles: runs of the previous rows that the current row may
    // continue downwards.
    struct Run
    {
        int Left;
        int Right;
        int Top;
        QRgb Color;
    };
    std::vector<Run> open;
    const auto flush = [&painter](const Run &run, int bottom) {
        painter.fillRect(QRect(run.Left, run.Top, run.Right - run.Left, bottom - run.Top), QColor(run.Color));
    };
    // The loop runs one row past the last. That extra row has no runs, so every rectangle still
    // open is closed at the image's bottom.
    for (int y = 0; y <= image.height(); ++y) {
        std::vector<Run> row;
        if (y < image.height()) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width();) {
                // Pixels with alpha below 128 count as transparent and split runs.
                if (qAlpha(line[x]) < 128) {
                    ++x;
                    continue;
                }
                // Forcing full alpha lets pixels of the same RGB but different opacity (at least
                // 128) join one run, which is painted opaque.
                const QRgb color = line[x] | 0xFF000000u;
                int end = x + 1;
                while (end < image.width() && qAlpha(line[end]) >= 128 && (line[end] | 0xFF000000u) == color)
                    ++end;
                row.push_back({ x, end, y, color });
                x = end;
            }
        }
        std::vector<Run> next;
        size_t j = 0;
        // Both open and row are sorted by Left. Each open rectangle lying left of the current run
        // is closed with this row as its bottom. For example, a red run at x 2..5 on rows 0 and 1
        // but not row 2 is filled as QRect(2, 0, 3, 2).
        for (Run &run : row) {
            while (j < open.size() && open[j].Left < run.Left)
                flush(open[j++], y);
            // A run continues a rectangle only when left, right and colour all match; otherwise
            // that rectangle is closed when a later run passes it.
            if (j < open.size() && open[j].Left == run.Left && open[j].Right == run.Right
                && open[j].Color == run.Color) {
                run.Top = open[j++].Top;
            }
            next.push_back(run);
        }
        // The open rectangles that no run continued end at this row.
        while (j < open.size())
            flush(open[j++], y);
        open = std::move(next);
    }
    painter.end();
    return device.Data();
}

} // namespace TreeIcons
