/*
 * A rectangle figure with its own font for drawing a directory listing. Changing any font property
 * updates the geometry and repaints. On screen, drawing adds a dotted silver frame before the
 * listing. The font is saved and loaded in two layouts: through typed values with four separate
 * style booleans, or as raw stream values with the style set as one integer.
 */
#include "disc/ListingFigure.h"

#include "core/canvas/ScaleCanvas.h"
#include "core/stream/RawStream.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "platform/Canvas.h"
#include "text/Text.h"

#include <QPolygon>

#include <algorithm>

namespace {

// Point sizes a damaged record may claim are kept to what a font can be.
int SaneFontSize(qint32 points)
{
    // Example: a stored 0 reads as 1 and 5000 as 1000.
    return std::clamp<qint32>(points, 1, 1000);
}

} // namespace

TListingFigure::TListingFigure(FigureHost *document, quint8 kind, int fontPoints)
    : TRechteck(document, kind)
    , Font(QStringLiteral("Arial"), 0)
{
    Font.setSize(fontPoints);
    Font.setColor(clBlack);
    PenColor = clBlack;
    PenWidth = 0.1f;
}

bool TListingFigure::HitTest(QPoint p)
{
    // Without a screen mapping nothing is hit; otherwise the point is tested against the figure's
    // device polygon with odd-even filling.
    if (!ScreenMapping())
        return false;
    const TDevicePolygon box = GetDevicePolygon(*ScreenMapping());
    return QPolygon(QList<QPoint>(box.Points.begin(), box.Points.end())).containsPoint(p, Qt::OddEvenFill);
}

void TListingFigure::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    // Outline drawing shows only the plain rectangle, not the listing.
    if (context.Outline) {
        TRechteck::DrawShape(canvas, context);
        return;
    }
    TCanvas *device = canvas.Canvas();
    // The dotted frame is drawn only for the screen, so printed output shows the listing alone.
    if (context.Target == DrawTarget::Screen) {
        device->setPen(TPen(clSilver, 1, TPenStyle::Dot));
        device->setBrush(TBrush(0, TBrushStyle::Clear));
        device->Polyline(GetDevicePolygon(canvas).Points);
    }
    ApplyPen(canvas);
    canvas.SetFont(Font);
    DrawListing(canvas);
}

void TListingFigure::FontChanged()
{
    // The font governs the listing's extent, so the geometry is refreshed before the repaint.
    GeometryChanged();
    Invalidate();
}

bool TListingFigure::SetFontName(const QString &name)
{
    Font.setName(name);
    FontChanged();
    return true;
}

bool TListingFigure::SetFontSize(int points)
{
    Font.setSize(points);
    FontChanged();
    return true;
}

bool TListingFigure::SetFontStyle(int styleSet)
{
    ApplyFontStyleSet(Font, styleSet);
    FontChanged();
    return true;
}

bool TListingFigure::SetFontColor(TColor color)
{
    // TColor(-1) leaves the colour as it is, yet the figure is still refreshed.
    if (color != TColor(-1))
        Font.setColor(color);
    FontChanged();
    return true;
}

std::optional<TFigureFont> TListingFigure::CurrentFont() const
{
    return TFigureFont { Font.name(), Font.size(), FontStyleSet(Font), Font.color() };
}

void TListingFigure::Assign(const TFigure &source)
{
    TRechteck::Assign(source);
    // The font is copied only when the source is a listing figure too; other figures pass on the
    // rectangle's properties alone.
    if (const auto *listing = dynamic_cast<const TListingFigure *>(&source))
        Font = listing->Font;
}

void TListingFigure::WriteFont(TypedValueWriter &filer) const
{
    filer.WriteString(Font.name());
    filer.WriteInteger(Font.size());
    filer.WriteLongint(qint32(Font.color()));
    filer.WriteBoolean(Font.style().testFlag(TFontStyle::Bold));
    filer.WriteBoolean(Font.style().testFlag(TFontStyle::Italic));
    filer.WriteBoolean(Font.style().testFlag(TFontStyle::Underline));
    filer.WriteBoolean(Font.style().testFlag(TFontStyle::StrikeOut));
}

void TListingFigure::ReadFont(TypedValueReader &filer)
{
    Font.setName(filer.ReadString());
    Font.setSize(SaneFontSize(filer.ReadInteger()));
    Font.setColor(TColor(filer.ReadLongint()));
    int style = 0;
    // The booleans come in the order WriteFont writes them (bold, italic, underline, strike-out)
    // and are combined as bits 1, 2, 4 and 8.
    for (const int flag : { 1, 2, 4, 8 })
        style |= filer.ReadBoolean() ? flag : 0;
    ApplyFontStyleSet(Font, style);
}

void TListingFigure::WriteFont(QIODevice &stream) const
{
    StreamWriteString(stream, Font.name());
    StreamWriteInt(stream, Font.size());
    StreamWriteInt(stream, qint32(Font.color()));
    // Stream layout: name, size, colour, then the whole style set as one integer, read back in
    // that order by ReadFont.
    StreamWriteInt(stream, FontStyleSet(Font));
}

void TListingFigure::ReadFont(QIODevice &stream)
{
    Font.setName(StreamReadString(stream));
    Font.setSize(SaneFontSize(StreamReadInt(stream)));
    Font.setColor(TColor(StreamReadInt(stream)));
    ApplyFontStyleSet(Font, StreamReadInt(stream));
}
