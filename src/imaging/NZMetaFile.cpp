/*
 * Plays metafile records onto a TCanvas. The mapping state (map mode, window and viewport origins
 * and extents, world matrix, placement and turn) is turned into point and length matrices by
 * UpdateTransform, which every mapping setter calls again. BeginPlayback saves the caller's canvas
 * settings and sets up a fresh device context. Records then select table or stock objects, push
 * and pop saved states, narrow the clip, and draw shapes, text and images through MapPoint and
 * MapLength. EndPlayback puts the caller's settings back. The picture's clip is kept in device
 * coordinates and is intersected with the caller's clip whenever it is applied.
 */
#include "imaging/NZMetaFile.h"

#include "core/Rounding.h"

#include <QFile>
#include <QIODevice>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace MetafileErrors {
// Each function returns one fixed, German message text for a kind of metafile failure.
QString WrongWmf()
{
    return QStringLiteral("falsches WMF Format");
}
QString WrongEmf()
{
    return QStringLiteral("falsches EMF Format");
}
QString NoClipboardMetafile()
{
    return QStringLiteral("kein MetaFile in der Zwischenablage");
}
QString WmfHandle()
{
    return QStringLiteral("TNZWMF.SetMetaFileHandle: nur EMF Handles können zugewiesen werden");
}
} // namespace MetafileErrors

