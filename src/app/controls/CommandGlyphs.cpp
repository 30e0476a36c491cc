/*
 * Draws the tool bar's command icons with QPainter at run time. commandGlyph makes a transparent
 * pixmap at the screen's pixel ratio, turns on antialiasing and hands the painter to paintGlyph.
 * paintGlyph sets a 1-pixel ink pen and dispatches to one painting helper per glyph. Helpers draw
 * in logical units and keep paintGlyph's pen unless they set their own. Shapes drawn later cover
 * earlier ones, so the order of the draws decides what is in front. Half-unit positions such as
 * 1.5 centre 1-pixel outlines on pixel rows.
 */
#include "app/controls/CommandGlyphs.h"
#include "app/controls/GlyphStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Folder yellow for the open glyph, and a light blue shared by the order sheets and the clip ring.
const QColor Folder(0xF2, 0xC1, 0x4E);
const QColor Light(0xCF, 0xE8, 0xFF);

void paintSheet(QPainter &p, const QRectF &box)
{
    // Size of the corner cut from the top right of the sheet.
    const qreal fold = 3.5;
    // Five corners, with the top right corner replaced by a diagonal. The outline uses the
    // caller's current pen.
    const QPointF sheet[] = { box.topLeft(), { box.right() - fold, box.top() },
        { box.right(), box.top() + fold }, box.bottomRight(), box.bottomLeft() };
    p.setBrush(GlyphStyle::Paper);
    p.drawPolygon(sheet, 5);
    // The two inner edges of the turned-down corner.
    p.drawPolyline(QPolygonF { { box.right() - fold, box.top() }, { box.right() - fold, box.top() + fold },
        { box.right(), box.top() + fold } });
}

void paintOpen(QPainter &p)
{
    p.setBrush(Folder);
    const QPointF back[]
        = { { 1.5, 3.5 }, { 6, 3.5 }, { 7.5, 5 }, { 13.5, 5 }, { 13.5, 13.5 }, { 1.5, 13.5 } };
    p.drawPolygon(back, 6);
    p.setBrush(QColor(0xF8, 0xDA, 0x8C));
    // Drawn after the back so it covers the folder's lower part.
    const QPointF front[] = { { 1.5, 13.5 }, { 4, 7.5 }, { 15, 7.5 }, { 13.5, 13.5 } };
    p.drawPolygon(front, 4);
}

