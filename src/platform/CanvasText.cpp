/*
 * Measures and draws text using the integer advances of a cached text face. advancesFor is the one
 * place advances are computed, and the extent, fit and drawing calls all go through it, so
 * SetTextJustification affects measuring and ExtTextOut alike. ExtTextOut saves the painter and
 * builds a frame at the reference point, rotated by the font's escapement. It places each glyph at
 * the running sum of advances, then restores the painter so none of its settings outlive the call.
 */
#include "platform/Canvas.h"
#include "platform/TextFace.h"

#include <QGlyphRun>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>

// The text half of the device context: measuring with the realised font's
// integer advances and drawing glyph runs along the escapement.

const TextFace &TCanvas::textFace() const
{
    // The face is rebuilt only when name, height, bold or italic differ from the font it was made
    // for; a change of colour, escapement or underline reuses it.
    if (!m_textFace
        || !(m_textFaceFont.name() == m_font.name() && m_textFaceFont.height() == m_font.height()
            && m_textFaceFont.isBold() == m_font.isBold()
            && m_textFaceFont.isItalic() == m_font.isItalic())) {
        m_textFace = TextFace::forFont(m_font);
        m_textFaceFont = m_font;
    }
    return *m_textFace;
}

FontFace TCanvas::fontFace() const
{
    return textFace().face();
}

namespace {

// The character starting at |i|; a surrogate pair counts as one, its second
// half gets no advance of its own.
char32_t characterAt(const QString &text, qsizetype i, bool *pair)
{
    const QChar c = text.at(i);
    *pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    return *pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : char32_t(c.unicode());
}

} // namespace

QList<int> TCanvas::advancesFor(const QString &text, int count, bool justify) const
{
    // Indices are UTF-16 units: the second unit of a surrogate pair keeps advance 0, so the list
    // still has one entry per unit of the first |count|.
    const qsizetype n = std::clamp<qsizetype>(count, 0, text.size());
    QList<int> advances(n, 0);
    const TextFace &face = textFace();
    int breaks = 0;
    for (qsizetype i = 0; i < n; ++i) {
        bool pair = false;
        const char32_t ch = characterAt(text, i, &pair);
        advances[i] = face.advance(ch);
        if (pair)
            ++i;
        if (ch == U' ')
            ++breaks;
    }
    if (!justify || m_justifyBreaks <= 0 || m_justifyExtra == 0 || breaks == 0)
        return advances;
    // Each break character gets extra / breakCount pixels, the first ones
    // one more until the remainder is used up.
    const int each = m_justifyExtra / m_justifyBreaks;
    // For extra 7 over 3 breaks, each is 2 and the remainder 1, so the first space gets 3 and
    // later ones 2. A negative extra such as -5 over 2 gives -3 then -2, because C++ division
    // truncates toward zero. Every space in the prefix gets the share.
    int remainder = m_justifyExtra % m_justifyBreaks;
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) != QLatin1Char(' '))
            continue;
        advances[i] += each;
        if (remainder > 0) {
            ++advances[i];
            --remainder;
        } else if (remainder < 0) {
            --advances[i];
            ++remainder;
        }
    }
    return advances;
}

QList<int> TCanvas::characterAdvances(const QString &text) const
{
    return advancesFor(text, int(std::min<qsizetype>(text.size(), INT_MAX)), false);
}

QSize TCanvas::GetTextExtent(const QString &text) const
{
    return GetTextExtent(text, int(std::min<qsizetype>(text.size(), INT_MAX)));
}

QSize TCanvas::GetTextExtent(const QString &text, int count) const
{
    int width = 0;
    for (const int advance : advancesFor(text, count, true))
        width += advance;
    // The height is the face's cell height even for empty text.
    return QSize(width, textFace().metric().height);
}

int TCanvas::GetTextExtentExPoint(const QString &text, int maxWidth, QList<int> *partialWidths) const
{
    const QList<int> advances = advancesFor(text, int(std::min<qsizetype>(text.size(), INT_MAX)), true);
    int width = 0;
    int fit = 0;
    bool fits = true;
    if (partialWidths)
        partialWidths->clear();
    // For advances 5, 6, 7 and maxWidth 12, the partial widths are 5, 11, 18 and the result is 2;
    // once one prefix overflows, fits stays false, so a later smaller sum cannot raise the count.
    for (qsizetype i = 0; i < advances.size(); ++i) {
        width += advances[i];
        if (partialWidths)
            partialWidths->append(width);
        if (fits && width <= maxWidth)
            fit = int(i + 1);
        else
            fits = false;
    }
    return fit;
}

TTextMetric TCanvas::GetTextMetrics() const
{
    return textFace().metric();
}

double TCanvas::emPixels() const
{
    return textFace().emPixels();
}

TABC TCanvas::GetCharABCWidths(char32_t ch) const
{
    return textFace().abcWidths(ch);
}

