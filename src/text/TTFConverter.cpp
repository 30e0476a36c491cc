/*
 * Turns text set in a font into contours. ConvertText and ConvertChar open a ConversionContext,
 * which points m_dc at a 1x1 image canvas with the font selected while the call lasts. The layouts
 * measure with that canvas and set PenX and PenY for each glyph. ConvertGlyph then fetches the
 * glyph's outline in pixels and appends it through AppendGlyphOutline, whose PolygonWalk rounds
 * each point to whole pixels and adds it relative to the pen with y reversed. ConvertGlyph throws
 * when called outside such a context.
 */
#include "text/TTFConverter.h"

#include "core/Rounding.h"
#include "platform/Canvas.h"
#include "platform/GlyphOutline.h"
#include "text/Kontur.h"

#include <QImage>

#include <cmath>
#include <stdexcept>

namespace {

constexpr int kConversionPoints = 288;

int RoundCoordinate(double v)
{
    // Halves round up: 2.5 gives 3 and -2.5 gives -2.
    return int(std::floor(v + 0.5));
}

QPoint Rounded(QPointF p)
{
    return QPoint(RoundCoordinate(p.x()), RoundCoordinate(p.y()));
}

// The walk over one polygon of an outline, adding strokes to one contour.
class PolygonWalk
{
public:
    PolygonWalk(TKontur &contour, int penX, int penY)
        : m_contour(contour)
        , m_penX(penX)
        , m_penY(penY)
    { }

    void Run(const OutlinePolygon &polygon)
    {
        const QPoint start = Rounded(polygon.start);
        m_current = start;
        for (const OutlineRecord &record : polygon.records) {
            // A quadratic record with one point is just a line to that point.
            if (record.kind == OutlineRecord::Line || (record.kind == OutlineRecord::QSpline && record.points.size() == 1))
                Lines(record);
            else if (record.kind == OutlineRecord::QSpline)
                Spline(record);
            else if (record.kind == OutlineRecord::CSpline)
                Cubics(record);
        }
        // A walk that ends away from its start is closed with a line back to it.
        if (m_current != start) {
            StartIfEmpty(m_current);
            m_contour.LineTo(X(start), Y(start));
        }
    }

private:
    float X(QPoint p) const { return float(p.x() + m_penX); }
    // Outline y is subtracted from the pen, so its direction is reversed in the contour.
    float Y(QPoint p) const { return float(m_penY - p.y()); }

    void StartIfEmpty(QPoint p)
    {
        // The first stroke of a contour opens it with a MoveTo at its start point; later strokes
        // continue from the last end.
        if (m_contour.Count() == 0)
            m_contour.MoveTo(X(p), Y(p));
    }

    void Lines(const OutlineRecord &record)
    {
        for (const QPointF &pf : record.points) {
            const QPoint previous = m_current;
            m_current = Rounded(pf);
            // Points that round to the same pixel add no stroke, so a polygon made of one repeated
            // point leaves the contour empty.
            if (previous != m_current) {
                StartIfEmpty(previous);
                m_contour.LineTo(X(m_current), Y(m_current));
            }
        }
    }

    // Consecutive control points imply on-curve points halfway between them
    // (integer halves, as the native outline format computes them).
    void Spline(const OutlineRecord &record)
    {
        const int n = int(record.points.size());
        QPoint s = m_current;
        for (int i = 0; i <= n - 2; ++i) {
            const QPoint control = Rounded(record.points[i]);
            const QPoint next = Rounded(record.points[i + 1]);
            // Example: points (10,0), (20,10), (30,0) give control (10,0) to the implied point
            // (15,5), then control (20,10) to (30,0). The integer division truncates toward zero.
            const QPoint end = i == n - 2 ? next : QPoint((control.x() + next.x()) / 2, (control.y() + next.y()) / 2);
            StartIfEmpty(s);
            m_contour.QuadTo(X(control), Y(control), X(end), Y(end));
            s = end;
        }
        m_current = s;
    }

    // Faces with cubic outlines (CFF): (control, control, end) triples.
    void Cubics(const OutlineRecord &record)
    {
        // One or two points left after the last full triple are ignored.
        for (qsizetype i = 0; i + 2 < record.points.size(); i += 3) {
            const QPoint c1 = Rounded(record.points[i]);
            const QPoint c2 = Rounded(record.points[i + 1]);
            const QPoint end = Rounded(record.points[i + 2]);
            StartIfEmpty(m_current);
            m_contour.CubicTo(X(c1), Y(c1), X(c2), Y(c2), X(end), Y(end));
            m_current = end;
        }
    }

    TKontur &m_contour;
    int m_penX;
    int m_penY;
    QPoint m_current;
};

// A memory device context for measuring, with the font selected; the
// converter points at it while it lives.
class ConversionContext
{
public:
    // Members are built in declaration order, so the image exists before the canvas that paints on
    // it.
    ConversionContext(TCanvas *&slot, const TFont &font)
        : m_image(1, 1, QImage::Format_ARGB32)
        , m_canvas(&m_image)
        , m_slot(slot)
    {
        m_canvas.setFont(font);
        m_slot = &m_canvas;
    }
    // Resets the converter's m_dc, so it never points at a canvas that no longer exists.
    ~ConversionContext() { m_slot = nullptr; }
    // Copying is deleted because a copy would clear the same slot a second time.
    ConversionContext(const ConversionContext &) = delete;
    ConversionContext &operator=(const ConversionContext &) = delete;

