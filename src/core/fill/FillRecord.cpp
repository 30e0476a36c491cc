// The raw stream records of fills and palettes, embedded in design files.
#include "core/fill/FillData.h"
#include "core/fill/GradientLimits.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "platform/dib/PackedDib.h"

#include <QIODevice>

namespace {

// Each stop takes two ints, position then colour, as TGradientpalette::SaveToStream writes them.
constexpr int StopBytes = 8;

// The 14 bytes skipped are the BMP file header that SaveToStream's toBmpFile output starts with.
QImage decodeBmpFile(const QByteArray &file)
{
    // The file header is skipped; the DIB block behind it is what the
    // program writes and the DIB layer checks.
    if (file.size() > 14 && file.startsWith("BM")) {
        const PackedDib dib = PackedDib::fromBytes(file.mid(14));
        if (!dib.isNull())
            return dib.toImage();
    }
    // Other BMP flavours (compressed, newer headers) through Qt's reader.
    return QImage::fromData(file, "BMP");
}

} // namespace

void TGradientpalette::SaveToStream(QIODevice &stream) const
{
    StreamWriteInt(stream, qint32(m_entries.size()));
    for (const auto &entry : m_entries) {
        StreamWriteInt(stream, entry->Position());
        StreamWriteInt(stream, qint32(entry->Color()));
    }
}

void TGradientpalette::LoadFromStream(QIODevice &stream)
{
    const qint32 n = StreamReadInt(stream);
    const qint64 left = RawStream::remaining(stream);
    // The count is refused before any entry is read when it is negative, above MaxGradientStops,
    // or needs more bytes than remain. A negative remaining value skips that last test.
    if (n < 0 || n > MaxGradientStops || (left >= 0 && qint64(n) * StopBytes > left))
        throw StreamError::invalidLength(n);
    // Updating is restored to its earlier value rather than cleared, so a load nested in an outer
    // update keeps that update open.
    const bool wasUpdating = Updating;
    Updating = true;
    m_entries.clear();
    try {
        for (qint32 i = 0; i < n; ++i) {
            const qint32 position = StreamReadInt(stream);
            const TColor colour = TColor(StreamReadInt(stream));
            AddEntry(position, colour);
        }
    } catch (...) {
        // A read that throws leaves the entries read so far, normalised, before rethrowing;
        // changed is raised only on success.
        Normalise();
        Updating = wasUpdating;
        throw;
    }
    Normalise();
    Updating = wasUpdating;
    changed();
}

void TFillData::SaveToStream(QIODevice &stream) const
{
    // The version leads the record; LoadFromStream reads the trailing palette count only when it
    // is above 100.
    StreamWriteInt(stream, RecordVersion);
    StreamWriteInt(stream, m_kind);
    switch (m_kind) {
    case fkSolid:
        StreamWriteInt(stream, qint32(m_color));
        break;
    case fkGradient:
        StreamWriteInt(stream, m_gradientTyp);
        m_palette.SaveToStream(stream);
        StreamWriteSingle(stream, m_abstandX);
        StreamWriteSingle(stream, m_abstandY);
        StreamWriteSingle(stream, m_winkel);
        StreamWriteSingle(stream, m_randabstand);
        // The palette count is written again after the settings, for readers of versions above
        // 100.
        StreamWriteInt(stream, m_palette.Count());
        break;
    case fkBitmap:
        StreamWriteInt(stream, m_bitmapMode);
        // The bitmap is stored as a 24-bit BMP file inside a length-prefixed block.
        StreamWriteBlock(stream, PackedDib::fromImage(m_bitmap, 24).toBmpFile());
        break;
    case fkNone:
    default:
        break;
    }
}

void TFillData::LoadFromStream(QIODevice &stream)
{
    // Dirty is set before any read, so a load that throws still marks the cached picture for
    // re-rendering.
    Dirty = true;
    const qint32 version = StreamReadInt(stream);
    // Only the low byte of the kind is kept. An unknown kind is stored as read but carries no
    // payload, so nothing more is read for it.
    m_kind = TFillKind(quint8(StreamReadInt(stream)));
    switch (m_kind) {
    case fkSolid:
        m_color = TColor(StreamReadInt(stream));
        break;
    case fkGradient:
        m_gradientTyp = TGradienttyp(quint8(StreamReadInt(stream)));
        m_palette.LoadFromStream(stream);
        m_abstandX = StreamReadSingle(stream);
        m_abstandY = StreamReadSingle(stream);
        SetWinkel(StreamReadSingle(stream));
        m_randabstand = StreamReadSingle(stream);
        // Older records end after the margin, so their palette count stays as LoadFromStream left
        // it.
        if (version > 100)
            m_palette.SetCount(StreamReadInt(stream));
        break;
    case fkBitmap: {
        m_bitmapMode = quint8(StreamReadInt(stream));
        // decodeBmpFile tries the DIB layer first and falls back to Qt's BMP reader.
        SetBitmap(decodeBmpFile(StreamReadBlock(stream)));
        break;
    }
    case fkNone:
    default:
        break;
    }
    // Dirty is set again after the setters called above, so the next paint re-renders.
    Dirty = true;
}