void TCanvas::SetTextJustification(int extra, int breakCount)
{
    // A non-positive break count clears both values, so advancesFor applies no justification.
    m_justifyExtra = breakCount > 0 ? extra : 0;
    m_justifyBreaks = std::max(0, breakCount);
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    ExtTextOut(x, y, 0, QRect(), text);
}

void TCanvas::ExtTextOut(
    int x, int y, unsigned options, const QRect &rect, const QString &text, std::span<const int> advances)
{
    if (!m_painter)
        return;
    const TextFace &face = textFace();
    const TTextMetric &tm = face.metric();
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The cell background is filled below; Qt's opaque mode would also make
    // it draw glyph runs without the painter's transformation.
    m_painter->setBackgroundMode(Qt::TransparentMode);
    // Normalising makes a rectangle given with right < left name the same area; the viewport
    // origin moves it like the text.
    const QRectF box = QRectF(rect.normalized()).translated(m_origin);
    if (options & etoOpaque) {
        TColor background = m_bkColor;
        // Only FromBrush with a solid brush uses the brush colour; otherwise the background colour
        // is used, even in Transparent mode.
        if (m_bkMode == TBackgroundMode::FromBrush && m_brush.style() == TBrushStyle::Solid)
            background = m_brush.color();
        m_painter->fillRect(box, toQColor(background));
    }
    if (options & etoClipped)
        m_painter->setClipRect(box, Qt::IntersectClip);

    QList<int> widths = advancesFor(text, int(std::min<qsizetype>(text.size(), INT_MAX)), true);
    // Caller advances replace the computed ones only as far as both lists reach; the rest keep the
    // justified font advances.
    for (qsizetype i = 0; i < widths.size() && std::size_t(i) < advances.size(); ++i)
        widths[i] = advances[std::size_t(i)];
    int width = 0;
    for (const int w : widths)
        width += w;

    // The text frame: origin at the reference point, x along the
    // escapement, y down across the text.
    m_painter->translate(double(x) + m_origin.x(), double(y) + m_origin.y());
    // Escapement is in tenths of a degree; the sign is flipped because y grows downward, so a
    // positive escapement turns the text counter-clockwise on screen.
    m_painter->rotate(-m_font.escapement() / 10.0);
    int left = 0;
    switch (m_textAlign & kHorizontalAlignMask) {
    case taRight:
        left = -width;
        break;
    case taCenter:
        // Integer division: a 101-pixel run centred starts at -50.
        left = -width / 2;
        break;
    default:
        break;
    }
    // This is the baseline's y in the text frame: top alignment puts it ascent pixels below the
    // reference point, bottom alignment descent pixels above it.
    int baseline = tm.ascent;
    if ((m_textAlign & kVerticalAlignMask) == taBaseline)
        baseline = 0;
    else if ((m_textAlign & kVerticalAlignMask) == taBottom)
        baseline = -tm.descent;

    TColor background = clWhite;
    if (effectiveBackground(&background))
        m_painter->fillRect(QRect(left, baseline - tm.ascent, width, tm.height), toQColor(background));

    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    int pen = left;
    for (qsizetype i = 0; i < text.size(); ++i) {
        bool pair = false;
        const char32_t ch = characterAt(text, i, &pair);
        glyphs.append(face.glyph(ch));
        positions.append(QPointF(pen, baseline));
        // The low surrogate's width is added too, so caller advances given per UTF-16 unit keep
        // their positions.
        pen += widths[i];
        if (pair)
            pen += widths[++i];
    }
    const QColor color = toQColor(m_font.color());
    const QRawFont &rawFont = m_caps.raster ? face.rawFont() : face.vectorRawFont();
    if (!glyphs.isEmpty() && rawFont.isValid()) {
        QGlyphRun run;
        run.setRawFont(rawFont);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        m_painter->setPen(color);
        // The shear moves x by -0.2 per pixel of y, and the translation 0.2 * baseline cancels
        // that on the baseline, so glyphs lean about their baseline rather than about the frame
        // origin.
        if (face.simulatesItalic())
            m_painter->setTransform(QTransform(1, 0, -0.2, 1, 0.2 * baseline, 0), true);
        m_painter->drawGlyphRun(QPointF(), run);
        // The second run is offset by em/32 rounded, at least one pixel: a 48-pixel em gives 2.
        if (face.simulatesBold())
            m_painter->drawGlyphRun(QPointF(std::max(1.0, std::round(face.emPixels() / 32)), 0), run);
    }
    if (m_font.style().testFlag(TFontStyle::Underline))
        m_painter->fillRect(
            QRect(left, baseline + face.underlineTop(), width, face.underlineThickness()), color);
    if (m_font.style().testFlag(TFontStyle::StrikeOut))
        m_painter->fillRect(
            QRect(left, baseline + face.strikeOutTop(), width, face.strikeOutThickness()), color);
    m_painter->restore();
}
