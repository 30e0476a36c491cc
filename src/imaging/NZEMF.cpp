/*
 * Reads an enhanced metafile's bytes and plays its records onto a canvas. LoadFromStream,
 * SetMetaFileHandle and PasteFromClipboard all end in TakeBytes. It checks the header, keeps the
 * bytes, and derives the source rectangle in device pixels from the header's frame and device
 * size. Draw places the picture, recomputes that rectangle, sets the world-transform state and
 * walks the records inside Playback. PlayRecord decodes each record by its type and hands it to
 * the mapping, object-table, clipping and drawing helpers of TNZEMF or straight to the canvas;
 * most records are skipped when shorter than the fields they need.
 */
#include "imaging/NZEMF.h"

#include "core/Rounding.h"
#include "imaging/NZWMF.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Points of a flattened cubic Bezier after its start, for paths that must
// continue the current figure.
void FlattenBezier(QPoint p0, QPoint p1, QPoint p2, QPoint p3, std::vector<QPoint> &out)
{
    // The length of the control polygon sets the number of straight pieces: one per 3 units, at
    // least 1 and at most 64. A polygon 30 units long gives 10 points, at t = 0.1 up to 1.
    const double length = std::hypot(p1.x() - p0.x(), p1.y() - p0.y()) + std::hypot(p2.x() - p1.x(), p2.y() - p1.y())
        + std::hypot(p3.x() - p2.x(), p3.y() - p2.y());
    const int steps = int(std::clamp(length / 3, 1.0, 64.0));
    // Starting at i = 1 leaves out p0, which is already the figure's current point. At t = 1 only
    // d is non-zero, so the last point is exactly p3.
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back(QPoint(RoundHalfEven(a * p0.x() + b * p1.x() + c * p2.x() + d * p3.x()),
            RoundHalfEven(a * p0.y() + b * p1.y() + c * p2.y() + d * p3.y())));
    }
}

TRegionCombine CombineMode(quint32 mode)
{
    // Values other than 1 to 4 fall back to Copy.
    switch (mode) {
    case 1:
        return TRegionCombine::And;
    case 2:
        return TRegionCombine::Or;
    case 3:
        return TRegionCombine::Xor;
    case 4:
        return TRegionCombine::Diff;
    default:
        return TRegionCombine::Copy;
    }
}

bool Finite(std::initializer_list<float> values)
{
    // Rejects NaN, infinities and any value whose magnitude is 1e7 or more.
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v) && std::abs(v) < 1e7f; });
}

// Object indexes above the signed range are kept out of the table by the
// table's own bound.
int ObjectIndex(quint32 index)
{
    // Indexes of 0x80000000 and above become 0x7FFFFFFF instead of turning negative in the cast.
    return int(std::min<quint32>(index, 0x7FFFFFFF));
}

// Records that only set one value or one point of the device context, or
// only call the device's path, a table line each, so that the switch below
// keeps the records with more to decode.
struct ValueRecord
{
    quint32 type;
    void (TNZEMF::*set)(quint32);
};

struct PointRecord
{
    quint32 type;
    void (TNZEMF::*set)(double, double);
};

struct PathRecord
{
    quint32 type;
    void (TCanvas::*call)();
};

} // namespace

// ------------------------------------------------------------------ loading

int TNZEMF::Height() const
{
    // An empty picture reports 1 rather than 0, here and in Width.
    return m_data.isEmpty() ? 1 : SourceBottom - SourceTop;
}

int TNZEMF::Width() const
{
    return m_data.isEmpty() ? 1 : SourceRight - SourceLeft;
}

void TNZEMF::LoadFromStream(QIODevice &stream, qint64)
{
    m_data.clear();
    // The header is read alone first, so a stream of another kind is rejected before the rest is
    // read. A rejected load leaves the picture empty, because m_data is already cleared.
    m_header = stream.read(HeaderBytes);
    const MetaBytes header(m_header.constData(), m_header.size());
    // The record type at offset 0 must be 1, the signature must sit at offset 40, and offset 48
    // holds the file's total size.
    if (m_header.size() < HeaderBytes || header.U32(0) != 1 || header.U32(40) != Signature)
        throw MetafileError(MetafileErrors::WrongEmf());
    // The whole file as its header counts it, or what the stream still
    // holds when the count is larger: never more than is there.
    const qint64 total = header.U32(48);
    // A sequential device only tells what it has available; other devices give size minus
    // position. If the header claims 10,000 bytes but only 6,000 follow the header, only those
    // 6,000 are read.
    const qint64 remaining = stream.isSequential() ? stream.bytesAvailable() : stream.size() - stream.pos();
    if (total < HeaderBytes)
        throw MetafileError(MetafileErrors::WrongEmf());
    QByteArray bytes = m_header + stream.read(std::min(total - HeaderBytes, std::max<qint64>(remaining, 0)));
    // TakeBytes checks the joined bytes again, so the same rules hold for every way of loading.
    TakeBytes(bytes);
}

