/*
 * Turns the catalogue JSON into a StockCatalogue with four parts: guide programs keyed by id,
 * guide keys, chooser rows and legacy id mappings. Geometry is read as whole tenths of a
 * millimetre, except outline records, pieces, ring centres and zoom buttons, which are read as
 * millimetres. Each helper reports bad input by throwing CatalogueError with a "where: what" text.
 * Only parse() catches it and turns it into nullopt plus that text. builtIn() loads the
 * compiled-in resource once and stops the program if it does not parse.
 */
#include "document/StockCatalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtMath>

#include <stdexcept>

static void initStockResource()
{
    // The catalogue lives in a static library: its resource must be
    // registered by hand, outside any namespace.
    Q_INIT_RESOURCE(stock);
}

namespace {

// Thrown inside the parser only; parse() turns it into its error text.
struct CatalogueError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Builds the message as "where: what". Because the function is noreturn, callers can use their
// value straight after the check.
[[noreturn]] void fail(const QString &where, const char *what)
{
    throw CatalogueError((where + QStringLiteral(": ") + QLatin1String(what)).toStdString());
}

// A size of -1 accepts any length. Otherwise the array must have exactly that many elements, and
// each case gets its own error text.
QJsonArray array(const QJsonValue &v, const QString &where, qsizetype size = -1)
{
    if (!v.isArray() || (size >= 0 && v.toArray().size() != size))
        fail(where, size >= 0 ? "array of the wrong length" : "array expected");
    return v.toArray();
}

// isDouble is true for every JSON number, whole ones included, because Qt stores all JSON numbers
// as double.
double number(const QJsonValue &v, const QString &where)
{
    if (!v.isDouble())
        fail(where, "number expected");
    return v.toDouble();
}

// Accepts only whole values within ±100000 tenths, that is ±10 m. For example, 2100 passes, while
// 2100.5 and 200000 fail.
int tenths(const QJsonValue &v, const QString &where)
{
    const double d = number(v, where);
    if (d != std::floor(d) || std::abs(d) > 100000)
        fail(where, "whole number of 0.1 mm expected");
    return int(d);
}

QPoint point(const QJsonValue &v, const QString &where)
{
    const QJsonArray a = array(v, where, 2);
    return QPoint(tenths(a[0], where), tenths(a[1], where));
}

QPointF pointMm(const QJsonValue &v, const QString &where)
{
    const QJsonArray a = array(v, where, 2);
    return QPointF(number(a[0], where), number(a[1], where));
}

// Reads four millimetre numbers as two opposite corners and normalises them. For example, [10, 20,
// 0, 0] becomes x 0..10 and y 0..20.
QRectF boxMm(const QJsonValue &v, const QString &where)
{
    const QJsonArray a = array(v, where, 4);
    return QRectF(
        QPointF(number(a[0], where), number(a[1], where)), QPointF(number(a[2], where), number(a[3], where)))
        .normalized();
}

// Every element must be a two-number point, and fewer than two points is an error.
QPolygon points(const QJsonValue &v, const QString &where)
{
    QPolygon p;
    for (const QJsonValue &e : array(v, where))
        p << point(e, where);
    if (p.size() < 2)
        fail(where, "at least two points expected");
    return p;
}

TColor colour(const QJsonValue &v, const QString &where)
{
    const QColor c = QColor::fromString(v.toString());
    if (!v.isString() || !c.isValid())
        fail(where, "colour #RRGGBB expected");
    return fromQColor(c);
}

// A missing key gives an empty list. A key that is present must hold an array of whole tenths.
QList<int> ints(const QJsonValue &v, const QString &where)
{
    QList<int> out;
    if (v.isUndefined())
        return out;
    for (const QJsonValue &e : array(v, where))
        out << tenths(e, where);
    return out;
}

// Appends the first point only when it is not already repeated at the end, so calling this twice
// adds nothing more. An empty polygon stays empty. A four-corner rectangle becomes five points.
QPolygon closed(QPolygon p)
{
    if (!p.isEmpty() && p.first() != p.last())
        p << p.first();
    return p;
}

// A circle as the polygon a die-cut outline can hold: one corner per
// millimetre of diameter, at least 24, a multiple of four so the extremes are
// exact.
QPolygon circlePolygon(QPoint centre, int diameter)
{
    // The diameter is in tenths. Dividing by 10 gives whole millimetres, which are then rounded
    // down to a multiple of four with a minimum of 24. For example, 400 gives 40 corners, 250
    // gives 25, then 24, and 1000 gives 100.
    const int n = qMax(24, (diameter / 10) / 4 * 4);
    const double r = diameter / 2.0;
    QPolygon p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        // Corners are rounded to whole tenths. Because n is a multiple of four, i = 0, n/4, n/2
        // and 3n/4 fall on 0, 90, 180 and 270 degrees.
        p << QPoint(centre.x() + qRound(r * std::cos(a)), centre.y() + qRound(r * std::sin(a)));
    }
    return closed(p);
}

