#include "imaging/NZWMF.h"

#include "platform/Cp1252.h"
#include "platform/dib/PackedDib.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kStandardHeaderBytes = 18;

void PutU16(char *out, quint16 value)
{
    out[0] = char(value & 0xFF);
    out[1] = char(value >> 8);
}

void PutU32(char *out, quint32 value)
{
    PutU16(out, quint16(value & 0xFFFF));
    PutU16(out + 2, quint16(value >> 16));
}

// A bare standard metafile begins with its 18-byte header: type 1 (memory)
// or 2 (disk), a header size of 9 words.
bool IsStandardHeader(const MetaBytes &bytes)
{
    const quint16 type = bytes.u16(0);
    return bytes.fits(0, kStandardHeaderBytes) && (type == 1 || type == 2) && bytes.u16(2) == 9;
}

// The window a bare standard metafile sets up first; empty when it has none.
QRect WindowOfRecords(const MetaBytes &data)
{
    qint64 pos = kStandardHeaderBytes;
    bool haveOrg = false;
    bool haveExt = false;
    int orgX = 0;
    int orgY = 0;
    int extX = 0;
    int extY = 0;
    while (data.fits(pos, 6) && !(haveOrg && haveExt)) {
        const qint64 bytes = qint64(data.u32(pos)) * 2;
        const quint16 function = data.u16(pos + 4);
        if (bytes < 6 || bytes > data.size() - pos || function == 0)
            break;
        if (function == 0x020B && bytes >= 10 && !haveOrg) {
            orgY = data.i16(pos + 6);
            orgX = data.i16(pos + 8);
            haveOrg = true;
        } else if (function == 0x020C && bytes >= 10 && !haveExt) {
            extY = data.i16(pos + 6);
            extX = data.i16(pos + 8);
            haveExt = true;
        }
        pos += bytes;
    }
    if (!haveExt || extX == 0 || extY == 0)
        return {};
    return QRect(QPoint(orgX, orgY), QPoint(orgX + extX, orgY + extY));
}

// The extent of what a bare standard metafile without a window draws: its
// points, and its texts with room for their characters.
QRect ExtentOfRecords(const MetaBytes &data)
{
    qint64 pos = kStandardHeaderBytes;
    int fontHeight = 12;
    QRect extent;
    const auto add = [&extent](int x, int y, int w = 0, int h = 0) {
        extent |= QRect(QPoint(x, y), QPoint(x + w, y + h)).normalized();
    };
    while (data.fits(pos, 6)) {
        const qint64 bytes = qint64(data.u32(pos)) * 2;
        const quint16 function = data.u16(pos + 4);
        if (bytes < 6 || bytes > data.size() - pos || function == 0)
            break;
        const MetaBytes p = data.sub(pos + 6, bytes - 6);
        switch (function) {
        case 0x02FB: // CREATEFONTINDIRECT
            fontHeight = std::max(fontHeight, std::abs(int(p.i16(0))));
            break;
        case 0x0213: // LINETO, MOVETO
        case 0x0214:
            if (p.fits(0, 4))
                add(p.i16(2), p.i16(0));
            break;
        case 0x0324: // POLYGON, POLYLINE
        case 0x0325: {
            const qint64 count = p.i16(0);
            for (qint64 i = 0; i < count && p.fits(2 + 4 * i, 4); ++i)
                add(p.i16(2 + 4 * i), p.i16(4 + 4 * i));
            break;
        }
        case 0x041B: // RECTANGLE, ELLIPSE
        case 0x0418:
            if (p.fits(0, 8)) {
                add(p.i16(6), p.i16(4));
                add(p.i16(2), p.i16(0));
            }
            break;
        case 0x0521: { // TEXTOUT
            const qint64 count = p.i16(0);
            const qint64 after = 2 + ((count + 1) & ~qint64(1));
            if (count > 0 && p.fits(after, 4))
                add(p.i16(after + 2), p.i16(after), int(count * fontHeight * 6 / 10), fontHeight);
            break;
        }
        case 0x0A32: // EXTTEXTOUT
            if (p.fits(0, 6))
                add(p.i16(2), p.i16(0), int(p.i16(4)) * fontHeight * 6 / 10, fontHeight);
            break;
        default:
            break;
        }
        pos += bytes;
    }
    if (extent.width() < 2 || extent.height() < 2)
        return {};
    return QRect(extent.topLeft(), extent.bottomRight() + QPoint(1, 1));
}

} // namespace

