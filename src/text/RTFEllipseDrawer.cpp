/*
 * Draws rich text one character at a time along a circle: on the inside near its top when
 * placement is 0, otherwise below. Each token is measured as a single unit and placed by advancing
 * an angle. A character is drawn in one of three ways: as filled glyph outlines on screen once
 * outlines are switched on, as rotated device text, or as a small outlined box when the text is
 * too small to read. A screen draw that runs slowly switches outlines on for all later draws in
 * the process. Draw also reports the radii and angles the text covers.
 */
#include "text/RTFEllipseDrawer.h"

#include "core/Rounding.h"
#include "core/canvas/ScaleCanvas.h"
#include "platform/Canvas.h"
#include "platform/GlyphOutline.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kDegree = M_PI / 180;

// Puts the canvas's font, pen, alignment and background back on leaving.
class CanvasStateScope
{
public:
    // Saving in the constructor and restoring in the destructor means every return out of Draw
    // leaves the canvas as it was.
    explicit CanvasStateScope(TCanvas &canvas)
        : m_canvas(canvas)
        , m_font(canvas.Font())
        , m_pen(canvas.Pen())
        , m_brush(canvas.Brush())
        , m_fillMode(canvas.polyFillMode())
        , m_align(canvas.textAlign())
        , m_mode(canvas.backgroundMode())
    { }
    ~CanvasStateScope()
    {
        m_canvas.setFont(m_font);
        m_canvas.setPen(m_pen);
        m_canvas.setBrush(m_brush);
        m_canvas.SetPolyFillMode(m_fillMode);
        m_canvas.SetTextAlign(m_align);
        m_canvas.SetBkMode(m_mode);
    }
    CanvasStateScope(const CanvasStateScope &) = delete;
    CanvasStateScope &operator=(const CanvasStateScope &) = delete;

private:
    TCanvas &m_canvas;
    TFont m_font;
    TPen m_pen;
    TBrush m_brush;
    TFillMode m_fillMode;
    unsigned m_align;
    TBackgroundMode m_mode;
};

// One flag shared by every ellipse drawer. Once set, it stays set until SetScreenOutlines clears
// it.
bool g_screenOutlines = false;

// Appends the outline's contours, flattened, in pixels with y down, moved so
// that the cell's top-left (|ascent| above the baseline) is the origin, then
// turned clockwise by |degrees| and moved to |at|.
void AppendOutline(const GlyphOutline &outline, double ascent, double degrees, QPoint at, QList<QPoint> &points,
    QList<int> &counts)
{
    const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
    const auto place = [&](QPointF p) {
        // Outline points are y-up from the baseline, so ascent minus y gives y-down distances from
        // the cell's top.
        const double x = p.x(), y = ascent - p.y();
        return QPoint(RoundHalfEven(at.x() + x * c - y * s), RoundHalfEven(at.y() + x * s + y * c));
    };
    constexpr int kSteps = 4;
    for (const OutlinePolygon &polygon : outline.polygons) {
        const qsizetype first = points.size();
        QPointF pen = polygon.start;
        points << place(pen);
        for (const OutlineRecord &record : polygon.records) {
            if (record.kind == OutlineRecord::Line) {
                for (const QPointF &p : record.points)
                    points << place(pen = p);
            } else if (record.kind == OutlineRecord::QSpline) {
                for (qsizetype i = 0; i < record.points.size(); ++i) {
                    const QPointF control = record.points[i];
                    // Quadratic records use implied on-curve points. Between two control points
                    // the end is their midpoint, and the record's last point is the final end. For
                    // points c0, c1, e: c0 runs to (c0+c1)/2, then c1 runs to e and the loop
                    // stops. Each piece is flattened into 4 points.
                    const QPointF end = i + 1 < record.points.size() - 1 ? (control + record.points[i + 1]) / 2
                        : i + 1 < record.points.size()                   ? record.points[i + 1]
                                                                         : control;
                    for (int k = 1; k <= kSteps; ++k) {
                        const double t = double(k) / kSteps, m = 1 - t;
                        points << place(pen * (m * m) + control * (2 * m * t) + end * (t * t));
                    }
                    pen = end;
                    if (i + 1 == record.points.size() - 1)
                        break;
                }
            } else {
                // Cubic records come in triples of two controls and an end point, each flattened
                // into 4 points.
                for (qsizetype i = 0; i + 2 < record.points.size(); i += 3) {
                    const QPointF c1 = record.points[i], c2 = record.points[i + 1], end = record.points[i + 2];
                    for (int k = 1; k <= kSteps; ++k) {
                        const double t = double(k) / kSteps, m = 1 - t;
                        points << place(
                            pen * (m * m * m) + c1 * (3 * m * m * t) + c2 * (3 * m * t * t) + end * (t * t * t));
                    }
                    pen = end;
                }
            }
        }
        // Each count is one contour's number of points, as PolyPolygon expects.
        counts << int(points.size() - first);
    }
}

} // namespace

