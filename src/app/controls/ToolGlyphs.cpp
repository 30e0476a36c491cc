/*
 * Paints each ToolGlyph with QPainter calls instead of loading images. toolGlyph and colorGlyph
 * take a transparent pixmap from canvas, sized for the device pixel ratio, open an antialiased
 * painter on it and pass it to paintGlyph. paintGlyph sets a one-pixel Ink pen and dispatches to a
 * helper or to inline drawing. Coordinates lie in the logical GlyphStyle::Size square. colorGlyph
 * shrinks the picture and adds a colour bar below it.
 */
#include "app/controls/ToolGlyphs.h"
#include "app/controls/GlyphStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {


void paintSelect(QPainter &p)
{
    const QPointF arrow[] = { { 4, 1.5 }, { 4, 13 }, { 6.8, 10.4 }, { 8.8, 14.5 }, { 10.6, 13.6 },
        { 8.7, 9.7 }, { 12.3, 9.7 } };
    p.setBrush(GlyphStyle::Paper);
    p.drawPolygon(arrow, 7);
}

void paintZoom(QPainter &p)
{
    // The dotted rectangle is drawn first so that the Paper-filled lens drawn next covers its
    // corner.
    p.setPen(QPen(GlyphStyle::Ink, 1.0, Qt::DotLine));
    p.drawRect(QRectF(1.5, 1.5, 8, 8));
    p.setPen(QPen(GlyphStyle::Ink, 1.2));
    p.setBrush(GlyphStyle::Paper);
    p.drawEllipse(QPointF(9, 9), 3.5, 3.5);
    p.setPen(QPen(GlyphStyle::Ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    // The handle starts just past the point where the lens rim crosses the diagonal, at 9 + 3.5 ×
    // cos 45° ≈ 11.47.
    p.drawLine(QPointF(11.6, 11.6), QPointF(14.5, 14.5));
}

void paintText(QPainter &p, const QString &text, qreal pixelSize, bool bold, const QRectF &box)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    // setPixelSize takes whole pixels, so a fractional size would be truncated.
    font.setPixelSize(int(pixelSize));
    font.setBold(bold);
    p.setFont(font);
    p.drawText(box, Qt::AlignCenter, text);
}

void paintAutoShape(QPainter &p)
{
    const QPointF arrow[]
        = { { 1.5, 5.5 }, { 8.5, 5.5 }, { 8.5, 2 }, { 14.5, 8 }, { 8.5, 14 }, { 8.5, 10.5 }, { 1.5, 10.5 } };
    p.setBrush(QColor(0xF2, 0xC1, 0x4E));
    p.drawPolygon(arrow, 7);
}

void paintWordArt(QPainter &p)
{
    QPainterPath path;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(true);
    path.addText(0, 0, font, QStringLiteral("A"));
    const QRectF box = path.boundingRect();
    p.save();
    p.translate(8 - box.center().x(), 8.5 - box.center().y());
    // The path's baseline is at y 0, and the shear maps x to x − 0.25 × y. A point 10 above the
    // baseline therefore moves 2.5 to the right, and the letter leans. The surrounding save and
    // restore keep the transform from reaching later drawing.
    p.shear(-0.25, 0);
    p.setBrush(GlyphStyle::Accent);
    p.drawPath(path);
    p.restore();
}

void paintCircularText(QPainter &p)
{
    p.setPen(QPen(GlyphStyle::Ink, 1.0));
    p.drawEllipse(QPointF(8, 8), 2, 2);
    // Arc angles are in sixteenths of a degree, counted counter-clockwise from three o'clock.
    // Starting at 20° and spanning 140°, the arc runs across the top of the circle.
    p.setPen(QPen(GlyphStyle::Accent, 1.6));
    p.drawArc(QRectF(1.5, 1.5, 13, 13), 20 * 16, 140 * 16);
    p.setPen(QPen(GlyphStyle::Ink, 1.0));
    for (int angle : { 200, 240, 280, 320 }) {
        // Each tick runs from radius 5 to radius 7. y is subtracted because screen y grows
        // downwards, so 240° gives a line from (5.5, 12.33) to (4.5, 14.06), in the lower half.
        const double r = angle * 3.14159265 / 180.0;
        p.drawLine(QPointF(8 + 5 * std::cos(r), 8 - 5 * std::sin(r)),
            QPointF(8 + 7 * std::cos(r), 8 - 7 * std::sin(r)));
    }
}

void paintSymbol(QPainter &p)
{
    p.setBrush(QColor(0xF2, 0xC1, 0x4E));
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setBrush(GlyphStyle::Ink);
    p.drawEllipse(QPointF(5.8, 6.3), 0.9, 0.9);
    p.drawEllipse(QPointF(10.2, 6.3), 0.9, 0.9);
    p.setBrush(Qt::NoBrush);
    // Starting at 200° and spanning 140°, the arc covers the lower half of its box, which is
    // centred at (8, 8.5).
    p.drawArc(QRectF(4.5, 5.5, 7, 6), 200 * 16, 140 * 16);
}

void paintPicture(QPainter &p)
{
    p.setBrush(QColor(0xCF, 0xE8, 0xFF));
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3C, 0x9A, 0x3C));
    const QPointF hills[] = { { 2, 13 }, { 6, 7 }, { 9, 11 }, { 11, 9 }, { 14, 13 } };
    p.drawPolygon(hills, 5);
    p.setBrush(QColor(0xF2, 0xC1, 0x4E));
    p.drawEllipse(QPointF(11.5, 5.5), 1.5, 1.5);
}

