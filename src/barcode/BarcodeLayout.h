#pragma once

#include <QString>

#include <vector>

// Units the layouts share.
namespace BarcodeUnits {
constexpr double kMMPerInch = 25.4;
// The text under a symbol shrinks to fit, down to this size in points.
constexpr int kSmallestPoints = 4;
// Dots per inch assumed when the device does not tell.
constexpr int kFallbackDotsPerInch = 600;
} // namespace BarcodeUnits

// A symbol laid out in its own unturned frame, independent of any device:
// across in units (a unit is Dots printer dots), down in millimetres from the
// top of the symbol's box. The renderer turns it about the box centre and
// maps it to device pixels. Linear symbols give one bar per black element.
// A two-dimensional symbol (TotalRows > 0) gives one bar per run of dark
// modules in a row, and its rows are counted in units too, so that every
// module is a square of whole dots.
struct TBarcodeBar
{
    int Left = 0; // units from the left edge of the quiet zone
    int Width = 0; // units
    double TopMM = 0;
    double BottomMM = 0;
    int Row = 0; // two-dimensional symbols: units from the top quiet-zone edge
    int Rows = 0; // and the bar's height in units
};

struct TBarcodeText
{
    enum class Anchor { Left, Centre, Right };
    QString Text;
    double XMM = 0; // from the left edge, where Anchor says
    double TopMM = 0;
    Anchor Align = Anchor::Centre;
};

struct TBarcodeLayout
{
    enum class Kind {
        Empty, // nothing to draw (empty text)
        Symbol,
        Placeholder, // invalid data or an unknown kind: the framed cross
    };
    Kind Shape = Kind::Empty;

    int Dots = 0; // dots per unit
    int DotsPerInch = 0;
    int TotalUnits = 0; // quiet zones included
    int TotalRows = 0; // two-dimensional symbols: units down, quiet zones included
    double UnitMM = 0;
    double WidthMM = 0; // of the box: the symbol with its quiet zones
    double HeightMM = 0; // of the box
    std::vector<TBarcodeBar> Bars;
    std::vector<TBarcodeText> Texts;
    double FontPoints = 0; // Arial, regular, for every text
    QString Message; // the placeholder's text
};