void TNZEMF::TakeBytes(const QByteArray &bytes)
{
    m_data.clear();
    const MetaBytes all(bytes.constData(), bytes.size());
    if (bytes.size() < HeaderBytes || all.U32(0) != 1 || all.U32(40) != Signature)
        throw MetafileError(MetafileErrors::WrongEmf());
    const qint64 total = all.U32(48);
    if (total < HeaderBytes)
        throw MetafileError(MetafileErrors::WrongEmf());
    // Bytes past the header's total are dropped. A shorter array is kept as it is, and playback
    // stops where its records run out.
    m_data = bytes.left(std::min<qint64>(total, bytes.size()));
    m_header = m_data.left(HeaderBytes);
    // The frame's corners at offsets 24 and 32 are read by SetSourceRect as hundredths of a
    // millimetre.
    m_frame = QRect(QPoint(all.I32(24), all.I32(28)), QPoint(all.I32(32), all.I32(36)));
    m_devicePixels = QSize(all.I32(72), all.I32(76));
    m_deviceMM = QSize(all.I32(80), all.I32(84));
    // A zero or negative device size in pixels or millimetres is replaced by a fixed default, so
    // the per-millimetre divisions in SetSourceRect never divide by zero.
    if (m_devicePixels.width() <= 0 || m_devicePixels.height() <= 0 || m_deviceMM.width() <= 0
        || m_deviceMM.height() <= 0) {
        m_devicePixels = QSize(96, 96);
        m_deviceMM = QSize(254, 254) / 10;
    }
    SetSourceRect();
}

void TNZEMF::SetSourceRect()
{
    // Pixels per millimetre on each axis. With 1000 pixels over 250 mm this is 4, and a frame edge
    // of 2540 (25.4 mm) maps to 101.6, rounded to 102.
    const double px = double(m_devicePixels.width()) / m_deviceMM.width();
    const double py = double(m_devicePixels.height()) / m_deviceMM.height();
    FixedUnitX = px;
    FixedUnitY = py;
    SourceLeft = RoundHalfEven(m_frame.left() / 100.0 * px);
    SourceRight = RoundHalfEven(m_frame.right() / 100.0 * px);
    SourceTop = RoundHalfEven(m_frame.top() / 100.0 * py);
    SourceBottom = RoundHalfEven(m_frame.bottom() / 100.0 * py);
    // Some writers give a frame that misses the drawing; the bounds of what
    // was drawn (device pixels) are taken then, when they are usable.
    const MetaBytes all(m_data.constData(), m_data.size());
    // Coordinates far beyond any picture are cut, so that sizes stay integers.
    static constexpr qint32 kLimit = 1 << 28;
    // With every coordinate within 2^28, differences such as right minus left stay inside a 32-bit
    // int.
    const auto limited = [](qint32 v) { return std::clamp(v, -kLimit, kLimit); };
    SourceLeft = limited(SourceLeft);
    SourceTop = limited(SourceTop);
    SourceRight = limited(SourceRight);
    SourceBottom = limited(SourceBottom);
    const QRect bounds(QPoint(limited(all.I32(8)), limited(all.I32(12))), QPoint(limited(all.I32(16)), limited(all.I32(20))));
    // A QRect built from two corners includes both, so one is taken off the exclusive right and
    // bottom edges to compare like with like.
    const QRect frame(QPoint(SourceLeft, SourceTop), QPoint(SourceRight - 1, SourceBottom - 1));
    const qint64 boundsArea = qint64(bounds.width()) * bounds.height();
    const QRect common = bounds.intersected(frame.normalized());
    // The frame counts as missing when it covers less than half of the drawn bounds. Bounds of 100
    // x 100 that share only 40 x 100 with the frame give 2 x 4000 < 10000, so the bounds are used.
    const bool frameMissesDrawing = bounds.isValid() && boundsArea > 0
        && qint64(common.width()) * common.height() * 2 < boundsArea;
    if (SourceRight == SourceLeft || SourceBottom == SourceTop || frameMissesDrawing) {
        // Without usable bounds, the frame-based edges stay, even when they are empty.
        if (!bounds.isValid())
            return;
        SourceLeft = bounds.left();
        SourceTop = bounds.top();
        // Adding one turns the inclusive QRect corners back into exclusive edges.
        SourceRight = bounds.right() + 1;
        SourceBottom = bounds.bottom() + 1;
    }
}

