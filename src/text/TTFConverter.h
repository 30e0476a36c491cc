#pragma once

#include "platform/Font.h"

#include <QStringList>

#include <memory>

class GlyphOutlineSource;
class TCanvas;
class TKonturList;
struct GlyphOutline;

// Turns text into glyph outlines: each glyph's TrueType outline (lines and
// quadratic splines from the FreeType source, font units scaled to the
// converter's pixel size, y up) becomes closed contours of a contour list,
// y down. Whole texts are laid out in lines (or in columns of stacked
// characters) at 288 points and normalised into the unit square.
class TTTFConverter
{
public:
    TTTFConverter();
    ~TTTFConverter();
    TTTFConverter(const TTTFConverter &) = delete;
    TTTFConverter &operator=(const TTTFConverter &) = delete;

    // Copies every attribute of |font| (name, height, style ...).
    void SetFont(const TFont &font) { m_font = font; }
    const TFont &Font() const { return m_font; }
    // 0 left, 1 right, 2 centred.
    void SetAlignment(quint8 alignment) { m_alignment = alignment; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    float LineSpacing = 1.0f;

    // Appends the outlines of all lines, laid out and normalised.
    void ConvertText(TKonturList &contours, const QStringList &lines);
    // Appends one character's outline at pen (0, 0) in the font's own size
    // (device pixels of its height), not normalised.
    void ConvertChar(TKonturList &contours, char32_t ch);

    // Where the next glyph's origin goes, in outline units.
    int PenX = 0;
    int PenY = 0;

private:
    // Adds the outline of |ch| at the pen; raises "DC ist ungültig" outside
    // a conversion.
    void ConvertGlyph(TKonturList &contours, char32_t ch);
    void LayoutHorizontal(TKonturList &contours, const QStringList &lines);
    void LayoutVertical(TKonturList &contours, const QStringList &lines);

    TFont m_font { QStringLiteral("Arial"), -384 };
    quint8 m_alignment = 0;
    bool m_vertical = false;
    // The measuring context, alive only during a conversion.
    TCanvas *m_dc = nullptr;
    std::unique_ptr<GlyphOutlineSource> m_source;
};

// Adds |outline| (device pixels, y up, as GlyphOutlineSource delivers it) to
// |contours| with its origin at (penX, penY), y down, every coordinate
// rounded to an integer first. Each polygon gives one contour; repeated
// points add no zero-length strokes, and empty contours are not kept.
void AppendGlyphOutline(TKonturList &contours, const GlyphOutline &outline, int penX, int penY);