// Rounded die-cut corners approximated the way the cutting plates are made:
// the corner points 3 mm in, two intermediate points 0.4 mm and 1.4 mm off
// the edges.
QPolygon bevelledRect(QPoint a, QPoint b)
{
    // Sorting the coordinates lets the caller give any two opposite corners.
    const int x1 = qMin(a.x(), b.x()), x2 = qMax(a.x(), b.x());
    const int y1 = qMin(a.y(), b.y()), y2 = qMax(a.y(), b.y());
    QPolygon p;
    // Each corner uses four points: 30 tenths along each edge from the corner, plus the two
    // offsets of 4 and 14 tenths. With the closing point that makes 17 points.
    p << QPoint(x1, y1 + 30) << QPoint(x1 + 4, y1 + 14) << QPoint(x1 + 14, y1 + 4) << QPoint(x1 + 30, y1);
    p << QPoint(x2 - 30, y1) << QPoint(x2 - 14, y1 + 4) << QPoint(x2 - 4, y1 + 14) << QPoint(x2, y1 + 30);
    p << QPoint(x2, y2 - 30) << QPoint(x2 - 4, y2 - 14) << QPoint(x2 - 14, y2 - 4) << QPoint(x2 - 30, y2);
    p << QPoint(x1 + 30, y2) << QPoint(x1 + 14, y2 - 4) << QPoint(x1 + 4, y2 - 14) << QPoint(x1, y2 - 30);
    return closed(p);
}

// The corners are taken in the order given and are not sorted. The closed result has five points.
QPolygon rectPolygon(QPoint a, QPoint b)
{
    QPolygon p;
    p << a << QPoint(b.x(), a.y()) << b << QPoint(a.x(), b.y());
    return closed(p);
}

} // namespace

// Declared a friend of StockCatalogue, so it fills the catalogue's private lists directly.
class CatalogueParser
{
public:
    StockCatalogue parse(const QJsonObject &root)
    {
        StockCatalogue c;
        // Guides must be read before the keys, because key() rejects any guide id that is not yet
        // in m_guides. A missing "guides" object gives no guides.
        const QJsonObject guides = root.value(QLatin1String("guides")).toObject();
        for (auto it = guides.begin(); it != guides.end(); ++it)
            c.m_guides.insert(it.key(), guide(it.key(), it.value().toObject()));
        // "guideKeys" and "stocks" must be arrays, and their order is kept. An entry that is not
        // an object is read as empty and then fails the checks in key() or row().
        for (const QJsonValue &v : array(root.value(QLatin1String("guideKeys")), QStringLiteral("guideKeys")))
            c.m_keys << key(v.toObject(), c);
        for (const QJsonValue &v : array(root.value(QLatin1String("stocks")), QStringLiteral("stocks")))
            c.m_rows << row(v.toObject());
        // "legacyIds" is optional. A value that is not a string becomes an empty string.
        const QJsonObject legacy = root.value(QLatin1String("legacyIds")).toObject();
        for (auto it = legacy.begin(); it != legacy.end(); ++it)
            c.m_legacyIds.insert(it.key(), it.value().toString());
        return c;
    }

private:
    GuideKey key(const QJsonObject &o, const StockCatalogue &c)
    {
        GuideKey k;
        k.key = o.value(QLatin1String("key")).toString();
        // When "guide" is absent, the guide id is the key itself.
        k.guideId = o.value(QLatin1String("guide")).toString(k.key);
        const QString where = QStringLiteral("guideKeys ") + k.key;
        if (k.key.isEmpty())
            fail(where, "empty key");
        if (!c.m_guides.contains(k.guideId))
            fail(where, "unknown guide");
        // When "paper" is absent, paperColor keeps its default of clWhite.
        if (o.contains(QLatin1String("paper")))
            k.paperColor = colour(o.value(QLatin1String("paper")), where);
        k.skipInnerGuides = o.value(QLatin1String("skipInnerGuides")).toBool();
        return k;
    }

