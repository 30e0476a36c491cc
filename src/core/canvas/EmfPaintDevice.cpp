/*
 * Records QPainter drawing as an in-memory enhanced metafile. EmfPaintDevice owns an
 * EmfPaintEngine. Painting between begin and end appends byte records, with coordinates in logical
 * units of a sixteenth of a device pixel. At end the engine prepends a header that needs the final
 * record count, byte size and drawn bounds. Paths, polygons and text all become path records drawn
 * with one created pen and brush; pictures become 24-bit bitmap records.
 */
#include "core/canvas/EmfPaintDevice.h"

#include <QBrush>
#include <QGradient>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>
#include <QTextItem>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// Logical units per device pixel.
constexpr int kSub = 16;
// Handles: 0 the metafile, 1 the pen, 2 the brush.
constexpr quint32 kPenHandle = 1;
constexpr quint32 kBrushHandle = 2;
constexpr quint32 kStockNullBrush = 0x80000005;
constexpr quint32 kStockNullPen = 0x80000008;

// Builds one record: the type word, a size word filled in by done, then the body. done pads the
// record to a multiple of four bytes and writes the padded length into bytes 4 to 7, so any number
// of put calls may come before it.
class Record
{
public:
    explicit Record(quint32 type) { put(type).put(0); }
    Record &put(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_bytes.append(b, 4);
        return *this;
    }
    Record &puti(qint32 v) { return put(quint32(v)); }
    Record &append(const QByteArray &bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    QByteArray done()
    {
        while (m_bytes.size() % 4)
            m_bytes.append('\0');
        qToLittleEndian(quint32(m_bytes.size()), m_bytes.data() + 4);
        return m_bytes;
    }

private:
    QByteArray m_bytes;
};

// A gradient is drawn as one solid colour: the plain mean of its stop colours, not weighted by
// stop position. Stops of black and white give mid grey, and an empty gradient gives black.
QColor AverageColor(const QBrush &brush)
{
    if (const QGradient *gradient = brush.gradient()) {
        const QGradientStops stops = gradient->stops();
        if (stops.isEmpty())
            return Qt::black;
        double r = 0, g = 0, b = 0, a = 0;
        for (const QGradientStop &stop : stops) {
            r += stop.second.redF();
            g += stop.second.greenF();
            b += stop.second.blueF();
            a += stop.second.alphaF();
        }
        const double n = double(stops.size());
        return QColor::fromRgbF(float(r / n), float(g / n), float(b / n), float(a / n));
    }
    return brush.color();
}

// Red goes in the low byte, then green, then blue. Alpha is dropped, so transparency matters only
// through the visibility test in emitPath.
quint32 ColorRef(const QColor &color)
{
    return quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16);
}

qint32 Logical(double v)
{
    if (!std::isfinite(v))
        return 0;
    // Scales to logical units and clamps to about ±2^30 so far-off points cannot wrap; NaN and
    // infinity give 0. Example: 2.53 px becomes lround(40.48) = 40.
    return qint32(std::lround(std::clamp(v * kSub, -1073741823.0, 1073741823.0)));
}

} // namespace

class EmfPaintEngine : public QPaintEngine
{
public:
    EmfPaintEngine(QSize size, int dpi)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_size(size)
        , m_dpi(dpi)
    { }

    // Clears all output so the engine can be used again; the records added here count toward
    // m_count like any others.
    bool begin(QPaintDevice *) override
    {
        m_records.clear();
        m_count = 0;
        m_result.clear();
        m_bounds = QRectF();
        add(Record(17).put(8).done()); // anisotropic mapping
        // The page size is given once in logical units and once in pixels, each at least 1, so one
        // logical unit maps to 1/kSub of a pixel.
        add(Record(9).puti(std::max(1, m_size.width()) * kSub).puti(std::max(1, m_size.height()) * kSub).done());
        add(Record(11).puti(std::max(1, m_size.width())).puti(std::max(1, m_size.height())).done());
        add(Record(18).put(1).done()); // transparent background
        return true;
    }