void paintBarcode(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(GlyphStyle::Ink);
    // Each row holds a bar's left edge and width, so {3.5, 2} fills x 3.5 to 5.5. The pen is off
    // so that no outline widens the bars.
    const double bars[][2]
        = { { 1.5, 1 }, { 3.5, 2 }, { 6.5, 1 }, { 8.5, 1 }, { 10, 2 }, { 13, 1 }, { 14.5, 0.8 } };
    for (const auto &bar : bars)
        p.drawRect(QRectF(bar[0], 2, bar[1], 12));
}

void paintDirectoryListing(QPainter &p)
{
    // The lines are drawn before the folders, whose fill hides their ends. The default square cap
    // lengthens each branch by half a pixel to x 6.5, the left edge of the lower folders.
    p.setPen(QPen(GlyphStyle::Ink, 1.0));
    p.drawLine(QPointF(3.5, 5), QPointF(3.5, 12.5));
    p.drawLine(QPointF(3.5, 8.5), QPointF(6, 8.5));
    p.drawLine(QPointF(3.5, 12.5), QPointF(6, 12.5));
    p.setBrush(QColor(0xF2, 0xC1, 0x4E));
    for (const QRectF &folder : { QRectF(1.5, 1.5, 6, 4), QRectF(6.5, 6.5, 6, 4), QRectF(6.5, 10.5, 6, 4) })
        p.drawRect(folder);
}

void paintTitleTable(QPainter &p)
{
    p.setBrush(GlyphStyle::Paper);
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setBrush(GlyphStyle::Accent);
    p.drawRect(QRectF(1.5, 2.5, 13, 3));
    p.setBrush(Qt::NoBrush);
    // The column lines run from the header's bottom at y 5.5 to the body's bottom at 2.5 + 11 =
    // 13.5.
    p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 13.5));
    p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 13.5));
    p.drawLine(QPointF(1.5, 8.5), QPointF(14.5, 8.5));
    p.drawLine(QPointF(1.5, 11), QPointF(14.5, 11));
}

// Text lines for the alignment glyphs: |pattern| gives each line's start and
// end in pixels.
void paintLines(QPainter &p, const double (&pattern)[4][2], double top, double spacing)
{
    // The flat cap ends each line exactly at the pattern's x values. A top of 3.5 with spacing 3
    // puts the lines at y 3.5, 6.5, 9.5 and 12.5.
    p.setPen(QPen(GlyphStyle::Ink, 1.2, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(pattern[i][0], top + i * spacing), QPointF(pattern[i][1], top + i * spacing));
}

// A box with two lines of text at its top, middle or bottom.
void paintVertical(QPainter &p, double firstLine)
{
    p.setPen(QPen(GlyphStyle::Ink, 1.0));
    p.setBrush(GlyphStyle::Paper);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(GlyphStyle::Accent, 1.4, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4, firstLine), QPointF(12, firstLine));
    // With firstLine 9.5 the two lines lie at 9.5 and 12, still inside the box, which ends at
    // 14.5.
    p.drawLine(QPointF(4, firstLine + 2.5), QPointF(10, firstLine + 2.5));
}

