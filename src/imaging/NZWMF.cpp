/*
 * Reads standard metafiles, with or without a placeable header, and plays their records onto a
 * canvas through the mapping of TCustomNZMetaFile. Loading checks the placeable key and checksum;
 * a bare file gets its bounds from its first window records, or else from the extent of what it
 * draws, and a placeable header is built for it so that saving writes header then records. Drawing
 * starts the window at the bounds, sizes the object table from the header's object count and walks
 * the records by their word sizes into PlayRecord. Tables handle records that set one value or one
 * point; a switch decodes the rest, and freed object slots are reused lowest first.
 */
#include "imaging/NZWMF.h"

#include "platform/Cp1252.h"
#include "platform/dib/PackedDib.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Nine 16-bit words, the header size IsStandardHeader demands.
constexpr int kStandardHeaderBytes = 18;

// Little-endian, the order MetaBytes reads back.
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
    const quint16 type = bytes.U16(0);
    // U16 reads 0 past the end, so short data fails on the type as well; the Fits check covers the
    // remaining bytes.
    return bytes.Fits(0, kStandardHeaderBytes) && (type == 1 || type == 2) && bytes.U16(2) == 9;
}

// The window a bare standard metafile sets up first; empty when it has none.
QRect WindowOfRecords(const MetaBytes &data)
{
    // Records follow the 18-byte header that IsStandardHeader accepted.
    qint64 pos = kStandardHeaderBytes;
    bool haveOrg = false;
    bool haveExt = false;
    int orgX = 0;
    int orgY = 0;
    int extX = 0;
    int extY = 0;
    while (data.Fits(pos, 6) && !(haveOrg && haveExt)) {
        // Record sizes count 16-bit words: a 3-word record is 6 bytes, its 4-byte size and 2-byte
        // function.
        const qint64 bytes = qint64(data.U32(pos)) * 2;
        const quint16 function = data.U16(pos + 4);
        // A zero function ends the records; a size below 6 bytes or past the data stops the scan
        // as well.
        if (bytes < 6 || bytes > data.Size() - pos || function == 0)
            break;
        // SETWINDOWORG and SETWINDOWEXT store y before x; only the first of each is taken.
        if (function == 0x020B && bytes >= 10 && !haveOrg) {
            orgY = data.I16(pos + 6);
            orgX = data.I16(pos + 8);
            haveOrg = true;
        } else if (function == 0x020C && bytes >= 10 && !haveExt) {
            extY = data.I16(pos + 6);
            extX = data.I16(pos + 8);
            haveExt = true;
        }
        pos += bytes;
    }
    // The rectangle runs from origin to origin plus extent, so right minus left, which Width and
    // Height use, is the extent: origin (0, 0) and extent (1000, 500) give 1000 x 500.
    if (!haveExt || extX == 0 || extY == 0)
        return {};
    return QRect(QPoint(orgX, orgY), QPoint(orgX + extX, orgY + extY));
}

