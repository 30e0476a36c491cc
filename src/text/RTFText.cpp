/*
 * Implements two figures that show rich text inside a rectangle. TRTFText keeps the RTF string and
 * loads it into its drawer on SetRTF, then derives the figure's font properties from the dominant
 * run format; every font setter rewrites the whole RTF through ChangeAllFormats. Drawing paints
 * the frame first (square, bevelled or rounded, turned by the figure angle), then the text in the
 * box left inside the margins. Screen drawings record where the text landed, and hit tests use
 * that record. TRotateRTFText keeps itself square and sets the same RTF along a circle with a
 * second drawer; its screen result Info drives its hit test.
 */
#include "text/RTFText.h"

#include "core/Numeric.h"
#include "core/Rounding.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "figures/RectTracker.h"
#include "platform/Cp1252.h"
#include "text/RTFParser.h"
#include "text/RTFWriter.h"

#include <QSettings>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Prefix of the stored content string meaning that a frame shape byte and a four-byte corner size
// follow before the RTF.
const QByteArray kFrameMarker = QByteArrayLiteral("RAHMEN1");
// Distance in device pixels within which a point counts as lying on a frame edge.
constexpr int kEdgeTolerance = 5;
constexpr float kMaxCornerSize = 1000;
// The Bezier handle length of a quarter circle, as a share of the radius.
constexpr double kQuarterArcHandle = 0.552284;
// Each rounded corner adds kArcSteps+1 points to the contour.
constexpr int kArcSteps = 8;

QPoint TurnAbout(QPointF p, QPointF centre, double degrees)
{
    // Rotates p about centre with the standard rotation matrix and rounds half to even. With y
    // pointing down, a positive angle turns clockwise on the screen: (10,0) about (0,0) by 90
    // gives (0,10).
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    const double dx = p.x() - centre.x(), dy = p.y() - centre.y();
    return QPoint(RoundHalfEven(centre.x() + dx * c - dy * s), RoundHalfEven(centre.y() + dx * s + dy * c));
}

TFontStyles StylesOfBits(int styleSet)
{
    // Bit 1 is bold, 2 italic and 4 underline; strikeout is left unset for the caller to decide.
    TFontStyles styles;
    styles.setFlag(TFontStyle::Bold, styleSet & 1);
    styles.setFlag(TFontStyle::Italic, styleSet & 2);
    styles.setFlag(TFontStyle::Underline, styleSet & 4);
    return styles;
}

float SaneCornerSize(float value)
{
    // NaN or infinite sizes become 2, and finite ones are clamped to 0..kMaxCornerSize.
    return std::isfinite(value) ? std::clamp(value, 0.0f, kMaxCornerSize) : 2.0f;
}

} // namespace

TRTFText::TRTFText(FigureHost *document, quint8 kind)
    : TRechteck(document, kind)
{
    // Rich text starts with no frame line, no fill and no margins, so only the text shows.
    PenWidth = 0.1f;
    PenColor = 0;
    PenStyle = PenStyle::None;
    Fill().SetKind(fkNone);
    TextMarginLeft = TextMarginTop = TextMarginRight = TextMarginBottom = 0;
}

TRTFText::TRTFText(FigureHost *document)
    : TRTFText(document, fkRTFText)
{
    // The tracker is created here rather than in the shared constructor, so TRotateRTFText can
    // create its own variant from its own constructor.
    CreateTracker();
}

TRTFText::~TRTFText() = default;

// --- content ---------------------------------------------------------------------

void TRTFText::SetRTF(const QString &rtf)
{
    // An unchanged non-empty string does nothing, so readers and Assign clear m_rtf first to force
    // a reload. The drawer loads before m_rtf changes, so if LoadRTF throws, m_rtf keeps the old
    // string.
    if (rtf == m_rtf && !m_rtf.isEmpty())
        return;
    m_drawer.LoadRTF(rtf);
    m_rtf = rtf;
    ContentChanged();
    Invalidate();
}

