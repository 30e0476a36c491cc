/*
 * Builds the adjustment-handle block of auto shapes and word-art effects and converts it to and
 * from its fixed little-endian byte layout. Handles are appended up to kMaxAdjustHandles. ToBytes
 * and FromBytes map the 228-byte layout, and WriteRaw and ReadRaw move those bytes through a
 * stream. CopyHandlesToTracker passes the block to a TRectTracker.
 */
#include "figures/ShapeHandles.h"

#include "core/localisation/Localizer.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "figures/RectTracker.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

void PutSingle(char *at, float v)
{
    // The float's bits are stored little-endian, so the layout does not depend on the host's byte
    // order.
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian(bits, at);
}

float GetSingle(const char *at)
{
    const quint32 bits = qFromLittleEndian<quint32>(at);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

StreamError Damaged()
{
    return StreamError(GetText(QStringLiteral("IDS_HANDLEBLOCKDAMAGED")));
}

} // namespace

void TShapeHandleBlock::AddOffsetHandle(float u, float uMin, float uMax, float v, float vMin, float vMax)
{
    // A handle past the limit is dropped silently.
    if (HandleCount >= kMaxAdjustHandles)
        return;
    Handles[size_t(HandleCount++)] = TShapeHandle { false, u, uMin, uMax, v, vMin, vMax };
}

void TShapeHandleBlock::AddPolarHandle(float u, float uMin, float uMax, float v, float vMin, float vMax)
{
    if (HandleCount >= kMaxAdjustHandles)
        return;
    Handles[size_t(HandleCount++)] = TShapeHandle { true, u, uMin, uMax, v, vMin, vMax };
}

const TShapeHandle *TShapeHandleBlock::Handle(int index) const
{
    // Any slot from 0 to 7 is returned, including slots past HandleCount.
    if (index < 0 || index >= kMaxAdjustHandles)
        return nullptr;
    return &Handles[size_t(index)];
}

QByteArray TShapeHandleBlock::ToBytes() const
{
    // Writes all eight slots, counted or not. Handle i starts at byte 4 + 28 * i, and its three
    // padding bytes stay zero, so 4 + 8 * 28 gives the 228 bytes.
    QByteArray bytes(kBytes, '\0');
    char *p = bytes.data();
    qToLittleEndian(qint32(HandleCount), p);
    for (int i = 0; i < kMaxAdjustHandles; ++i) {
        char *h = p + 4 + i * kHandleBytes;
        const TShapeHandle &handle = Handles[size_t(i)];
        h[0] = handle.Polar ? 1 : 0;
        const float values[6] = { handle.A, handle.MinA, handle.MaxA, handle.B, handle.MinB, handle.MaxB };
        for (int k = 0; k < 6; ++k)
            PutSingle(h + 4 + 4 * k, values[k]);
    }
    return bytes;
}

TShapeHandleBlock TShapeHandleBlock::FromBytes(const QByteArray &bytes)
{
    if (bytes.size() != kBytes)
        throw Damaged();
    const char *p = bytes.constData();
    TShapeHandleBlock block;
    block.HandleCount = qFromLittleEndian<qint32>(p);
    if (block.HandleCount < 0 || block.HandleCount > kMaxAdjustHandles)
        throw Damaged();
    // Only counted handles are checked and read; the rest keep their defaults.
    for (int i = 0; i < block.HandleCount; ++i) {
        const char *h = p + 4 + i * kHandleBytes;
        if (quint8(h[0]) > 1)
            throw Damaged();
        float values[6];
        for (int k = 0; k < 6; ++k) {
            values[k] = GetSingle(h + 4 + 4 * k);
            if (!std::isfinite(values[k]))
                throw Damaged();
        }
        block.Handles[size_t(i)]
            = TShapeHandle { h[0] == 1, values[0], values[1], values[2], values[3], values[4], values[5] };
    }
    return block;
}

void TShapeHandleBlock::WriteRaw(QIODevice &stream) const
{
    RawStream::writeBytes(stream, ToBytes());
}

// The block is replaced only after the bytes pass every check, so a throw leaves it unchanged.
void TShapeHandleBlock::ReadRaw(QIODevice &stream)
{
    *this = FromBytes(RawStream::readBytes(stream, kBytes));
}

void CopyHandlesToTracker(const TShapeHandleBlock &block, TRectTracker &tracker)
{
    // Repaints both before and after the change, so the old and the new handle positions are both
    // redrawn.
    tracker.InvalidateHandles();
    tracker.AdjustCount = block.HandleCount;
    tracker.AdjustHandles = block.Handles;
    tracker.ComputeHandles();
    tracker.InvalidateHandles();
}
