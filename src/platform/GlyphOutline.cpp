#include "platform/GlyphOutline.h"

#include "platform/FreeTypeFace.h"

#include <QHash>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <memory>

namespace {

// Faces a source keeps open at most; more are closed all at once (a design
// uses a handful of faces).
constexpr int kMaxOpenFaces = 32;

// The oblique shear Windows applies to faces lacking an italic, and the
// stroke it adds to faces lacking a bold, in fractions of the em.
constexpr double kSimulatedItalicShear = 0.2;
constexpr int kSimulatedBoldDivisor = 24;

// Collects FT_Outline_Decompose's callbacks into records in the native
// TrueType form: runs of lines become one line record, and quadratic pieces
// whose joint is the midpoint of their control points become one spline
// record with consecutive control points, as the glyph data stores them.
class OutlineCollector
{
public:
    QList<OutlinePolygon> polygons;

    void moveTo(QPointF p)
    {
        finishPolygon();
        polygons.append(OutlinePolygon { p, {} });
        m_current = p;
        m_open = true;
    }

    void lineTo(QPointF p)
    {
        if (!m_open || p == m_current)
            return;
        OutlineRecord &record = recordOf(OutlineRecord::Line);
        record.points.append(p);
        m_current = p;
    }

    void conicTo(QPointF control, QPointF end)
    {
        if (!m_open)
            return;
        QList<OutlineRecord> &records = polygons.last().records;
        if (!records.isEmpty() && records.last().kind == OutlineRecord::QSpline) {
            QList<QPointF> &points = records.last().points;
            const QPointF previousControl = points.at(points.size() - 2);
            if (isIntegerMidpoint(m_current, previousControl, control)) {
                points.last() = control;
                points.append(end);
                m_current = end;
                return;
            }
        }
        records.append(OutlineRecord { OutlineRecord::QSpline, { control, end } });
        m_current = end;
    }

    void cubicTo(QPointF c1, QPointF c2, QPointF end)
    {
        if (!m_open)
            return;
        OutlineRecord &record = recordOf(OutlineRecord::CSpline);
        record.points.append({ c1, c2, end });
        m_current = end;
    }

    void finishPolygon()
    {
        if (!m_open)
            return;
        m_open = false;
        OutlinePolygon &polygon = polygons.last();
        // The decomposer closes every contour with a line back to the start;
        // that line is implied in the native form.
        QList<OutlineRecord> &records = polygon.records;
        if (!records.isEmpty() && records.last().kind == OutlineRecord::Line
            && records.last().points.last() == polygon.start) {
            records.last().points.removeLast();
            if (records.last().points.isEmpty())
                records.removeLast();
        }
        if (records.isEmpty())
            polygons.removeLast();
    }

private:
    // The decomposer computes implied on-curve points with integer division
    // of font units; the same arithmetic decides whether two pieces join.
    static bool isIntegerMidpoint(QPointF joint, QPointF a, QPointF b)
    {
        const auto mid = [](double u, double v) {
            return double((long long)(u + v) / 2);
        };
        return joint.x() == mid(a.x(), b.x()) && joint.y() == mid(a.y(), b.y());
    }

    OutlineRecord &recordOf(OutlineRecord::Kind kind)
    {
        QList<OutlineRecord> &records = polygons.last().records;
        if (records.isEmpty() || records.last().kind != kind)
            records.append(OutlineRecord { kind, {} });
        return records.last();
    }

