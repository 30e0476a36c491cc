#pragma once

#include <QString>

#include <memory>

// Internal to the font layer: RAII ownership of FreeType handles and the face
// tables the text metrics are computed from.

struct FT_LibraryRec_;
struct FT_FaceRec_;

class FreeTypeLibrary
{
public:
    FreeTypeLibrary();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary &) = delete;
    FreeTypeLibrary &operator=(const FreeTypeLibrary &) = delete;

    FT_LibraryRec_ *handle() const { return m_library; }

private:
    FT_LibraryRec_ *m_library = nullptr;
};

// The vertical and average metrics of a scalable face, font units. The
// ascent and descent are the OS/2 table's Windows values (what a Windows
// device context measures cells with), falling back to the horizontal header
// for faces without one.
struct FaceMetrics
{
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;
    int lineGap = 0; // external leading as Windows computes it
    int avgCharWidth = 0;
    int maxAdvance = 0;
    int underlinePosition = 0; // top of the underline below the baseline, positive down
    int underlineThickness = 0;
    int strikeoutPosition = 0; // above the baseline
    int strikeoutThickness = 0;
};

class FreeTypeFace
{
public:
    // Opens face |index| of |path|; check isValid(). The face keeps the
    // library alive.
    FreeTypeFace(std::shared_ptr<const FreeTypeLibrary> library, const QString &path, int index);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace &) = delete;
    FreeTypeFace &operator=(const FreeTypeFace &) = delete;

    bool isValid() const { return m_face != nullptr; }
    FT_FaceRec_ *handle() const { return m_face; }

    // True when the face maps characters through a Windows symbol cmap; that
    // cmap is then the selected one.
    bool isSymbol() const { return m_symbol; }
    // The face's own design style.
    bool isBold() const;
    bool isItalic() const;
    const FaceMetrics &metrics() const { return m_metrics; }

    // 0 when the face lacks the character (|ch| is already face-mapped, see
    // FontLookup::faceCharacter); for symbol faces the plain byte is tried
    // after U+F000 + byte.
    unsigned glyphIndex(char32_t ch) const;
    // The design advance of a glyph, font units; 0 for an unloadable glyph.
    int advance(unsigned glyph) const;
    // Left bearing and ink width of a glyph, font units.
    bool horizontalExtent(unsigned glyph, int *leftBearing, int *width) const;

private:
    void readMetrics();

    std::shared_ptr<const FreeTypeLibrary> m_library;
    FT_FaceRec_ *m_face = nullptr;
    bool m_symbol = false;
    FaceMetrics m_metrics;
};