bool TRTFEllipseDrawer::ScreenOutlines()
{
    return g_screenOutlines;
}

void TRTFEllipseDrawer::SetScreenOutlines(bool on)
{
    g_screenOutlines = on;
}

TRTFEllipseDrawer::TRTFEllipseDrawer()
{
    // One token per character, so each glyph can be placed and turned on its own.
    PerCharacter = true;
}

void TRTFEllipseDrawer::MeasureTokens(int pixelsPerInch)
{
    auto &tokens = Tokens();
    // Text on a circle is a single run, so paragraph marks are removed.
    std::erase_if(tokens, [](const TRTFToken &token) {
        return token.Kind == TRTFToken::Paragraph;
    });
    TCanvas &canvas = MeasuringCanvas();
    const double k = 25.4 / pixelsPerInch;
    m_capHeight = 0;
    m_totalWidth = 0;
    for (TRTFToken &token : tokens) {
        if (token.Format.FontName == QLatin1String("Default"))
            token.Format.FontName = QStringLiteral("Arial");
        const TFont font = FontFor(token.Format, pixelsPerInch);
        if (!(canvas.Font() == font))
            canvas.setFont(font);
        const TTextMetric metric = canvas.GetTextMetrics();
        token.Width = float(canvas.TextWidth(token.Text) * k);
        token.Height = float((metric.height + metric.externalLeading) * k);
        // The ascent here includes external leading, unlike the base drawer's ascent.
        token.Ascent = float((metric.ascent + metric.externalLeading) * k);
        token.CharRight = { token.Width };
        // The cap height is the largest ascent less internal leading. Draw uses it to keep the
        // text's tops within the radius.
        m_capHeight = std::max(m_capHeight, float(token.Ascent - metric.internalLeading * k));
        m_totalWidth += token.Width;
    }
}