    QPointF m_current;
    bool m_open = false;
};

QPointF toPoint(const FT_Vector *v)
{
    return QPointF(double(v->x), double(v->y));
}

OutlineCollector *collector(void *user)
{
    return static_cast<OutlineCollector *>(user);
}

int moveToCallback(const FT_Vector *to, void *user)
{
    collector(user)->moveTo(toPoint(to));
    return 0;
}

int lineToCallback(const FT_Vector *to, void *user)
{
    collector(user)->lineTo(toPoint(to));
    return 0;
}

int conicToCallback(const FT_Vector *control, const FT_Vector *to, void *user)
{
    collector(user)->conicTo(toPoint(control), toPoint(to));
    return 0;
}

int cubicToCallback(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user)
{
    collector(user)->cubicTo(toPoint(c1), toPoint(c2), toPoint(to));
    return 0;
}

void simulateStyle(FT_Outline *outline, int unitsPerEm, bool bold, bool italic)
{
    if (italic) {
        FT_Matrix shear;
        shear.xx = 0x10000;
        shear.xy = FT_Fixed(kSimulatedItalicShear * 0x10000);
        shear.yx = 0;
        shear.yy = 0x10000;
        FT_Outline_Transform(outline, &shear);
    }
    if (bold)
        FT_Outline_Embolden(outline, unitsPerEm / kSimulatedBoldDivisor);
}

} // namespace

GlyphOutline GlyphOutline::scaled(double factor) const
{
    GlyphOutline result = *this;
    for (OutlinePolygon &polygon : result.polygons) {
        polygon.start *= factor;
        for (OutlineRecord &record : polygon.records) {
            for (QPointF &p : record.points)
                p *= factor;
        }
    }
    result.advance *= factor;
    return result;
}

class GlyphOutlineSource::Private
{
public:
    const FreeTypeFace *face(const FontFace &fontFace)
    {
        const QString key = fontFace.filePath + QLatin1Char('#') + QString::number(fontFace.faceIndex);
        if (const auto it = faces.constFind(key); it != faces.constEnd())
            return it->get();
        if (faces.size() >= kMaxOpenFaces)
            faces.clear();
        auto opened = std::make_shared<FreeTypeFace>(library, fontFace.filePath, fontFace.faceIndex);
        faces.insert(key, opened);
        return opened.get();
    }

    GlyphOutline read(const FontFace &fontFace, char32_t ch, bool simulateBold, bool simulateItalic)
    {
        GlyphOutline result;
        if (!fontFace.isValid())
            return result;
        const FreeTypeFace *ftFace = face(fontFace);
        if (!ftFace->isValid())
            return result;
        const unsigned glyph = ftFace->glyphIndex(FontLookup::faceCharacter(fontFace, ch));
        FT_Face handle = ftFace->handle();
        if (glyph == 0
            || FT_Load_Glyph(handle, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return result;
        FT_GlyphSlot slot = handle->glyph;
        result.unitsPerEm = ftFace->metrics().unitsPerEm;
        result.advance = double(slot->metrics.horiAdvance);
        result.found = true;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return result;
        simulateStyle(&slot->outline, result.unitsPerEm, simulateBold, simulateItalic);
        OutlineCollector collect;
        const FT_Outline_Funcs funcs { moveToCallback, lineToCallback, conicToCallback, cubicToCallback, 0,
            0 };
        if (FT_Outline_Decompose(&slot->outline, &funcs, &collect) != 0)
            return result;
        collect.finishPolygon();
        result.polygons = std::move(collect.polygons);
        return result;
    }

    std::shared_ptr<const FreeTypeLibrary> library = std::make_shared<FreeTypeLibrary>();
    // Faces that failed to open are kept too, so a broken file is tried once.
    QHash<QString, std::shared_ptr<FreeTypeFace>> faces;
};

GlyphOutlineSource::GlyphOutlineSource()
    : d(std::make_unique<Private>())
{ }

GlyphOutlineSource::~GlyphOutlineSource() = default;

GlyphOutline GlyphOutlineSource::outline(const TFont &font, char32_t ch)
{
    const FontFace face = FontLookup::resolve(font.name(), font.isBold(), font.isItalic());
    return d->read(face, ch, font.isBold() && !face.bold, font.isItalic() && !face.italic);
}

GlyphOutline GlyphOutlineSource::outline(const FontFace &face, char32_t ch)
{
    return d->read(face, ch, false, false);
}