quint16 PlaceableChecksum(const char *header)
{
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= quint16(quint8(header[2 * i]) | (quint8(header[2 * i + 1]) << 8));
    return sum;
}

QImage MetaDibImage(const MetaBytes &info, const MetaBytes &bits)
{
    if (!info.fits(0, BitmapInfoHeader::Size) || info.u32(0) < quint32(BitmapInfoHeader::Size))
        return {};
    auto header = BitmapInfoHeader::read(QByteArrayView(info.at(0), BitmapInfoHeader::Size));
    if (!header)
        return {};
    const quint32 declaredSize = header->biSize;
    const bool topDown = header->biHeight < 0;
    if (topDown) {
        if (header->biHeight == std::numeric_limits<qint32>::min())
            return {};
        header->biHeight = -header->biHeight;
    }
    // Bit fields with the usual masks are the plain layout.
    qint64 tableAt = declaredSize;
    if (header->biCompression == 3 && (header->biBitCount == 32 || header->biBitCount == 16)) {
        const quint32 r = info.u32(40);
        const quint32 g = info.u32(44);
        const quint32 b = info.u32(48);
        const bool plain32 = header->biBitCount == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF;
        const bool plain16 = header->biBitCount == 16 && r == 0x7C00 && g == 0x3E0 && b == 0x1F;
        if (!plain32 && !plain16)
            return {};
        header->biCompression = 0;
        if (declaredSize == quint32(BitmapInfoHeader::Size))
            tableAt += 12;
    }
    header->biSize = BitmapInfoHeader::Size;
    if (header->biCompression != 0 || header->biWidth < 1 || header->biWidth > PackedDib::MaxSide
        || header->biHeight < 1 || header->biHeight > PackedDib::MaxSide)
        return {};
    const qint64 table = header->colorTableBytes();
    const qint64 rows = header->stride() * header->biHeight;
    if (!info.fits(tableAt, table) || rows > bits.size())
        return {};
    QByteArray block(BitmapInfoHeader::Size + table + rows, Qt::Uninitialized);
    header->write(block.data());
    std::memcpy(block.data() + BitmapInfoHeader::Size, info.at(tableAt), size_t(table));
    std::memcpy(block.data() + BitmapInfoHeader::Size + table, bits.at(0), size_t(rows));
    const QImage image = PackedDib::fromBytes(std::move(block)).toImage();
    return topDown ? image.mirrored(false, true) : image;
}

namespace {

// The image of a packed DIB: its header, colour table or bit-field masks,
// then its bits.
QImage PackedDibImage(const MetaBytes &dib)
{
    const qint64 headerSize = dib.u32(0);
    if (headerSize < BitmapInfoHeader::Size || !dib.fits(0, headerSize))
        return {};
    const auto header = BitmapInfoHeader::read(QByteArrayView(dib.at(0), BitmapInfoHeader::Size));
    if (!header)
        return {};
    // Bit fields: the three masks stand where a colour table would.
    qint64 table = header->colorTableBytes();
    if (header->biCompression == 3)
        table = 12;
    const qint64 bitsAt = headerSize + table;
    return MetaDibImage(dib, dib.sub(bitsAt, dib.size() - bitsAt));
}

// Records that only set one value or one point of the device context, a
// table line each, so that the switch below keeps the records with more to
// decode.
struct WmfValueRecord
{
    int function;
    qint64 bytes; // 2 or 4
    void (TNZWMF::*set)(quint32);
};

struct WmfPointRecord
{
    int function;
    void (TNZWMF::*set)(double, double);
};

} // namespace

// ------------------------------------------------------------------ loading

int TNZWMF::Height() const
{
    return m_data.isEmpty() ? 1 : std::abs(m_bounds.bottom() - m_bounds.top());
}

int TNZWMF::Width() const
{
    return m_data.isEmpty() ? 1 : std::abs(m_bounds.right() - m_bounds.left());
}