void TNZEMF::SaveToStream(QIODevice &stream) const
{
    stream.write(m_data);
}

void TNZEMF::SetMetaFileHandle(const QByteArray &enhancedMetafile)
{
    m_data.clear();
    TakeBytes(enhancedMetafile);
}

void TNZEMF::PasteFromClipboard()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    // The two MIME types are tried in this order, and the first one present is taken.
    for (const char *type : { "image/x-emf", "image/emf" }) {
        if (mime && mime->hasFormat(QLatin1String(type))) {
            SetMetaFileHandle(mime->data(QLatin1String(type)));
            return;
        }
    }
    // Also reached when there is no clipboard or it holds no data.
    throw MetafileError(MetafileErrors::NoClipboardMetafile());
}

// ------------------------------------------------------------------ drawing

void TNZEMF::Draw(TCanvas &canvas, int cx, int cy, int w, int h, float angle)
{
    if (m_data.isEmpty())
        return;
    PlaceAt(cx, cy, w, h, angle);
    // Recomputed on each draw; it also sets FixedUnitX and FixedUnitY.
    SetSourceRect();
    // Enhanced metafiles are played with their world transform in force,
    // as the system's own playback does.
    GraphicsMode = 2;
    WorldScalesLengths = true;
    MapMode = 1;
    const MetaBytes data(m_data.constData(), m_data.size());
    m_dataSize = m_data.size();
    // The 16-bit count at offset 56 becomes the bound of the object table that ObjectIndex relies
    // on.
    m_objectCapacity = data.U16(56);
    UpdateTransform();
    Playback(canvas, [&] { Play(data); });
}

void TNZEMF::Play(const MetaBytes &data)
{
    qint64 pos = 0;
    // Each record starts with its 32-bit type and its 32-bit size in bytes.
    while (data.Fits(pos, 8)) {
        const quint32 type = data.U32(pos);
        const qint64 size = data.U32(pos + 4);
        // A size below 8 could not cover those two fields and could leave pos where it is. A size
        // beyond the data would run past it. Either one ends playback.
        if (size < 8 || size > data.Size() - pos)
            break;
        // Type 14 ends playback even when more bytes follow.
        if (type == 14)
            break;
        PlayRecord(type, data.Sub(pos, size));
        pos += size;
    }
}

