/*
 * Turns a TFont into a TextFace with pixel metrics, glyph indices and advances, and keeps the
 * results per thread. forFont() looks up a key built from the font's name, height and style. On a
 * miss it resolves a face file, opens it through a per-thread cache of FreeType faces keyed by
 * file and face index, and builds the TextFace, whose constructor derives the scale and
 * Windows-style metrics. Advances of code points below 256 are memoised on first use, and the Qt
 * raw fonts load on first request. Each cache is cleared whole when full; faces in use live on
 * through their shared pointers.
 */
#include "platform/TextFace.h"

#include "platform/FreeTypeFace.h"

#include <QFont>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// The em of a font whose height is 0 ("the default height").
constexpr double kDefaultEmPixels = 12.0;
// Heights beyond this many pixels are cut to it, so that no metric overflows
// (a design file can ask for any height).
constexpr int kMaxHeight = 32767;
// Realised fonts and opened faces kept per thread before the caches start
// over.
constexpr int kMaxCachedFonts = 128;
constexpr int kMaxOpenTextFaces = 32;

// One per thread, so the caches need no locking. All faces a thread opens share its FreeType
// library.
struct ThreadFaces
{
    std::shared_ptr<const FreeTypeLibrary> library = std::make_shared<FreeTypeLibrary>();
    QHash<QString, std::shared_ptr<const FreeTypeFace>> faces;
    QHash<QString, std::shared_ptr<const TextFace>> fonts;

    std::shared_ptr<const FreeTypeFace> open(const FontFace &face)
    {
        const QString key = face.filePath + QLatin1Char('#') + QString::number(face.faceIndex);
        if (const auto it = faces.constFind(key); it != faces.constEnd())
            return *it;
        // Clearing drops only the cache's references: a TextFace still holding a face keeps it
        // open.
        if (faces.size() >= kMaxOpenTextFaces)
            faces.clear();
        auto opened = std::make_shared<const FreeTypeFace>(library, face.filePath, face.faceIndex);
        faces.insert(key, opened);
        return opened;
    }
};

ThreadFaces &threadFaces()
{
    thread_local ThreadFaces faces;
    return faces;
}

int roundHalfUp(double v)
{
    // Halves round up, toward positive: 2.5 gives 3 and -2.5 gives -2.
    return int(std::floor(v + 0.5));
}

} // namespace

std::shared_ptr<const TextFace> TextFace::forFont(const TFont &font)
{
    // Bold adds 1 and italic 2: "Arial" at height -16 in bold gives "arial/-16/1".
    const QString key = font.name().trimmed().toLower() + QLatin1Char('/') + QString::number(font.height())
        + QLatin1Char('/') + QString::number(int(font.isBold()) + 2 * int(font.isItalic()));
    ThreadFaces &cache = threadFaces();
    if (const auto it = cache.fonts.constFind(key); it != cache.fonts.constEnd())
        return *it;
    const FontFace face = FontLookup::resolve(font.name(), font.isBold(), font.isItalic());
    // Without a usable face the TextFace is invalid and answers zero glyphs, advances and metrics.
    std::shared_ptr<const FreeTypeFace> ftFace = face.isValid() ? cache.open(face) : nullptr;
    if (ftFace && !ftFace->isValid())
        ftFace.reset();
    auto realised
        = std::make_shared<const TextFace>(face, ftFace, font.height(), font.isBold(), font.isItalic());
    if (cache.fonts.size() >= kMaxCachedFonts)
        cache.fonts.clear();
    cache.fonts.insert(key, realised);
    return realised;
}

TextFace::TextFace(
    const FontFace &face, std::shared_ptr<const FreeTypeFace> ftFace, int height, bool bold, bool italic)
    : m_face(face)
    , m_ftFace(std::move(ftFace))
    , m_simulateBold(bold && !face.bold)
    , m_simulateItalic(italic && !face.italic)
{
    // Filled before the early return, so advance() still works for an invalid face and answers 0.
    m_latinAdvances.fill(-1);
    if (!m_ftFace)
        return;
    height = std::clamp(height, -kMaxHeight, kMaxHeight);
    const FaceMetrics &fm = m_ftFace->metrics();
    // At least 1, so a damaged face cannot cause a division by zero.
    const int cell = std::max(1, fm.winAscent + fm.winDescent);
    // Negative heights ask for the em, positive ones for the cell.
    if (height < 0)
        m_emPixels = -double(height);
    else if (height > 0)
        m_emPixels = double(height) * fm.unitsPerEm / cell;
    else
        m_emPixels = kDefaultEmPixels;
    m_scale = m_emPixels / fm.unitsPerEm;

    m_metric.ascent = scaled(fm.winAscent);
    m_metric.descent = scaled(fm.winDescent);
    m_metric.height = m_metric.ascent + m_metric.descent;
    // In that example the ascent and descent total 20 pixels against a rounded em of 17, leaving
    // an internal leading of 3.
    m_metric.internalLeading = std::max(0, m_metric.height - roundHalfUp(m_emPixels));
    m_metric.externalLeading = scaled(fm.lineGap);
    m_metric.aveCharWidth = std::max(1, scaled(fm.avgCharWidth));
    m_metric.maxCharWidth = std::max(1, scaled(fm.maxAdvance));
    m_underlineTop = scaled(fm.underlinePosition);
    m_underlineThickness = std::max(1, scaled(fm.underlineThickness));
    m_strikeOutThickness = std::max(1, scaled(fm.strikeoutThickness));
    // Negated to match the bars' convention, where positive values point down from the baseline.
    m_strikeOutTop = -scaled(fm.strikeoutPosition);
}