// Reads the 32 bits that U32 gives at the same offset as a float; memcpy copies the bit pattern
// without breaking aliasing rules.
float MetaBytes::F32(qint64 at) const
{
    const quint32 bits = U32(at);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

namespace {

// Device coordinates are kept within this distance of the origin, so that a
// damaged coordinate cannot make the device draw for minutes.
constexpr double kCoordinateLimit = 1 << 22;
// Saved states a picture may stack up.
constexpr std::size_t kMaxSavedStates = 4096;
// Rectangles of one region record turned into polygons.
constexpr std::size_t kMaxTurnedRects = 2000;
// The whole drawable plane as a region.
Region Everything()
{
    // The starting region for combines when the picture has no clip yet, so that excluding a
    // rectangle leaves the rest of this plane.
    return Region::rectangle(-262144, -262144, 262144, 262144);
}

// Clamps to ±4194304 before rounding, so a damaged coordinate of 5e9 becomes 4194304, and NaN-free
// huge values cannot overflow the int.
int Limited(double value)
{
    return RoundHalfEven(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

// The length of one column's x and y entries, which is how far a unit step along that axis goes; a
// rotation by any angle combined with a scale of 2 gives 2.
double ColumnLength(const TMatrix3 &m, int column)
{
    return std::hypot(double(m.m[0][column]), double(m.m[1][column]));
}

void SetExtentOf(double &extX, double &extY, double x, double y)
{
    // If either component is zero, both old values are kept, so an extent never becomes a zero
    // divisor.
    if (x == 0 || y == 0)
        return;
    extX = x;
    extY = y;
}

void ScaleExtentOf(double &extX, double &extY, double xNum, double xDenom, double yNum, double yDenom)
{
    // Any zero numerator or denominator leaves both extents unchanged. For example, 1000 by 1000
    // scaled by 1/2 and 3/4 becomes 500 by 750.
    if (xNum == 0 || xDenom == 0 || yNum == 0 || yDenom == 0)
        return;
    extX = extX * xNum / xDenom;
    extY = extY * yNum / yDenom;
}

} // namespace

// ------------------------------------------------------------------ mapping

TCustomNZMetaFile::TCustomNZMetaFile()
{
    // Gives the mapping fields defined values before PlaceAt or any record runs.
    Reset();
}

TCustomNZMetaFile::~TCustomNZMetaFile() = default;

void TCustomNZMetaFile::Reset()
{
    // Starts in the mode that takes units from window and viewport, with unit extents, so logical
    // and device units match before placement; graphics mode 1 leaves World out of the transform.
    MapMode = 8;
    WindowExtX = WindowExtY = 1;
    ViewportExtX = ViewportExtY = 1;
    WindowOrgX = WindowOrgY = 0;
    ViewportOrgX = ViewportOrgY = 0;
    ViewportScaleX = ViewportScaleY = WindowScaleX = WindowScaleY = 1;
    World = IdentityMatrix3;
    GraphicsMode = 1;
}

void TCustomNZMetaFile::PlaceAt(int cx, int cy, int w, int h, float angle)
{
    // Each placement starts from the default mapping. Halving uses integer division, so an odd
    // size loses one unit: cx 100 and w 51 give 75 to 125.
    Reset();
    DestLeft = cx - w / 2;
    DestTop = cy - h / 2;
    DestRight = cx + w / 2;
    DestBottom = cy + h / 2;
    Angle = angle;
}

void TCustomNZMetaFile::UpdateTransform()
{
    const double sourceW = double(SourceRight) - SourceLeft;
    const double sourceH = double(SourceBottom) - SourceTop;
    // Scale from the source rectangle to the destination; an empty source gives 0 instead of a
    // division by zero. Source 0..2000 onto 100..300 gives fx 0.1.
    const float fx = sourceW != 0 ? float((DestRight - DestLeft) / sourceW) : 0.0f;
    const float fy = sourceH != 0 ? float((DestBottom - DestTop) / sourceH) : 0.0f;

    Placement = IdentityMatrix3;
    // The steps move the source corner to the origin, scale, then move to the destination, so
    // source x 1000 lands at 100 + 1000 * 0.1 = 200.
    MatrixTranslate(Placement, float(-SourceLeft), float(-SourceTop));
    MatrixScale(Placement, fx, fy);
    MatrixTranslate(Placement, float(DestLeft), float(DestTop));
    // The placement without the turn, kept for PointMatrixUpright.
    PlacementUpright = Placement;
    if (Angle != 0) {
        // The turn is about the destination centre, taken with integer halving.
        const float cx = float((DestLeft + DestRight) / 2);
        const float cy = float((DestTop + DestBottom) / 2);
        MatrixTranslate(Placement, -cx, -cy);
        MatrixRotate(Placement, Angle);
        MatrixTranslate(Placement, cx, cy);
    }
    // Lengths need only the scale: they ignore origins and are not turned.
    FitMatrix = IdentityMatrix3;
    MatrixScale(FitMatrix, fx, fy);

    // Device units per logical unit. Anisotropic and isotropic pictures
    // take them from window and viewport; the metric and English modes have
    // fixed units with y growing upwards; the text mode is one to one.
    double rx = 1;
    double ry = 1;
    // A zero window extent counts as 1, so the ratios below stay finite.
    const double wx = WindowExtX != 0 ? WindowExtX : 1;
    const double wy = WindowExtY != 0 ? WindowExtY : 1;
    switch (MapMode) {
    case 8:
        rx = ViewportExtX / wx;
        ry = ViewportExtY / wy;
        break;
    case 7: {
        rx = ViewportExtX / wx;
        ry = ViewportExtY / wy;
        // Both axes use the smaller magnitude and keep their own sign: rx 2 and ry -0.5 become 0.5
        // and -0.5, so shapes keep their proportions.
        const double common = std::min(std::abs(rx), std::abs(ry));
        rx = std::copysign(common, rx);
        ry = std::copysign(common, ry);
        break;
    }
    case 2: // 0.1 mm
        // The factors show that FixedUnitX and FixedUnitY are device units per millimetre, with
        // 0.01 inch as 0.254 mm; y is negated so that logical y grows upwards.
        rx = FixedUnitX * 0.1;
        ry = -FixedUnitY * 0.1;
        break;
    case 3: // 0.01 mm
        rx = FixedUnitX * 0.01;
        ry = -FixedUnitY * 0.01;
        break;
    case 4: // 0.01 inch
        rx = FixedUnitX * 0.254;
        ry = -FixedUnitY * 0.254;
        break;
    case 5: // 0.001 inch
        rx = FixedUnitX * 0.0254;
        ry = -FixedUnitY * 0.0254;
        break;
    case 6: // twips
        rx = FixedUnitX * 25.4 / 1440;
        ry = -FixedUnitY * 25.4 / 1440;
        break;
    default:
        break;
    }
    // An infinite or NaN ratio from extreme extents falls back to one to one.
    if (!std::isfinite(rx) || !std::isfinite(ry))
        rx = ry = 1;

    // Window scale, minus the window origin, times device units per logical unit, plus the
    // viewport origin. With unit scales, window origin (100, 100), rx 2 and viewport origin (10,
    // 0), the logical point (150, 100) maps to (110, 0). World joins only in graphics mode 2.
    LogicalMatrix = IdentityMatrix3;
    MatrixScale(LogicalMatrix, WindowScaleX, WindowScaleY);
    MatrixTranslate(LogicalMatrix, float(-WindowOrgX), float(-WindowOrgY));
    MatrixScale(LogicalMatrix, float(rx * ViewportScaleX), float(ry * ViewportScaleY));
    MatrixTranslate(LogicalMatrix, float(ViewportOrgX), float(ViewportOrgY));
    if (GraphicsMode == 2)
        LogicalMatrix = MatrixMultiply(LogicalMatrix, World);

    // No translations here; the world matrix adds only its axis stretch, without its rotation, and
    // only when WorldScalesLengths is set.
    LogicalLengthMatrix = IdentityMatrix3;
    if (GraphicsMode == 2 && WorldScalesLengths)
        MatrixScale(LogicalLengthMatrix, float(ColumnLength(World, 0)), float(ColumnLength(World, 1)));
    MatrixScale(LogicalLengthMatrix, WindowScaleX, WindowScaleY);
    MatrixScale(LogicalLengthMatrix, float(rx * ViewportScaleX), float(ry * ViewportScaleY));

    // PointMatrix includes placement and turn, PointMatrixUpright the placement without the turn,
    // and LengthMatrix the fit scale times the logical length scale.
    PointMatrix = MatrixMultiply(Placement, LogicalMatrix);
    PointMatrixUpright = MatrixMultiply(PlacementUpright, LogicalMatrix);
    LengthMatrix = MatrixMultiply(FitMatrix, LogicalLengthMatrix);
}

QPointF TCustomNZMetaFile::MapPointF(double x, double y) const
{
    // The third column is the translation.
    const auto &m = PointMatrix.m;
    return QPointF(m[0][0] * x + m[0][1] * y + m[0][2], m[1][0] * x + m[1][1] * y + m[1][2]);
}

QPoint TCustomNZMetaFile::MapPoint(double x, double y) const
{
    // Each device coordinate is clamped and rounded by Limited.
    const QPointF p = MapPointF(x, y);
    return QPoint(Limited(p.x()), Limited(p.y()));
}

QPoint TCustomNZMetaFile::MapLength(double dx, double dy) const
{
    // Only the 2x2 part is used, so origins never shift a length; MapLength(0, 12) gives the
    // device height of 12 logical units.
    const auto &m = LengthMatrix.m;
    return QPoint(Limited(m[0][0] * dx + m[0][1] * dy), Limited(m[1][0] * dx + m[1][1] * dy));
}

bool TCustomNZMetaFile::Upright() const
{
    // True for 0 and any whole multiple of 360, including -360; 90 is not upright.
    return std::fmod(double(Angle), 360.0) == 0.0;
}

int TCustomNZMetaFile::MaxDeviceLength() const
{
    // Four times the longer destination side plus 256, at most 2^20: a 1000 by 500 destination
    // allows 4256. Pens, fonts and images are capped by it.
    const qint64 side = std::max(std::abs(qint64(DestRight) - DestLeft), std::abs(qint64(DestBottom) - DestTop));
    return int(std::min<qint64>(side * 4 + 256, 1 << 20));
}

// ------------------------------------------------------- mapping records

void TCustomNZMetaFile::SetMapMode(quint32 mode)
{
    // Every mapping setter rebuilds the matrices at once, so later points use the new mapping.
    MapMode = int(mode);
    UpdateTransform();
}

void TCustomNZMetaFile::SetWindowOrigin(double x, double y)
{
    WindowOrgX = x;
    WindowOrgY = y;
    UpdateTransform();
}

void TCustomNZMetaFile::SetViewportOrigin(double x, double y)
{
    ViewportOrgX = x;
    ViewportOrgY = y;
    UpdateTransform();
}

void TCustomNZMetaFile::OffsetWindowOrigin(double dx, double dy)
{
    // Offsets go through the setters so that the transform is rebuilt.
    SetWindowOrigin(WindowOrgX + dx, WindowOrgY + dy);
}

void TCustomNZMetaFile::OffsetViewportOrigin(double dx, double dy)
{
    SetViewportOrigin(ViewportOrgX + dx, ViewportOrgY + dy);
}

void TCustomNZMetaFile::SetWindowExtent(double x, double y)
{
    SetExtentOf(WindowExtX, WindowExtY, x, y);
    UpdateTransform();
}

void TCustomNZMetaFile::SetViewportExtent(double x, double y)
{
    SetExtentOf(ViewportExtX, ViewportExtY, x, y);
    UpdateTransform();
}

void TCustomNZMetaFile::ScaleWindowExtent(double xNum, double xDenom, double yNum, double yDenom)
{
    ScaleExtentOf(WindowExtX, WindowExtY, xNum, xDenom, yNum, yDenom);
    UpdateTransform();
}

void TCustomNZMetaFile::ScaleViewportExtent(double xNum, double xDenom, double yNum, double yDenom)
{
    ScaleExtentOf(ViewportExtX, ViewportExtY, xNum, xDenom, yNum, yDenom);
    UpdateTransform();
}

// ------------------------------------------------- device-context records

void TCustomNZMetaFile::SetBackgroundMode(quint32 mode)
{
    // Only 2 is opaque; any other value, unknown ones included, is transparent.
    Canvas().SetBkMode(mode == 2 ? TBackgroundMode::Opaque : TBackgroundMode::Transparent);
}

void TCustomNZMetaFile::SetFillMode(quint32 mode)
{
    // Only 2 picks winding; anything else is alternate.
    Canvas().SetPolyFillMode(mode == 2 ? TFillMode::Winding : TFillMode::Alternate);
}

void TCustomNZMetaFile::SetMixMode(quint32 rop2)
{
    // Copy, invert, XOR and not-XOR are what the device draws; the other
    // mixes draw as copy.
    const TPenMode mode = rop2 == 7 ? TPenMode::Xor
        : rop2 == 10                ? TPenMode::NotXor
        : rop2 == 6                 ? TPenMode::Not
                                    : TPenMode::Copy;
    Canvas().Pen().setMode(mode);
}

void TCustomNZMetaFile::SetStretchMode(quint32 mode)
{
    // Only stored and carried through saved states; nothing here passes it to the canvas.
    m_stretchMode = int(mode);
}

void TCustomNZMetaFile::SetTextAlignment(quint32 align)
{
    // The reference-point bits only: text never moves the current position
    // here, and the reading order is the text's own.
    Canvas().SetTextAlign(align & 0x1E);
}

void TCustomNZMetaFile::SetTextColor(quint32 color)
{
    // The top byte is dropped. The colour reaches the font only when DrawText runs.
    m_textColor = color & 0xFFFFFF;
}

void TCustomNZMetaFile::SetBackgroundColor(quint32 color)
{
    // The top byte is dropped, as for the text colour.
    Canvas().SetBkColor(color & 0xFFFFFF);
}

void TCustomNZMetaFile::MoveTo(double x, double y)
{
    // Goes through PointMatrix, so the current position follows the placement and turn.
    const QPoint to = MapPoint(x, y);
    Canvas().MoveTo(to.x(), to.y());
}

void TCustomNZMetaFile::LineTo(double x, double y)
{
    const QPoint to = MapPoint(x, y);
    Canvas().LineTo(to.x(), to.y());
}

void TCustomNZMetaFile::FloodFill(double x, double y, quint32 color, bool surface)
{
    const QPoint at = MapPoint(x, y);
    // The flag chooses between filling the area of that colour and filling up to a border of that
    // colour.
    Canvas().ExtFloodFill(at.x(), at.y(), color & 0xFFFFFF, surface ? TFloodFill::Surface : TFloodFill::Border);
}

// ------------------------------------------------------------ the interface

void TCustomNZMetaFile::LoadFromStream(QIODevice &, qint64)
{
}

// The base class loads, saves, takes handles and draws nothing; TNZEMF overrides each of these.
void TCustomNZMetaFile::SaveToStream(QIODevice &) const
{
}

void TCustomNZMetaFile::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    // A failed open throws MetafileError with the device's error text; the file size tells
    // LoadFromStream how much to read.
    if (!file.open(QIODevice::ReadOnly))
        throw MetafileError(file.errorString());
    LoadFromStream(file, file.size());
}

void TCustomNZMetaFile::SaveToFile(const QString &fileName) const
{
    QFile file(fileName);
    // Truncate stops a shorter picture from leaving the old file's tail behind.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw MetafileError(file.errorString());
    SaveToStream(file);
}

void TCustomNZMetaFile::SetMetaFileHandle(const QByteArray &)
{
}

void TCustomNZMetaFile::Draw(TCanvas &, int, int, int, int, float)
{
}

// ----------------------------------------------------------------- playback

void TCustomNZMetaFile::BeginPlayback(TCanvas &canvas)
{
    // Everything playback may change is remembered so that EndPlayback can restore it; the two
    // calls must be paired.
    m_canvas = &canvas;
    m_caller.pen = canvas.Pen();
    m_caller.brush = canvas.Brush();
    m_caller.font = canvas.Font();
    m_caller.textAlign = canvas.textAlign();
    m_caller.bkMode = canvas.backgroundMode();
    m_caller.bkColor = canvas.backgroundColor();
    m_caller.fillMode = canvas.polyFillMode();
    m_caller.origin = canvas.viewportOrigin();
    m_caller.position = canvas.penPosition();
    m_caller.hadClip = canvas.hasClipRegion();
    m_caller.clip = canvas.clipRegion();

    // A fresh device context: black hairline pen, white brush, the system
    // font at the picture's scale. Text is drawn without cell background
    // unless the picture asks for it.
    canvas.setPen(TPen(clBlack, 1));
    canvas.setBrush(TBrush(clWhite));
    // 12 logical units through the current LengthMatrix, clamped to 1..MaxDeviceLength, so the
    // mapping must be set up before this call.
    TFont font(QStringLiteral("Arial"), -std::clamp(std::abs(MapLength(0, 12).y()), 1, MaxDeviceLength()));
    canvas.setFont(font);
    canvas.SetTextAlign(taLeft | taTop);
    canvas.SetBkMode(TBackgroundMode::Transparent);
    canvas.SetBkColor(clWhite);
    canvas.SetPolyFillMode(TFillMode::Alternate);
    // The object table, saved states and clip are emptied so nothing carries over from an earlier
    // playback.
    m_textColor = clBlack;
    m_stretchMode = 0;
    m_clip.reset();
    m_saved.clear();
    m_objects.clear();
}

void TCustomNZMetaFile::EndPlayback()
{
    // Does nothing without a preceding BeginPlayback, so a second call is harmless.
    if (!m_canvas)
        return;
    TCanvas &canvas = *m_canvas;
    // A path the picture left open is dropped instead of carrying into the caller's drawing.
    if (canvas.isInPath())
        canvas.AbortPath();
    canvas.setPen(m_caller.pen);
    canvas.setBrush(m_caller.brush);
    canvas.setFont(m_caller.font);
    canvas.SetTextAlign(m_caller.textAlign);
    canvas.SetBkMode(m_caller.bkMode);
    canvas.SetBkColor(m_caller.bkColor);
    canvas.SetPolyFillMode(m_caller.fillMode);
    canvas.SetViewportOrg(m_caller.origin);
    canvas.MoveTo(m_caller.position.x(), m_caller.position.y());
    // Puts the caller's clip back, or removes clipping if the caller had none.
    if (m_caller.hadClip)
        canvas.SelectClipRgn(m_caller.clip);
    else
        canvas.SelectClipRgn(nullptr);
    m_saved.clear();
    m_objects.clear();
    m_clip.reset();
    m_canvas = nullptr;
}

// ------------------------------------------------------------------ objects

TCustomNZMetaFile::MetaObject TCustomNZMetaFile::MetaObject::FromPen(TPen pen)
{
    // Each factory sets the kind tag that SelectObject switches on; the other members keep their
    // defaults.
    MetaObject object;
    object.kind = Kind::Pen;
    object.pen = std::move(pen);
    return object;
}

TCustomNZMetaFile::MetaObject TCustomNZMetaFile::MetaObject::FromBrush(TBrush brush)
{
    MetaObject object;
    object.kind = Kind::Brush;
    object.brush = std::move(brush);
    return object;
}

TCustomNZMetaFile::MetaObject TCustomNZMetaFile::MetaObject::FromFont(TFont font)
{
    MetaObject object;
    object.kind = Kind::Font;
    object.font = std::move(font);
    return object;
}

void TCustomNZMetaFile::PutObject(int index, MetaObject object)
{
    // Indices outside 0..m_objectCapacity-1 are ignored; an existing index is replaced by the new
    // object.
    if (index < 0 || index >= m_objectCapacity)
        return;
    m_objects[index] = std::move(object);
}

void TCustomNZMetaFile::DeleteObject(int index)
{
    m_objects.erase(index);
}

void TCustomNZMetaFile::SelectObject(int index)
{
    // An unknown index or an object of another kind changes nothing.
    const auto it = m_objects.find(index);
    if (it == m_objects.end())
        return;
    const MetaObject &object = it->second;
    switch (object.kind) {
    case MetaObject::Kind::Pen:
        Canvas().setPen(object.pen);
        break;
    case MetaObject::Kind::Brush:
        Canvas().setBrush(object.brush);
        break;
    case MetaObject::Kind::Font:
        Canvas().setFont(object.font);
        break;
    default:
        break;
    }
}

void TCustomNZMetaFile::SelectStockObject(int stock)
{
    // Brushes 0 to 4 run from white to black and 5 is hollow; pens 6 and 7 are white and black and
    // 8 is hollow; 18 and 19 select a white brush and black pen. Other numbers are ignored.
    TCanvas &canvas = Canvas();
    switch (stock) {
    case 0: // white, light grey, grey, dark grey, black brush
        canvas.setBrush(TBrush(clWhite));
        break;
    case 1:
        canvas.setBrush(TBrush(makeColor(192, 192, 192)));
        break;
    case 2:
        canvas.setBrush(TBrush(makeColor(128, 128, 128)));
        break;
    case 3:
        canvas.setBrush(TBrush(makeColor(64, 64, 64)));
        break;
    case 4:
        canvas.setBrush(TBrush(clBlack));
        break;
    case 5:
        canvas.setBrush(TBrush(clWhite, TBrushStyle::Clear));
        break;
    case 6:
        canvas.setPen(TPen(clWhite, 1));
        break;
    case 7:
        canvas.setPen(TPen(clBlack, 1));
        break;
    case 8:
        canvas.setPen(TPen(clBlack, 1, TPenStyle::Clear));
        break;
    case 18: // DC brush and pen
        canvas.setBrush(TBrush(clWhite));
        break;
    case 19:
        canvas.setPen(TPen(clBlack, 1));
        break;
    default:
        break;
    }
}

// ------------------------------------------------------------ saved states

TCustomNZMetaFile::DeviceState TCustomNZMetaFile::CurrentState() const
{
    // Dereferences m_canvas without a check, so it may only run between BeginPlayback and
    // EndPlayback.
    DeviceState state;
    state.pen = m_canvas->Pen();
    state.brush = m_canvas->Brush();
    state.font = m_canvas->Font();
    state.textColor = m_textColor;
    state.textAlign = m_canvas->textAlign();
    state.bkMode = m_canvas->backgroundMode();
    state.bkColor = m_canvas->backgroundColor();
    state.fillMode = m_canvas->polyFillMode();
    state.clip = m_clip;
    state.stretchMode = m_stretchMode;
    state.mapMode = MapMode;
    state.windowOrg = QPointF(WindowOrgX, WindowOrgY);
    state.windowExt = QPointF(WindowExtX, WindowExtY);
    state.viewportOrg = QPointF(ViewportOrgX, ViewportOrgY);
    state.viewportExt = QPointF(ViewportExtX, ViewportExtY);
    state.world = World;
    return state;
}

// The mapping fields are written first and the matrices rebuilt, then the clip is reapplied over
// the caller's clip.
void TCustomNZMetaFile::ApplyState(const DeviceState &state)
{
    m_canvas->setPen(state.pen);
    m_canvas->setBrush(state.brush);
    m_canvas->setFont(state.font);
    m_textColor = state.textColor;
    m_canvas->SetTextAlign(state.textAlign);
    m_canvas->SetBkMode(state.bkMode);
    m_canvas->SetBkColor(state.bkColor);
    m_canvas->SetPolyFillMode(state.fillMode);
    m_clip = state.clip;
    m_stretchMode = state.stretchMode;
    MapMode = state.mapMode;
    WindowOrgX = state.windowOrg.x();
    WindowOrgY = state.windowOrg.y();
    WindowExtX = state.windowExt.x();
    WindowExtY = state.windowExt.y();
    ViewportOrgX = state.viewportOrg.x();
    ViewportOrgY = state.viewportOrg.y();
    ViewportExtX = state.viewportExt.x();
    ViewportExtY = state.viewportExt.y();
    World = state.world;
    UpdateTransform();
    ApplyClip();
}

void TCustomNZMetaFile::SaveDC()
{
    // At most 4096 states are kept; further saves are ignored.
    if (m_saved.size() < kMaxSavedStates)
        m_saved.push_back(CurrentState());
}

void TCustomNZMetaFile::RestoreDC(int which)
{
    // A negative value counts back from the newest state: -1 with three saved gives keep 2,
    // restoring the newest and leaving two. A positive value is a 1-based position: 1 restores the
    // first state and clears the stack. Zero or an out-of-range value is ignored.
    std::size_t keep = 0;
    if (which < 0) {
        const std::size_t back = std::size_t(-qint64(which));
        if (back > m_saved.size())
            return;
        keep = m_saved.size() - back;
    } else if (which > 0) {
        if (std::size_t(which) > m_saved.size())
            return;
        keep = std::size_t(which) - 1;
    } else {
        return;
    }
    // Copied before resize, because resize destroys the element being restored.
    const DeviceState state = m_saved[keep];
    m_saved.resize(keep);
    ApplyState(state);
}

// ----------------------------------------------------------------- clipping

void TCustomNZMetaFile::ApplyClip()
{
    // Without a picture clip, the caller's clip, or no clip at all, is in force.
    if (!m_clip) {
        if (m_caller.hadClip)
            m_canvas->SelectClipRgn(m_caller.clip);
        else
            m_canvas->SelectClipRgn(nullptr);
        return;
    }
    // The picture can never draw outside the clip the caller had.
    m_canvas->SelectClipRgn(
        m_caller.hadClip ? m_caller.clip.combined(*m_clip, TRegionCombine::And) : *m_clip);
}

void TCustomNZMetaFile::ClipToRegion(const Region &region, TRegionCombine how)
{
    // With no clip yet, combines against the whole plane, so excluding a rectangle leaves
    // everything else. Copy replaces the clip outright.
    const Region current = m_clip ? *m_clip : Everything();
    m_clip = how == TRegionCombine::Copy ? region : current.combined(region, how);
    ApplyClip();
}

void TCustomNZMetaFile::OffsetClip(double dx, double dy)
{
    // Nothing to move without a clip. The offset is a length, so it is scaled but not shifted by
    // origins.
    if (!m_clip)
        return;
    const QPoint by = MapLength(dx, dy);
    m_clip = m_clip->translated(by.x(), by.y());
    ApplyClip();
}

QRect TCustomNZMetaFile::DeviceBounds() const
{
    // The printable area of the device, or an empty rectangle without a canvas.
    if (!m_canvas)
        return QRect();
    const DeviceCaps caps = m_canvas->deviceCaps();
    return QRect(QPoint(0, 0), caps.printableSize);
}

Region TCustomNZMetaFile::RectsRegion(const std::vector<QRectF> &rects) const
{
    // The mapped rectangles are shifted by the canvas viewport origin, so the region sits where
    // drawing lands.
    const QPoint origin = m_canvas ? m_canvas->viewportOrigin() : QPoint();
    // With no turn and no shear, rectangles stay axis-aligned device rectangles and the fast path
    // applies.
    if (Upright() && PointMatrix.m[0][1] == 0 && PointMatrix.m[1][0] == 0) {
        QList<QRect> deviceRects;
        deviceRects.reserve(qsizetype(rects.size()));
        for (const QRectF &r : rects) {
            const QPoint a = MapPoint(r.left(), r.top());
            const QPoint b = MapPoint(r.right(), r.bottom());
            // Corners are ordered because a y-up mapping puts b above a; empty rectangles are
            // dropped.
            const Region one = Region::rectangle(
                std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y()));
            if (!one.isEmpty())
                deviceRects.append(one.boundingRect());
        }
        QRegion region;
        region.setRects(deviceRects.constData(), int(deviceRects.size()));
        return Region(region).translated(origin.x(), origin.y());
    }
    // Turned rectangles become one polygon set scanned once: adding them up
    // region by region costs the square of the rows they cover. Every quad
    // runs the same way round, so the non-zero rule gives their union.
    const std::size_t count = std::min(rects.size(), kMaxTurnedRects);
    std::vector<QPoint> corners;
    corners.reserve(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const QRectF &r = rects[i];
        std::array<QPoint, 4> quad { MapPoint(r.left(), r.top()), MapPoint(r.right(), r.top()),
            MapPoint(r.right(), r.bottom()), MapPoint(r.left(), r.bottom()) };
        // The cross product's sign gives the quad's turning direction; swapping corners 1 and 3
        // reverses it, so all quads run the same way round.
        const qint64 twiceArea = qint64(quad[1].x() - quad[0].x()) * (quad[2].y() - quad[0].y())
            - qint64(quad[2].x() - quad[0].x()) * (quad[1].y() - quad[0].y());
        if (twiceArea < 0)
            std::swap(quad[1], quad[3]);
        corners.insert(corners.end(), quad.begin(), quad.end());
    }
    const std::vector<int> counts(count, 4);
    // Bounds are shifted by the negative origin because the points are not yet shifted.
    return Region::polyPolygon(corners, counts, TFillMode::Winding, DeviceBounds().translated(-origin))
        .translated(origin.x(), origin.y());
}

void TCustomNZMetaFile::ClipToRect(double left, double top, double right, double bottom, bool exclude)
{
    // Exclude removes the rectangle from the current clip; otherwise the clip is narrowed to it.
    const Region rect = RectsRegion({ QRectF(QPointF(left, top), QPointF(right, bottom)) });
    ClipToRegion(rect, exclude ? TRegionCombine::Diff : TRegionCombine::And);
}

// ------------------------------------------------------- pens, brushes, fonts

TPen TCustomNZMetaFile::MakePen(int style, double width, TColor color) const
{
    static constexpr TPenStyle kStyles[] = { TPenStyle::Solid, TPenStyle::Dash, TPenStyle::Dot,
        TPenStyle::DashDot, TPenStyle::DashDotDot, TPenStyle::Clear, TPenStyle::InsideFrame };
    // The low four bits index the style table; values 7 to 15 draw solid.
    const int kind = style & 0x0F;
    const TPenStyle penStyle = kind < 7 ? kStyles[kind] : TPenStyle::Solid;
    const QPoint mapped = MapLength(width, width);
    // The width is mapped on both axes and averaged, then capped: a width mapping to (20, 10)
    // gives 15 pixels, and 0 stays 0.
    const int pixels = std::min((std::abs(mapped.x()) + std::abs(mapped.y())) / 2, MaxDeviceLength());
    return TPen(color & 0xFFFFFF, pixels, penStyle);
}

TBrush TCustomNZMetaFile::MakeBrush(int style, TColor color, int hatch) const
{
    static constexpr TBrushStyle kHatches[] = { TBrushStyle::Horizontal, TBrushStyle::Vertical,
        TBrushStyle::FDiagonal, TBrushStyle::BDiagonal, TBrushStyle::Cross, TBrushStyle::DiagCross };
    // Style 1 is hollow; 2 uses hatch 0..5, with other hatches drawing solid; any other style is
    // solid.
    switch (style) {
    case 1:
        return TBrush(color & 0xFFFFFF, TBrushStyle::Clear);
    case 2:
        return TBrush(color & 0xFFFFFF, hatch >= 0 && hatch < 6 ? kHatches[hatch] : TBrushStyle::Solid);
    default:
        return TBrush(color & 0xFFFFFF);
    }
}

TBrush TCustomNZMetaFile::MakePatternBrush(const QImage &pattern)
{
    // Brush patterns are small tiles: a larger one is taken for damage.
    TBrush brush(clBlack);
    // A null pattern, or one over 256 pixels on a side, leaves a plain black brush.
    if (!pattern.isNull() && pattern.width() <= 256 && pattern.height() <= 256)
        brush.setBitmap(pattern);
    return brush;
}

TFont TCustomNZMetaFile::MakeFont(const QString &name, double height, double width, int escapement,
    int orientation, int weight, bool italic, bool underline, bool strikeOut, bool wide)
{
    const int limit = MaxDeviceLength();
    // A zero height uses 12 logical units; the pixel size is clamped to 1..MaxDeviceLength and
    // keeps the sign of the logical height. An empty name becomes Arial, and longer names are cut
    // to 32 characters.
    int pixels = std::abs(MapLength(0, height).y());
    if (height == 0)
        pixels = std::abs(MapLength(0, 12).y());
    pixels = std::clamp(pixels, 1, limit);
    TFont font(name.isEmpty() ? QStringLiteral("Arial") : name.left(32), height > 0 ? pixels : -pixels);
    TFontStyles style;
    // Weights of 600 and above count as bold.
    if (weight >= 600)
        style |= TFontStyle::Bold;
    if (italic)
        style |= TFontStyle::Italic;
    if (underline)
        style |= TFontStyle::Underline;
    if (strikeOut)
        style |= TFontStyle::StrikeOut;
    font.setStyle(style);

    // The turn of the picture; text runs along the escapement,
    // counter-clockwise on the screen.
    const double turn = Angle;
    // The picture's turn in tenths of a degree is subtracted: a turn of 90 with escapement 0 gives
    // -900. Without the wide flag, orientation follows escapement.
    const int tenths = RoundHalfEven(turn * 10);
    font.setEscapement(escapement - tenths);
    font.setOrientation(wide ? orientation - tenths : escapement - tenths);

    if (width != 0) {
        // A given width is mapped horizontally and capped.
        font.setWidth(std::min(std::abs(MapLength(width, 0).x()), limit));
    } else if (m_canvas) {
        // No width given: the face's own width, stretched as the picture is.
        const double across = ColumnLength(LengthMatrix, 0);
        const double down = ColumnLength(LengthMatrix, 1);
        // Only when the axes are scaled unequally by more than 1%: the average character width is
        // measured with this font, the previous font is put back, and the width is scaled by
        // across over down, so natural 7 with across 2 and down 1 becomes 14.
        if (down > 0 && std::abs(across / down - 1) > 0.01) {
            const TFont previous = m_canvas->Font();
            m_canvas->setFont(font);
            const int natural = m_canvas->GetTextMetrics().aveCharWidth;
            m_canvas->setFont(previous);
            font.setWidth(std::min(RoundHalfEven(natural * across / down), limit));
        }
    }
    return font;
}

// ------------------------------------------------------------------- shapes

namespace {

// The fraction of the radius at which DrawEllipse puts the control points of each quarter-arc
// Bézier.
constexpr double kQuarterArc = 0.5522847498;

} // namespace

void TCustomNZMetaFile::DrawEllipse(double left, double top, double right, double bottom)
{
    const double cx = (left + right) / 2;
    const double cy = (top + bottom) / 2;
    const double rx = (right - left) / 2;
    const double ry = (bottom - top) / 2;
    const double kx = rx * kQuarterArc;
    const double ky = ry * kQuarterArc;
    // A start point and four cubic segments of three points each, going from the left point to the
    // top, right, bottom and back to the left.
    const QPointF logical[13] = { { cx - rx, cy }, { cx - rx, cy - ky }, { cx - kx, cy - ry }, { cx, cy - ry },
        { cx + kx, cy - ry }, { cx + rx, cy - ky }, { cx + rx, cy }, { cx + rx, cy + ky }, { cx + kx, cy + ry },
        { cx, cy + ry }, { cx - kx, cy + ry }, { cx - rx, cy + ky }, { cx - rx, cy } };
    std::array<QPoint, 13> points;
    for (int i = 0; i < 13; ++i)
        points[i] = MapPoint(logical[i].x(), logical[i].y());
    TCanvas &canvas = Canvas();
    // Inside an open path the ellipse only adds a figure; otherwise it builds its own path, then
    // strokes and fills it with the current pen and brush.
    if (canvas.isInPath()) {
        canvas.PolyBezier(points);
        canvas.CloseFigure();
        return;
    }
    canvas.BeginPath();
    canvas.PolyBezier(points);
    canvas.CloseFigure();
    canvas.EndPath();
    canvas.StrokeAndFillPath();
}

void TCustomNZMetaFile::DrawRectangle(double left, double top, double right, double bottom)
{
    // A polygon of four mapped corners, so the rectangle turns with the picture.
    const std::vector<QPoint> points { MapPoint(left, top), MapPoint(right, top), MapPoint(right, bottom),
        MapPoint(left, bottom) };
    DrawPolygon(points);
}

void TCustomNZMetaFile::DrawRoundRect(
    double left, double top, double right, double bottom, double cornerW, double cornerH)
{
    // Ordered edges keep the corner radii below non-negative.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // The corner width and height are the diameters of the corner ellipse.
    const double a = std::min(std::abs(cornerW) / 2, (right - left) / 2);
    const double b = std::min(std::abs(cornerH) / 2, (bottom - top) / 2);
    // Control-point distance from the corner: a radius of 10 puts it about 4.48 inside.
    const double ka = a * (1 - kQuarterArc);
    const double kb = b * (1 - kQuarterArc);
    std::vector<QPointF> logical;
    // A straight edge becomes a Bézier with control points on its ends, so the whole outline is
    // one PolyBezier of 1 + 4 * 6 = 25 points.
    const auto line = [&logical](QPointF to) {
        const QPointF from = logical.back();
        logical.push_back(from);
        logical.push_back(to);
        logical.push_back(to);
    };
    const auto corner = [&logical](QPointF c1, QPointF c2, QPointF to) {
        logical.push_back(c1);
        logical.push_back(c2);
        logical.push_back(to);
    };
    logical.push_back({ left + a, top });
    line({ right - a, top });
    corner({ right - ka, top }, { right, top + kb }, { right, top + b });
    line({ right, bottom - b });
    corner({ right, bottom - kb }, { right - ka, bottom }, { right - a, bottom });
    line({ left + a, bottom });
    corner({ left + ka, bottom }, { left, bottom - kb }, { left, bottom - b });
    line({ left, top + b });
    corner({ left, top + kb }, { left + ka, top }, { left + a, top });
    std::vector<QPoint> points;
    points.reserve(logical.size());
    for (const QPointF &p : logical)
        points.push_back(MapPoint(p.x(), p.y()));
    TCanvas &canvas = Canvas();
    // Opens its own path only when none is open, just as DrawEllipse does.
    const bool own = !canvas.isInPath();
    if (own)
        canvas.BeginPath();
    canvas.PolyBezier(points);
    canvas.CloseFigure();
    if (own) {
        canvas.EndPath();
        canvas.StrokeAndFillPath();
    }
}

std::vector<QPoint> TCustomNZMetaFile::ArcPoints(
    double cx, double cy, double rx, double ry, double from, double sweep) const
{
    // Steps small enough that the chord stays within 0.7 pixels of the arc.
    const QPoint radius = MapLength(rx, ry);
    const double r = std::max({ 1.0, double(std::abs(radius.x())), double(std::abs(radius.y())) });
    // A chord over angle t sags about r * t^2 / 8, so t = 2 * sqrt(1.4 / r) keeps the sag at 0.7.
    // For r 100 the step is about 0.237, and a full turn needs 27 segments. The count is clamped
    // to 2..4096, giving one more point than segments; the reserve leaves room for Pie's centre.
    const double step = 2 * std::sqrt(2 * 0.7 / r);
    const int segments = int(std::clamp(std::ceil(std::abs(sweep) / step), 2.0, 4096.0));
    std::vector<QPoint> points;
    points.reserve(std::size_t(segments) + 2);
    for (int i = 0; i <= segments; ++i) {
        const double t = from + sweep * i / segments;
        points.push_back(MapPoint(cx + rx * std::cos(t), cy + ry * std::sin(t)));
    }
    return points;
}

void TCustomNZMetaFile::DrawArc(ArcKind kind, double left, double top, double right, double bottom,
    double x1, double y1, double x2, double y2)
{
    const double cx = (left + right) / 2;
    const double cy = (top + bottom) / 2;
    const double rx = (right - left) / 2;
    const double ry = (bottom - top) / 2;
    // A flat box draws nothing.
    if (rx == 0 || ry == 0)
        return;
    // Parameter angles of the rays through the start and end points. The
    // arc runs counter-clockwise on the page from start to end, which is
    // from end to start with growing angle in y-down coordinates.
    const double start = std::atan2((y1 - cy) / ry, (x1 - cx) / rx);
    const double end = std::atan2((y2 - cy) / ry, (x2 - cx) / rx);
    // The sweep is forced into (0, 2π]: equal start and end give a full ellipse, and start 0 with
    // end -π/2 gives π/2.
    double sweep = start - end;
    while (sweep <= 1e-9)
        sweep += 2 * std::numbers::pi;
    // The points run from the end ray to the start ray.
    std::vector<QPoint> points = ArcPoints(cx, cy, rx, ry, end, sweep);
    TCanvas &canvas = Canvas();
    switch (kind) {
    case ArcKind::Arc:
        canvas.Polyline(points);
        break;
    case ArcKind::ArcTo:
        // ArcTo is reversed to run from start to end, continuing from the current position.
        std::reverse(points.begin(), points.end());
        DrawPolylineTo(std::move(points));
        break;
    case ArcKind::Chord:
        DrawPolygon(points);
        break;
    case ArcKind::Pie:
        // The centre closes the wedge.
        points.push_back(MapPoint(cx, cy));
        DrawPolygon(points);
        break;
    }
}

void TCustomNZMetaFile::DrawPolygon(const std::vector<QPoint> &points)
{
    // Fewer than two points draw nothing.
    if (points.size() < 2)
        return;
    Canvas().Polygon(points);
}

void TCustomNZMetaFile::DrawPolyline(const std::vector<QPoint> &points)
{
    Canvas().Polyline(points);
}

void TCustomNZMetaFile::DrawPolylineTo(std::vector<QPoint> points)
{
    if (points.empty())
        return;
    TCanvas &canvas = Canvas();
    // Inside a path, each point extends the path; outside one, the line runs from the pen
    // position, which then moves to the last point as LineTo would.
    if (canvas.isInPath()) {
        for (const QPoint &p : points)
            canvas.LineTo(p.x(), p.y());
        return;
    }
    points.insert(points.begin(), canvas.penPosition());
    canvas.Polyline(points);
    canvas.MoveTo(points.back().x(), points.back().y());
}

void TCustomNZMetaFile::DrawText(double x, double y, const QString &text, unsigned options, const QRect &rect,
    const std::vector<int> &advances)
{
    TCanvas &canvas = Canvas();
    // Empty text is still drawn when the opaque flag asks for the rectangle to be filled.
    if (text.isEmpty() && !(options & etoOpaque))
        return;
    const QPoint at = MapPoint(x, y);
    // The text colour goes onto the font just before each output.
    canvas.Font().setColor(m_textColor);
    // Opaque and clipping rectangles are upright device boxes: without a turn only.
    const unsigned kept = Upright() ? (options & (etoOpaque | etoClipped)) : 0;
    canvas.ExtTextOut(at.x(), at.y(), kept, rect, text, advances);
}

void TCustomNZMetaFile::DrawImage(const QRect &target, const QImage &image, const QRect &source)
{
    // Null images and zero-size targets are skipped; negative sizes pass, and so flip the image.
    // Targets longer than MaxDeviceLength are skipped.
    if (image.isNull() || target.width() == 0 || target.height() == 0)
        return;
    const int limit = MaxDeviceLength();
    if (std::abs(target.width()) > limit || std::abs(target.height()) > limit)
        return;
    Canvas().StretchDIBits(target, image, source);
}

QRect TCustomNZMetaFile::MapRect(double x, double y, double w, double h) const
{
    const QPoint a = MapPoint(x, y);
    const QPoint b = MapPoint(x + w, y + h);
    // Not normalised: in a y-up mapping the height comes out negative, unlike MapTextBox.
    return QRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y());
}

QRect TCustomNZMetaFile::MapTextBox(double left, double top, double right, double bottom) const
{
    // The box's right and bottom edges lie outside it.
    const QPoint a = MapPoint(left, top);
    const QPoint b = MapPoint(right, bottom);
    // QRect corners are inclusive, so one is taken off: (10, 10) to (20, 20) gives a box 10 wide
    // covering 10..19.
    return QRect(a, b - QPoint(1, 1)).normalized();
}