void TRTFText::ContentChanged()
{
    // The current properties serve as the fallback format. Style is stored as RTFStyleBits, and
    // strikeout is dropped.
    TRTFFormat fallback;
    fallback.FontName = Properties.FontName;
    fallback.Size = Properties.Size;
    fallback.Color = Properties.Color;
    const TRTFFormat dominant = RTFWriter::DominantFormat(RTFWriter::RunsOf(m_drawer), fallback);
    Properties.FontName = dominant.FontName;
    Properties.Size = dominant.Size;
    Properties.Color = dominant.Color;
    Properties.Style = (dominant.Style.testFlag(TFontStyle::Bold) ? RTFStyleBits::Bold : 0)
        | (dominant.Style.testFlag(TFontStyle::Italic) ? RTFStyleBits::Italic : 0)
        | (dominant.Style.testFlag(TFontStyle::Underline) ? RTFStyleBits::Underline : 0);
}

void TRTFText::SetPlainText(const QString &text, const TRTFFormat &format)
{
    // Invalidating both before and after the change repaints both the old text area and the new
    // one.
    Invalidate();
    SetRTF(RTFWriter::FromPlainText(text, format));
    Invalidate();
}

bool TRTFText::ChangeAllFormats(const std::function<void(TRTFFormat &)> &change)
{
    Invalidate();
    // With text, every run's format is rewritten and SetRTF derives the properties again. Without
    // text, only the figure's properties change. The result is always true.
    if (HasText()) {
        SetRTF(RTFWriter::ChangeFormats(m_rtf, change));
    } else {
        TRTFFormat format;
        format.FontName = Properties.FontName;
        format.Size = Properties.Size;
        format.Color = Properties.Color;
        change(format);
        Properties.FontName = format.FontName;
        Properties.Size = format.Size;
        Properties.Color = format.Color;
    }
    Invalidate();
    return true;
}

bool TRTFText::SetFontName(const QString &name)
{
    return ChangeAllFormats([&](TRTFFormat &f) {
        f.FontName = name;
    });
}

bool TRTFText::SetFontSize(int points)
{
    return ChangeAllFormats([&](TRTFFormat &f) {
        // Sizes are clamped to 1..1638 points.
        f.Size = std::clamp(points, 1, 1638);
    });
}

bool TRTFText::SetFontStyle(int styleSet)
{
    return ChangeAllFormats([&](TRTFFormat &f) {
        // styleSet has no strikeout bit, so each run keeps its own strikeout.
        const bool strike = f.Style.testFlag(TFontStyle::StrikeOut);
        f.Style = StylesOfBits(styleSet);
        f.Style.setFlag(TFontStyle::StrikeOut, strike);
    });
}

bool TRTFText::SetFontColor(TColor color)
{
    // 0xFFFFFFFF is ignored and still answered as done; any other colour loses its top byte.
    if (color == 0xFFFFFFFF)
        return true;
    return ChangeAllFormats([&](TRTFFormat &f) {
        f.Color = color & 0xFFFFFF;
    });
}

bool TRTFText::SetTextAlign(int horizontal, int vertical)
{
    Invalidate();
    // Out-of-range values are clamped, as they are when read back.
    HAlign = quint8(std::clamp(horizontal, 0, 3));
    VAlign = quint8(std::clamp(vertical, 0, 2));
    Invalidate();
    return true;
}

std::optional<TFigureFont> TRTFText::CurrentFont() const
{
    TFigureFont font;
    font.Name = Properties.FontName;
    font.Size = Properties.Size;
    font.Color = Properties.Color;
    // Maps RTFStyleBits back to the 1/2/4 bits that StylesOfBits reads.
    font.Style = (Properties.Style & RTFStyleBits::Bold ? 1 : 0) | (Properties.Style & RTFStyleBits::Italic ? 2 : 0)
        | (Properties.Style & RTFStyleBits::Underline ? 4 : 0);
    return font;
}

std::optional<TTextAlignment> TRTFText::CurrentTextAlign() const
{
    return TTextAlignment { HAlign, VAlign };
}

// --- drawing ---------------------------------------------------------------------