int TextFace::scaled(double units) const
{
    return roundHalfUp(units * m_scale);
}

unsigned TextFace::glyph(char32_t ch) const
{
    return m_ftFace ? m_ftFace->glyphIndex(FontLookup::faceCharacter(m_face, ch)) : 0;
}

int TextFace::advance(char32_t ch) const
{
    // Only the first 256 code points are memoised; any other character is computed on each call.
    if (ch < m_latinAdvances.size()) {
        int &cached = m_latinAdvances[ch];
        if (cached < 0)
            cached = computeAdvance(ch);
        return cached;
    }
    return computeAdvance(ch);
}

int TextFace::computeAdvance(char32_t ch) const
{
    if (!m_ftFace)
        return 0;
    return scaled(m_ftFace->advance(glyph(ch)));
}

// |a| is the left bearing, |b| the ink width and |c| the rest of the advance, so a + b + c equals
// the advance. Without a face, or without an extent, the default TABC is answered.
TABC TextFace::abcWidths(char32_t ch) const
{
    TABC abc;
    if (!m_ftFace)
        return abc;
    const unsigned g = glyph(ch);
    const int advance = scaled(m_ftFace->advance(g));
    int bearing = 0;
    int width = 0;
    if (!m_ftFace->horizontalExtent(g, &bearing, &width))
        return abc;
    abc.a = scaled(bearing);
    abc.b = scaled(width);
    abc.c = advance - abc.a - abc.b;
    return abc;
}

const QRawFont &TextFace::vectorRawFont() const
{
    // Loaded once: the flag is set before the search, so a failed match is never tried again.
    if (m_vectorRawFontLoaded)
        return m_vectorRawFont;
    m_vectorRawFontLoaded = true;
    m_vectorRawFont = rawFont();
    // Qt's database is consulted only for the first face of a file, and only when a face exists;
    // otherwise the raster face stands.
    if (!m_ftFace || m_face.faceIndex != 0)
        return m_vectorRawFont;
    QFont font(m_face.family);
    font.setPixelSize(std::max(1, roundHalfUp(m_emPixels)));
    font.setBold(m_face.bold);
    font.setItalic(m_face.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    QRawFont matched = QRawFont::fromFont(font);
    if (!matched.isValid() || matched.familyName().compare(m_face.family, Qt::CaseInsensitive) != 0)
        return m_vectorRawFont;
    // The QFont size had to be a whole number; the match is set back to the exact em.
    matched.setPixelSize(m_emPixels);
    // The same file only when every glyph of a probe text has the same index.
    const QString probe = QStringLiteral("AQgjy019&\u00E4\u00DF");
    const QList<quint32> indexes = matched.glyphIndexesForString(probe);
    for (qsizetype i = 0; i < probe.size(); ++i) {
        // A shorter index list or any differing index means Qt chose another file.
        if (i >= indexes.size() || indexes[i] != glyph(probe[i].unicode()))
            return m_vectorRawFont;
    }
    // A weight of DemiBold or more counts as bold; any style other than normal counts as italic.
    if ((matched.weight() >= QFont::DemiBold) != m_face.bold || (matched.style() != QFont::StyleNormal) != m_face.italic)
        return m_vectorRawFont;
    m_vectorRawFont = matched;
    return m_vectorRawFont;
}

const QRawFont &TextFace::rawFont() const
{
    if (m_rawFontLoaded)
        return m_rawFont;
    m_rawFontLoaded = true;
    if (!m_ftFace)
        return m_rawFont;
    // QRawFont reads the first face of a file; faces further into a
    // collection come through Qt's own font matching of the same family.
    if (m_face.faceIndex == 0) {
        m_rawFont = QRawFont(m_face.filePath, m_emPixels, QFont::PreferNoHinting);
    } else {
        QFont font(m_face.family);
        // QFont takes whole pixel sizes, so the em is rounded, and never below 1.
        font.setPixelSize(std::max(1, roundHalfUp(m_emPixels)));
        font.setBold(m_face.bold);
        font.setItalic(m_face.italic);
        font.setHintingPreference(QFont::PreferNoHinting);
        m_rawFont = QRawFont::fromFont(font);
    }
    return m_rawFont;
}