    CatalogueRow row(const QJsonObject &o)
    {
        CatalogueRow r;
        // A missing number reads as 0 and so fails the 1..100 check. The list number also labels
        // every later error for this row.
        r.number = o.value(QLatin1String("number")).toInt();
        const QString where = QStringLiteral("stocks ") + QString::number(r.number);
        if (r.number < 1 || r.number > 100)
            fail(where, "list number outside 1..100");
        r.captionKey = o.value(QLatin1String("caption")).toString();
        r.stockId = o.value(QLatin1String("stockId")).toString();
        const QJsonArray label = array(o.value(QLatin1String("label")), where, 2);
        const QJsonArray margins = array(o.value(QLatin1String("margins")), where, 2);
        const QJsonArray gaps = array(o.value(QLatin1String("gaps")), where, 2);
        const QJsonArray grid = array(o.value(QLatin1String("grid")), where, 2);
        r.labelWidth = number(label[0], where);
        r.labelHeight = number(label[1], where);
        r.marginLeft = number(margins[0], where);
        r.marginTop = number(margins[1], where);
        r.gapX = number(gaps[0], where);
        r.gapY = number(gaps[1], where);
        // Missing grid values read as 0 and are rejected below as an empty layout. cornerRadius,
        // by contrast, is required, because number() fails on a missing value.
        r.columns = grid[0].toInt();
        r.rows = grid[1].toInt();
        r.cornerRadius = number(o.value(QLatin1String("cornerRadius")), where);
        r.backSide = o.value(QLatin1String("backSide")).toBool();
        r.turned = o.value(QLatin1String("turned")).toBool();
        if (r.columns < 1 || r.rows < 1 || r.labelWidth <= 0 || r.labelHeight <= 0)
            fail(where, "empty layout");
        return r;
    }

    GuideProgram guide(const QString &id, const QJsonObject &o)
    {
        GuideProgram g;
        g.id = id;
        // The size is optional and keeps the struct's 2100 x 2970 tenths when absent. If it is
        // given, both sides must be positive.
        if (o.contains(QLatin1String("size"))) {
            const QPoint size = point(o.value(QLatin1String("size")), id);
            g.width = size.x();
            g.height = size.y();
            if (g.width <= 0 || g.height <= 0)
                fail(id, "empty size");
        }
        // A "generic" radius of 0 or more marks the generic rounded rectangle and leaves the
        // outline list empty. Otherwise the outline is parsed.
        g.genericRadius = o.value(QLatin1String("generic")).toInt(-1);
        if (g.genericRadius < 0)
            g.outline = outline(id, o.value(QLatin1String("outline")), g);
        g.face = elements(id, o.value(QLatin1String("face")));
        g.colorAreas = elements(id, o.value(QLatin1String("colourAreas")));
        g.guides = elements(id, o.value(QLatin1String("guides")));
        g.lockedPortrait = o.value(QLatin1String("lockedPortrait")).toBool();
        g.turnable = o.value(QLatin1String("turnable")).toBool();
        g.twoSided = o.value(QLatin1String("twoSided")).toBool();
        // The lists read here through toArray() are optional, since a missing key gives an empty
        // array. Grid outlines are appended after the explicit records.
        for (const QJsonValue &v : o.value(QLatin1String("outlines")).toArray())
            g.outlines << outlineRecord(id, v.toObject());
        if (o.contains(QLatin1String("outlineGrid")))
            g.outlines << outlineGrid(id, o.value(QLatin1String("outlineGrid")).toObject());
        for (const QJsonValue &v : o.value(QLatin1String("clipCircles")).toArray()) {
            const QJsonArray a = array(v, id + QStringLiteral(" clipCircles"), 3);
            g.clipCircles << ClipCircle { QPointF(a[0].toDouble(), a[1].toDouble()), a[2].toDouble() };
        }
        // A missing "pieces" object gives grow 1.0 and no items.
        g.pieces = pieces(id, o.value(QLatin1String("pieces")).toObject());
        for (const QJsonValue &v : o.value(QLatin1String("ringCentres")).toArray())
            g.ringCentres << pointMm(v, id + QStringLiteral(" ringCentres"));
        for (const QJsonValue &v : o.value(QLatin1String("zoomButtons")).toArray()) {
            const QJsonObject b = v.toObject();
            // Every zoom button needs a four-number "box", or boxMm fails.
            g.zoomButtons << ZoomButtonSpec { b.value(QLatin1String("nameKey")).toString(),
                b.value(QLatin1String("suffix")).toString(),
                boxMm(b.value(QLatin1String("box")), id + QStringLiteral(" zoomButtons")) };
        }
        return g;
    }