void TNZWMF::LoadFromStream(QIODevice &stream, qint64 size)
{
    m_header.clear();
    m_data.clear();
    const qint64 available = stream.isSequential() ? stream.bytesAvailable() : stream.size() - stream.pos();
    size = std::min(size, available);
    if (size < PlaceableSize)
        throw MetafileError(MetafileErrors::WrongWmf());
    LoadFromBytes(stream.read(size));
}

void TNZWMF::LoadFromBytes(const QByteArray &bytes)
{
    m_header.clear();
    m_data.clear();
    const MetaBytes all(bytes.constData(), bytes.size());
    if (all.u32(0) == PlaceableKey) {
        if (!all.fits(0, PlaceableSize) || all.u16(20) != PlaceableChecksum(bytes.constData()))
            throw MetafileError(MetafileErrors::WrongWmf());
        const MetaBytes data = all.sub(PlaceableSize, all.size() - PlaceableSize);
        if (!IsStandardHeader(data))
            throw MetafileError(MetafileErrors::WrongWmf());
        m_bounds = QRect(QPoint(all.i16(6), all.i16(8)), QPoint(all.i16(10), all.i16(12)));
        m_unitsPerInch = all.u16(14);
        m_header = bytes.left(PlaceableSize);
        m_data = bytes.mid(PlaceableSize);
        return;
    }
    // A bare standard metafile: its window gives the bounds, and it is
    // stored from now on with a placeable header of its own.
    if (!IsStandardHeader(all))
        throw MetafileError(MetafileErrors::WrongWmf());
    QRect window = WindowOfRecords(all);
    if (window.isNull())
        window = ExtentOfRecords(all);
    if (window.isNull())
        throw MetafileError(MetafileErrors::WrongWmf());
    m_bounds = window;
    m_unitsPerInch = 1440;
    QByteArray header(PlaceableSize, '\0');
    PutU32(header.data(), PlaceableKey);
    PutU16(header.data() + 6, quint16(qint16(std::clamp(window.left(), -32768, 32767))));
    PutU16(header.data() + 8, quint16(qint16(std::clamp(window.top(), -32768, 32767))));
    PutU16(header.data() + 10, quint16(qint16(std::clamp(window.right(), -32768, 32767))));
    PutU16(header.data() + 12, quint16(qint16(std::clamp(window.bottom(), -32768, 32767))));
    PutU16(header.data() + 14, quint16(m_unitsPerInch));
    PutU16(header.data() + 20, PlaceableChecksum(header.constData()));
    m_header = header;
    m_data = bytes;
}

void TNZWMF::SaveToStream(QIODevice &stream) const
{
    if (m_data.isEmpty())
        return;
    stream.write(m_header);
    stream.write(m_data);
}

void TNZWMF::SetMetaFileHandle(const QByteArray &)
{
    throw MetafileError(MetafileErrors::WmfHandle());
}

// ------------------------------------------------------------------ drawing

void TNZWMF::Draw(TCanvas &canvas, int cx, int cy, int w, int h, float angle)
{
    if (m_data.isEmpty())
        return;
    PlaceAt(cx, cy, w, h, angle);
    // The picture's window starts as its bounds and maps onto a device of
    // the bounds' size; its own window records replace it.
    const int bw = m_bounds.right() - m_bounds.left();
    const int bh = m_bounds.bottom() - m_bounds.top();
    WindowOrgX = m_bounds.left();
    WindowOrgY = m_bounds.top();
    WindowExtX = bw != 0 ? bw : 1;
    WindowExtY = bh != 0 ? bh : 1;
    ViewportOrgX = 0;
    ViewportOrgY = 0;
    ViewportExtX = WindowExtX;
    ViewportExtY = WindowExtY;
    SourceLeft = 0;
    SourceTop = 0;
    SourceRight = bw;
    SourceBottom = bh;
    MapMode = 8;
    // Fixed units: the placeable units per inch on the device's bounds.
    FixedUnitX = FixedUnitY = m_unitsPerInch > 0 ? m_unitsPerInch / 25.4 : 1;
    const MetaBytes data(m_data.constData(), m_data.size());
    m_dataSize = m_data.size();
    m_objectCapacity = int(std::min<qint64>(data.u16(10) + 10, m_dataSize / 6 + 10));
    m_nextSlot = 0;
    m_freeSlots.clear();
    UpdateTransform();
    Playback(canvas, [&] { Play(data); });
    m_freeSlots.clear();
}

