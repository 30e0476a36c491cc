/*
 * Paints a TBarcodeLayout on a device and computes its turned corners, bounds and hit region.
 * DeviceFrame maps the layout's units and millimetres to pixel offsets from the box's centre
 * pixel, and Turn rotates those offsets about that pixel. Draw, Corners, Bounds and HitRegion all
 * build the same frame and turn, so the hit area matches what is painted. Draw keeps the device's
 * pen, brush, font, alignment and background mode in a DeviceStateScope, which puts them back when
 * it returns. TextWidthMM and TextHeightMM measure on the shared measuring canvas at 100 pixels
 * per millimetre, whatever device is drawn on.
 */
#include "barcode/BarcodeRenderer.h"
#include "barcode/BarcodeLayout.h"

#include "core/Rounding.h"
#include "core/canvas/MeasureCanvas.h"
#include "core/canvas/ScaleCanvas.h"
#include "figures/Figure.h"

#include <algorithm>
#include <cmath>

namespace {

// One point is 1/72 inch, about 0.3528 mm.
constexpr double kMMPerPoint = BarcodeUnits::kMMPerInch / 72.0;
constexpr TColor kPlaceholderRed = 0x0000FF;
constexpr double kPlaceholderPoints = 10;

// A turn about the box centre in device pixels. Quarter turns are exact, so
// whole-pixel edges stay whole.
class Turn
{
public:
    Turn(QPoint centre, double angleDeg)
        : m_centre(centre)
    {
        // Normalised to 0..360, so -90 becomes 270 and takes the exact quarter-turn branch.
        double a = std::fmod(angleDeg, 360.0);
        if (a < 0)
            a += 360.0;
        // Quarter turns get exact sines and cosines. The cosine of 90 degrees computed in floating
        // point is about 6e-17, not 0, and QuarterTurn would then fail.
        if (a == 0) {
            m_cos = 1, m_sin = 0;
        } else if (a == 90) {
            m_cos = 0, m_sin = 1;
        } else if (a == 180) {
            m_cos = -1, m_sin = 0;
        } else if (a == 270) {
            m_cos = 0, m_sin = -1;
        } else {
            const double radians = a * M_PI / 180.0;
            m_cos = std::cos(radians);
            m_sin = std::sin(radians);
        }
    }

    // True only for the exact values set by the quarter-turn branches, where upright rectangles
    // stay upright.
    bool QuarterTurn() const { return m_sin == 0 || m_cos == 0; }

    // Clockwise on the page (y grows downwards) for positive angles.
    QPoint operator()(double x, double y) const
    {
        // Offsets are rotated and then rounded half-even. With an angle of 90, (10, 0) maps to 10
        // pixels below the centre, so the symbol's right edge points down.
        return QPoint(m_centre.x() + RoundHalfEven(m_cos * x - m_sin * y),
            m_centre.y() + RoundHalfEven(m_sin * x + m_cos * y));
    }

private:
    QPoint m_centre;
    double m_cos = 1;
    double m_sin = 0;
};

// The layout's frame on one device: pixels per millimetre down, pixels per
// unit across, and the box's top-left corner relative to its centre pixel.
struct DeviceFrame
{
    double PixelsPerMM = 1;
    double PixelsPerUnit = 1;
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    DeviceFrame(const TCustomScaler &scaler, const TBarcodeLayout &layout)
    {
        // Every length uses the vertical scale.
        PixelsPerMM = scaler.ScaleY();
        double width = layout.WidthMM * PixelsPerMM;
        if (layout.Shape == TBarcodeLayout::Kind::Symbol && layout.DotsPerInch > 0) {
            // For example, a 600 dpi printer has ScaleY 23.622 px/mm, and 6 dots per unit at 600
            // dpi give exactly 6 pixels. On a 96 dpi screen the same unit is 0.96 pixels and is
            // not snapped.
            PixelsPerUnit = layout.Dots * PixelsPerMM * BarcodeUnits::kMMPerInch / layout.DotsPerInch;
            // A device of the layout's resolution: whole pixels per unit.
            const double whole = std::round(PixelsPerUnit);
            // Snapping removes floating-point error such as 5.9999999, so bar edges fall on whole
            // pixels.
            if (std::fabs(PixelsPerUnit - whole) < 1e-3)
                PixelsPerUnit = whole;
            width = layout.TotalUnits * PixelsPerUnit;
        }
        // Left is a whole number of pixels, so with whole pixels per unit every bar edge is whole.
        // For example, 135 units of 6 pixels give 810 and Left is -405; an odd width puts the
        // extra pixel on the right.
        Left = -std::floor(width / 2);
        Right = Left + width;
        if (layout.TotalRows > 0 && layout.Shape == TBarcodeLayout::Kind::Symbol) {
            // Rows in whole units as well: the top edge on a whole pixel.
            const double height = layout.TotalRows * PixelsPerUnit;
            Top = -std::floor(height / 2);
            Bottom = Top + height;
        } else {
            // Linear symbols keep their height in millimetres, so their top may lie between
            // pixels.
            Top = -layout.HeightMM * PixelsPerMM / 2;
            Bottom = Top + layout.HeightMM * PixelsPerMM;
        }
    }

