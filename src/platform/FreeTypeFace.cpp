/*
 * Owns FreeType library and face handles so each is released with its owner, and reads a face's
 * Windows-style metrics once when it opens. The constructor rejects unscalable faces, selects a
 * Microsoft symbol character map when present, then fills FaceMetrics; glyph queries load
 * unscaled, unhinted glyphs, so their values are font units.
 */
#include "platform/FreeTypeFace.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

FreeTypeLibrary::FreeTypeLibrary()
{
    // A failed init leaves a null handle, which FreeTypeFace checks before opening faces.
    if (FT_Init_FreeType(&m_library) != 0)
        m_library = nullptr;
}

FreeTypeLibrary::~FreeTypeLibrary()
{
    if (m_library)
        FT_Done_FreeType(m_library);
}

FreeTypeFace::FreeTypeFace(std::shared_ptr<const FreeTypeLibrary> library, const QString &path, int index)
    : m_library(std::move(library))
{
    if (!m_library || !m_library->handle() || path.isEmpty() || index < 0)
        return;
    const QByteArray encoded = QFile::encodeName(path);
    if (FT_New_Face(m_library->handle(), encoded.constData(), index, &m_face) != 0) {
        m_face = nullptr;
        return;
    }
    // Bitmap-only faces and faces with a zero em are closed here, leaving isValid() false.
    if (!FT_IS_SCALABLE(m_face) || m_face->units_per_EM == 0) {
        FT_Done_Face(m_face);
        m_face = nullptr;
        return;
    }
    for (int i = 0; i < m_face->num_charmaps; ++i) {
        FT_CharMap map = m_face->charmaps[i];
        if (map->encoding == FT_ENCODING_MS_SYMBOL) {
            // Only the first symbol map is tried; m_symbol is true only if selecting it succeeds.
            m_symbol = FT_Set_Charmap(m_face, map) == 0;
            break;
        }
    }
    readMetrics();
}

FreeTypeFace::~FreeTypeFace()
{
    if (m_face)
        FT_Done_Face(m_face);
}

void FreeTypeFace::readMetrics()
{
    FaceMetrics &m = m_metrics;
    m.unitsPerEm = m_face->units_per_EM;
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(m_face, FT_SFNT_OS2));
    const auto *hhea = static_cast<const TT_HoriHeader *>(FT_Get_Sfnt_Table(m_face, FT_SFNT_HHEA));
    const auto *post = static_cast<const TT_Postscript *>(FT_Get_Sfnt_Table(m_face, FT_SFNT_POST));
    const int hheaAscent = hhea ? hhea->Ascender : m_face->ascender;
    const int hheaDescent = hhea ? -hhea->Descender : -m_face->descender;
    const int hheaGap = hhea ? hhea->Line_Gap : 0;
    // FreeType marks a missing OS/2 table with version 0xFFFF. Example: Windows 1900/500 against
    // header 1800/400 with gap 200 gives a line gap of 200 - (2400 - 2200) = 0.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        m.winAscent = os2->usWinAscent;
        m.winDescent = os2->usWinDescent;
        m.avgCharWidth = os2->xAvgCharWidth;
        m.strikeoutPosition = os2->yStrikeoutPosition;
        m.strikeoutThickness = os2->yStrikeoutSize;
    } else {
        // Here both pairs are equal, so the line gap below is the header's own gap.
        m.winAscent = hheaAscent;
        m.winDescent = hheaDescent;
    }
    // Windows counts as external leading what the horizontal header's line
    // gap adds beyond the difference of the two ascent/descent pairs.
    m.lineGap = std::max(0, hheaGap - ((m.winAscent + m.winDescent) - (hheaAscent + hheaDescent)));
    m.maxAdvance = hhea ? hhea->advance_Width_Max : m_face->max_advance_width;
    // Example: with no OS/2 average and a widest advance of 2000, the average becomes 1000.
    if (m.avgCharWidth <= 0)
        m.avgCharWidth = std::max(1, m.maxAdvance / 2);
    if (post && post->underlineThickness > 0) {
        m.underlineThickness = post->underlineThickness;
        // The post table's position is negative below the baseline; negating it gives the
        // downward-positive value.
        m.underlinePosition = -post->underlinePosition;
    } else {
        // Example for a 2048-unit em: thickness 146, position 204.
        m.underlineThickness = std::max(1, m.unitsPerEm / 14);
        m.underlinePosition = m.unitsPerEm / 10;
    }
    if (m.strikeoutThickness <= 0) {
        m.strikeoutThickness = m.underlineThickness;
        // The strikeout falls back to the underline thickness, a third of the ascent up.
        m.strikeoutPosition = m.winAscent / 3;
    }
}

bool FreeTypeFace::isBold() const
{
    return m_face && (m_face->style_flags & FT_STYLE_FLAG_BOLD);
}

bool FreeTypeFace::isItalic() const
{
    return m_face && (m_face->style_flags & FT_STYLE_FLAG_ITALIC);
}

unsigned FreeTypeFace::glyphIndex(char32_t ch) const
{
    if (!m_face)
        return 0;
    unsigned glyph = FT_Get_Char_Index(m_face, ch);
    // Example: U+F041 not found in a symbol face is retried as 0x41.
    if (glyph == 0 && m_symbol && ch >= 0xF000 && ch <= 0xF0FF)
        glyph = FT_Get_Char_Index(m_face, ch - 0xF000);
    return glyph;
}

int FreeTypeFace::advance(unsigned glyph) const
{
    if (!m_face || FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
        return 0;
    return int(m_face->glyph->metrics.horiAdvance);
}

bool FreeTypeFace::horizontalExtent(unsigned glyph, int *leftBearing, int *width) const
{
    if (!m_face || FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
        return false;
    *leftBearing = int(m_face->glyph->metrics.horiBearingX);
    *width = int(m_face->glyph->metrics.width);
    return true;
}
