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

// Figure records in design files and the copy buffer: the tag byte, then the
// class's data, which starts with its parent class's data (WriteData calls
// the parent's first; ReadData reads in the same order). Values are typed
// (Boolean, Integer, Longint, Single, Double, String, Stream: tag byte and
// payload, compact variant included); "raw" values are untagged, written with
// the RawStream routines, and have no length of their own, so a reader must
// parse them completely. The layout of every kind is fixed here; each class
// implements exactly this.
//
//  kind            tag  data after the parent's
//  TFigure          -   7 Double: CenterX, CenterY, Width, Height, Reserved1,
//                       Reserved2, Angle (mm, degrees)
//  TLinie           4   TFigure; Boolean Falling (top-left to bottom-right),
//                       Double pen width mm, Integer pen style (0 solid ..
//                       5 none), Longint pen colour
//  TRechteck        5   TLinie; Longint -100, raw fill record, 4 Double text
//                       margins left, top, right, bottom mm. Older records:
//                       Longint brush colour (any value but -100), Integer
//                       transparent flag (low byte 1: no fill), no margins
//  TEllipse         6   as TRechteck
//  TText            7   TRechteck; String font name, Integer size pt, Longint
//                       colour, Boolean bold, italic, underline, strike-out,
//                       Integer horizontal (0..3) and vertical (0..2)
//                       alignment, String text (compact variant: Longint n,
//                       one byte skipped, n raw bytes up to the first NUL).
//                       Read only; upgraded to TRTFText
//  TBild            8   TRechteck; Integer kind (1 bitmap, 0 metafile),
//                       Longint n, Stream of n bytes (bitmap or metafile
//                       file). Read only; upgraded to TBild32
//  TFigureGroup     9   TRechteck; Boolean FreeRotation, Boolean SecondFlag,
//                       Integer n, n whole records (nested groups at most
//                       TFigureGroup::kMaxNesting deep; tags giving no figure
//                       are skipped)
//  TRotateText     10   TText; Integer placement (0 top, 1 bottom), Double
//                       spacing. Read only; upgraded to TRotateRTFText with
//                       Kerning = spacing - 0.2
//  TDirOutline     11   TRechteck; font (String name, Integer size, Longint
//                       colour, 4 Boolean styles), Boolean plus signs,
//                       folder icons, outline lines, Integer columns (1..3),
//                       Integer n, n items of String path, String second
//                       text, Integer level, Boolean has-children, expanded,
//                       last child and one kept, Integer kept, 2 Boolean kept
//  TFieldText      12   TText; String field id, String field name, String
//                       field value ("<Nicht gefunden>" for an unknown id);
//                       read back by name, creating the field when missing
//  TRTFText        14   TRechteck; Integer HAlign, Integer VAlign, String
//                       content: "RAHMEN1", one character FrameShape (0..2),
//                       4 bytes Single CornerSize, then the RTF (content
//                       without "RAHMEN1" is RTF alone, frame defaults kept)
//  TRotateRTFText  15   TRTFText; Integer Placement, Double Kerning
//  TBild32         16   TRechteck; Integer mode (1 bitmap, 0 metafile),
//                       Longint n, Stream of n bytes: mode 1 a raw String
//                       extension (".jpg") and that file's bytes, mode 0 the
//                       metafile's bytes
//  TAutoForm       17   TRechteck; String shape class name, raw 228-byte
//                       adjustment record
//  TWordart        18   TRechteck; Integer 100 (version, ignored), Integer n,
//                       n String lines, Integer line alignment (0 left,
//                       1 right, 2 centred), Single line spacing, font
//                       (String, Integer, Longint, 4 Boolean), String effect
//                       class name (unknown: no effect), Boolean vertical,
//                       raw 228-byte effect record (values held in the
//                       effect's ranges)
//  TBarcode        19   TRechteck; Integer symbology (0 EAN-8 .. 8 Code 93,
//                       9 QR Code, 10 Data Matrix), String data, String
//                       second text, 2 Boolean options. The data may hold
//                       placeholders. The second text is the EAN add-on; for
//                       9 the error-correction level ("L", "M", "Q", "H";
//                       anything else M), for 10 the shape ("R" rectangular,
//                       anything else square); for 9 and 10 a second
//                       character "8" says the data holds UTF-8 bytes (text
//                       beyond Windows-1252). Readers without kinds 9 and
//                       10 read the same fields and draw "not implemented"
//  TDirOutline2    20   TRechteck; font (String, Integer, Longint,
//                       4 Boolean), raw tree block: int32 n, n items (5 raw
//                       strings, int32 level, mask, image index, 4 bytes
//                       flags), the image-list stream, int32 columns,
//                       7 option bytes (TNZTreeData::WriteToStream)
//  TCharSymbol     21   TRechteck; raw int32 contour count, per contour
//                       int32 stroke count, per stroke int32 kind (low byte)
//                       and 6 raw Singles (three points)
//  TTracktabelle   22   TRechteck; font (String name, Integer size, Longint
//                       colour, 4 Boolean styles), raw byte ShowNumbers, raw
//                       byte ShowLengths, raw int32 n, n rows of two raw
//                       strings (title, playing time)
//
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