void TNZEMF::PlayRecord(quint32 type, const MetaBytes &r)
{
    // The three tables are searched before the switch. A match returns at once, whether or not the
    // record was long enough.
    static constexpr ValueRecord kValueRecords[] = {
        { 17, &TNZEMF::SetMapMode }, // SETMAPMODE
        { 18, &TNZEMF::SetBackgroundMode }, // SETBKMODE
        { 19, &TNZEMF::SetFillMode }, // SETPOLYFILLMODE
        { 20, &TNZEMF::SetMixMode }, // SETROP2
        { 21, &TNZEMF::SetStretchMode }, // SETSTRETCHBLTMODE
        { 22, &TNZEMF::SetTextAlignment }, // SETTEXTALIGN
        { 24, &TNZEMF::SetTextColor }, // SETTEXTCOLOR
        { 25, &TNZEMF::SetBackgroundColor }, // SETBKCOLOR
    };
    static constexpr PointRecord kPointRecords[] = {
        { 9, &TNZEMF::SetWindowExtent }, // SETWINDOWEXTEX
        { 10, &TNZEMF::SetWindowOrigin }, // SETWINDOWORGEX
        { 11, &TNZEMF::SetViewportExtent }, // SETVIEWPORTEXTEX
        { 12, &TNZEMF::SetViewportOrigin }, // SETVIEWPORTORGEX
        { 26, &TNZEMF::OffsetClip }, // OFFSETCLIPRGN
        { 27, &TNZEMF::MoveTo }, // MOVETOEX
        { 54, &TNZEMF::LineTo }, // LINETO
    };
    static constexpr PathRecord kPathRecords[] = {
        { 59, &TCanvas::BeginPath }, // BEGINPATH
        { 60, &TCanvas::EndPath }, // ENDPATH
        { 61, &TCanvas::CloseFigure }, // CLOSEFIGURE
        { 62, &TCanvas::FillPath }, // FILLPATH
        { 63, &TCanvas::StrokeAndFillPath }, // STROKEANDFILLPATH
        { 64, &TCanvas::StrokePath }, // STROKEPATH
        { 68, &TCanvas::AbortPath }, // ABORTPATH
    };
    TCanvas &canvas = Canvas();
    const qint64 n = r.Size();
    for (const ValueRecord &record : kValueRecords) {
        if (record.type == type) {
            // 12 bytes: the 8-byte type and size, plus one 32-bit value.
            if (n >= 12)
                (this->*record.set)(r.U32(8));
            return;
        }
    }
    for (const PointRecord &record : kPointRecords) {
        if (record.type == type) {
            // 16 bytes: the 8-byte type and size, plus two 32-bit coordinates.
            if (n >= 16)
                (this->*record.set)(r.I32(8), r.I32(12));
            return;
        }
    }
    for (const PathRecord &record : kPathRecords) {
        if (record.type == type) {
            (canvas.*record.call)();
            return;
        }
    }
    // Rectangle records need 24 bytes: four 32-bit edges after the 8-byte type and size.
    const auto rect = [&](auto draw) {
        if (n >= 24)
            draw(double(r.I32(8)), double(r.I32(12)), double(r.I32(16)), double(r.I32(20)));
    };
    switch (type) {
    case 31: // SCALEVIEWPORTEXTEX
        if (n >= 24)
            ScaleViewportExtent(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
        break;
    case 32: // SCALEWINDOWEXTEX
        if (n >= 24)
            ScaleWindowExtent(r.I32(8), r.I32(12), r.I32(16), r.I32(20));
        break;
    case 35: // SETWORLDTRANSFORM
    case 36: { // MODIFYWORLDTRANSFORM
        if (n < 32)
            break;
        const float m11 = r.F32(8), m12 = r.F32(12), m21 = r.F32(16), m22 = r.F32(20), dx = r.F32(24), dy = r.F32(28);
        if (!Finite({ m11, m12, m21, m22, dx, dy }))
            break;
        // The six values are placed as a 3 x 3 matrix, with dx and dy in the last column.
        const TMatrix3 x { { { m11, m21, dx }, { m12, m22, dy }, { 0, 0, 1 } } };
        // SETWORLDTRANSFORM is treated as mode 4, a plain replacement; MODIFYWORLDTRANSFORM reads
        // its mode at offset 32.
        const quint32 mode = type == 35 ? 4 : r.U32(32);
        if (type == 36 && n < 36)
            break;
        switch (mode) {
        case 1:
            World = IdentityMatrix3;
            break;
        case 2: // the new transform applies first
            World = MatrixMultiply(World, x);
            break;
        case 3: // after the current one
            World = MatrixMultiply(x, World);
            break;
        case 4:
            World = x;
            break;
        // An unknown mode leaves World untouched and skips the transform update.
        default:
            return;
        }
        UpdateTransform();
        break;
    }
    case 15: { // SETPIXELV
        if (n < 20)
            break;
        const QPoint at = MapPoint(r.I32(8), r.I32(12));
        // One logical unit is mapped to device lengths, and the average of its two sides gives the
        // pixel size. A unit that maps to 3 x 5 pixels is drawn as a 4-pixel square centred on the
        // point.
        const QPoint one = MapLength(1, 1);
        const int side = std::max(1, (std::abs(one.x()) + std::abs(one.y())) / 2);
        // Only the low 24 bits are used as the colour.
        const TColor color = r.U32(16) & 0xFFFFFF;
        if (side < 2)
            canvas.SetPixel(at.x(), at.y(), color);
        else if (side <= MaxDeviceLength())
            canvas.FillRect(QRect(at.x() - side / 2, at.y() - side / 2, side, side), TBrush(color));
        break;
    }
    case 29: // EXCLUDECLIPRECT
    case 30: // INTERSECTCLIPRECT
        rect([&](double l, double t, double rr, double b) { ClipToRect(l, t, rr, b, type == 29); });
        break;
    case 33: // SAVEDC
        SaveDC();
        break;
    case 34: // RESTOREDC
        if (n >= 12)
            RestoreDC(r.I32(8));
        break;
    case 37: { // SELECTOBJECT
        if (n < 12)
            break;
        const quint32 index = r.U32(8);
        // The high bit marks a stock object, and the remaining 31 bits give its number.
        if (index & 0x80000000u)
            SelectStockObject(int(index & 0x7FFFFFFF));
        else
            SelectObject(ObjectIndex(index));
        break;
    }
    case 40: // DELETEOBJECT
        if (n >= 12)
            DeleteObject(ObjectIndex(r.U32(8)));
        break;
    case 38: // CREATEPEN
        if (n >= 28)
            PutObject(ObjectIndex(r.U32(8)), MetaObject::FromPen(MakePen(int(r.U32(12)), r.I32(16), r.U32(24))));
        break;
    case 39: // CREATEBRUSHINDIRECT
        if (n >= 24)
            PutObject(ObjectIndex(r.U32(8)),
                MetaObject::FromBrush(MakeBrush(int(r.U32(12)), r.U32(16), int(r.U32(20)))));
        break;
    case 95: { // EXTCREATEPEN
        if (n < 52)
            break;
        const quint32 style = r.U32(28);
        // Any of the bits 0x000F0000 makes the pen geometric, with its width taken from offset 32;
        // otherwise the width is 0.
        const bool geometric = (style & 0x000F0000) != 0;
        TPen pen = MakePen(int(style & 0x0F), geometric ? double(r.U32(32)) : 0.0, r.U32(40));
        // A value of 1 at offset 36 makes the pen clear.
        if (r.U32(36) == 1)
            pen.setStyle(TPenStyle::Clear);
        PutObject(ObjectIndex(r.U32(8)), MetaObject::FromPen(pen));
        break;
    }
    case 82: { // EXTCREATEFONTINDIRECTW
        if (n < 104)
            break;
        QString face;
        // The face name is at most 32 UTF-16 units from offset 40 and ends at the first zero.
        for (qint64 i = 0; i < 32; ++i) {
            const quint16 c = r.U16(40 + 2 * i);
            if (c == 0)
                break;
            face.append(QChar(c));
        }
        PutObject(ObjectIndex(r.U32(8)),
            MetaObject::FromFont(MakeFont(face, r.I32(12), r.I32(16), r.I32(20), r.I32(24), r.I32(28),
                r.U8(32) != 0, r.U8(33) != 0, r.U8(34) != 0, true)));
        break;
    }
    case 49: // CREATEPALETTE
        // A palette's slot gets an empty object, so the index is filled like any other.
        if (n >= 12)
            PutObject(ObjectIndex(r.U32(8)), MetaObject());
        break;
    case 93: // CREATEMONOBRUSH
    case 94: // CREATEDIBPATTERNBRUSHPT
        if (n >= 32)
            PutObject(ObjectIndex(r.U32(8)), MetaObject::FromBrush(MakePatternBrush(RecordImage(r, 16, 24))));
        break;
    case 42: // ELLIPSE
        rect([&](double l, double t, double rr, double b) { DrawEllipse(l, t, rr, b); });
        break;
    case 43: // RECTANGLE
        rect([&](double l, double t, double rr, double b) { DrawRectangle(l, t, rr, b); });
        break;
    case 44: // ROUNDRECT
        if (n >= 32)
            DrawRoundRect(r.I32(8), r.I32(12), r.I32(16), r.I32(20), r.I32(24), r.I32(28));
        break;
    case 45: // ARC
    case 46: // CHORD
    case 47: // PIE
    case 55: { // ARCTO
        if (n < 40)
            break;
        // The four types share one layout of eight 32-bit values from offset 8 and differ only in
        // the kind handed to DrawArc.
        const ArcKind kind = type == 45 ? ArcKind::Arc : type == 46 ? ArcKind::Chord : type == 47 ? ArcKind::Pie : ArcKind::ArcTo;
        DrawArc(kind, r.I32(8), r.I32(12), r.I32(16), r.I32(20), r.I32(24), r.I32(28), r.I32(32), r.I32(36));
        break;
    }
    case 53: // EXTFLOODFILL
        if (n >= 24)
            FloodFill(r.I32(8), r.I32(12), r.U32(16), r.U32(20) == 1);
        break;
    case 67: // SELECTCLIPPATH
        // The path is turned into a clip region only when no path is open.
        if (n >= 12 && !canvas.isInPath())
            ClipToRegion(canvas.PathToRegion(), CombineMode(r.U32(8)));
        break;
    case 71: // FILLRGN
    case 72: // FRAMERGN
    case 73: // INVERTRGN
    case 74: // PAINTRGN
    case 75: // EXTSELECTCLIPRGN
        PlayRegion(type, r);
        break;
    case 76: // BITBLT
    case 77: // STRETCHBLT
    case 80: // SETDIBITSTODEVICE
    case 81: // STRETCHDIBITS
        PlayBitmap(type, r);
        break;
    case 83: // EXTTEXTOUTA
    case 84: // EXTTEXTOUTW
        PlayText(r, type == 84);
        break;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    case 85: case 86: case 87: case 88: case 89: case 90: case 91:
        PlayPoints(type, r);
        break;
    default:
        break;
    }
}

void TNZEMF::PlayPoints(quint32 type, const MetaBytes &r)
{
    TCanvas &canvas = Canvas();
    // Types 85 and up store each point as two 16-bit values; the others use two 32-bit values.
    const bool small = type >= 85;
    const qint64 pointBytes = small ? 4 : 8;
    const auto read = [&](qint64 at, qint64 count, std::vector<QPoint> &out) {
        if (count <= 0 || !r.Fits(at, count * pointBytes))
            return false;
        out.reserve(std::size_t(count));
        for (qint64 i = 0; i < count; ++i) {
            const qint64 p = at + i * pointBytes;
            out.push_back(small ? MapPoint(r.I16(p), r.I16(p + 2)) : MapPoint(r.I32(p), r.I32(p + 4)));
        }
        return true;
    };
    // Subtracting 83 maps the 16-bit types onto the same kinds: 86 becomes 3, a polygon, and 91
    // becomes 8.
    const quint32 kind = small ? type - 83 : type;
    // kind: 2 poly-Bezier, 3 polygon, 4 polyline, 5 poly-Bezier-to,
    // 6 polyline-to, 7 poly-polyline, 8 poly-polygon.
    if (kind == 7 || kind == 8) {
        // The polygon count is at 24 and the total number of points at 28. The per-polygon counts
        // follow from offset 32, and the points come after them.
        const qint64 polygons = r.U32(24);
        const qint64 total = r.U32(28);
        if (!r.Fits(32, polygons * 4))
            return;
        std::vector<int> counts;
        counts.reserve(std::size_t(polygons));
        qint64 sum = 0;
        for (qint64 i = 0; i < polygons; ++i) {
            const qint64 count = r.U32(32 + 4 * i);
            sum += count;
            // The running sum is checked against the stated total. Counts 3 and 4 with a total of
            // 6 stop at the second polygon, and nothing is drawn.
            if (sum > total)
                return;
            counts.push_back(int(count));
        }
        std::vector<QPoint> points;
        if (!read(32 + 4 * polygons, sum, points))
            return;
        if (kind == 8)
            canvas.PolyPolygon(points, counts);
        else
            canvas.PolyPolyline(points, counts);
        return;
    }
    std::vector<QPoint> points;
    // For the other kinds, the point count is at 24 and the points start at 28; a count of zero
    // draws nothing.
    if (!read(28, r.U32(24), points))
        return;
    switch (kind) {
    case 2:
        canvas.PolyBezier(points);
        break;
    case 3:
        DrawPolygon(points);
        break;
    case 4:
        DrawPolyline(points);
        break;
    case 5: {
        std::vector<QPoint> line;
        QPoint start = canvas.penPosition();
        // Points are taken in groups of three, each curve starting where the last one ended. One
        // or two left-over points are ignored.
        for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
            FlattenBezier(start, points[i], points[i + 1], points[i + 2], line);
            start = points[i + 2];
        }
        DrawPolylineTo(std::move(line));
        break;
    }
    case 6:
        DrawPolylineTo(std::move(points));
        break;
    default:
        break;
    }
}