    TCanvas &Canvas() { return m_canvas; }

private:
    QImage m_image;
    TCanvas m_canvas;
    TCanvas *&m_slot;
};

QList<char32_t> Characters(const QString &line)
{
    QList<char32_t> result;
    // Goes through UCS-4, so a surrogate pair becomes one character and one glyph.
    for (const uint ch : line.toUcs4())
        result.append(char32_t(ch));
    return result;
}

void RemoveEmptyContours(TKonturList &contours)
{
    // Walks backward so that deleting an entry does not shift the ones still to visit.
    for (int i = contours.Count() - 1; i >= 0; --i) {
        if (contours.Kontur(i).Count() == 0)
            contours.Delete(i);
    }
}

} // namespace

void AppendGlyphOutline(TKonturList &contours, const GlyphOutline &outline, int penX, int penY)
{
    for (const OutlinePolygon &polygon : outline.polygons) {
        // Each outline polygon becomes its own contour; one that stays empty is dropped at once.
        TKontur &contour = contours.Add();
        PolygonWalk(contour, penX, penY).Run(polygon);
        if (contour.Count() == 0)
            contours.DeleteLast();
    }
    // Also removes any empty contours the list already held before this call.
    RemoveEmptyContours(contours);
}

TTTFConverter::TTTFConverter()
    : m_source(std::make_unique<GlyphOutlineSource>())
{ }

TTTFConverter::~TTTFConverter() = default;

void TTTFConverter::ConvertGlyph(TKonturList &contours, char32_t ch)
{
    if (!m_dc)
        throw std::logic_error("DC ist ungültig");
    const GlyphOutline outline = m_source->outlineInPixels(m_dc->Font(), ch);
    if (!outline.found || outline.isEmpty())
        return;
    AppendGlyphOutline(contours, outline, PenX, PenY);
}

void TTTFConverter::ConvertChar(TKonturList &contours, char32_t ch)
{
    // Uses the font as it is set, with the pen at the origin.
    ConversionContext dc(m_dc, m_font);
    PenX = 0;
    PenY = 0;
    ConvertGlyph(contours, ch);
}

void TTTFConverter::ConvertText(TKonturList &contours, const QStringList &lines)
{
    TFont font = m_font;
    font.setPixelsPerInch(TFont::kDefaultPixelsPerInch);
    // Outlines are always taken at 288 points and unrotated, whatever the font's own size;
    // Normalize later scales the result.
    font.setSize(kConversionPoints);
    font.setEscapement(0);
    font.setOrientation(0);
    ConversionContext dc(m_dc, font);
    if (m_vertical)
        LayoutVertical(contours, lines);
    else
        LayoutHorizontal(contours, lines);
}

void TTTFConverter::LayoutHorizontal(TKonturList &contours, const QStringList &lines)
{
    TCanvas &dc = *m_dc;
    // The widest line sets the alignment box, and the tallest extent sets the line step for every
    // line.
    int widest = 0, highest = 0;
    for (const QString &line : lines) {
        const QSize extent = dc.GetTextExtent(line);
        widest = std::max(widest, extent.width());
        highest = std::max(highest, extent.height());
    }
    PenX = 0;
    PenY = 0;
    for (const QString &line : lines) {
        const int w = dc.GetTextExtent(line).width();
        int x0 = 0;
        // Alignment 1 puts the line flush with the right end of the widest line, 2 centres it, and
        // any other value starts it at 0. Example: widest 300 and w 200 give x0 100 or 50.
        if (m_alignment == 1)
            x0 = widest - w;
        else if (m_alignment == 2)
            x0 = (widest - w) / 2;
        PenX = x0;
        const QList<char32_t> chars = Characters(line);
        // Prefix widths by UTF-16 position: extents count QChars.
        int utf16 = 0;
        for (qsizetype i = 0; i < chars.size(); ++i) {
            ConvertGlyph(contours, chars[i]);
            utf16 += chars[i] > 0xFFFF ? 2 : 1;
            if (i + 1 < chars.size())
                PenX = x0 + dc.GetTextExtent(line, utf16).width();
        }
        // Example: a tallest extent of 330 with LineSpacing 1.5 steps 495 pixels.
        PenY += RoundHalfEven(highest * double(LineSpacing));
    }
    // A guide from the first pen origin to the full width keeps the unit
    // square spanning the layout box, not just the ink.
    TKontur &guide = contours.Add();
    guide.MoveTo(0, 0);
    guide.LineTo(float(widest), 1);
    contours.Normalize();
    // The guide is removed only after Normalize has used it for the bounds.
    contours.DeleteLast();
}

void TTTFConverter::LayoutVertical(TKonturList &contours, const QStringList &lines)
{
    TCanvas &dc = *m_dc;
    // The height of "Xy" serves as both the column step between lines and the row step between
    // characters.
    const int c = dc.GetTextExtent(QStringLiteral("Xy")).height();
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QList<char32_t> chars = Characters(lines[l]);
        int widest = 0;
        for (const char32_t ch : chars)
            widest = std::max(widest, dc.GetTextExtent(QString::fromUcs4(&ch, 1)).width());
        PenY = 0;
        for (const char32_t ch : chars) {
            const int w = dc.GetTextExtent(QString::fromUcs4(&ch, 1)).width();
            // Line l sits in column l, c pixels apart, and each character is aligned against the
            // widest character of its own line.
            PenX = c * int(l);
            if (m_alignment == 1)
                PenX += widest - w;
            else if (m_alignment == 2)
                PenX += (widest - w) / 2;
            ConvertGlyph(contours, ch);
            PenY += c;
        }
    }
    // No guide is added here, so the unit square spans the ink alone.
    contours.Normalize();
}
