#pragma once

#include <QtGlobal>

// In-memory kind codes of the figure classes, set by their constructors.
enum TFigureKind : quint8 {
    fkFigure = 0,
    fkLinie = 1,
    fkRechteck = 2,
    fkEllipse = 3,
    fkText = 4,
    fkBild = 5,
    fkFigureGroup = 6,
    fkRotateText = 7,
    fkDirOutline = 8,
    fkFieldText = 9,
    fkRTFText = 10,
    fkRotateRTFText = 11,
    fkBild32 = 12,
    fkAutoForm = 13,
    fkWordart = 14,
    fkBarcode = 15,
    fkDirOutline2 = 16,
    fkCharSymbol = 17,
    fkTracktabelle = 18,
};

constexpr int kFigureKindCount = 19;

// The type tag that precedes a figure's data in design files and the copy
// buffer. Tag 2 (the abstract base) reads back as no figure, 3 is the label
// stock's block, 13 is unused.
namespace FigureTag {
constexpr quint8 NoFigure = 0;
constexpr quint8 AbstractFigure = 2;

// The tag of a kind; kinds outside the table give AbstractFigure.
quint8 OfKind(int kind);
// The kind a tag stands for, or -1 when the tag is not in the table (0, 2,
// 3 and 13 included).
int KindOf(quint8 tag);
} // namespace FigureTag
