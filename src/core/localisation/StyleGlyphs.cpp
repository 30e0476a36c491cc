/*
 * Paints a black letter "A" on transparent images in bold, italic and underlined style for the
 * style buttons, returned in that order, which the localiser's glyph accessors rely on.
 */
#include "core/localisation/StyleGlyphs.h"

#include <QFont>
#include <QPainter>

namespace {

constexpr int LogicalSize = 16;
constexpr int Scale = 2;

QImage paintGlyph(bool bold, bool italic, bool underline)
{
    QImage image(LogicalSize * Scale, LogicalSize * Scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A device pixel ratio of 2 makes the 32-pixel image behave as 16 logical pixels, so the
    // drawing rectangle below is in logical units.
    image.setDevicePixelRatio(Scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // For the underlined glyph the rectangle is one pixel shorter, lifting the letter so its
    // underline stays inside the picture.
    painter.drawText(
        QRect(0, 0, LogicalSize, LogicalSize - (underline ? 1 : 0)), Qt::AlignCenter, QStringLiteral("A"));
    return image;
}

} // namespace

std::array<QImage, 3> paintStyleGlyphs()
{
    return { paintGlyph(true, false, false), paintGlyph(false, true, false), paintGlyph(false, false, true) };
}