    double X(double units) const { return Left + units * PixelsPerUnit; }
    double YFromUnits(double units) const { return Top + units * PixelsPerUnit; }
    double XFromMM(double mm, const TBarcodeLayout &layout) const
    {
        // Text positions in millimetres are converted to units so the centred text lines up with
        // the bar grid. The placeholder, whose UnitMM is 0, uses millimetres.
        return layout.UnitMM > 0 ? X(mm / layout.UnitMM) : Left + mm * PixelsPerMM;
    }
    double Y(double mm) const { return Top + mm * PixelsPerMM; }
};

QPoint CentrePixel(const TCustomScaler &scaler, const TBarcodePlacement &placement)
{
    // The box centre becomes the single whole pixel that every offset is turned about.
    return QPoint(scaler.DeviceX(float(placement.CentreX)), scaler.DeviceY(float(placement.CentreY)));
}

// Upright or turned by quarters the rectangle stays one of whole pixels;
// any other turn fills its polygon.
void FillTurnedRect(TCanvas &device, const Turn &turn, double x1, double y1, double x2, double y2)
{
    // Corners 0 and 2 are opposite, so for quarter turns their minima and maxima give the upright
    // rectangle.
    const std::array<QPoint, 4> corners { turn(x1, y1), turn(x2, y1), turn(x2, y2), turn(x1, y2) };
    if (turn.QuarterTurn()) {
        const int left = std::min(corners[0].x(), corners[2].x());
        const int right = std::max(corners[0].x(), corners[2].x());
        const int top = std::min(corners[0].y(), corners[2].y());
        const int bottom = std::max(corners[0].y(), corners[2].y());
        // The rectangle is right - left pixels wide, so a bar ends exactly where the next space
        // begins. FillRect paints with the brush and draws no outline.
        device.FillRect(QRect(left, top, right - left, bottom - top), device.Brush());
        return;
    }
    // Other angles fill the polygon with the current brush and pen; DrawSymbol sets the pen to
    // Clear beforehand.
    device.Polygon(corners);
}

// Restores what the barcode changes on the device context.
class DeviceStateScope
{
public:
    // Captures the state on construction and puts back the same fields in the destructor, so the
    // scope must stay alive over all the drawing.
    explicit DeviceStateScope(TCanvas &device)
        : m_device(device)
        , m_pen(device.Pen())
        , m_brush(device.Brush())
        , m_font(device.Font())
        , m_align(device.textAlign())
        , m_bkMode(device.backgroundMode())
    { }
    ~DeviceStateScope()
    {
        m_device.setPen(m_pen);
        m_device.setBrush(m_brush);
        m_device.setFont(m_font);
        m_device.SetTextAlign(m_align);
        m_device.SetBkMode(m_bkMode);
    }
    DeviceStateScope(const DeviceStateScope &) = delete;
    DeviceStateScope &operator=(const DeviceStateScope &) = delete;

private:
    TCanvas &m_device;
    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    unsigned m_align;
    TBackgroundMode m_bkMode;
};

// Arial at |points| on a device of |pixelsPerMM|, turned by |angleDeg|; false
// when it would be less than a pixel high.
bool SelectFont(TCanvas &device, double points, double pixelsPerMM, double angleDeg)
{
    // For example, 10 points at 23.622 px/mm give 10 × 0.3528 × 23.622 ≈ 83.3, so 83 pixels. A
    // size that rounds to 0 skips the text.
    const int em = RoundHalfEven(points * kMMPerPoint * pixelsPerMM);
    if (em < 1)
        return false;
    TFont font(QStringLiteral("Arial"), -em);
    // The pixels per inch come from the same scale (23.622 px/mm gives 600), so the font is sized
    // for this device.
    font.setPixelsPerInch(std::max(1, RoundHalfEven(pixelsPerMM * BarcodeUnits::kMMPerInch)));
    font.setColor(clBlack);
    // In tenths of a degree with the sign flipped, so 90 degrees gives -900. Escapement and
    // orientation are kept equal so the glyphs turn with the baseline.
    const int escapement = RoundHalfEven(-angleDeg * 10.0);
    font.setEscapement(escapement);
    font.setOrientation(escapement);
    device.setFont(font);
    // Top-left alignment matches DrawText, which passes the turned top-left corner of the text.
    // The transparent background leaves the box and bars visible under the text.
    device.SetTextAlign(taLeft | taTop);
    device.SetBkMode(TBackgroundMode::Transparent);
    return true;
}

void DrawText(TCanvas &device, const Turn &turn, double x, double y, const QString &text, TBarcodeText::Anchor anchor)
{
    // The width is measured unturned and the anchor is applied along the unturned x axis before
    // the origin is turned; the font's escapement then turns the text itself.
    const int width = device.TextWidth(text);
    double left = x;
    if (anchor == TBarcodeText::Anchor::Centre)
        left -= width / 2.0;
    else if (anchor == TBarcodeText::Anchor::Right)
        left -= width;
    const QPoint origin = turn(left, y);
    device.TextOut(origin.x(), origin.y(), text);
}

void DrawSymbol(TCanvas &device, const DeviceFrame &frame, const Turn &turn, const TBarcodeLayout &layout,
    double angle)
{
    // The clear pen keeps turned bars, which are filled as polygons, from gaining an outline.
    device.setPen(TPen(clBlack, 1, TPenStyle::Clear));
    device.setBrush(TBrush(clWhite));
    // The white box goes down first, covering the quiet zones and the gaps between bars.
    FillTurnedRect(device, turn, frame.Left, frame.Top, frame.Right, frame.Bottom);
    device.setBrush(TBrush(clBlack));
    const bool matrix = layout.TotalRows > 0;
    for (const TBarcodeBar &bar : layout.Bars) {
        const double x1 = frame.X(bar.Left);
        // Two-dimensional rows are counted in units, so each module is a square of whole dots;
        // linear bars use their top and bottom in millimetres.
        const double y1 = matrix ? frame.YFromUnits(bar.Row) : frame.Y(bar.TopMM);
        const double y2 = matrix ? frame.YFromUnits(bar.Row + bar.Rows) : frame.Y(bar.BottomMM);
        FillTurnedRect(device, turn, x1, y1, x1 + bar.Width * frame.PixelsPerUnit, y2);
    }
    // Texts are skipped when the font would be under one pixel high.
    if (layout.Texts.empty() || !SelectFont(device, layout.FontPoints, frame.PixelsPerMM, angle))
        return;
    for (const TBarcodeText &text : layout.Texts)
        DrawText(device, turn, frame.XFromMM(text.XMM, layout), frame.Y(text.TopMM), text.Text, text.Align);
}

void DrawPlaceholder(TCanvas &device, const DeviceFrame &frame, const Turn &turn, const TBarcodeLayout &layout,
    double angle)
{
    device.setPen(TPen(kPlaceholderRed, 1));
    device.setBrush(TBrush(clWhite));
    const std::array<QPoint, 4> corners { turn(frame.Left, frame.Top), turn(frame.Right, frame.Top),
        turn(frame.Right, frame.Bottom), turn(frame.Left, frame.Bottom) };
    // The frame and its two diagonals, from corner 0 to 2 and from 1 to 3, make the cross.
    device.Polygon(corners);
    device.MoveTo(corners[0].x(), corners[0].y());
    device.LineTo(corners[2].x(), corners[2].y());
    device.MoveTo(corners[1].x(), corners[1].y());
    device.LineTo(corners[3].x(), corners[3].y());
    if (layout.Message.isEmpty() || !SelectFont(device, kPlaceholderPoints, frame.PixelsPerMM, angle))
        return;
    const int height = device.TextHeight(layout.Message);
    // Offsets are relative to the centre pixel, so -height/2 centres the message vertically and
    // the horizontal midpoint centres it across.
    DrawText(device, turn, (frame.Left + frame.Right) / 2, -height / 2.0, layout.Message,
        TBarcodeText::Anchor::Centre);
}

} // namespace