    QList<QPolygon> outline(const QString &id, const QJsonValue &v, const GuideProgram &g)
    {
        QList<QPolygon> out;
        // Without "outline", the guide's outline is one closed rectangle over its whole size.
        if (v.isUndefined()) {
            out << rectPolygon(QPoint(0, 0), QPoint(g.width, g.height));
            return out;
        }
        int total = 0;
        // For each entry, the first key present decides the shape, in this order: rect, bevelRect,
        // circle, and otherwise a point list.
        for (const QJsonValue &e : array(v, id + QStringLiteral(" outline"))) {
            const QJsonObject p = e.toObject();
            const QString where = id + QStringLiteral(" outline");
            QPolygon poly;
            if (p.contains(QLatin1String("rect"))) {
                poly = rectPolygon(QPoint(tenthsAt(p, "rect", 0), tenthsAt(p, "rect", 1)),
                    QPoint(tenthsAt(p, "rect", 2), tenthsAt(p, "rect", 3)));
            } else if (p.contains(QLatin1String("bevelRect"))) {
                poly = bevelledRect(QPoint(tenthsAt(p, "bevelRect", 0), tenthsAt(p, "bevelRect", 1)),
                    QPoint(tenthsAt(p, "bevelRect", 2), tenthsAt(p, "bevelRect", 3)));
            } else if (p.contains(QLatin1String("circle"))) {
                poly = circlePolygon(
                    QPoint(tenthsAt(p, "circle", 0), tenthsAt(p, "circle", 1)), tenthsAt(p, "circle", 2));
            } else {
                poly = closed(points(p.value(QLatin1String("points")), where));
            }
            total += poly.size();
            out << poly;
        }
        // The limits are checked once every polygon has been built, and closing points count
        // toward them. For example, one bevelled rectangle has 17 points, so eleven of them (187
        // points) pass and twelve (204 points) fail.
        if (out.size() > StockCatalogue::MaxOutlinePolygons || total > StockCatalogue::MaxOutlinePoints)
            fail(id, "outline holds too many polygons or points");
        return out;
    }

    // The error location is just the key name, without the guide id. A missing key reads as an
    // empty array and fails as "too few numbers".
    static int tenthsAt(const QJsonObject &o, const char *name, int index)
    {
        const QString where = QLatin1String(name);
        const QJsonArray a = o.value(where).toArray();
        if (index >= a.size())
            fail(where, "too few numbers");
        return tenths(a[index], where);
    }

    // A missing key gives no elements. A key that is present must be an array.
    QList<GuideElement> elements(const QString &id, const QJsonValue &v)
    {
        QList<GuideElement> out;
        if (v.isUndefined())
            return out;
        for (const QJsonValue &e : array(v, id))
            out << element(id, e.toObject());
        return out;
    }