    // The header can only be built now, because it holds the count, total size and bounds of every
    // record added.
    bool end() override
    {
        add(Record(14).put(0).put(16).put(20).done());
        m_result = header() + m_records;
        return true;
    }

    // Only the pen, brush, transform and opacity are tracked; other state, such as clipping, never
    // reaches the records.
    void updateState(const QPaintEngineState &state) override
    {
        const QPaintEngine::DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_pen = state.pen();
        if (flags & DirtyBrush)
            m_brush = state.brush();
        if (flags & DirtyTransform)
            m_transform = state.transform();
        if (flags & DirtyOpacity)
            m_opacity = state.opacity();
    }

    // Paths are mapped through the current transform first, so records hold device-pixel positions
    // times kSub.
    void drawPath(const QPainterPath &path) override { emitPath(m_transform.map(path), m_pen, m_brush); }

    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        // Fewer than two points draw nothing.
        if (count < 2)
            return;
        QPainterPath path;
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        // A polyline is drawn with the pen only and stays open.
        if (mode == PolylineMode) {
            emitPath(m_transform.map(path), m_pen, Qt::NoBrush);
            return;
        }
        path.closeSubpath();
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        emitPath(m_transform.map(path), m_pen, m_brush);
    }

    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags) override
    {
        if (image.isNull())
            return;
        // Only the source rectangle is copied, widened outward to whole pixels.
        QImage part = image.copy(sr.toAlignedRect());
        if (part.isNull())
            return;
        // A DIB has no transparency: lay the picture onto white.
        QImage rgb(part.size(), QImage::Format_RGB888);
        rgb.fill(Qt::white);
        {
            QPainter painter(&rgb);
            painter.drawImage(0, 0, part);
        }
        // mapRect gives the bounding box of the transformed rectangle, so a rotated picture is
        // drawn upright over that box.
        const QRectF target = m_transform.mapRect(r);
        // Bitmap rows are padded to four bytes: a width of 5 needs 15 bytes and is stored as 16.
        const int stride = (rgb.width() * 3 + 3) & ~3;
        QByteArray info(40, '\0');
        qToLittleEndian<quint32>(40, info.data());
        qToLittleEndian<qint32>(rgb.width(), info.data() + 4);
        qToLittleEndian<qint32>(rgb.height(), info.data() + 8);
        qToLittleEndian<quint16>(1, info.data() + 12);
        qToLittleEndian<quint16>(24, info.data() + 14);
        QByteArray bits(qsizetype(stride) * rgb.height(), '\0');
        // Rows are written bottom-up, and each pixel as blue, green, red, the reverse of RGB888's
        // byte order.
        for (int y = 0; y < rgb.height(); ++y) {
            const uchar *row = rgb.constScanLine(rgb.height() - 1 - y);
            char *out = bits.data() + qsizetype(y) * stride;
            for (int x = 0; x < rgb.width(); ++x) {
                out[3 * x] = char(row[3 * x + 2]);
                out[3 * x + 1] = char(row[3 * x + 1]);
                out[3 * x + 2] = char(row[3 * x]);
            }
        }
        Record record(81);
        putBounds(record, target);
        record.puti(Logical(target.left())).puti(Logical(target.top()));
        record.puti(0).puti(0).puti(rgb.width()).puti(rgb.height());
        // Offsets count from the record start. The fixed part before them is 80 bytes, so the
        // 40-byte info follows at once and the bits start at 120.
        record.put(80).put(quint32(info.size())).put(quint32(80 + info.size())).put(quint32(bits.size()));
        record.put(0).put(0x00CC0020);
        record.puti(Logical(target.width())).puti(Logical(target.height()));
        record.append(info).append(bits);
        add(record.done());
        // The picture's area counts toward the header bounds.
        m_bounds |= target;
    }

    void drawTextItem(const QPointF &p, const QTextItem &textItem) override
    {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addText(p, textItem.font(), textItem.text());
        emitPath(m_transform.map(path), Qt::NoPen, m_pen.brush());
    }

    Type type() const override { return QPaintEngine::User; }

    QByteArray result() const { return m_result; }