QList<QPoint> TRTFText::FrameContour(const TCustomScaler &scaler) const
{
    // The corner size u is capped at half the device width and half the device height, so opposite
    // corners never overlap; a u of 0 gives a plain rectangle. The points are built axis-aligned
    // and then turned about the figure centre.
    const double l = scaler.DeviceX(float(GetLeft())), t = scaler.DeviceY(float(GetTop()));
    const double r = scaler.DeviceX(float(GetRight())), b = scaler.DeviceY(float(GetBottom()));
    const double u = std::max(0.0,
        std::min({ double(scaler.DeviceLength(CornerSize)), (r - l) / 2, (b - t) / 2 }));
    std::vector<QPointF> points;
    // Bevelled: eight points, cutting each corner by u along both sides.
    if (FrameShape == RTFFrameShape::Bevelled && u > 0) {
        points = { { l + u, t }, { r - u, t }, { r, t + u }, { r, b - u }, { r - u, b }, { l + u, b }, { l, b - u },
            { l, t + u } };
    } else if (FrameShape == RTFFrameShape::Rounded && u > 0) {
        // Each corner: a cubic Bezier from one side to the other whose handles
        // reach 0.552284 of the way to the corner.
        const QPointF corners[4] = { { r, t }, { r, b }, { l, b }, { l, t } };
        // These give the directions from each corner to its arc's start and end, going clockwise
        // from the top right; at (r,t) the arc runs from (r-u,t) to (r,t+u).
        const QPointF into[4] = { { -1, 0 }, { 0, -1 }, { 1, 0 }, { 0, 1 } };
        const QPointF outOf[4] = { { 0, 1 }, { -1, 0 }, { 0, -1 }, { 1, 0 } };
        for (int c = 0; c < 4; ++c) {
            const QPointF p0 = corners[c] + into[c] * u;
            const QPointF p3 = corners[c] + outOf[c] * u;
            const QPointF p1 = p0 + (corners[c] - p0) * kQuarterArcHandle;
            const QPointF p2 = p3 + (corners[c] - p3) * kQuarterArcHandle;
            // s runs from 0 to 1 in kArcSteps steps, giving 9 points per corner and 36 in all.
            for (int i = 0; i <= kArcSteps; ++i) {
                const double s = double(i) / kArcSteps, m = 1 - s;
                points.push_back(p0 * (m * m * m) + p1 * (3 * m * m * s) + p2 * (3 * m * s * s) + p3 * (s * s * s));
            }
        }
    } else {
        points = { { l, t }, { r, t }, { r, b }, { l, b } };
    }
    const QPointF centre(scaler.DeviceX(float(m_centerX)), scaler.DeviceY(float(m_centerY)));
    QList<QPoint> contour;
    contour.reserve(qsizetype(points.size()));
    for (const QPointF &p : points)
        contour << TurnAbout(p, centre, m_angle);
    return contour;
}

void TRTFText::DrawFrame(TScaleCanvas &canvas, const DrawContext &context)
{
    TCanvas *device = canvas.Canvas();
    const bool fillVisible = Fill().Kind() != fkNone;
    const bool penVisible = PenStyle != PenStyle::None;
    // Off the screen, a frame with neither fill nor pen draws nothing.
    if (!fillVisible && !penVisible && context.Target != DrawTarget::Screen)
        return;
    QList<QPoint> contour = FrameContour(canvas);
    if (fillVisible)
        Fill().FillPolygon(*device, contour);
    // The first point is appended so the polyline closes the outline.
    contour << contour.front();
    if (penVisible) {
        ApplyPen(canvas);
        device->Polyline(contour);
    } else if (!fillVisible) {
        // A frameless text still shows where it is on the screen.
        device->setPen(TPen(makeColor(208, 208, 208), 1, TPenStyle::Dot));
        device->Polyline(contour);
    }
}

void TRTFText::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    if (!canvas.Canvas())
        return;
    // Outline drawing shows only the rectangle.
    if (context.Outline) {
        TRechteck::DrawShape(canvas, context);
        return;
    }
    DrawFrame(canvas, context);
    if (!HasText())
        return;
    TRTFBox box;
    // The text box is the figure minus its margins, and its centre moves by half the margin
    // difference: a left margin of 4 and a right margin of 2 move it 1 unit to the right.
    box.Width = m_width - TextMarginLeft - TextMarginRight;
    box.Height = m_height - TextMarginTop - TextMarginBottom;
    box.CenterX = m_centerX + (TextMarginLeft - TextMarginRight) / 2;
    box.CenterY = m_centerY + (TextMarginTop - TextMarginBottom) / 2;
    box.Angle = m_angle;
    // Margins wider than the figure leave no room, so no text is drawn.
    if (box.Width < 0 || box.Height < 0)
        return;
    const QRect drawn = m_drawer.Draw(canvas, box, HAlign, VAlign);
    // TextRect is kept in model coordinates and set only from screen drawings, so printing does
    // not move the area HitTest uses.
    if (context.Target == DrawTarget::Screen) {
        TextRect = QRectF(QPointF(canvas.ModelX(float(drawn.left())), canvas.ModelY(float(drawn.top()))),
            QPointF(canvas.ModelX(float(drawn.left() + drawn.width())),
                canvas.ModelY(float(drawn.top() + drawn.height()))));
    }
}