void TNZWMF::Play(const MetaBytes &data)
{
    qint64 pos = qint64(data.u16(2)) * 2;
    if (pos < kStandardHeaderBytes)
        pos = kStandardHeaderBytes;
    while (data.fits(pos, 6)) {
        const qint64 bytes = qint64(data.u32(pos)) * 2;
        const int function = data.u16(pos + 4);
        if (bytes < 6 || function == 0)
            break;
        // A record running past the data is played with what is there.
        const qint64 length = std::min(bytes, data.size() - pos);
        PlayRecord(function, data.sub(pos + 6, length - 6));
        if (bytes > data.size() - pos)
            break;
        pos += bytes;
    }
}

// Objects go into the lowest free slot; the table grows by one when none is
// free.
int TNZWMF::CreateSlot()
{
    if (!m_freeSlots.empty()) {
        const int slot = *m_freeSlots.begin();
        m_freeSlots.erase(m_freeSlots.begin());
        return slot;
    }
    const int slot = m_nextSlot++;
    if (slot >= m_objectCapacity)
        m_objectCapacity = slot + 1;
    return slot;
}

void TNZWMF::AddObject(MetaObject object)
{
    PutObject(CreateSlot(), std::move(object));
}

void TNZWMF::RemoveObject(int index)
{
    if (index < 0 || index >= m_nextSlot || m_freeSlots.contains(index))
        return;
    DeleteObject(index);
    m_freeSlots.insert(index);
}

// The DIB records keep their fields just before the DIB, last first:
// destination x, y, width and height, source x and y, then for stretched
// copies the source width and height.
void TNZWMF::PlayDib(const MetaBytes &p, qint64 dibAt, bool stretched)
{
    // Pictures cannot be turned: upright only.
    if (p.size() <= dibAt + 6 || !Upright())
        return;
    const QImage image = PackedDibImage(p.sub(dibAt, p.size() - dibAt));
    if (image.isNull())
        return;
    const auto field = [&](int i) { return int(p.i16(dibAt - 2 * (i + 1))); };
    const int wDest = field(2);
    const int hDest = field(3);
    const int wSrc = stretched ? field(6) : wDest;
    const int hSrc = stretched ? field(7) : hDest;
    // DIB source rows count from the bottom.
    QRect source(field(4), image.height() - field(5) - hSrc, wSrc, hSrc);
    if (wSrc == 0 || hSrc == 0)
        source = QRect();
    DrawImage(MapRect(field(0), field(1), wDest, hDest), image, source);
}