private:
    // Every record passes through here, so m_count matches the number of records the header
    // announces.
    void add(const QByteArray &record)
    {
        m_records += record;
        ++m_count;
    }

    // Bounds are written in device pixels, not logical units, as the smallest integer rectangle
    // covering the box.
    void putBounds(Record &record, const QRectF &box)
    {
        const QRect r = box.toAlignedRect();
        record.puti(r.left()).puti(r.top()).puti(r.right()).puti(r.bottom());
    }

    // A transparent colour or zero opacity hides a part; any other opacity is not applied to the
    // colours.
    bool visible(const QColor &color) const { return color.alpha() > 0 && m_opacity > 0; }

    // Writes one drawing in this order: pen setup, brush setup, fill rule, the outline between
    // begin-path and end-path records, one draw record, then release of the created objects.
    // Handles 1 and 2 are reused by every drawing, so each created pen or brush is deleted right
    // after its use.
    void emitPath(const QPainterPath &path, const QPen &pen, const QBrush &brush)
    {
        if (path.isEmpty())
            return;
        const bool stroke = pen.style() != Qt::NoPen && visible(AverageColor(pen.brush()));
        const bool fill = brush.style() != Qt::NoBrush && visible(AverageColor(brush));
        if (!stroke && !fill)
            return;
        if (stroke) {
            // The width is in device pixels. A geometric pen scales with the square root of the
            // transform's area factor: width 0.5 under a uniform scale of 4 becomes 2.
            double width = pen.widthF();
            if (!pen.isCosmetic())
                width *= std::sqrt(std::abs(m_transform.determinant()));
            // Hairlines become geometric pens one device pixel wide: other
            // programs scale a cosmetic pen's width of 1 by the sixteenth
            // of a pixel a logical unit is here, and draw nothing.
            width = std::max(width, 1.0);
            Record record(95); // extended pen
            record.put(kPenHandle).put(0).put(0).put(0).put(0);
            // Joins other than miter and bevel, and caps other than flat and square, take the zero
            // bits.
            const quint32 joins = pen.joinStyle() == Qt::MiterJoin ? 0x2000 : pen.joinStyle() == Qt::BevelJoin ? 0x1000 : 0;
            const quint32 caps = pen.capStyle() == Qt::FlatCap ? 0x200 : pen.capStyle() == Qt::SquareCap ? 0x100 : 0;
            record.put(0x00010000 | joins | caps);
            record.put(quint32(Logical(width)));
            record.put(0).put(ColorRef(AverageColor(pen.brush()))).put(0).put(0);
            add(record.done());
            add(Record(37).put(kPenHandle).done());
        } else {
            add(Record(37).put(kStockNullPen).done());
        }
        if (fill) {
            add(Record(39).put(kBrushHandle).put(0).put(ColorRef(AverageColor(brush))).put(0).done());
            add(Record(37).put(kBrushHandle).done());
        } else {
            add(Record(37).put(kStockNullBrush).done());
        }
        add(Record(19).put(path.fillRule() == Qt::WindingFill ? 2 : 1).done());
        add(Record(59).done()); // begin path
        QPointF start;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                // A subpath whose last line returns to its start is closed before the next subpath
                // begins, so the stroke joins at that corner.
                if (i > 0 && path.elementAt(i - 1).isLineTo() && QPointF(path.elementAt(i - 1)) == start)
                    add(Record(61).done());
                start = e;
                add(Record(27).puti(Logical(e.x)).puti(Logical(e.y)).done());
            } else if (e.isLineTo()) {
                add(Record(54).puti(Logical(e.x)).puti(Logical(e.y)).done());
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                Record record(5); // poly-Bezier-to
                putBounds(record, QRectF(QPointF(e), QPointF(end)).normalized());
                record.put(3);
                for (const QPainterPath::Element &p : { e, c2, end })
                    record.puti(Logical(p.x)).puti(Logical(p.y));
                add(record.done());
                i += 2;
            }
        }
        // For a fill the last figure is closed; earlier subpaths were closed above only when they
        // ended at their start.
        if (fill)
            add(Record(61).done()); // close figure
        add(Record(60).done()); // end path
        const QRectF box = path.boundingRect();
        // Stroke-and-fill, fill-only or stroke-only, chosen by which parts are visible.
        Record draw(fill && stroke ? 63 : fill ? 62 : 64);
        putBounds(draw, box);
        add(draw.done());
        // The stock null objects are selected first, so the created pen and brush are no longer in
        // use when they are deleted.
        if (stroke) {
            add(Record(37).put(kStockNullPen).done());
            add(Record(40).put(kPenHandle).done());
        }
        if (fill) {
            add(Record(37).put(kStockNullBrush).done());
            add(Record(40).put(kBrushHandle).done());
        }
        // The bounds use the path box, which leaves out the pen width.
        m_bounds |= box;
    }

    QByteArray header() const
    {
        // When nothing was drawn, the header gets a 1-pixel box.
        const QRect bounds = m_bounds.isEmpty() ? QRect(0, 0, 1, 1) : m_bounds.toAlignedRect();
        Record r(1);
        r.puti(bounds.left()).puti(bounds.top()).puti(bounds.right()).puti(bounds.bottom());
        // Frame in hundredths of a millimetre; the reference device has
        // exactly |dpi| pixels per inch.
        r.puti(0).puti(0);
        // Example: 1000 px at 600 dpi give 1000 * 2540 / 600 = 4233 hundredths of a millimetre.
        r.puti(int(std::lround(m_size.width() * 2540.0 / m_dpi)));
        r.puti(int(std::lround(m_size.height() * 2540.0 / m_dpi)));
        r.put(0x464D4520).put(0x10000);
        r.put(0); // total size, set below
        // The count includes the header record itself.
        r.put(quint32(m_count + 1));
        r.put(3); // handles (16 bits) and the reserved word
        r.put(0).put(0).put(0);
        r.puti(m_dpi * 10).puti(m_dpi * 10); // device pixels on 254 mm
        r.puti(254).puti(254);
        r.put(0).put(0).put(0);
        r.puti(254000).puti(254000);
        QByteArray bytes = r.done();
        // The total size is the header plus all records, written at byte 48 once the header's own
        // length is known.
        qToLittleEndian(quint32(bytes.size() + m_records.size()), bytes.data() + 48);
        return bytes;
    }

    QSize m_size;
    int m_dpi;
    QByteArray m_records;
    int m_count = 0;
    QByteArray m_result;
    QRectF m_bounds;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    qreal m_opacity = 1;
};

// A resolution below 1 becomes 1, both here and in the engine, so the millimetre sizes never
// divide by zero.
EmfPaintDevice::EmfPaintDevice(QSize size, int dpi)
    : m_engine(std::make_unique<EmfPaintEngine>(size, std::max(1, dpi)))
    , m_size(size)
    , m_dpi(std::max(1, dpi))
{ }

EmfPaintDevice::~EmfPaintDevice() = default;

QPaintEngine *EmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

QByteArray EmfPaintDevice::Data() const
{
    // Empty until the engine's end has run; begin clears it again.
    return m_engine->result();
}

int EmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        // Example: 1000 px at 600 dpi give lround(42.33) = 42 mm.
        return int(std::lround(m_size.width() * 25.4 / m_dpi));
    case PdmHeightMM:
        return int(std::lround(m_size.height() * 25.4 / m_dpi));
    case PdmNumColors:
        return 0x7FFFFFFF;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_dpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}
