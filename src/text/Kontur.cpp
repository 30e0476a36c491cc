/*
 * Stores glyph outlines as lists of strokes, computes their bounds, maps them into the unit
 * square, and reads and writes them in a binary stream format. A TKonturList holds TKontur values,
 * and each of those holds TStroke records whose kind decides how many of P1 to P3 count; bounds
 * and normalisation look only at those used points. Reading checks each count against the
 * remaining device size, and each kind and coordinate, before storing it. A failed list read
 * leaves the list empty.
 */
#include "text/Kontur.h"

#include "core/stream/RawStream.h"
#include "core/localisation/Localizer.h"
#include "core/stream/StreamError.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace {

// A stroke's stored size: the kind and six Singles.
constexpr qint64 kStrokeBytes = 4 + 6 * 4;

// The number of items of |itemBytes| each a count promises; checked against
// what the device still holds before anything is allocated.
qint32 ReadCount(QIODevice &stream, qint64 itemBytes)
{
    const qint32 count = StreamReadInt(stream);
    const qint64 remaining = RawStream::remaining(stream);
    // A negative remaining size skips the size check, leaving only the sign test; e.g. 10 strokes
    // promise 280 bytes and fail when fewer remain.
    if (count < 0 || (remaining >= 0 && qint64(count) * itemBytes > remaining))
        throw StreamError::invalidLength(count);
    return count;
}

StreamError Damaged()
{
    return StreamError(GetText(QStringLiteral("IDS_CONTOURDAMAGED")));
}

// Outlines are flattened into device pixels: a value that is not a number
// would make every curve split to the deepest level.
float ReadCoordinate(QIODevice &stream)
{
    const float v = StreamReadSingle(stream);
    if (!std::isfinite(v))
        throw Damaged();
    return v;
}

void Extend(TKonturBounds &b, TFloatPoint p, bool &first)
{
    // The first point seeds all four bounds, so input without points keeps the default (0, 0, 0,
    // 0).
    if (first) {
        b = { p.X, p.Y, p.X, p.Y };
        first = false;
        return;
    }
    b.MinX = std::min(b.MinX, p.X);
    b.MinY = std::min(b.MinY, p.Y);
    b.MaxX = std::max(b.MaxX, p.X);
    b.MaxY = std::max(b.MaxY, p.Y);
}

} // namespace

TFloatPoint TStroke::EndPoint() const
{
    switch (StrokeKind) {
    case Quad:
        return P2;
    case Cubic:
        return P3;
    // Move and Line end at P1.
    default:
        return P1;
    }
}

int TStroke::UsedPoints() const
{
    switch (StrokeKind) {
    case Quad:
        return 2;
    case Cubic:
        return 3;
    default:
        return 1;
    }
}

void TKontur::MoveTo(float x, float y)
{
    m_strokes.push_back(TStroke { TStroke::Move, { x, y }, {}, {} });
}

void TKontur::LineTo(float x, float y)
{
    m_strokes.push_back(TStroke { TStroke::Line, { x, y }, {}, {} });
}

void TKontur::QuadTo(float cx, float cy, float x, float y)
{
    m_strokes.push_back(TStroke { TStroke::Quad, { cx, cy }, { x, y }, {} });
}

void TKontur::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    m_strokes.push_back(TStroke { TStroke::Cubic, { c1x, c1y }, { c2x, c2y }, { x, y } });
}

TKonturBounds TKontur::GetBounds() const
{
    TKonturBounds b;
    bool first = true;
    for (const TStroke &s : m_strokes) {
        const TFloatPoint points[3] = { s.P1, s.P2, s.P3 };
        // Only used points count: the unused P2 and P3 of a line would otherwise extend the
        // bounds.
        for (int i = 0; i < s.UsedPoints(); ++i)
            Extend(b, points[i], first);
    }
    return b;
}