QRect TRTFText::GetScaledBounds(const TCustomScaler &scaler) const
{
    // Text may spill past the rectangle, so its drawn area, grown by 5 pixels on each side, is
    // added to the bounds.
    const QRect bounds = TRechteck::GetScaledBounds(scaler);
    if (!HasText())
        return bounds;
    TRTFBox box { m_centerX + (TextMarginLeft - TextMarginRight) / 2,
        m_centerY + (TextMarginTop - TextMarginBottom) / 2, m_width - TextMarginLeft - TextMarginRight,
        m_height - TextMarginTop - TextMarginBottom, m_angle };
    if (box.Width < 0 || box.Height < 0)
        return bounds;
    const QRect text = m_drawer.BoundingRect(scaler, box);
    return bounds.united(text.adjusted(-5, -5, 5, 5));
}

// --- hit tests --------------------------------------------------------------------

bool TRTFText::HitEdges(QPoint p) const
{
    // The caller must have checked ScreenMapping. p is turned back by the figure angle so the
    // unrotated edges can be tested.
    const TScaleCanvas &c = *ScreenMapping();
    const QPointF centre(c.DeviceX(float(m_centerX)), c.DeviceY(float(m_centerY)));
    const QPoint q = TurnAbout(p, centre, -m_angle);
    const int left = c.DeviceX(float(GetLeft())), top = c.DeviceY(float(GetTop()));
    const int right = c.DeviceX(float(GetRight())), bottom = c.DeviceY(float(GetBottom()));
    const QPoint tl(left, top), tr(right, top), br(right, bottom), bl(left, bottom);
    return PointNearSegment(q, tl, tr, kEdgeTolerance) || PointNearSegment(q, tr, br, kEdgeTolerance)
        || PointNearSegment(q, br, bl, kEdgeTolerance) || PointNearSegment(q, bl, tl, kEdgeTolerance);
}

bool TRTFText::HitTest(QPoint p)
{
    if (!ScreenMapping())
        return false;
    if (HitEdges(p))
        return true;
    // With text and no fill, the recorded text area counts as a hit, but other space inside the
    // frame counts only when a frame line is drawn.
    if (HasText() && Fill().Kind() == fkNone) {
        const TScaleCanvas &c = *ScreenMapping();
        const QPointF centre(c.DeviceX(float(m_centerX)), c.DeviceY(float(m_centerY)));
        const QPoint q = TurnAbout(p, centre, -m_angle);
        const QRect text(QPoint(c.DeviceX(float(TextRect.left())), c.DeviceY(float(TextRect.top()))),
            QPoint(c.DeviceX(float(TextRect.right())), c.DeviceY(float(TextRect.bottom()))));
        if (text.contains(q))
            return true;
        if (PenStyle == PenStyle::None)
            return false;
    }
    return TRechteck::HitTest(p);
}

// --- persistence --------------------------------------------------------------------

void TRTFText::WriteData(TypedValueWriter &filer) const
{
    TRechteck::WriteData(filer);
    filer.WriteInteger(HAlign);
    filer.WriteInteger(VAlign);
    // The frame fields and the RTF travel in one string: marker, shape byte, little-endian corner
    // size, then the RTF bytes, carried as a Windows-1252 string that ReadData turns back into
    // bytes.
    QByteArray content = kFrameMarker;
    content += char(FrameShape);
    char corner[4];
    qToLittleEndian(CornerSize, corner);
    content.append(corner, 4);
    content += Cp1252::fromUnicode(m_rtf);
    filer.WriteString(Cp1252::toUnicode(content));
}

void TRTFText::ReadData(TypedValueReader &filer)
{
    TRechteck::ReadData(filer);
    // Fields are read in the order WriteData writes them, and out-of-range values are clamped.
    HAlign = quint8(std::clamp(filer.ReadInteger(), 0, 3));
    VAlign = quint8(std::clamp(filer.ReadInteger(), 0, 2));
    QByteArray content = Cp1252::fromUnicode(filer.ReadString());
    // Content without the marker, or too short to hold the shape and corner size, is read as RTF
    // alone, and the frame fields keep their values.
    if (content.startsWith(kFrameMarker) && content.size() >= kFrameMarker.size() + 5) {
        FrameShape = quint8(std::clamp(int(quint8(content[kFrameMarker.size()])), 0, 2));
        CornerSize = SaneCornerSize(qFromLittleEndian<float>(content.constData() + kFrameMarker.size() + 1));
        content.remove(0, kFrameMarker.size() + 5);
    }
    // m_rtf is cleared so SetRTF reloads even identical text. A parse error surfaces as a stream
    // error.
    m_rtf.clear();
    try {
        SetRTF(Cp1252::toUnicode(content));
    } catch (const RTFParseException &error) {
        throw StreamError(error.text());
    }
}