// The extent of what a bare standard metafile without a window draws: its
// points, and its texts with room for their characters.
QRect ExtentOfRecords(const MetaBytes &data)
{
    qint64 pos = kStandardHeaderBytes;
    // Text extents use the largest font height seen so far, at least 12.
    int fontHeight = 12;
    QRect extent;
    const auto add = [&extent](int x, int y, int w = 0, int h = 0) {
        extent |= QRect(QPoint(x, y), QPoint(x + w, y + h)).normalized();
    };
    while (data.Fits(pos, 6)) {
        const qint64 bytes = qint64(data.U32(pos)) * 2;
        const quint16 function = data.U16(pos + 4);
        if (bytes < 6 || bytes > data.Size() - pos || function == 0)
            break;
        const MetaBytes p = data.Sub(pos + 6, bytes - 6);
        switch (function) {
        case 0x02FB: // CREATEFONTINDIRECT
            // Font heights may be negative; only their size counts.
            fontHeight = std::max(fontHeight, std::abs(int(p.I16(0))));
            break;
        case 0x0213: // LINETO, MOVETO
        case 0x0214:
            if (p.Fits(0, 4))
                add(p.I16(2), p.I16(0));
            break;
        case 0x0324: // POLYGON, POLYLINE
        case 0x0325: {
            // A count word, then x, y pairs; the loop stops where the data ends.
            const qint64 count = p.I16(0);
            for (qint64 i = 0; i < count && p.Fits(2 + 4 * i, 4); ++i)
                add(p.I16(2 + 4 * i), p.I16(4 + 4 * i));
            break;
        }
        case 0x041B: // RECTANGLE, ELLIPSE
        case 0x0418:
            if (p.Fits(0, 8)) {
                // The corners are stored bottom, right, top, left, so the word at 6 is left and
                // the word at 4 is top.
                add(p.I16(6), p.I16(4));
                add(p.I16(2), p.I16(0));
            }
            break;
        case 0x0521: { // TEXTOUT
            const qint64 count = p.I16(0);
            // The string is padded to an even length: 5 characters take 6 bytes, so y sits at 8
            // and x at 10.
            const qint64 after = 2 + ((count + 1) & ~qint64(1));
            if (count > 0 && p.Fits(after, 4))
                add(p.I16(after + 2), p.I16(after), int(count * fontHeight * 6 / 10), fontHeight);
            break;
        }
        case 0x0A32: // EXTTEXTOUT
            if (p.Fits(0, 6))
                add(p.I16(2), p.I16(0), int(p.I16(4)) * fontHeight * 6 / 10, fontHeight);
            break;
        default:
            break;
        }
        pos += bytes;
    }
    // An extent under 2 units on either side counts as none.
    if (extent.width() < 2 || extent.height() < 2)
        return {};
    // QRect's bottom right is inclusive; one more makes right minus left the width: points from x
    // 0 to 99 give right 100 and Width 100.
    return QRect(extent.topLeft(), extent.bottomRight() + QPoint(1, 1));
}

} // namespace

// XOR of the first ten little-endian words of the placeable header, the value kept in its word at
// 20.
quint16 PlaceableChecksum(const char *header)
{
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= quint16(quint8(header[2 * i]) | (quint8(header[2 * i + 1]) << 8));
    return sum;
}

// Rebuilds a DIB from its header and colour table and its separate bits as one block PackedDib can
// read: a basic header, uncompressed, bottom-up; anything else gives a null image.
QImage MetaDibImage(const MetaBytes &info, const MetaBytes &bits)
{
    if (!info.Fits(0, BitmapInfoHeader::Size) || info.U32(0) < quint32(BitmapInfoHeader::Size))
        return {};
    auto header = BitmapInfoHeader::read(QByteArrayView(info.At(0), BitmapInfoHeader::Size));
    if (!header)
        return {};
    const quint32 declaredSize = header->biSize;
    const bool topDown = header->biHeight < 0;
    // A negative height means rows stored top down; its lowest value has no positive counterpart
    // and is refused.
    if (topDown) {
        if (header->biHeight == std::numeric_limits<qint32>::min())
            return {};
        header->biHeight = -header->biHeight;
    }
    // Bit fields with the usual masks are the plain layout.
    qint64 tableAt = declaredSize;
    // Bit fields are taken only with the usual masks, 8-8-8 for 32 bits and 5-5-5 for 16, and then
    // played as uncompressed; other masks give a null image.
    if (header->biCompression == 3 && (header->biBitCount == 32 || header->biBitCount == 16)) {
        const quint32 r = info.U32(40);
        const quint32 g = info.U32(44);
        const quint32 b = info.U32(48);
        const bool plain32 = header->biBitCount == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF;
        const bool plain16 = header->biBitCount == 16 && r == 0x7C00 && g == 0x3E0 && b == 0x1F;
        if (!plain32 && !plain16)
            return {};
        header->biCompression = 0;
        // With a basic header the three masks follow it, so the table starts 12 bytes later; a
        // larger header holds the masks itself.
        if (declaredSize == quint32(BitmapInfoHeader::Size))
            tableAt += 12;
    }
    // Only the basic header is copied, so it must declare that size.
    header->biSize = BitmapInfoHeader::Size;
    if (header->biCompression != 0 || header->biWidth < 1 || header->biWidth > PackedDib::MaxSide
        || header->biHeight < 1 || header->biHeight > PackedDib::MaxSide)
        return {};
    const qint64 table = header->colorTableBytes();
    // The bits must hold every row at the header's stride.
    const qint64 rows = header->stride() * header->biHeight;
    if (!info.Fits(tableAt, table) || rows > bits.Size())
        return {};
    QByteArray block(BitmapInfoHeader::Size + table + rows, Qt::Uninitialized);
    // The block is the header, then the colour table, then the rows.
    header->write(block.data());
    std::memcpy(block.data() + BitmapInfoHeader::Size, info.At(tableAt), size_t(table));
    std::memcpy(block.data() + BitmapInfoHeader::Size + table, bits.At(0), size_t(rows));
    const QImage image = PackedDib::fromBytes(std::move(block)).toImage();
    // The height was made positive above, so top-down rows came out reversed; mirroring puts them
    // back.
    return topDown ? image.mirrored(false, true) : image;
}