void TKontur::WriteToStream(QIODevice &stream) const
{
    StreamWriteInt(stream, qint32(m_strokes.size()));
    for (const TStroke &s : m_strokes) {
        StreamWriteInt(stream, s.StrokeKind);
        // All six Singles are written whatever the kind, so every stroke takes 28 bytes, matching
        // kStrokeBytes.
        for (const float v : { s.P1.X, s.P1.Y, s.P2.X, s.P2.Y, s.P3.X, s.P3.Y })
            StreamWriteSingle(stream, v);
    }
}

void TKontur::ReadFromStream(QIODevice &stream)
{
    m_strokes.clear();
    const qint32 count = ReadCount(stream, kStrokeBytes);
    // Grows with the strokes actually read: a sequential device cannot tell
    // its size in advance.
    for (qint32 i = 0; i < count; ++i) {
        TStroke s;
        const qint32 kind = StreamReadInt(stream);
        // Only the low byte is kept: a stored 258 becomes 2, a quadratic stroke; anything above 3
        // after masking is rejected.
        s.StrokeKind = quint8(kind & 0xFF);
        if (s.StrokeKind > TStroke::Cubic)
            throw Damaged();
        s.P1.X = ReadCoordinate(stream);
        s.P1.Y = ReadCoordinate(stream);
        s.P2.X = ReadCoordinate(stream);
        s.P2.Y = ReadCoordinate(stream);
        s.P3.X = ReadCoordinate(stream);
        s.P3.Y = ReadCoordinate(stream);
        // A throw mid-loop leaves the strokes read so far in place.
        m_strokes.push_back(s);
    }
}

void TKonturList::Delete(int index)
{
    // Out-of-range indices are ignored.
    if (index >= 0 && index < Count())
        m_contours.erase(m_contours.begin() + index);
}

TKontur &TKonturList::Add()
{
    m_contours.emplace_back();
    return m_contours.back();
}

void TKonturList::DeleteLast()
{
    if (!m_contours.empty())
        m_contours.pop_back();
}

TKonturBounds TKonturList::GetBounds() const
{
    TKonturBounds b;
    bool first = true;
    for (const TKontur &k : m_contours) {
        // Empty contours are skipped, because their default bounds (0, 0, 0, 0) would drag the
        // union towards the origin.
        if (k.Count() == 0)
            continue;
        const TKonturBounds kb = k.GetBounds();
        Extend(b, { kb.MinX, kb.MinY }, first);
        Extend(b, { kb.MaxX, kb.MaxY }, first);
    }
    return b;
}

void TKonturList::Normalize()
{
    const TKonturBounds b = GetBounds();
    float sx = std::fabs(b.MaxX - b.MinX);
    float sy = std::fabs(b.MaxY - b.MinY);
    // e.g. bounds with x from 10 to 30 give sx = 20, and x = 20 maps to 0.5; a zero span becomes
    // 1, so a flat axis maps to 0 instead of dividing by zero.
    if (sx == 0)
        sx = 1;
    if (sy == 0)
        sy = 1;
    const auto map = [&](TFloatPoint &p) {
        p.X = (p.X - b.MinX) / sx;
        p.Y = (p.Y - b.MinY) / sy;
    };
    for (TKontur &k : m_contours) {
        for (int i = 0; i < k.Count(); ++i) {
            TStroke &s = k.Stroke(i);
            TFloatPoint *points[3] = { &s.P1, &s.P2, &s.P3 };
            for (int j = 0; j < s.UsedPoints(); ++j)
                map(*points[j]);
        }
    }
}

void TKonturList::WriteToStream(QIODevice &stream) const
{
    StreamWriteInt(stream, qint32(m_contours.size()));
    for (const TKontur &k : m_contours)
        k.WriteToStream(stream);
}

void TKonturList::ReadFromStream(QIODevice &stream)
{
    m_contours.clear();
    try {
        // Every contour holds at least its stroke count.
        const qint32 count = ReadCount(stream, 4);
        for (qint32 i = 0; i < count; ++i)
            Add().ReadFromStream(stream);
    } catch (...) {
        // Drops contours partly read before the error, then passes the exception on.
        m_contours.clear();
        throw;
    }
}