void paintGlyph(QPainter &p, ToolGlyph glyph)
{
    // Every glyph starts from this pen. The switch has no default, so a value it does not list
    // leaves the pixmap transparent.
    p.setPen(QPen(GlyphStyle::Ink, 1.0));
    switch (glyph) {
    case ToolGlyph::Select:
        paintSelect(p);
        break;
    case ToolGlyph::ZoomRectangle:
        paintZoom(p);
        break;
    case ToolGlyph::Line:
        p.setPen(QPen(GlyphStyle::Ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
        break;
    case ToolGlyph::Rectangle:
        p.setBrush(QColor(0xCF, 0xE8, 0xFF));
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        break;
    case ToolGlyph::Ellipse:
        p.setBrush(QColor(0xCF, 0xE8, 0xFF));
        p.drawEllipse(QRectF(1.5, 3.5, 13, 9));
        break;
    case ToolGlyph::AutoShape:
        paintAutoShape(p);
        break;
    case ToolGlyph::RichText:
        paintText(p, QStringLiteral("A"), 14, false, QRectF(0, 0, GlyphStyle::Size, GlyphStyle::Size));
        break;
    case ToolGlyph::WordArt:
        paintWordArt(p);
        break;
    case ToolGlyph::CircularText:
        paintCircularText(p);
        break;
    case ToolGlyph::Symbol:
        paintSymbol(p);
        break;
    case ToolGlyph::Picture:
        paintPicture(p);
        break;
    case ToolGlyph::Barcode:
        paintBarcode(p);
        break;
    case ToolGlyph::DirectoryListing:
        paintDirectoryListing(p);
        break;
    case ToolGlyph::TitleTable:
        paintTitleTable(p);
        break;
    case ToolGlyph::PenColor:
        p.setPen(QPen(GlyphStyle::Ink, 1.0));
        p.setBrush(GlyphStyle::Paper);
        {
            const QPointF pencil[] = { { 3, 11 }, { 10.5, 1.5 }, { 13, 3.5 }, { 5.5, 13 }, { 2.5, 13.5 } };
            p.drawPolygon(pencil, 5);
        }
        break;
    case ToolGlyph::FillColor: {
        p.setBrush(GlyphStyle::Paper);
        const QPointF bucket[] = { { 2.5, 6.5 }, { 7.5, 1.5 }, { 12.5, 6.5 }, { 7.5, 11.5 } };
        p.drawPolygon(bucket, 4);
        p.setBrush(GlyphStyle::Ink);
        p.drawEllipse(QPointF(13.2, 10), 1.2, 1.6);
        break;
    }
    case ToolGlyph::FontColor:
        paintText(p, QStringLiteral("A"), 13, true, QRectF(0, -1, GlyphStyle::Size, 13));
        break;
    case ToolGlyph::AlignLeft: {
        const double lines[4][2] = { { 1, 15 }, { 1, 10 }, { 1, 15 }, { 1, 8 } };
        paintLines(p, lines, 3.5, 3);
        break;
    }
    case ToolGlyph::AlignCenter: {
        const double lines[4][2] = { { 1, 15 }, { 4, 12 }, { 1, 15 }, { 5, 11 } };
        paintLines(p, lines, 3.5, 3);
        break;
    }
    case ToolGlyph::AlignRight: {
        const double lines[4][2] = { { 1, 15 }, { 6, 15 }, { 1, 15 }, { 8, 15 } };
        paintLines(p, lines, 3.5, 3);
        break;
    }
    case ToolGlyph::AlignJustify: {
        const double lines[4][2] = { { 1, 15 }, { 1, 15 }, { 1, 15 }, { 1, 15 } };
        paintLines(p, lines, 3.5, 3);
        break;
    }
    case ToolGlyph::AlignTop:
        paintVertical(p, 4);
        break;
    case ToolGlyph::AlignMiddle:
        paintVertical(p, 6.8);
        break;
    case ToolGlyph::AlignBottom:
        paintVertical(p, 9.5);
        break;
    }
}

QPixmap canvas(qreal devicePixelRatio)
{
    // A ratio below 1 counts as 1, and ceil rounds a fractional size up. For example, ratio 1.3 on
    // a 16-pixel glyph gives 20.8, so the side is 21 pixels.
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatio);
    QPixmap pixmap(int(std::ceil(GlyphStyle::Size * ratio)), int(std::ceil(GlyphStyle::Size * ratio)));
    pixmap.setDevicePixelRatio(ratio);
    // A new QPixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon toolGlyph(ToolGlyph glyph, qreal devicePixelRatio)
{
    QPixmap pixmap = canvas(devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGlyph(painter, glyph);
    // The painter is ended first so that all drawing is finished before the pixmap goes into the
    // icon.
    painter.end();
    return QIcon(pixmap);
}

QIcon colorGlyph(ToolGlyph glyph, ColorRef::Value color, qreal devicePixelRatio)
{
    QPixmap pixmap = canvas(devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The glyph shrinks into the upper part, the colour bar takes the rest.
    painter.save();
    // The translation is in scaled units, 2.6 × 0.75 = 1.95 pixels. A 16-pixel glyph therefore
    // spans x 1.95 to 13.95 and y 0 to 12, which is where the bar begins.
    painter.scale(0.75, 0.75);
    painter.translate(2.6, 0);
    paintGlyph(painter, glyph);
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect bar(1, 12, 14, 4);
    if (color == ColorRef::NoColor) {
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.setBrush(Qt::NoBrush);
        // Without antialiasing, drawRect covers one pixel more to the right and below. The shrunk
        // rectangle therefore frames exactly x 1 to 14 and y 12 to 15.
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
    } else {
        painter.fillRect(bar, ColorRef::toQColor(color));
    }
    painter.end();
    return QIcon(pixmap);
}