    GuideElement element(const QString &id, const QJsonObject &o)
    {
        // Both "ring" and "circle" map to Type::Ring. The static table is built on the first call.
        static const QHash<QString, GuideElement::Type> types {
            { QStringLiteral("ring"), GuideElement::Type::Ring },
            { QStringLiteral("circle"), GuideElement::Type::Ring },
            { QStringLiteral("rect"), GuideElement::Type::Rect },
            { QStringLiteral("roundRect"), GuideElement::Type::RoundRect },
            { QStringLiteral("polygon"), GuideElement::Type::Polygon },
            { QStringLiteral("line"), GuideElement::Type::Line },
            { QStringLiteral("foldH"), GuideElement::Type::FoldH },
            { QStringLiteral("foldV"), GuideElement::Type::FoldV },
            { QStringLiteral("spine"), GuideElement::Type::Spine },
            { QStringLiteral("reserved"), GuideElement::Type::Reserved },
            { QStringLiteral("grid"), GuideElement::Type::Grid },
            { QStringLiteral("cornerMarks"), GuideElement::Type::CornerMarks },
        };
        const QString typeName = o.value(QLatin1String("type")).toString();
        const QString where = id + QLatin1Char(' ') + typeName;
        // A missing type reads as an empty name and is rejected like any unknown one.
        if (!types.contains(typeName))
            fail(where, "unknown element type");
        GuideElement e;
        e.type = types.value(typeName);
        if (o.contains(QLatin1String("centre")))
            e.centre = point(o.value(QLatin1String("centre")), where);
        // Uses "outer" when present, otherwise "diameter", otherwise 0. Unlike tenths(), this is
        // not checked for range.
        e.outer = o.value(QLatin1String("outer")).toInt(o.value(QLatin1String("diameter")).toInt());
        e.hole = o.value(QLatin1String("hole")).toInt();
        // Both "box" and "from"/"to" set p1 and p2. When both are given, "from"/"to" wins because
        // it is read later. "to" is required whenever "from" is present.
        if (o.contains(QLatin1String("box"))) {
            const QJsonArray b = array(o.value(QLatin1String("box")), where, 4);
            e.p1 = QPoint(tenths(b[0], where), tenths(b[1], where));
            e.p2 = QPoint(tenths(b[2], where), tenths(b[3], where));
        }
        if (o.contains(QLatin1String("from"))) {
            e.p1 = point(o.value(QLatin1String("from")), where);
            e.p2 = point(o.value(QLatin1String("to")), where);
        }
        if (o.contains(QLatin1String("points")))
            e.points = closed(points(o.value(QLatin1String("points")), where));
        e.at = o.value(QLatin1String("at")).toInt();
        e.radius = o.value(QLatin1String("radius")).toInt();
        e.xs = ints(o.value(QLatin1String("xs")), where);
        e.ys = ints(o.value(QLatin1String("ys")), where);
        e.arm = o.value(QLatin1String("arm")).toInt();
        e.gap = o.value(QLatin1String("gap")).toInt();
        // Clamps the pen width to 1..8 pixels with a default of 1, so 0 becomes 1 and 12 becomes
        // 8.
        e.penWidth = qBound(1, o.value(QLatin1String("width")).toInt(1), 8);
        e.dotted = o.value(QLatin1String("style")).toString() == QLatin1String("dotted");
        e.inner = o.value(QLatin1String("inner")).toBool();
        if (o.contains(QLatin1String("colour")))
            e.colour = colour(o.value(QLatin1String("colour")), where);
        // Checked after both "outer" and "diameter" are read, so a ring needs a positive value in
        // one of them.
        if (e.type == GuideElement::Type::Ring && e.outer <= 0)
            fail(where, "ring without diameter");
        return e;
    }

    OutlineSpec outlineRecord(const QString &id, const QJsonObject &o)
    {
        OutlineSpec s;
        const QString where = id + QStringLiteral(" outlines");
        s.name = o.value(QLatin1String("name")).toString();
        s.nameKey = o.value(QLatin1String("nameKey")).toString();
        s.suffix = o.value(QLatin1String("suffix")).toString();
        // Only "ellipse" selects the ellipse kind. Any other value, or none, gives a rectangle.
        s.kind = o.value(QLatin1String("kind")).toString() == QLatin1String("ellipse")
            ? OutlineSpec::Kind::Ellipse
            : OutlineSpec::Kind::Rectangle;
        s.box = boxMm(o.value(QLatin1String("box")), where);
        // Combines the two flags, so a record with both clip and zoom set gets 3.
        s.flags = (o.value(QLatin1String("clip")).toBool() ? OutlineSpec::Clip : 0)
            | (o.value(QLatin1String("zoom")).toBool() ? OutlineSpec::Zoom : 0);
        s.inflate = float(o.value(QLatin1String("inflate")).toDouble(1.0));
        return s;
    }

