/*
 * Converts in-memory kind codes to file tag bytes and back, through one table indexed by kind.
 */
#include "figures/FigureKind.h"

namespace {
constexpr quint8 kTagOfKind[kFigureKindCount]
    = { 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22 };
} // namespace

quint8 FigureTag::OfKind(int kind)
{
    return kind >= 0 && kind < kFigureKindCount ? kTagOfKind[kind] : AbstractFigure;
}

int FigureTag::KindOf(quint8 tag)
{
    // Starting at 1 means the abstract base kind is never returned for a tag.
    for (int kind = 1; kind < kFigureKindCount; ++kind) {
        if (kTagOfKind[kind] == tag)
            return kind;
    }
    return -1;
}
