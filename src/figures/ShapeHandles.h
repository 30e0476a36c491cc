#pragma once

#include "figures/TrackGeometry.h"

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// One adjustment handle of an auto shape or word-art effect: the rectangle
// tracker's TAdjustHandle under the name the shapes use. Offset handles (Polar
// false) sit at centre + (U * width, V * height); polar ones at angle V
// (degrees, clockwise) and radius U: centre + (U * width * cos V,
// U * height * sin V). A handle whose minimum equals its maximum in one
// coordinate moves along the other only.
using TShapeHandle = TAdjustHandle;

// The handle block auto shapes and word-art effects share with the tracker
// and store raw in design files: int32 HandleCount, then 8 handles of 28
// bytes (kind byte 0 offset / 1 polar, three padding bytes, Singles U, UMin,
// UMax, V, VMin, VMax) - 228 bytes, little-endian.
struct TShapeHandleBlock
{
    static constexpr int kBytes = 228;
    static constexpr int kHandleBytes = 28;

    qint32 HandleCount = 0;
    TAdjustHandles Handles {};

    void AddOffsetHandle(float u, float uMin, float uMax, float v, float vMin, float vMax);
    void AddPolarHandle(float u, float uMin, float uMax, float v, float vMin, float vMax);
    // The handle at |index| (0 to 7); null outside the block.
    const TShapeHandle *Handle(int index) const;

    QByteArray ToBytes() const;
    // Throws StreamError for a block that is not 228 bytes or is damaged: a
    // count outside 0..8, a kind other than 0 or 1, or a value of a counted
    // handle that is not a finite number. Handles past the count are cleared.
    static TShapeHandleBlock FromBytes(const QByteArray &bytes);
    void WriteRaw(QIODevice &stream) const;
    void ReadRaw(QIODevice &stream);

    friend bool operator==(const TShapeHandleBlock &a, const TShapeHandleBlock &b) { return a.ToBytes() == b.ToBytes(); }
};

class TRectTracker;

// Hands the block to the tracker, which shows and drags its handles.
void CopyHandlesToTracker(const TShapeHandleBlock &block, TRectTracker &tracker);
