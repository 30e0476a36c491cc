#pragma once

#include "platform/Canvas.h"
#include "platform/FontLookup.h"

#include <QRawFont>

#include <array>
#include <memory>

class FreeTypeFace;

// Internal to the device context: a TFont realised on a device. Holds the
// chosen face, the scale from font units to pixels and the Windows text
// metrics, and answers glyphs and advances. Advances are the face's design
// advances scaled to the em and rounded per glyph, so every device measures
// a text alike.
class TextFace
{
public:
    // Realised faces are shared and kept per thread for reuse.
    static std::shared_ptr<const TextFace> forFont(const TFont &font);

    bool isValid() const { return m_ftFace != nullptr; }
    const FontFace &face() const { return m_face; }
    double emPixels() const { return m_emPixels; }
    const TTextMetric &metric() const { return m_metric; }
    bool simulatesBold() const { return m_simulateBold; }
    bool simulatesItalic() const { return m_simulateItalic; }

    // 0 for a character the face lacks (its advance is then the face's
    // missing-glyph advance).
    unsigned glyph(char32_t ch) const;
    int advance(char32_t ch) const;
    TABC abcWidths(char32_t ch) const;

    // Underline and strike-out bars: top edge relative to the baseline
    // (positive down) and thickness, pixels.
    int underlineTop() const { return m_underlineTop; }
    int underlineThickness() const { return m_underlineThickness; }
    int strikeOutTop() const { return m_strikeOutTop; }
    int strikeOutThickness() const { return m_strikeOutThickness; }

    // The face at this em size for drawing glyph runs (loaded on first use).
    const QRawFont &rawFont() const;
    // The same face for vector devices (PDF, printers): found through Qt's
    // font database, so that the PDF writer knows its file and embeds the
    // face as text rather than drawing glyph outlines. The raster face when
    // the database offers another file for the family.
    const QRawFont &vectorRawFont() const;

    TextFace(
        const FontFace &face, std::shared_ptr<const FreeTypeFace> ftFace, int height, bool bold, bool italic);

private:
    int scaled(double units) const;
    int computeAdvance(char32_t ch) const;

    FontFace m_face;
    std::shared_ptr<const FreeTypeFace> m_ftFace;
    double m_emPixels = 0;
    double m_scale = 0; // pixels per font unit
    TTextMetric m_metric;
    bool m_simulateBold = false;
    bool m_simulateItalic = false;
    int m_underlineTop = 0;
    int m_underlineThickness = 1;
    int m_strikeOutTop = 0;
    int m_strikeOutThickness = 1;
    mutable std::array<int, 256> m_latinAdvances; // -1: not yet computed
    mutable QRawFont m_rawFont;
    mutable bool m_rawFontLoaded = false;
    mutable QRawFont m_vectorRawFont;
    mutable bool m_vectorRawFontLoaded = false;
};
