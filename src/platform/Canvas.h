#pragma once

#include "platform/Brush.h"
#include "platform/DeviceCaps.h"
#include "platform/Font.h"
#include "platform/FontLookup.h"
#include "platform/Pen.h"
#include "platform/Region.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <span>

class QPaintDevice;
class TextFace;

// Text alignment flags of TextOut: one vertical (top, baseline, bottom) and
// one horizontal (left, centre, right) choice, combined with |.
enum TTextAlign : unsigned {
    taLeft = 0x00,
    taRight = 0x02,
    taCenter = 0x06,
    taTop = 0x00,
    taBottom = 0x08,
    taBaseline = 0x18,
};
constexpr unsigned kHorizontalAlignMask = 0x06;
constexpr unsigned kVerticalAlignMask = 0x18;

// What shows behind text cells, in the gaps of styled pens and between hatch
// lines. FromBrush behaves as the VCL canvas does: opaque in the brush colour
// while the brush is solid, transparent for any other brush. The explicit
// modes use the background colour.
enum class TBackgroundMode { FromBrush, Transparent, Opaque };

// ExtFloodFill: fill up to a border of the given colour, or fill the area
// that has the given colour.
enum class TFloodFill { Border, Surface };

// GetPixel's answer where there is no pixel to read.
constexpr TColor kInvalidColor = 0xFFFFFFFF;

// ExtTextOut options.
enum TTextOutOption : unsigned { etoOpaque = 0x02, etoClipped = 0x04 };

struct TTextMetric
{
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0; // height - em
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// A glyph's A (left bearing), B (ink width) and C (right bearing) in pixels;
// A + B + C is its advance.
struct TABC
{
    int a = 0;
    int b = 0;
    int c = 0;
};

// A device context in the Windows sense on any Qt paint device: integer
// device pixels, the current pen, brush and font, text alignment, background
// mode, the current position and path, and a clip region.
//
// Geometry follows the Windows rules the drawing code's numbers depend on:
// Rectangle and Ellipse take (left, top, right, bottom) with right and bottom
// exclusive and keep the pen inside the figure (a figure without pen loses
// its right and bottom edge, as on Windows); LineTo leaves its end point
// undrawn; polygons fill the pixels whose points lie inside by the fill rule,
// right and bottom edges excluded, and the pen draws through the vertex
// pixels. Pens wider than one pixel are centred on the line with round ends.
// All shapes are built as exact geometry, so vector devices (PDF, SVG,
// printers) receive the figures the pixel tests check on images. Shapes are
// drawn without antialiasing on every device (PDF and SVG viewers smooth the
// vector output themselves); text keeps the platform's text antialiasing.
//
// A canvas either begins its own painter on the device (ended when the
// canvas is destroyed) or draws with a painter someone else began, e.g. in a
// widget's paintEvent or during a print job. The painter's state is the
// canvas's own while it lives; the canvas restores it when destroyed.
class TCanvas
{
public:
    explicit TCanvas(QPaintDevice *device);
    explicit TCanvas(QPainter *activePainter);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    bool isActive() const;
    // Ends drawing on a canvas that began its own painter; afterwards every
    // drawing call does nothing.
    void end();

    // --- device -------------------------------------------------------------
    DeviceCaps deviceCaps() const;
    // Overrides the logical resolution the canvas reports (fonts given in
    // points and pen widths in millimetres scale with it), for devices whose
    // resolution Qt cannot express such as a 300 x 600 dpi printer.
    void setLogicalResolution(int pixelsPerInchX, int pixelsPerInchY);
    // Starts a new page on a paged device (printer, PDF); false elsewhere.
    bool newPage();

    // --- objects ------------------------------------------------------------
    TPen &Pen() { return m_pen; }
    const TPen &Pen() const { return m_pen; }
    void setPen(const TPen &pen) { m_pen = pen; }
    TBrush &Brush() { return m_brush; }
    const TBrush &Brush() const { return m_brush; }
    void setBrush(const TBrush &brush) { m_brush = brush; }
    TFont &Font() { return m_font; }
    const TFont &Font() const { return m_font; }
    void setFont(const TFont &font) { m_font = font; }

    // The face that draws the current font: asks FontLookup.
    FontFace fontFace() const;