TRTFCircleInfo TRTFEllipseDrawer::Draw(
    TScaleCanvas &surface, const TRTFCircle &circle, int placement, int hAlign, double kerning)
{
    TRTFCircleInfo info;
    const double radius = circle.Radius;
    if (Tokens().empty() || radius <= 0)
        return info;
    const double a0 = circle.Angle * kDegree;
    const double k = kerning;
    const bool top = placement == 0;
    // Top placement lowers the baseline by the cap height so the letters stay inside the circle.
    const double rho = top ? radius - m_capHeight : radius;
    // The arc angle the text needs is its length over the baseline radius: 30 mm of text at rho 60
    // mm needs 0.5 radians. The kerning factor then scales it.
    const double sigma = rho > 0 ? m_totalWidth / rho : 0;
    const double span = sigma * k;
    if (hAlign == 3)
        hAlign = 1;
    double theta = 0;
    // Top text runs clockwise with its middle at a0 - π/2. Bottom text runs the other way, centred
    // at a0 + π/2. Justified text is centred. A span of 1 radian at a0 = 0, top and centred,
    // starts at θ = -π/2 - 0.5.
    if (top)
        theta = hAlign == 0 ? a0 - M_PI : hAlign == 2 ? a0 - span : a0 - M_PI / 2 - span / 2;
    else
        theta = hAlign == 0 ? a0 + M_PI : hAlign == 2 ? a0 + span : a0 + M_PI / 2 + span / 2;
    info.InnerRadius = surface.DeviceLength(float(radius - m_capHeight));
    info.OuterRadius = surface.DeviceLength(float(radius));
    info.StartAngle = top ? theta : theta - span;
    info.EndAngle = top ? theta + span : theta;
    info.Span = span;
    // Raised into the turn the hit test measures in.
    for (int guard = 0; info.StartAngle < 0 && guard < 64; ++guard) {
        info.StartAngle += 2 * M_PI;
        info.EndAngle += 2 * M_PI;
    }

    TCanvas *canvas = surface.Canvas();
    if (!canvas)
        return info;
    const CanvasStateScope keep(*canvas);
    canvas->SetTextAlign(taLeft | taTop);
    canvas->SetBkMode(TBackgroundMode::Transparent);
    const bool printer = canvas->deviceCaps().printer;
    // Printers always get font text; outlines are only for the screen.
    const bool outlines = !printer && g_screenOutlines;
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<GlyphOutlineSource> glyphs;
    if (outlines)
        glyphs = std::make_unique<GlyphOutlineSource>();
    const QRect visible = surface.VisibleRect();
    const double cx = circle.CenterX, cy = circle.CenterY;
    for (const TRTFToken &token : Tokens()) {
        const double w = token.Width, s = token.Ascent, h = token.Height;
        const double half = rho > 0 ? w / (2 * rho) : 0;
        // Each character advances by its width over the radius, times the kerning factor. half is
        // half its angle unscaled, so the glyph's turn points at its centre.
        const double advance = rho > 0 ? k * w / rho : 0;
        const double beta = (top ? theta + half : theta - half) / kDegree;
        double gamma = top ? beta + 90 : beta - 90;
        if (std::fabs(gamma) < 0.1)
            gamma = 0.1;
        // delta points from the baseline toward the glyph's top: outward for top text, toward the
        // centre for bottom text.
        const double delta = (gamma - 90) * kDegree;
        // The drawing point is the cell's top-left, so the baseline point moves by the ascent
        // along delta, plus half the chord's sagitta.
        const double lift = rho * (1 - std::cos(half)) / 2 + s;
        const double px = cx + rho * std::cos(theta) + lift * std::cos(delta);
        const double py = cy + rho * std::sin(theta) + lift * std::sin(delta);
        const QPoint p(surface.DeviceX(float(px)), surface.DeviceY(float(py)));
        // A square of 0.75 times (height + width) on each side of the point covers the turned
        // glyph. Glyphs wholly outside the visible area are skipped, but θ still advances.
        const int halfSide = surface.DeviceLength(float((h + w) * 0.75));
        const QRect around(p.x() - halfSide, p.y() - halfSide, 2 * halfSide + 1, 2 * halfSide + 1);
        if (around.intersects(visible)) {
            // The device font: the point size at the surface's scale.
            const int height = -std::max(0, RoundHalfEven(token.Format.Size * 25.4 / 72 * surface.ScaleY()));
            if (outlines) {
                TFont font = FontFor(token.Format, 72);
                font.setHeight(height);
                QList<QPoint> points;
                QList<int> counts;
                // A surrogate pair becomes one code point, and only the token's first code point
                // is outlined.
                AppendOutline(glyphs->outlineInPixels(font, token.Text.toUcs4().value(0)),
                    surface.DeviceLength(float(s)), gamma, p, points, counts);
                if (!counts.isEmpty()) {
                    canvas->setPen(TPen(token.Format.Color, 0, TPenStyle::Clear));
                    canvas->setBrush(TBrush(token.Format.Color));
                    canvas->SetPolyFillMode(TFillMode::Winding);
                    canvas->PolyPolygon(points, counts);
                }
            } else if (-height >= kTinyTextPixels || printer) {
                TFont font = FontFor(token.Format, 72);
                font.setPixelsPerInch(canvas->deviceCaps().logPixelsY);
                font.setHeight(height);
                const int escapement = RoundHalfEven(-10 * gamma);
                font.setEscapement(escapement);
                font.setOrientation(escapement);
                canvas->setFont(font);
                if (height != 0)
                    canvas->TextOut(p.x(), p.y(), token.Text);
            } else if (token.Kind != TRTFToken::Space) {
                const double end = top ? theta + advance : theta - advance;
                // The box spans the character's arc and is lifted 0.7 of the ascent along delta.
                const double lx = 0.7 * s * std::cos(delta), ly = 0.7 * s * std::sin(delta);
                const auto onCircle = [&](double angle, double dx, double dy) {
                    return QPoint(surface.DeviceX(float(cx + rho * std::cos(angle) + dx)),
                        surface.DeviceY(float(cy + rho * std::sin(angle) + dy)));
                };
                const std::array<QPoint, 5> box { onCircle(theta, 0, 0), onCircle(end, 0, 0),
                    onCircle(end, lx, ly), onCircle(theta, lx, ly), onCircle(theta, 0, 0) };
                canvas->Pen() = TPen(token.Format.Color, 1);
                canvas->Polyline(box);
            }
        }
        theta = top ? theta + advance : theta - advance;
    }
    // The switch happens only after a slow draw with fonts. Outlines then apply to later screen
    // draws, not to this one.
    if (!printer && !outlines && timer.elapsed() > kSlowScreenMilliseconds)
        g_screenOutlines = true;
    return info;
}