namespace {

// The image of a packed DIB: its header, colour table or bit-field masks,
// then its bits.
QImage PackedDibImage(const MetaBytes &dib)
{
    // The header size is the first field, so header, colour table and bits are found from it.
    const qint64 headerSize = dib.U32(0);
    if (headerSize < BitmapInfoHeader::Size || !dib.Fits(0, headerSize))
        return {};
    const auto header = BitmapInfoHeader::read(QByteArrayView(dib.At(0), BitmapInfoHeader::Size));
    if (!header)
        return {};
    // Bit fields: the three masks stand where a colour table would.
    qint64 table = header->colorTableBytes();
    if (header->biCompression == 3)
        table = 12;
    const qint64 bitsAt = headerSize + table;
    return MetaDibImage(dib, dib.Sub(bitsAt, dib.Size() - bitsAt));
}

// Records that only set one value or one point of the device context, a
// table line each, so that the switch below keeps the records with more to
// decode.
struct WmfValueRecord
{
    int function;
    // A 2-byte value is read as U16, a 4-byte value such as a colour as U32.
    qint64 bytes; // 2 or 4
    void (TNZWMF::*set)(quint32);
};

struct WmfPointRecord
{
    int function;
    // Takes x first, although the records store y first.
    void (TNZWMF::*set)(double, double);
};

} // namespace

// ------------------------------------------------------------------ loading

int TNZWMF::Height() const
{
    // A picture without data reports 1, as the base does.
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
    // Never reads past what the stream still holds; fewer than PlaceableSize bytes are refused
    // before they are looked at.
    size = std::min(size, available);
    if (size < PlaceableSize)
        throw MetafileError(MetafileErrors::WrongWmf());
    LoadFromBytes(stream.read(size));
}