void TNZWMF::PlayRecord(int function, const MetaBytes &p)
{
    static constexpr WmfValueRecord kValueRecords[] = {
        { 0x0102, 2, &TNZWMF::SetBackgroundMode }, // SETBKMODE
        { 0x0103, 2, &TNZWMF::SetMapMode }, // SETMAPMODE
        { 0x0104, 2, &TNZWMF::SetMixMode }, // SETROP2
        { 0x0106, 2, &TNZWMF::SetFillMode }, // SETPOLYFILLMODE
        { 0x0107, 2, &TNZWMF::SetStretchMode }, // SETSTRETCHBLTMODE
        { 0x012E, 2, &TNZWMF::SetTextAlignment }, // SETTEXTALIGN
        { 0x0201, 4, &TNZWMF::SetBackgroundColor }, // SETBKCOLOR
        { 0x0209, 4, &TNZWMF::SetTextColor }, // SETTEXTCOLOR
    };
    // Their points are stored y first.
    static constexpr WmfPointRecord kPointRecords[] = {
        { 0x020B, &TNZWMF::SetWindowOrigin }, // SETWINDOWORG
        { 0x020C, &TNZWMF::SetWindowExtent }, // SETWINDOWEXT
        { 0x020D, &TNZWMF::SetViewportOrigin }, // SETVIEWPORTORG
        { 0x020E, &TNZWMF::SetViewportExtent }, // SETVIEWPORTEXT
        { 0x020F, &TNZWMF::OffsetWindowOrigin }, // OFFSETWINDOWORG
        { 0x0211, &TNZWMF::OffsetViewportOrigin }, // OFFSETVIEWPORTORG
        { 0x0213, &TNZWMF::LineTo }, // LINETO
        { 0x0214, &TNZWMF::MoveTo }, // MOVETO
    };
    TCanvas &canvas = Canvas();
    const qint64 n = p.size();
    for (const WmfValueRecord &record : kValueRecords) {
        if (record.function == function) {
            if (n >= record.bytes)
                (this->*record.set)(record.bytes == 2 ? p.u16(0) : p.u32(0));
            return;
        }
    }
    for (const WmfPointRecord &record : kPointRecords) {
        if (record.function == function) {
            if (n >= 4)
                (this->*record.set)(p.i16(2), p.i16(0));
            return;
        }
    }
    const auto points = [&](qint64 at, qint64 count) {
        std::vector<QPoint> out;
        if (count <= 0 || !p.fits(at, count * 4))
            return out;
        out.reserve(std::size_t(count));
        for (qint64 i = 0; i < count; ++i)
            out.push_back(MapPoint(p.i16(at + 4 * i), p.i16(at + 4 * i + 2)));
        return out;
    };
    switch (function) {
    case 0x001E: // SAVEDC
        SaveDC();
        break;
    case 0x0127: // RESTOREDC
        if (n >= 2)
            RestoreDC(p.i16(0));
        break;
    case 0x020A: // SETTEXTJUSTIFICATION
        if (n >= 4)
            canvas.SetTextJustification(p.i16(2), p.i16(0));
        break;
    case 0x0410: // SCALEWINDOWEXT
        if (n >= 8)
            ScaleWindowExtent(p.i16(6), p.i16(4), p.i16(2), p.i16(0));
        break;
    case 0x0412: // SCALEVIEWPORTEXT
        if (n >= 8)
            ScaleViewportExtent(p.i16(6), p.i16(4), p.i16(2), p.i16(0));
        break;
    case 0x012D: // SELECTOBJECT
        if (n >= 2)
            SelectObject(p.u16(0));
        break;
    case 0x01F0: // DELETEOBJECT
        if (n >= 2)
            RemoveObject(p.u16(0));
        break;
    case 0x00F7: // CREATEPALETTE
    case 0x02FD: // CREATEBITMAPINDIRECT
    case 0x06FE: // CREATEBITMAP
    case 0x06FF: // CREATEREGION
    case 0x01F9: // CREATEPATTERNBRUSH
        AddObject(MetaObject());
        break;
    case 0x00F8: // CREATEBRUSH
        AddObject(MetaObject::FromBrush(TBrush(p.u32(0) & 0xFFFFFF)));
        break;
    case 0x02FA: // CREATEPENINDIRECT
        AddObject(MetaObject::FromPen(MakePen(p.u16(0), p.i16(2), p.u32(6))));
        break;
    case 0x02FC: // CREATEBRUSHINDIRECT
        AddObject(MetaObject::FromBrush(MakeBrush(p.u16(0), p.u32(2), p.u16(6))));
        break;
    case 0x0142: // DIBCREATEPATTERNBRUSH
        AddObject(MetaObject::FromBrush(MakePatternBrush(PackedDibImage(p.sub(4, n - 4)))));
        break;
    case 0x02FB: { // CREATEFONTINDIRECT
        QByteArray face;
        for (qint64 i = 18; i < std::min<qint64>(n, 18 + 32) && p.u8(i) != 0; ++i)
            face.append(char(p.u8(i)));
        AddObject(MetaObject::FromFont(MakeFont(Cp1252::toUnicode(face), p.i16(0), p.i16(2), p.i16(4), p.i16(6),
            p.i16(8), p.u8(10) != 0, p.u8(11) != 0, p.u8(12) != 0, false)));
        break;
    }
    case 0x0324: // POLYGON
        DrawPolygon(points(2, p.i16(0)));
        break;
    case 0x0325: // POLYLINE
        DrawPolyline(points(2, p.i16(0)));
        break;
    case 0x0538: { // POLYPOLYGON
        const qint64 polygons = p.u16(0);
        if (!p.fits(2, polygons * 2))
            break;
        std::vector<int> counts;
        qint64 total = 0;
        for (qint64 i = 0; i < polygons; ++i) {
            counts.push_back(p.u16(2 + 2 * i));
            total += counts.back();
        }
        const std::vector<QPoint> pts = points(2 + 2 * polygons, total);
        if (pts.empty())
            break;
        canvas.PolyPolygon(pts, counts);
        break;
    }
    case 0x041B: // RECTANGLE
    case 0x0418: // ELLIPSE
        if (n < 8)
            break;
        if (function == 0x041B)
            DrawRectangle(p.i16(6), p.i16(4), p.i16(2), p.i16(0));
        else
            DrawEllipse(p.i16(6), p.i16(4), p.i16(2), p.i16(0));
        break;
    case 0x061C: // ROUNDRECT
        if (n >= 12)
            DrawRoundRect(p.i16(10), p.i16(8), p.i16(6), p.i16(4), p.i16(2), p.i16(0));
        break;
    case 0x0817: // ARC
    case 0x081A: // PIE
    case 0x0830: { // CHORD
        if (n < 16)
            break;
        const ArcKind kind = function == 0x0817 ? ArcKind::Arc : function == 0x081A ? ArcKind::Pie : ArcKind::Chord;
        DrawArc(kind, p.i16(14), p.i16(12), p.i16(10), p.i16(8), p.i16(6), p.i16(4), p.i16(2), p.i16(0));
        break;
    }
    case 0x0415: // EXCLUDECLIPRECT
    case 0x0416: // INTERSECTCLIPRECT
        if (n >= 8)
            ClipToRect(p.i16(6), p.i16(4), p.i16(2), p.i16(0), function == 0x0415);
        break;
    case 0x041F: { // SETPIXEL
        if (n < 8)
            break;
        const QPoint at = MapPoint(p.i16(6), p.i16(4));
        canvas.SetPixel(at.x(), at.y(), p.u32(0) & 0xFFFFFF);
        break;
    }
    case 0x0419: // FLOODFILL
        if (n >= 8)
            FloodFill(p.i16(6), p.i16(4), p.u32(0), false);
        break;
    case 0x0548: // EXTFLOODFILL
        if (n >= 10)
            FloodFill(p.i16(8), p.i16(6), p.u32(2), p.u16(0) == 1);
        break;
    case 0x0521: { // TEXTOUT
        const qint64 count = p.i16(0);
        if (count <= 0 || !p.fits(2, count))
            break;
        const qint64 after = 2 + ((count + 1) & ~qint64(1));
        if (!p.fits(after, 4))
            break;
        const QString text = Cp1252::toUnicode(QByteArray(p.at(2), count));
        DrawText(p.i16(after + 2), p.i16(after), text, 0, QRect(), {});
        break;
    }
    case 0x0A32: { // EXTTEXTOUT
        if (n < 8)
            break;
        const double y = p.i16(0);
        const double x = p.i16(2);
        const qint64 count = p.i16(4);
        const unsigned options = p.u16(6);
        qint64 at = 8;
        QRect rect;
        if (options & (etoOpaque | etoClipped)) {
            if (!p.fits(8, 8))
                break;
            rect = MapTextBox(p.i16(8), p.i16(10), p.i16(12), p.i16(14));
            at = 16;
        }
        if (count < 0 || !p.fits(at, count))
            break;
        const QString text = Cp1252::toUnicode(QByteArray(p.at(at), count));
        at += (count + 1) & ~qint64(1);
        std::vector<int> advances;
        if (count > 0 && p.fits(at, count * 2))
            advances = MapAdvances(count, [&](qint64 i) { return p.i16(at + 2 * i); });
        DrawText(x, y, text, options, rect, advances);
        break;
    }
    case 0x0940: // DIBBITBLT
        PlayDib(p, 16, false);
        break;
    case 0x0B41: // DIBSTRETCHBLT
        PlayDib(p, 20, true);
        break;
    case 0x0F43: // STRETCHDIB
        PlayDib(p, 22, true);
        break;
    default:
        break;
    }
}
