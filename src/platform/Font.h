#pragma once

#include "platform/Color.h"

#include <QFlags>
#include <QString>

enum class TFontStyle { Bold = 0x1, Italic = 0x2, Underline = 0x4, StrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// A logical font as the device context takes it.
//
// Height is in device pixels with the Windows sign rule: negative is the
// character height (the em), positive the cell height (ascent + descent of the
// face), 0 asks for the default height. Size is in points and derived from
// Height through PixelsPerInch (Size = -Height * 72 / PixelsPerInch, rounded).
// Escapement and orientation are in tenths of a degree, counter-clockwise on
// the screen. Text runs along the escapement and its glyphs stand upright to
// it, as a Windows device context in its compatible graphics mode draws
// them; the orientation is kept with the font but changes nothing.
//
// The name is the face the user chose ("Arial"); which installed face draws it
// is decided by FontLookup and can be asked of the canvas.
class TFont
{
public:
    static constexpr int kDefaultPixelsPerInch = 96;

    TFont() = default;
    TFont(const QString &name, int height, TFontStyles style = {})
        : m_name(name)
        , m_height(height)
        , m_style(style)
    { }

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }

    // Points, through PixelsPerInch; setting it makes Height negative.
    int size() const;
    void setSize(int points);

    int pixelsPerInch() const { return m_pixelsPerInch; }
    // Values below 1 are stored as 1.
    void setPixelsPerInch(int ppi) { m_pixelsPerInch = ppi < 1 ? 1 : ppi; }

    TFontStyles style() const { return m_style; }
    void setStyle(TFontStyles style) { m_style = style; }
    bool isBold() const { return m_style.testFlag(TFontStyle::Bold); }
    bool isItalic() const { return m_style.testFlag(TFontStyle::Italic); }

    TColor color() const { return m_color; }
    void setColor(TColor color) { m_color = color; }

    int escapement() const { return m_escapement; }
    void setEscapement(int tenthsOfDegree) { m_escapement = tenthsOfDegree; }
    int orientation() const { return m_orientation; }
    void setOrientation(int tenthsOfDegree) { m_orientation = tenthsOfDegree; }

    // The average character width in device pixels the glyphs are stretched
    // or narrowed to across the text direction; 0 keeps the face's own
    // proportions. Metafiles give fonts an explicit width so that text
    // follows a picture stretched unevenly.
    int width() const { return m_width; }
    void setWidth(int pixels) { m_width = pixels < 0 ? -pixels : pixels; }

    friend bool operator==(const TFont &, const TFont &) = default;

private:
    QString m_name = QStringLiteral("Arial");
    int m_height = -13;
    int m_pixelsPerInch = kDefaultPixelsPerInch;
    TFontStyles m_style;
    TColor m_color = clBlack;
    int m_escapement = 0;
    int m_orientation = 0;
    int m_width = 0;
};