void TNZWMF::LoadFromBytes(const QByteArray &bytes)
{
    // Cleared first, so a throw below leaves no data, which IsEmpty and Draw treat as no picture.
    m_header.clear();
    m_data.clear();
    const MetaBytes all(bytes.constData(), bytes.size());
    if (all.U32(0) == PlaceableKey) {
        // The size check comes first so that the checksum only reads bytes that are there.
        if (!all.Fits(0, PlaceableSize) || all.U16(20) != PlaceableChecksum(bytes.constData()))
            throw MetafileError(MetafileErrors::WrongWmf());
        const MetaBytes data = all.Sub(PlaceableSize, all.Size() - PlaceableSize);
        if (!IsStandardHeader(data))
            throw MetafileError(MetafileErrors::WrongWmf());
        // Bounds as left, top, right and bottom at 6 to 12, units per inch at 14.
        m_bounds = QRect(QPoint(all.I16(6), all.I16(8)), QPoint(all.I16(10), all.I16(12)));
        m_unitsPerInch = all.U16(14);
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
    // The built header holds the key, the bounds clamped to 16 bits, 1440 units per inch and the
    // checksum; its other words stay zero. A window right of 40000 is written as 32767, while
    // m_bounds keeps 40000.
    QByteArray header(PlaceableSize, '\0');
    PutU32(header.data(), PlaceableKey);
    PutU16(header.data() + 6, quint16(qint16(std::clamp(window.left(), -32768, 32767))));
    PutU16(header.data() + 8, quint16(qint16(std::clamp(window.top(), -32768, 32767))));
    PutU16(header.data() + 10, quint16(qint16(std::clamp(window.right(), -32768, 32767))));
    PutU16(header.data() + 12, quint16(qint16(std::clamp(window.bottom(), -32768, 32767))));
    PutU16(header.data() + 14, quint16(m_unitsPerInch));
    PutU16(header.data() + 20, PlaceableChecksum(header.constData()));
    m_header = header;
    // The records are kept with their own standard header, as a placeable file's are.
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
    // Only the enhanced player takes a handle.
    throw MetafileError(MetafileErrors::WmfHandle());
}

// ------------------------------------------------------------------ drawing

void TNZWMF::Draw(TCanvas &canvas, int cx, int cy, int w, int h, float angle)
{
    if (m_data.isEmpty())
        return;
    // PlaceAt resets the mapping; the window set below replaces its defaults.
    PlaceAt(cx, cy, w, h, angle);
    // The picture's window starts as its bounds and maps onto a device of
    // the bounds' size; its own window records replace it.
    const int bw = m_bounds.right() - m_bounds.left();
    const int bh = m_bounds.bottom() - m_bounds.top();
    WindowOrgX = m_bounds.left();
    WindowOrgY = m_bounds.top();
    // A side of zero is taken as 1 so that the mapping never divides by zero. Bounds (100, 200) to
    // (1100, 700) give window origin (100, 200) and extent 1000 x 500, with the viewport and
    // source at 0 and the same size.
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
    // The header's object count at offset 10 plus 10, but at most one per 6 bytes of data plus 10:
    // a count of 65535 over 600 bytes gives 110.
    m_objectCapacity = int(std::min<qint64>(data.U16(10) + 10, m_dataSize / 6 + 10));
    // Slots start afresh on each draw.
    m_nextSlot = 0;
    m_freeSlots.clear();
    UpdateTransform();
    // Playback puts the canvas back even when a record throws.
    Playback(canvas, [&] { Play(data); });
    m_freeSlots.clear();
}

void TNZWMF::Play(const MetaBytes &data)
{
    // The header's size in words sits at 2; anything below 18 bytes is taken as 18.
    qint64 pos = qint64(data.U16(2)) * 2;
    if (pos < kStandardHeaderBytes)
        pos = kStandardHeaderBytes;
    while (data.Fits(pos, 6)) {
        const qint64 bytes = qint64(data.U32(pos)) * 2;
        const int function = data.U16(pos + 4);
        if (bytes < 6 || function == 0)
            break;
        // A record running past the data is played with what is there.
        const qint64 length = std::min(bytes, data.Size() - pos);
        PlayRecord(function, data.Sub(pos + 6, length - 6));
        if (bytes > data.Size() - pos)
            break;
        pos += bytes;
    }
}

// Objects go into the lowest free slot; the table grows by one when none is
// free.
int TNZWMF::CreateSlot()
{
    // The set is ordered, so its first entry is the lowest free slot.
    if (!m_freeSlots.empty()) {
        const int slot = *m_freeSlots.begin();
        m_freeSlots.erase(m_freeSlots.begin());
        return slot;
    }
    // The table grows by one past its capacity.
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
    // Indexes never handed out, or already freed, are ignored, so a slot cannot enter the free set
    // twice.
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
    if (p.Size() <= dibAt + 6 || !Upright())
        return;
    // The view after dibAt is the packed DIB; a DIB that does not decode draws nothing.
    const QImage image = PackedDibImage(p.Sub(dibAt, p.Size() - dibAt));
    if (image.isNull())
        return;
    // Field i is the i-th word counted back from the DIB: with dibAt 16, field 0, destination x,
    // is the word at 14, and field 5, source y, the word at 4.
    const auto field = [&](int i) { return int(p.I16(dibAt - 2 * (i + 1))); };
    const int wDest = field(2);
    const int hDest = field(3);
    const int wSrc = stretched ? field(6) : wDest;
    const int hSrc = stretched ? field(7) : hDest;
    // DIB source rows count from the bottom.
    QRect source(field(4), image.height() - field(5) - hSrc, wSrc, hSrc);
    // The source rectangle turns bottom-up y into image rows: with 100 rows, source y 10 and
    // height 30 it covers rows 60 to 89. A zero source side leaves a null rectangle.
    if (wSrc == 0 || hSrc == 0)
        source = QRect();
    DrawImage(MapRect(field(0), field(1), wDest, hDest), image, source);
}

void TNZWMF::PlayRecord(int function, const MetaBytes &p)
{
    // The tables are searched before the switch; a listed record with too few bytes is ignored.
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
    const qint64 n = p.Size();
    for (const WmfValueRecord &record : kValueRecords) {
        if (record.function == function) {
            if (n >= record.bytes)
                (this->*record.set)(record.bytes == 2 ? p.U16(0) : p.U32(0));
            return;
        }
    }
    for (const WmfPointRecord &record : kPointRecords) {
        if (record.function == function) {
            // Stored y first, so the word at 2 is x.
            if (n >= 4)
                (this->*record.set)(p.I16(2), p.I16(0));
            return;
        }
    }
    // Maps count x, y pairs starting at |at| to device points; empty when the count is not
    // positive or the data is short.
    const auto points = [&](qint64 at, qint64 count) {
        std::vector<QPoint> out;
        if (count <= 0 || !p.Fits(at, count * 4))
            return out;
        out.reserve(std::size_t(count));
        for (qint64 i = 0; i < count; ++i)
            out.push_back(MapPoint(p.I16(at + 4 * i), p.I16(at + 4 * i + 2)));
        return out;
    };
    switch (function) {
    case 0x001E: // SAVEDC
        SaveDC();
        break;
    case 0x0127: // RESTOREDC
        // Signed: negative counts back from the latest save.
        if (n >= 2)
            RestoreDC(p.I16(0));
        break;
    case 0x020A: // SETTEXTJUSTIFICATION
        if (n >= 4)
            canvas.SetTextJustification(p.I16(2), p.I16(0));
        break;
    case 0x0410: // SCALEWINDOWEXT
        // Stored last first: y denominator, y numerator, x denominator, x numerator.
        if (n >= 8)
            ScaleWindowExtent(p.I16(6), p.I16(4), p.I16(2), p.I16(0));
        break;
    case 0x0412: // SCALEVIEWPORTEXT
        if (n >= 8)
            ScaleViewportExtent(p.I16(6), p.I16(4), p.I16(2), p.I16(0));
        break;
    case 0x012D: // SELECTOBJECT
        if (n >= 2)
            SelectObject(p.U16(0));
        break;
    case 0x01F0: // DELETEOBJECT
        if (n >= 2)
            RemoveObject(p.U16(0));
        break;
    case 0x00F7: // CREATEPALETTE
    case 0x02FD: // CREATEBITMAPINDIRECT
    case 0x06FE: // CREATEBITMAP
    case 0x06FF: // CREATEREGION
    case 0x01F9: // CREATEPATTERNBRUSH
        // Objects that are not decoded still take a slot, so that the indexes of later objects
        // keep their numbers.
        AddObject(MetaObject());
        break;
    case 0x00F8: // CREATEBRUSH
        // Only the low 24 bits are used as the colour.
        AddObject(MetaObject::FromBrush(TBrush(p.U32(0) & 0xFFFFFF)));
        break;
    case 0x02FA: // CREATEPENINDIRECT
        // Style, the pen width's x at 2 (its y at 4 is not read) and the colour at 6.
        AddObject(MetaObject::FromPen(MakePen(p.U16(0), p.I16(2), p.U32(6))));
        break;
    case 0x02FC: // CREATEBRUSHINDIRECT
        AddObject(MetaObject::FromBrush(MakeBrush(p.U16(0), p.U32(2), p.U16(6))));
        break;
    case 0x0142: // DIBCREATEPATTERNBRUSH
        // The DIB starts 4 bytes in.
        AddObject(MetaObject::FromBrush(MakePatternBrush(PackedDibImage(p.Sub(4, n - 4)))));
        break;
    case 0x02FB: { // CREATEFONTINDIRECT
        QByteArray face;
        // The face name starts at 18 and ends at a zero byte, 32 bytes or the end of the record,
        // whichever comes first.
        for (qint64 i = 18; i < std::min<qint64>(n, 18 + 32) && p.U8(i) != 0; ++i)
            face.append(char(p.U8(i)));
        // Height, width, escapement, orientation and weight as words, then italic, underline and
        // strike-out as bytes.
        AddObject(MetaObject::FromFont(MakeFont(Cp1252::toUnicode(face), p.I16(0), p.I16(2), p.I16(4), p.I16(6),
            p.I16(8), p.U8(10) != 0, p.U8(11) != 0, p.U8(12) != 0, false)));
        break;
    }
    case 0x0324: // POLYGON
        DrawPolygon(points(2, p.I16(0)));
        break;
    case 0x0325: // POLYLINE
        DrawPolyline(points(2, p.I16(0)));
        break;
    case 0x0538: { // POLYPOLYGON
        // A polygon count, a point count for each polygon, then all points.
        const qint64 polygons = p.U16(0);
        if (!p.Fits(2, polygons * 2))
            break;
        std::vector<int> counts;
        qint64 total = 0;
        for (qint64 i = 0; i < polygons; ++i) {
            counts.push_back(p.U16(2 + 2 * i));
            total += counts.back();
        }
        const std::vector<QPoint> pts = points(2 + 2 * polygons, total);
        // Point data shorter than the counts need draws nothing.
        if (pts.empty())
            break;
        canvas.PolyPolygon(pts, counts);
        break;
    }
    case 0x041B: // RECTANGLE
    case 0x0418: // ELLIPSE
        if (n < 8)
            break;
        // The corners are stored bottom, right, top, left.
        if (function == 0x041B)
            DrawRectangle(p.I16(6), p.I16(4), p.I16(2), p.I16(0));
        else
            DrawEllipse(p.I16(6), p.I16(4), p.I16(2), p.I16(0));
        break;
    case 0x061C: // ROUNDRECT
        if (n >= 12)
            DrawRoundRect(p.I16(10), p.I16(8), p.I16(6), p.I16(4), p.I16(2), p.I16(0));
        break;
    case 0x0817: // ARC
    case 0x081A: // PIE
    case 0x0830: { // CHORD
        if (n < 16)
            break;
        const ArcKind kind = function == 0x0817 ? ArcKind::Arc : function == 0x081A ? ArcKind::Pie : ArcKind::Chord;
        // Bounds as left, top, right, bottom; start point from the words at 6 and 4, end point
        // from 2 and 0, each x first.
        DrawArc(kind, p.I16(14), p.I16(12), p.I16(10), p.I16(8), p.I16(6), p.I16(4), p.I16(2), p.I16(0));
        break;
    }
    case 0x0415: // EXCLUDECLIPRECT
    case 0x0416: // INTERSECTCLIPRECT
        if (n >= 8)
            ClipToRect(p.I16(6), p.I16(4), p.I16(2), p.I16(0), function == 0x0415);
        break;
    case 0x041F: { // SETPIXEL
        if (n < 8)
            break;
        // The colour comes first, then y at 4 and x at 6.
        const QPoint at = MapPoint(p.I16(6), p.I16(4));
        canvas.SetPixel(at.x(), at.y(), p.U32(0) & 0xFFFFFF);
        break;
    }
    case 0x0419: // FLOODFILL
        if (n >= 8)
            FloodFill(p.I16(6), p.I16(4), p.U32(0), false);
        break;
    case 0x0548: // EXTFLOODFILL
        if (n >= 10)
            FloodFill(p.I16(8), p.I16(6), p.U32(2), p.U16(0) == 1);
        break;
    case 0x0521: { // TEXTOUT
        const qint64 count = p.I16(0);
        // The count must be positive and its characters present.
        if (count <= 0 || !p.Fits(2, count))
            break;
        const qint64 after = 2 + ((count + 1) & ~qint64(1));
        if (!p.Fits(after, 4))
            break;
        const QString text = Cp1252::toUnicode(QByteArray(p.At(2), count));
        DrawText(p.I16(after + 2), p.I16(after), text, 0, QRect(), {});
        break;
    }
    case 0x0A32: { // EXTTEXTOUT
        if (n < 8)
            break;
        const double y = p.I16(0);
        const double x = p.I16(2);
        const qint64 count = p.I16(4);
        const unsigned options = p.U16(6);
        qint64 at = 8;
        QRect rect;
        // With either option set, an 8-byte rectangle precedes the string.
        if (options & (etoOpaque | etoClipped)) {
            if (!p.Fits(8, 8))
                break;
            rect = MapTextBox(p.I16(8), p.I16(10), p.I16(12), p.I16(14));
            at = 16;
        }
        if (count < 0 || !p.Fits(at, count))
            break;
        const QString text = Cp1252::toUnicode(QByteArray(p.At(at), count));
        // The string is padded to an even length; 16-bit logical advances may follow, and without
        // all of them none are used.
        at += (count + 1) & ~qint64(1);
        std::vector<int> advances;
        if (count > 0 && p.Fits(at, count * 2))
            advances = MapAdvances(count, [&](qint64 i) { return p.I16(at + 2 * i); });
        DrawText(x, y, text, options, rect, advances);
        break;
    }
    case 0x0940: // DIBBITBLT
        // Each record has a different count of fields before its DIB, hence 16, 20 and 22.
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