Region TNZEMF::RegionData(const MetaBytes &data) const
{
    // The rectangle count is at offset 8, and the rectangles start at 32, 16 bytes each, as left,
    // top, right and bottom. A count that does not fit gives an empty region.
    const qint64 count = data.U32(8);
    if (!data.Fits(32, count * 16))
        return {};
    std::vector<QRectF> rects;
    rects.reserve(std::size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 at = 32 + 16 * i;
        rects.push_back(QRectF(QPointF(data.I32(at), data.I32(at + 4)), QPointF(data.I32(at + 8), data.I32(at + 12))));
    }
    return RectsRegion(rects);
}

void TNZEMF::PlayRegion(quint32 type, const MetaBytes &r)
{
    TCanvas &canvas = Canvas();
    if (type == 75) {
        if (r.Size() < 16)
            return;
        const qint64 bytes = r.U32(8);
        const TRegionCombine how = CombineMode(r.U32(12));
        // An empty region with mode Copy clears the clip; with any other mode the record does
        // nothing.
        if (bytes == 0) {
            if (how == TRegionCombine::Copy) {
                m_clip.reset();
                ApplyClip();
            }
            return;
        }
        ClipToRegion(RegionData(r.Sub(16, bytes)), how);
        return;
    }
    if (r.Size() < 28)
        return;
    const qint64 bytes = r.U32(24);
    // The region data starts at 32 for FILLRGN, at 40 for FRAMERGN and at 28 for the others.
    const qint64 dataAt = type == 71 ? 32 : type == 72 ? 40 : 28;
    const Region region = RegionData(r.Sub(dataAt, bytes));
    if (region.isEmpty())
        return;
    const auto brush = [&]() -> std::optional<TBrush> {
        // Fill and frame take their brush from the object index at 28. A missing slot, or one
        // holding no brush, draws nothing.
        const auto it = m_objects.find(ObjectIndex(r.U32(28)));
        if (it == m_objects.end() || it->second.kind != MetaObject::Kind::Brush)
            return std::nullopt;
        return it->second.brush;
    };
    switch (type) {
    case 71:
        if (const auto b = brush())
            canvas.FillRgn(region, *b);
        break;
    case 72: {
        const auto b = brush();
        if (!b)
            break;
        const QPoint width = MapLength(r.I32(32), r.I32(36));
        // Frame sizes are kept between 1 and 4096 pixels.
        const int w = std::clamp(std::abs(width.x()), 1, 4096);
        const int h = std::clamp(std::abs(width.y()), 1, 4096);
        // A pixel counts as inner only when the region still holds it after shifts of w and h both
        // ways. The difference below is therefore a border w pixels wide at the sides and h pixels
        // at the top and bottom.
        const Region inner = region.combined(region.translated(w, 0), TRegionCombine::And)
                                 .combined(region.translated(-w, 0), TRegionCombine::And)
                                 .combined(region.translated(0, h), TRegionCombine::And)
                                 .combined(region.translated(0, -h), TRegionCombine::And);
        canvas.FillRgn(region.combined(inner, TRegionCombine::Diff), *b);
        break;
    }
    case 73:
        canvas.InvertRgn(region);
        break;
    case 74:
        canvas.PaintRgn(region);
        break;
    default:
        break;
    }
}