    unsigned textAlign() const { return m_textAlign; }
    void SetTextAlign(unsigned flags) { m_textAlign = flags; }
    TBackgroundMode backgroundMode() const { return m_bkMode; }
    void SetBkMode(TBackgroundMode mode) { m_bkMode = mode; }
    TColor backgroundColor() const { return m_bkColor; }
    void SetBkColor(TColor color) { m_bkColor = color; }
    TFillMode polyFillMode() const { return m_fillMode; }
    void SetPolyFillMode(TFillMode mode) { m_fillMode = mode; }

    // The viewport origin: added to every coordinate given to the drawing
    // and text calls and to IntersectClipRect. Regions are in device
    // coordinates and do not move with it.
    QPoint viewportOrigin() const { return m_origin; }
    void SetViewportOrg(QPoint origin) { m_origin = origin; }
    void OffsetViewportOrg(int dx, int dy) { m_origin += QPoint(dx, dy); }

    // --- lines and shapes ---------------------------------------------------
    QPoint penPosition() const { return m_position; }
    void MoveTo(int x, int y);
    // Draws from the current position to (x, y) without its end pixel.
    void LineTo(int x, int y);
    void Polyline(std::span<const QPoint> points);
    // Independent polylines, counts[i] points each.
    void PolyPolyline(std::span<const QPoint> points, std::span<const int> counts);
    // Cubic Beziers: a start point and three points per segment.
    void PolyBezier(std::span<const QPoint> points);

    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const QRect &r) { Rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
    void Ellipse(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    // Elliptic arcs of the box, counter-clockwise from the direction of
    // (x3, y3) to that of (x4, y4), as seen from the box centre.
    void Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
    void Chord(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
    void Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4);
    void Polygon(std::span<const QPoint> points);
    void PolyPolygon(std::span<const QPoint> points, std::span<const int> counts);
    // Fills the pixels |r| holds (QRect(x, y, width, height)) with |brush|;
    // no pen, no raster mode.
    void FillRect(const QRect &r, const TBrush &brush);
    void SetPixel(int x, int y, TColor color);
    // The colour at (x, y) of an image device; kInvalidColor for other
    // devices and outside the image.
    TColor GetPixel(int x, int y) const;
    // Image devices only: fills with the brush the area around (x, y) that is
    // bounded by |color| (Border) or has |color| (Surface). False when
    // nothing could be filled.
    bool ExtFloodFill(int x, int y, TColor color, TFloodFill type);
    // The area around (x, y) having the colour found there.
    bool FloodFill(int x, int y) { return ExtFloodFill(x, y, GetPixel(x, y), TFloodFill::Surface); }

    // --- regions and clipping ----------------------------------------------
    void FillRgn(const Region &region, const TBrush &brush);
    void PaintRgn(const Region &region) { FillRgn(region, m_brush); }
    // Inverts the colours of the region (raster devices only).
    void InvertRgn(const Region &region);
    // Replaces the clip region (an empty region leaves nothing drawable);
    // nullptr removes it.
    void SelectClipRgn(const Region &region);
    void SelectClipRgn(std::nullptr_t);
    // Combines the current clip (everything when there is none) with |region|.
    void ExtSelectClipRgn(const Region &region, TRegionCombine how);
    void IntersectClipRect(int left, int top, int right, int bottom);
    bool hasClipRegion() const { return m_hasClip; }
    // The clip region in device coordinates (without viewport origin); the
    // whole device when there is none.
    Region clipRegion() const;
    // The bounding box of the drawable area, right and bottom exclusive as
    // QRect(left, top, width, height) would hold them.
    QRect GetClipBox() const;

    // --- paths --------------------------------------------------------------
    // Between BeginPath and EndPath the line and shape calls add figures to
    // the path instead of drawing (text is drawn as usual). A path rectangle
    // runs through its corner pixels, (left, top) to (right - 1, bottom - 1),
    // so a filled path leaves out its right and bottom edge as on Windows.
    void BeginPath();
    void EndPath();
    void CloseFigure();
    void AbortPath();
    bool isInPath() const { return m_pathOpen; }
    void FillPath();
    void StrokePath();
    void StrokeAndFillPath();
    void SelectClipPath(TRegionCombine how);
    // The closed path as a region by the current fill mode.
    Region PathToRegion();

    // --- text ---------------------------------------------------------------
    // Draws |text| at (x, y) with the current alignment, font colour,
    // background mode and escapement.
    void TextOut(int x, int y, const QString &text);
    // As TextOut; |advances| (when not empty, one per character) replace the
    // font's advances; with etoClipped the text is clipped to |rect|, with
    // etoOpaque |rect| is first filled with the background colour.
    void ExtTextOut(int x, int y, unsigned options, const QRect &rect, const QString &text,
        std::span<const int> advances = {});
    // Width (sum of advances incl. justification) and height (the cell
    // height) of |text|, or of its first |count| characters.
    QSize GetTextExtent(const QString &text) const;
    QSize GetTextExtent(const QString &text, int count) const;
    int TextWidth(const QString &text) const { return GetTextExtent(text).width(); }
    int TextHeight(const QString &text) const { return GetTextExtent(text).height(); }
    // How many leading characters fit into |maxWidth|, and the extent of each
    // prefix (partialWidths[i] = width of the first i + 1 characters).
    int GetTextExtentExPoint(const QString &text, int maxWidth, QList<int> *partialWidths = nullptr) const;
    // The font's advance of each character, without justification.
    QList<int> characterAdvances(const QString &text) const;
    TTextMetric GetTextMetrics() const;
    // The current font's em in device pixels, unrounded.
    double emPixels() const;
    TABC GetCharABCWidths(char32_t ch) const;
    // Spreads |extra| pixels over the next |breakCount| spaces of each
    // following TextOut and extent call; (0, 0) clears it.
    void SetTextJustification(int extra, int breakCount);

    // --- pictures -----------------------------------------------------------
    // Draws |source| (all of it when |sourceRect| is null) stretched into
    // |target|; QRect(left, top, width, height); negative sizes mirror.
    void StretchDIBits(const QRect &target, const QImage &source, const QRect &sourceRect = {});

    // --- platform layer only ------------------------------------------------
    // For the other parts of src/platform/ (printing, page surface); drawing
    // code goes through the calls above.
    QPainter *painter() const { return m_painter; }
    QPaintDevice *device() const;

private:
    struct PathState;
    using BoxShape = std::function<void(QPainterPath &path, const QRectF &rect, qreal inset)>;

    void setUpPainter();
    const TextFace &textFace() const;
    bool effectiveBackground(TColor *color) const;
    QPointF strokeOffset() const;
    QPointF fillOffset() const;
    QPen strokePen() const;
    QBrush fillBrush(const TBrush &brush) const;
    void applyMode(QPainter::CompositionMode mode) const;
    void fillArea(const QPainterPath &area, const TBrush &brush);
    void strokeShape(const QPainterPath &indexPath);
    void strokePixels(const QPainterPath &indexPath);
    void drawFramedArea(const QPainterPath &outer, const QPainterPath &inner, const QPainterPath &frameLine);
    void drawIndexShape(const QPainterPath &indexPath, bool closed);
    void drawBoxFigure(int left, int top, int right, int bottom, const BoxShape &shape);
    void drawArcFigure(int kind, const QRect &box, QPoint start, QPoint end);
    void applyClip();
    QList<int> advancesFor(const QString &text, int count, bool justify) const;
    // How much the font's explicit width stretches the face's advances.
    double widthStretch() const;

    std::unique_ptr<QPainter> m_ownPainter;
    QPainter *m_painter = nullptr;
    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    unsigned m_textAlign = taLeft | taTop;
    TBackgroundMode m_bkMode = TBackgroundMode::FromBrush;
    TColor m_bkColor = clWhite;
    TFillMode m_fillMode = TFillMode::Alternate;
    QPoint m_origin;
    QPoint m_position;
    int m_justifyExtra = 0;
    int m_justifyBreaks = 0;
    int m_resolutionX = 0; // 0: as the device reports it
    int m_resolutionY = 0;
    bool m_hasClip = false;
    QRegion m_clip;
    bool m_pathOpen = false;
    std::unique_ptr<PathState> m_path;
    DeviceCaps m_caps;
    QRegion m_baseClip; // the painter's clip when the canvas took it over
    bool m_hasBaseClip = false;
    mutable std::shared_ptr<const TextFace> m_textFace;
    mutable TFont m_textFaceFont;
};