void TRTFText::WriteToStream(QIODevice &stream) const
{
    // The stream form stores each field separately; ReadFromStream must read them in this same
    // order.
    WriteBoxSnapshot(stream);
    StreamWriteInt(stream, HAlign);
    StreamWriteInt(stream, VAlign);
    StreamWriteInt(stream, FrameShape);
    StreamWriteSingle(stream, CornerSize);
    StreamWriteString(stream, m_rtf);
}

void TRTFText::ReadFromStream(QIODevice &stream)
{
    ReadBoxSnapshot(stream);
    HAlign = quint8(std::clamp(StreamReadInt(stream), 0, 3));
    VAlign = quint8(std::clamp(StreamReadInt(stream), 0, 2));
    FrameShape = quint8(std::clamp(StreamReadInt(stream), 0, 2));
    CornerSize = SaneCornerSize(StreamReadSingle(stream));
    const QString rtf = StreamReadString(stream);
    m_rtf.clear();
    try {
        SetRTF(rtf);
    } catch (const RTFParseException &error) {
        throw StreamError(error.text());
    }
}

void TRTFText::WriteTemplateInfo(QSettings &ini, const QString &section) const
{
    TRechteck::WriteTemplateInfo(ini, section);
    // Stores the text as plain lines Text0..TextN-1 together with their count, and only the
    // dominant font; the bold and italic keys are written only when set.
    const QStringList lines = RTFWriter::PlainLines(RTFWriter::RunsOf(m_drawer));
    ini.beginGroup(section);
    ini.setValue(QStringLiteral("TextCount"), int(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        ini.setValue(QStringLiteral("Text%1").arg(i), lines[i]);
    ini.setValue(QStringLiteral("Fontname"), Properties.FontName);
    ini.setValue(QStringLiteral("Fontsize"), Properties.Size);
    if (Properties.Style & RTFStyleBits::Bold)
        ini.setValue(QStringLiteral("FontBold"), true);
    if (Properties.Style & RTFStyleBits::Italic)
        ini.setValue(QStringLiteral("FontItalic"), true);
    ini.setValue(QStringLiteral("HAlign"), int(HAlign));
    ini.setValue(QStringLiteral("VAlign"), int(VAlign));
    ini.endGroup();
}

void TRTFText::Assign(const TFigure &source)
{
    TRechteck::Assign(source);
    // Text fields are copied only from another rich text. m_rtf is cleared so SetRTF reloads, and
    // SetRTF runs only for a non-empty source.
    if (const auto *text = dynamic_cast<const TRTFText *>(&source)) {
        HAlign = text->HAlign;
        VAlign = text->VAlign;
        FrameShape = text->FrameShape;
        CornerSize = text->CornerSize;
        Properties = text->Properties;
        m_rtf.clear();
        if (!text->m_rtf.isEmpty())
            SetRTF(text->m_rtf);
    }
}

// --- circular rich text ----------------------------------------------------------------

TRotateRTFText::TRotateRTFText(FigureHost *document)
    : TRTFText(document, fkRotateRTFText)
{
    // The shared base constructor creates no tracker, so this one creates its own, with no edge
    // handles.
    CreateTracker();
}

void TRotateRTFText::CreateTracker()
{
    SetTracker(MakeRectTracker(HandleOption::NoEdges));
}

void TRotateRTFText::ContentChanged()
{
    TRTFText::ContentChanged();
    // Both drawers load the same RTF: the base drawer supplies the font properties, and
    // m_circleDrawer does the drawing.
    m_circleDrawer.LoadRTF(RTF());
}

void TRotateRTFText::MakeSquare()
{
    // The shorter side wins, so 40 by 30 becomes 30 by 30, and half the width is the radius
    // DrawShape uses. It runs after every device-rect, tracking or position change.
    const double side = std::min(m_width, m_height);
    SetWidth(side);
    SetHeight(side);
    GeometryChanged();
}

void TRotateRTFText::SetFromDeviceRect(int x1, int y1, int x2, int y2)
{
    TRTFText::SetFromDeviceRect(x1, y1, x2, y2);
    MakeSquare();
}

void TRotateRTFText::TrackFinished(TRectTracker &tracker, const TTrackGeometry &g)
{
    TRTFText::TrackFinished(tracker, g);
    MakeSquare();
    // The tracker is refreshed because squaring changed the size after tracking ended.
    UpdateTracker();
}

void TRotateRTFText::ApplyPosition(const TPositionValues &values)
{
    TRTFText::ApplyPosition(values);
    MakeSquare();
    UpdateTracker();
}

void TRotateRTFText::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    TCanvas *device = canvas.Canvas();
    if (!device)
        return;
    if (context.Outline) {
        TRechteck::DrawShape(canvas, context);
        return;
    }
    // Only on the screen, a dotted outline marks the figure. Info is likewise taken only from
    // screen drawings, since HitTest compares screen pixels.
    if (context.Target == DrawTarget::Screen) {
        device->setPen(TPen(clSilver, 1, TPenStyle::Dot));
        device->Polyline(GetDevicePolygon(canvas).Points);
    }
    const TRTFCircle circle { m_centerX, m_centerY, m_width / 2, m_angle };
    const TRTFCircleInfo info = m_circleDrawer.Draw(canvas, circle, Placement, HAlign, Kerning);
    if (context.Target == DrawTarget::Screen)
        Info = info;
}

bool TRotateRTFText::HitTest(QPoint p)
{
    if (!ScreenMapping())
        return false;
    if (HitEdges(p))
        return true;
    const TScaleCanvas &c = *ScreenMapping();
    const double dx = p.x() - c.DeviceX(float(m_centerX));
    const double dy = p.y() - c.DeviceY(float(m_centerY));
    const double d = std::hypot(dx, dy);
    // A hit must lie in the ring from InnerRadius-2 to OuterRadius+2 pixels.
    if (d < Info.InnerRadius - 2 || d > Info.OuterRadius + 2)
        return false;
    double angle = dx == 0 ? (dy >= 0 ? M_PI / 2 : 3 * M_PI / 2) : std::atan2(dy, dx);
    // The angle is raised by whole turns, at most 64 times, until it reaches StartAngle, so a span
    // past 2π still matches: with StartAngle 5.5 and EndAngle 7.0, a point at 0.3 radians becomes
    // 6.58 and hits.
    for (int guard = 0; angle < Info.StartAngle && guard < 64; ++guard)
        angle += 2 * M_PI;
    return angle >= Info.StartAngle && angle <= Info.EndAngle;
}

void TRotateRTFText::WriteData(TypedValueWriter &filer) const
{
    TRTFText::WriteData(filer);
    filer.WriteInteger(Placement);
    filer.WriteDouble(Kerning);
}

void TRotateRTFText::ReadData(TypedValueReader &filer)
{
    TRTFText::ReadData(filer);
    // Placement is clamped to 0 or 1, read after all the base fields.
    Placement = quint8(std::clamp(filer.ReadInteger(), 0, 1));
    const double kerning = filer.ReadDouble();
    // A non-finite kerning becomes 1, and any other value is clamped to kMinKerning..kMaxKerning.
    Kerning = std::isfinite(kerning) ? std::clamp(kerning, kMinKerning, kMaxKerning) : 1.0;
}

void TRotateRTFText::WriteToStream(QIODevice &stream) const
{
    TRTFText::WriteToStream(stream);
    StreamWriteInt(stream, Placement);
    StreamWriteDouble(stream, Kerning);
}

void TRotateRTFText::ReadFromStream(QIODevice &stream)
{
    TRTFText::ReadFromStream(stream);
    // The same checks as ReadData, in the stream order WriteToStream uses.
    Placement = quint8(std::clamp(StreamReadInt(stream), 0, 1));
    const double kerning = StreamReadDouble(stream);
    Kerning = std::isfinite(kerning) ? std::clamp(kerning, kMinKerning, kMaxKerning) : 1.0;
}

void TRotateRTFText::Assign(const TFigure &source)
{
    TRTFText::Assign(source);
    if (const auto *text = dynamic_cast<const TRotateRTFText *>(&source)) {
        Placement = text->Placement;
        Kerning = text->Kerning;
    }
}