namespace BarcodeRenderer {

void Draw(TScaleCanvas &canvas, const TBarcodeLayout &layout, const TBarcodePlacement &placement)
{
    TCanvas *device = canvas.Canvas();
    // Without a device, or for an empty layout, nothing is drawn.
    if (!device || layout.Shape == TBarcodeLayout::Kind::Empty)
        return;
    // Declared before any drawing, so it is destroyed after all of it.
    const DeviceStateScope restore(*device);
    const DeviceFrame frame(canvas, layout);
    const Turn turn(CentrePixel(canvas, placement), placement.Angle);
    if (layout.Shape == TBarcodeLayout::Kind::Symbol)
        DrawSymbol(*device, frame, turn, layout, placement.Angle);
    else
        DrawPlaceholder(*device, frame, turn, layout, placement.Angle);
}

std::array<QPoint, 4> Corners(
    const TCustomScaler &scaler, const TBarcodeLayout &layout, const TBarcodePlacement &placement)
{
    // Built exactly as in Draw, so the bounds and the hit area match the painted pixels.
    const DeviceFrame frame(scaler, layout);
    const Turn turn(CentrePixel(scaler, placement), placement.Angle);
    return { turn(frame.Left, frame.Top), turn(frame.Right, frame.Top), turn(frame.Right, frame.Bottom),
        turn(frame.Left, frame.Bottom) };
}

QRect Bounds(const TCustomScaler &scaler, const TBarcodeLayout &layout, const TBarcodePlacement &placement)
{
    const std::array<QPoint, 4> corners = Corners(scaler, layout, placement);
    int left = corners[0].x(), right = left, top = corners[0].y(), bottom = top;
    for (const QPoint &p : corners) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // Right and bottom are the outermost pixels themselves, so one is added to make the edges
    // exclusive while still covering those pixels.
    return RectFromEdges(left, top, right + 1, bottom + 1);
}

Region HitRegion(const TCustomScaler &scaler, const TBarcodeLayout &layout, const TBarcodePlacement &placement)
{
    if (layout.Shape == TBarcodeLayout::Kind::Empty)
        return Region();
    const std::array<QPoint, 4> corners = Corners(scaler, layout, placement);
    // Empty layouts give an empty region. Otherwise the whole turned box, bars and spaces alike,
    // is hit, placeholders included.
    return Region::polygon(corners, TFillMode::Alternate);
}

namespace {

// The measuring canvas holds 100 pixels per millimetre.
constexpr double kMeasurePixelsPerMM = 100;

template <typename Measure>
double MeasureWith(double points, Measure measure)
{
    // The measuring canvas is shared, so its state is saved and restored around each measurement.
    TCanvas *device = MeasureCanvas().Canvas();
    if (!device)
        return 0;
    const DeviceStateScope restore(*device);
    if (!SelectFont(*device, points, kMeasurePixelsPerMM, 0))
        return 0;
    // Pixels at 100 per millimetre become millimetres, so 1234 pixels are 12.34 mm. The result is
    // 0 without a canvas or when the font would be under a pixel.
    return measure(*device) / kMeasurePixelsPerMM;
}

} // namespace

double TextWidthMM(const QString &text, double points)
{
    return MeasureWith(points, [&](TCanvas &device) { return double(device.TextWidth(text)); });
}

double TextHeightMM(double points)
{
    return MeasureWith(points, [](TCanvas &device) { return double(device.TextHeight(QStringLiteral("Xy"))); });
}

} // namespace BarcodeRenderer
