/*
 * Draws one line of text along the circle inscribed in a square figure and answers hits on it.
 * DrawShape stores the arc geometry of each screen drawing in ArcInfo, and HitTest reads it back,
 * so hit tests match what was last drawn on screen. Two persistence paths, the typed filer and the
 * raw stream, each add Direction and LetterSpacing after TText's data, and each reader must take
 * them in the same order.
 */
#include "text/RotateText.h"

#include "core/canvas/ScaleCanvas.h"
#include "core/stream/RawStream.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "figures/DrawContext.h"
#include "figures/RectTracker.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

TRotateText::TRotateText(FigureHost *document)
    : TText(document, fkRotateText)
{
    HAlign = 1;
    VAlign = 1;
    CreateTracker();
}

TRotateText::~TRotateText() = default;

void TRotateText::CreateTracker()
{
    // The tracker gets no edge handles.
    SetTracker(MakeRectTracker(HandleOption::NoEdges));
}

void TRotateText::SetFromDeviceRect(int x1, int y1, int x2, int y2)
{
    TRechteck::SetFromDeviceRect(x1, y1, x2, y2);
    // Both sides shrink to the shorter one: a 120 by 80 drag gives an 80 by 80 box.
    const double side = std::min(m_width, m_height);
    SetWidth(side);
    SetHeight(side);
    GeometryChanged();
}

QRect TRotateText::PixelSquare(const TScaleCanvas &canvas) const
{
    // Takes the shorter side again, so a box that is not square still yields a square.
    const double half = std::min(m_width, m_height) / 2;
    return RectFromEdges(canvas.DeviceX(float(m_centerX - half)), canvas.DeviceY(float(m_centerY - half)),
        canvas.DeviceX(float(m_centerX + half)), canvas.DeviceY(float(m_centerY + half)));
}

void TRotateText::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    if (context.Outline) {
        TRechteck::DrawShape(canvas, context);
        return;
    }
    const bool screen = context.Target == DrawTarget::Screen;
    if (screen)
        FrameBox(canvas, clSilver);
    canvas.SetFont(Font);
    if (canvas.TextSuppressed())
        return;
    // DrawCircleText fills a copy, which is kept only for screen drawing, so printing at another
    // scale leaves the hit-test geometry alone.
    TCircleTextInfo info = ArcInfo;
    DrawCircleText(*canvas.Canvas(), PixelSquare(canvas), Direction, info, LetterSpacing, Text, m_angle);
    if (screen) {
        ArcInfo = info;
        ShownText = Text;
    }
}

bool TRotateText::HitTest(QPoint p)
{
    if (!ScreenMapping())
        return false;
    const TScaleCanvas &c = *ScreenMapping();
    const double dx = p.x() - c.DeviceX(float(m_centerX));
    // Device y runs down: the angles of the arc info measured this way put
    // the top text at 3/2 pi.
    const double dy = p.y() - c.DeviceY(float(m_centerY));
    const double d = std::hypot(dx, dy);
    // A 2-pixel margin is allowed on both sides of the ring.
    if (d < ArcInfo.InnerRadius - 2 || d > ArcInfo.OuterRadius + 2)
        return false;
    double phi = std::atan2(dy, dx);
    if (phi < 0)
        phi += 2 * M_PI;
    double start = ArcInfo.StartAngle;
    double end = ArcInfo.EndAngle;
    // Start and end are brought to [0, 2pi) like phi. Bottom text runs the other way round, so its
    // ends swap.
    while (start < 0)
        start += 2 * M_PI;
    while (end < 0)
        end += 2 * M_PI;
    if (Direction == kCircleTextBottom)
        std::swap(start, end);
    const double sweep = ArcInfo.Span;
    // Testing phi + 2pi too catches arcs that pass 2pi: start 5.5 with span 1.5 reaches 7.0, and
    // phi 0.3 matches as 6.58.
    return (start < phi && phi < start + sweep) || (start < phi + 2 * M_PI && phi + 2 * M_PI < start + sweep);
}

void TRotateText::WriteData(TypedValueWriter &filer) const
{
    TText::WriteData(filer);
    filer.WriteInteger(Direction);
    filer.WriteDouble(LetterSpacing);
}

void TRotateText::ReadData(TypedValueReader &filer)
{
    TText::ReadData(filer);
    // Any stored value other than the bottom direction reads as top.
    Direction = filer.ReadInteger() == kCircleTextBottom ? kCircleTextBottom : kCircleTextTop;
    const double spacing = filer.ReadDouble();
    // A non-finite spacing falls back to 1.2; finite ones are clamped to the dialog's range.
    LetterSpacing = std::isfinite(spacing) ? std::clamp(spacing, kMinSpacing, kMaxSpacing) : 1.2;
}

void TRotateText::WriteToStream(QIODevice &stream) const
{
    TText::WriteToStream(stream);
    StreamWriteInt(stream, Direction);
    StreamWriteDouble(stream, LetterSpacing);
}

void TRotateText::ReadFromStream(QIODevice &stream)
{
    TText::ReadFromStream(stream);
    Direction = StreamReadInt(stream) == kCircleTextBottom ? kCircleTextBottom : kCircleTextTop;
    LetterSpacing = StreamReadDouble(stream);
}

void TRotateText::Assign(const TFigure &source)
{
    TText::Assign(source);
    // The circle fields are copied only from another TRotateText.
    if (const auto *text = dynamic_cast<const TRotateText *>(&source)) {
        Direction = text->Direction;
        LetterSpacing = text->LetterSpacing;
    }
}