QImage TNZEMF::RecordImage(const MetaBytes &r, qint64 infoField, qint64 bitsField) const
{
    // infoField and bitsField each name an offset and size pair, with offsets counted from the
    // record's start. Zero sizes, or parts outside the record, give a null image.
    const qint64 infoAt = r.U32(infoField);
    const qint64 infoBytes = r.U32(infoField + 4);
    const qint64 bitsAt = r.U32(bitsField);
    const qint64 bitsBytes = r.U32(bitsField + 4);
    if (infoBytes == 0 || bitsBytes == 0 || !r.Fits(infoAt, infoBytes) || !r.Fits(bitsAt, bitsBytes))
        return {};
    return MetaDibImage(r.Sub(infoAt, infoBytes), r.Sub(bitsAt, bitsBytes));
}

void TNZEMF::PlayBitmap(quint32 type, const MetaBytes &r)
{
    // Pictures cannot be turned: the whole mapping must keep them upright.
    const auto &m = PointMatrix.m;
    // Any off-diagonal term in PointMatrix means a turn or shear, and the record is skipped.
    if (std::abs(m[0][1]) > 1e-6f || std::abs(m[1][0]) > 1e-6f)
        return;
    const bool halfTurnAllowed = type == 81;
    // The angle is brought into 0 to 360 first. -90 becomes 270 and is skipped, while 180 passes
    // only for STRETCHDIBITS.
    const double turn = std::fmod(std::fmod(double(Angle), 360.0) + 360.0, 360.0);
    if (turn != 0 && !(halfTurnAllowed && turn == 180))
        return;
    TCanvas &canvas = Canvas();
    const auto source = [](const QImage &image, int x, int y, int w, int h) {
        // Source rows of a DIB count from its bottom.
        if (w <= 0 || h <= 0)
            return QRect();
        // For an image 100 rows high, a source at y = 10 with h = 20 becomes rows 70 to 89 counted
        // from the top.
        return QRect(x, image.height() - y - h, w, h);
    };
    switch (type) {
    case 81: { // STRETCHDIBITS
        if (r.Size() < 80 || r.U32(64) != 0)
            return;
        const quint32 rop = r.U32(68);
        // Only these three raster operations are accepted; any other skips the record.
        if (rop != 0x00CC0020 && rop != 0x00EE0086 && rop != 0x008800C6)
            return;
        const QImage image = RecordImage(r, 48, 56);
        if (image.isNull())
            return;
        DrawImage(MapRect(r.I32(24), r.I32(28), r.I32(72), r.I32(76)), image,
            source(image, r.I32(32), r.I32(36), r.I32(40), r.I32(44)));
        break;
    }
    case 76: // BITBLT
    case 77: { // STRETCHBLT
        if (r.Size() < (type == 77 ? 108 : 100))
            return;
        const QRect dest = MapRect(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
        const quint32 rop = r.U32(40);
        const QImage image = RecordImage(r, 84, 92);
        if (image.isNull()) {
            // A bitmap that was given but could not be read is skipped rather than drawn as a
            // fill.
            if (r.U32(88) != 0)
                return;
            // No bitmap: a pattern or a constant colour.
            if (std::abs(dest.width()) > MaxDeviceLength() || std::abs(dest.height()) > MaxDeviceLength())
                return;
            // Without a bitmap, the raster operation picks the fill: the current brush, black or
            // white. Other operations draw nothing.
            if (rop == 0x00F00021)
                canvas.FillRect(dest.normalized(), canvas.Brush());
            else if (rop == 0x00000042)
                canvas.FillRect(dest.normalized(), TBrush(clBlack));
            else if (rop == 0x00FF0062)
                canvas.FillRect(dest.normalized(), TBrush(clWhite));
            return;
        }
        // A bitmap is drawn only with this one raster operation.
        if (rop != 0x00CC0020)
            return;
        // STRETCHBLT carries its own source size at 100 and 104; BITBLT uses the destination's
        // size.
        const int w = type == 77 ? r.I32(100) : r.I32(32);
        const int h = type == 77 ? r.I32(104) : r.I32(36);
        DrawImage(dest, image, QRect(r.I32(44), r.I32(48), w, h));
        break;
    }
    case 80: { // SETDIBITSTODEVICE
        if (r.Size() < 76 || r.U32(64) != 0)
            return;
        const QImage image = RecordImage(r, 48, 56);
        if (image.isNull())
            return;
        // The source takes the destination's width and height, without scaling.
        const int w = r.I32(40);
        const int h = r.I32(44);
        DrawImage(MapRect(r.I32(24), r.I32(28), w, h), image, source(image, r.I32(32), r.I32(36), w, h));
        break;
    }
    default:
        break;
    }
}

void TNZEMF::PlayText(const MetaBytes &r, bool wide)
{
    if (r.Size() < 76)
        return;
    // Field positions: reference point at 36, character count at 44, string offset at 48, options
    // at 52, box at 56 to 68, advances offset at 72.
    const qint64 count = r.U32(44);
    const qint64 stringAt = r.U32(48);
    const unsigned options = r.U32(52);
    const qint64 advancesAt = r.U32(72);
    const qint64 stringBytes = count * (wide ? 2 : 1);
    if (count <= 0 || !r.Fits(stringAt, stringBytes))
        return;
    QString text;
    text.reserve(qsizetype(count));
    for (qint64 i = 0; i < count; ++i) {
        // Single-byte text gives each byte the character of the same code.
        const quint16 c = wide ? r.U16(stringAt + 2 * i) : r.U8(stringAt + i);
        text.append(QChar(c));
    }
    // Advances: one per character, or x and y pairs (ETO_PDY).
    const qint64 stride = (options & 0x2000) ? 8 : 4;
    std::vector<int> advances;
    // Advances are used only when present and lying wholly inside the record; otherwise the list
    // stays empty.
    if (advancesAt > 0 && r.Fits(advancesAt, count * stride))
        advances = MapAdvances(count, [&](qint64 i) { return r.I32(advancesAt + stride * i); });
    QRect box;
    // The box is mapped only when the options ask for it to be filled or used as a clip.
    if (options & (etoOpaque | etoClipped))
        box = MapTextBox(r.I32(56), r.I32(60), r.I32(64), r.I32(68));
    // The world transform's turn applies to the glyphs for the record only.
    TCanvas &canvas = Canvas();
    const TFont font = canvas.Font();
    // The world transform's rotation in degrees. At 30 degrees, the escapement, counted in tenths
    // of a degree, is lowered by 300 for this record.
    const double worldTurn = std::atan2(double(World.m[1][0]), double(World.m[0][0])) * 180 / std::numbers::pi;
    if (worldTurn != 0) {
        TFont turned = font;
        turned.setEscapement(font.escapement() - RoundHalfEven(worldTurn * 10));
        canvas.setFont(turned);
    }
    DrawText(r.I32(36), r.I32(40), text, options, box, advances);
    // The font that was selected before the turn is put back after drawing.
    canvas.setFont(font);
}