void paintSave(QPainter &p)
{
    p.setBrush(GlyphStyle::Accent);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(GlyphStyle::Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    p.drawRect(QRectF(3.5, 9.5, 9, 5));
}

void paintPrint(QPainter &p)
{
    p.setBrush(GlyphStyle::Paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    p.drawRect(QRectF(1.5, 6.5, 13, 6));
    p.setBrush(GlyphStyle::Paper);
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
}

void paintCut(QPainter &p)
{
    p.setPen(QPen(GlyphStyle::Ink, 1.2));
    p.drawLine(QPointF(4, 1.5), QPointF(10.5, 10));
    p.drawLine(QPointF(12, 1.5), QPointF(5.5, 10));
    p.setBrush(GlyphStyle::Paper);
    p.setPen(QPen(GlyphStyle::Accent, 1.3));
    p.drawEllipse(QPointF(4.5, 12), 2.3, 2.3);
    p.drawEllipse(QPointF(11.5, 12), 2.3, 2.3);
}

void paintCopy(QPainter &p)
{
    paintSheet(p, QRectF(1.5, 1.5, 8, 10));
    paintSheet(p, QRectF(6.5, 4.5, 8, 10));
}

void paintPaste(QPainter &p)
{
    p.setBrush(QColor(0xC8, 0x96, 0x50));
    p.drawRect(QRectF(1.5, 2.5, 10, 12));
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    p.drawRect(QRectF(4.5, 1.5, 4, 2.5));
    paintSheet(p, QRectF(6.5, 6.5, 8, 8));
}

void paintUndo(QPainter &p)
{
    // Round caps on the curve; the arrowhead is filled afterwards without an outline.
    p.setPen(QPen(GlyphStyle::Accent, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    arc.moveTo(4, 6.5);
    arc.cubicTo(9, 6.5, 14, 6.5, 13.5, 10.5);
    arc.cubicTo(13, 13.5, 10, 13.5, 8, 13.5);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(GlyphStyle::Accent);
    // The arrowhead points left to its tip at x = 1, and its base at x = 6 straddles the curve's
    // start at (4, 6.5).
    const QPointF head[] = { { 1, 6.5 }, { 6, 2.5 }, { 6, 10.5 } };
    p.drawPolygon(head, 3);
}

void paintMagnifier(QPainter &p, bool plus)
{
    p.setPen(QPen(GlyphStyle::Ink, 1.2));
    p.setBrush(GlyphStyle::Paper);
    p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    p.setPen(QPen(GlyphStyle::Ink, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.2, 10.2), QPointF(14.5, 14.5));
    p.setPen(QPen(GlyphStyle::Accent, 1.6, Qt::SolidLine, Qt::FlatCap));
    // A minus bar across the lens centre; ZoomIn adds the vertical bar to make a plus.
    p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
    if (plus)
        p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

void paintPrinterMargins(QPainter &p)
{
    p.setBrush(GlyphStyle::Paper);
    p.drawRect(QRectF(1.5, 0.5, 13, 15));
    // A dashed red inner rectangle on the page marks the margins.
    p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 3.5, 7, 9));
}

void paintGrid(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(GlyphStyle::Ink);
    // Four by four dots at 2, 6, 10 and 14 on each axis, each 1.5 units square.
    for (int y = 2; y <= 14; y += 4)
        for (int x = 2; x <= 14; x += 4)
            p.drawRect(QRectF(x - 0.75, y - 0.75, 1.5, 1.5));
}

// Two overlapping sheets; |frontUp| puts the accent sheet on top, |full|
// adds a bar for "all the way".
void paintOrder(QPainter &p, bool frontUp, bool full)
{
    const QRectF back(1.5, 1.5, 8, 8);
    const QRectF front(6.5, 6.5, 8, 8);
    const auto draw = [&p](const QRectF &box, const QColor &fill) {
        p.setBrush(fill);
        p.drawRect(box);
    };
    // The sheet drawn second lies on top. frontUp puts the light sheet at the lower right over the
    // paper one; otherwise the light sheet at the upper left covers the paper one.
    if (frontUp) {
        draw(back, GlyphStyle::Paper);
        draw(front, Light);
    } else {
        draw(front, GlyphStyle::Paper);
        draw(back, Light);
    }
    if (full) {
        p.setPen(QPen(GlyphStyle::Accent, 2.0, Qt::SolidLine, Qt::FlatCap));
        // The bar goes along the bottom edge for ToFront and along the top edge for ToBack.
        const qreal y = frontUp ? 15 : 1;
        p.drawLine(QPointF(0.5, y), QPointF(15.5, y));
    }
}

void paintClipRing(QPainter &p)
{
    p.setBrush(Light);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setBrush(GlyphStyle::Paper);
    p.drawEllipse(QPointF(8, 8), 2, 2);
    p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 14, 14));
}

void paintGlyph(QPainter &p, CommandGlyph glyph)
{
    // Default pen for every helper; a helper that sets its own changes it only for the rest of its
    // glyph.
    p.setPen(QPen(GlyphStyle::Ink, 1.0));
    switch (glyph) {
    case CommandGlyph::New:
        paintSheet(p, QRectF(3.5, 1.5, 9, 13));
        break;
    case CommandGlyph::Open:
        paintOpen(p);
        break;
    case CommandGlyph::Save:
        paintSave(p);
        break;
    case CommandGlyph::Print:
        paintPrint(p);
        break;
    case CommandGlyph::Cut:
        paintCut(p);
        break;
    case CommandGlyph::Copy:
        paintCopy(p);
        break;
    case CommandGlyph::Paste:
        paintPaste(p);
        break;
    case CommandGlyph::Undo:
        paintUndo(p);
        break;
    case CommandGlyph::ZoomIn:
    case CommandGlyph::ZoomOut:
        paintMagnifier(p, glyph == CommandGlyph::ZoomIn);
        break;
    case CommandGlyph::PrinterMargins:
        paintPrinterMargins(p);
        break;
    case CommandGlyph::Grid:
        paintGrid(p);
        break;
    case CommandGlyph::OneBack:
    case CommandGlyph::ToBack:
        // OneBack and ToBack share the back-on-top drawing, and only ToBack gets the bar; the
        // front pair below works the same way.
        paintOrder(p, false, glyph == CommandGlyph::ToBack);
        break;
    case CommandGlyph::ToFront:
    case CommandGlyph::OneForward:
        paintOrder(p, true, glyph == CommandGlyph::ToFront);
        break;
    case CommandGlyph::ClipRing:
        paintClipRing(p);
        break;
    }
}

} // namespace

QIcon commandGlyph(CommandGlyph glyph, qreal devicePixelRatio)
{
    // Ratios below 1 are treated as 1, so the pixmap never drops below the logical size.
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatio);
    // Device pixels, rounded up: a Size of 15 at ratio 1.5 would give 23 pixels rather than 22.
    QPixmap pixmap(int(std::ceil(GlyphStyle::Size * ratio)), int(std::ceil(GlyphStyle::Size * ratio)));
    // With the ratio set, the helpers draw in logical units while the pixels match the screen's
    // density.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGlyph(painter, glyph);
    // The painter must finish before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}