    // Equal round outlines centred on a regular grid, numbered row by row.
    QList<OutlineSpec> outlineGrid(const QString &id, const QJsonObject &o)
    {
        const QString where = id + QStringLiteral(" outlineGrid");
        // Diameter, pitch and centre are required numbers. Missing columns or rows read as 0 and
        // fail the grid check.
        const double d = number(o.value(QLatin1String("diameter")), where);
        const double pitch = number(o.value(QLatin1String("pitch")), where);
        const int columns = o.value(QLatin1String("columns")).toInt();
        const int rows = o.value(QLatin1String("rows")).toInt();
        const QPointF centre = pointMm(o.value(QLatin1String("centre")), where);
        if (columns < 1 || rows < 1 || columns * rows > 100)
            fail(where, "bad grid");
        QList<OutlineSpec> out;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Offsets are centred on the grid centre. For example, three columns with a pitch
                // of 20 give -20, 0 and 20, while two columns give -10 and 10.
                const QPointF at
                    = centre + QPointF((c - (columns - 1) / 2.0) * pitch, (r - (rows - 1) / 2.0) * pitch);
                OutlineSpec s;
                s.nameKey = o.value(QLatin1String("nameKey")).toString();
                // Numbered from 1 row by row. For example, with three columns, row 1, column 0 is
                // " 4".
                s.suffix = QLatin1Char(' ') + QString::number(r * columns + c + 1);
                s.kind = OutlineSpec::Kind::Ellipse;
                // A square of side d around the cell centre, which the Ellipse kind turns into a
                // circle.
                s.box = QRectF(at.x() - d / 2, at.y() - d / 2, d, d);
                s.flags = OutlineSpec::Clip | OutlineSpec::Zoom;
                out << s;
            }
        }
        return out;
    }

    PieceList pieces(const QString &id, const QJsonObject &o)
    {
        PieceList list;
        // grow defaults to 1.0 mm, even when the whole "pieces" object is missing.
        list.grow = o.value(QLatin1String("grow")).toDouble(1.0);
        list.mirrorTurned = o.value(QLatin1String("mirrorTurned")).toBool();
        for (const QJsonValue &v : o.value(QLatin1String("items")).toArray()) {
            const QJsonObject p = v.toObject();
            list.items << PrintPiece { p.value(QLatin1String("shape")).toString() == QLatin1String("ellipse"),
                boxMm(p.value(QLatin1String("box")), id + QStringLiteral(" pieces")) };
        }
        return list;
    }
};

std::optional<StockCatalogue> StockCatalogue::parse(const QByteArray &json, QString *error)
{
    QJsonParseError jsonError;
    // A document that is not a JSON object is reported with the text from the JSON parser.
    const QJsonDocument doc = QJsonDocument::fromJson(json, &jsonError);
    try {
        if (!doc.isObject())
            throw CatalogueError(jsonError.errorString().toStdString());
        // Any CatalogueError thrown by the nested helpers unwinds to here. No other exception type
        // is caught.
        return CatalogueParser().parse(doc.object());
    } catch (const CatalogueError &e) {
        // The error text is written only when the caller passed a place for it.
        if (error)
            *error = QString::fromStdString(e.what());
        return std::nullopt;
    }
}

const StockCatalogue &StockCatalogue::builtIn()
{
    // The function-local static runs the loader once, on the first call, with the initialisation
    // serialised as C++ guarantees. Every later call returns the same object.
    static const StockCatalogue catalogue = [] {
        initStockResource();
        QFile file(QStringLiteral(":/stock/catalogue.json"));
        QString error;
        std::optional<StockCatalogue> parsed;
        // If the file cannot be opened, the reported reason is the file's error text rather than a
        // parse message.
        if (file.open(QIODevice::ReadOnly))
            parsed = parse(file.readAll(), &error);
        else
            error = file.errorString();
        // The file is part of the build; a broken one is caught by the tests.
        if (!parsed)
            qFatal("built-in stock catalogue: %s", qPrintable(error));
        // Copies the parsed catalogue out of the optional into the static.
        return *parsed;
    }();
    return catalogue;
}

// The returned pointer points into m_guides. It stays valid while this catalogue exists and is not
// changed, so for builtIn() it lasts until the program ends.
const GuideProgram *StockCatalogue::guide(const QString &id) const
{
    const auto it = m_guides.constFind(id);
    return it == m_guides.cend() ? nullptr : &it.value();
}
