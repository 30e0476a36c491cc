#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class FigureHost;
class TFigure;
class TypedValueReader;

// The figure classes by file tag. Lines, rectangles and groups are known from
// the start; the other subsystems register their classes when the program
// starts.
using FigureFactory = std::function<std::unique_ptr<TFigure>(FigureHost *document)>;
// Turns a freshly read figure of an old class into its successor (plain text
// into rich text, old pictures into new ones); gets and returns ownership.
using FigureUpgrade = std::function<std::unique_ptr<TFigure>(std::unique_ptr<TFigure> old)>;

void RegisterFigureClass(quint8 tag, FigureFactory factory);
// A kind the design-file format's table does not hold (a kind code from
// kFigureKindCount on, a tag above the table's; a kind a test defines): its
// figures are written with |tag| and read back through |factory|. A kind or
// tag the table already uses is left alone (false).
bool RegisterFigureClass(quint8 tag, FigureFactory factory, int kind);

// The tag a figure of |kind| is written with: the table's, or the one its
// registration gave; FigureTag::AbstractFigure for a kind nobody knows.
quint8 FigureTagOfKind(int kind);
void RegisterFigureUpgrade(int kind, FigureUpgrade upgrade);

// A new figure of the class of |tag|, or null for tag 0 or 2. A tag outside
// the table, or one whose class is not registered, throws StreamError with
// the text "IDS_INVALIDELEMENT": the read cannot go on.
std::unique_ptr<TFigure> CreateFigure(quint8 tag, FigureHost *document);

// The registered upgrade of the figure's kind applied, or the figure itself.
std::unique_ptr<TFigure> UpgradeFigure(std::unique_ptr<TFigure> figure);

// One figure record: the tag byte, then the class's data; old classes come
// back upgraded. Null for a tag that stands for no figure.
std::unique_ptr<TFigure> ReadFigure(TypedValueReader &filer, FigureHost *document);
