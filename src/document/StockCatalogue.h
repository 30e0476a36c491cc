#pragma once

#include "platform/Color.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QRectF>
#include <QString>

#include <optional>

// The built-in stock catalogue: the maker's label stocks, the guide programs
// that draw them (TWasserzeichen) and the per-stock data other parts need
// (outline records, fixed clip circles, printer pieces, ring centres, zoom
// buttons). It is data, kept in resources/stock/catalogue.json and compiled
// into the program; this file holds its in-memory form and the loader.

// One drawing step of a guide program. Geometry in tenths of a millimetre in
// the guide's portrait frame.
struct GuideElement
{
    enum class Type {
        Ring, // centre, outer diameter, hole diameter (0: a plain circle)
        Rect, // p1-p2
        RoundRect, // p1-p2, radius
        Polygon, // points, closed
        Line, // p1-p2; penWidth in pixels, dotted
        FoldH, // silver band 1 mm high across the full width at y = at
        FoldV, // silver band 1 mm wide down the full height at x = at
        Spine, // p1-p2: the two long sides as solid lines
        Reserved, // p1-p2 or points: filled silver, not printable
        Grid, // p1-p2 frame with inner lines at xs and ys, green dotted
        CornerMarks, // L-shaped marks gap outside the corners of p1-p2, arms long
    };

    Type type = Type::Rect;
    QPoint centre;
    int outer = 0;
    int hole = 0;
    QPoint p1;
    QPoint p2;
    QPolygon points;
    int at = 0;
    int radius = 0;
    QList<int> xs;
    QList<int> ys;
    int arm = 0;
    int gap = 0;
    int penWidth = 1;
    bool dotted = false;
    // Part of the inner guide lines that some coloured paper variants leave out.
    bool inner = false;
    std::optional<TColor> colour;
};

// A named outline record of a stock (label coordinates, mm), as the stock's
// outline list holds it. The visible name is the language text of nameKey
// (when set) or name, followed by suffix.
struct OutlineSpec
{
    enum class Kind { Rectangle = 1, Ellipse = 2 };
    enum Flag : quint8 { Clip = 1, Zoom = 2 };

    QString name;
    QString nameKey;
    QString suffix;
    Kind kind = Kind::Rectangle;
    QRectF box; // normalised, mm
    quint8 flags = 0;
    float inflate = 1.0f;
};

// A fixed clip circle of a round-label stock without outline records (mm).
struct ClipCircle
{
    QPointF centre;
    double diameter = 0;
};

// A die-cut piece the printer clips to piece by piece (mm, label origin).
struct PrintPiece
{
    bool ellipse = false;
    QRectF box;
};

struct PieceList
{
    QList<PrintPiece> items;
    double grow = 1.0; // mm added on every side
    bool mirrorTurned = false; // x -> 210 - x when the sheet is fed turned
};

// A built-in zoom button of a one-label stock (mm, label coordinates).
struct ZoomButtonSpec
{
    QString nameKey;
    QString suffix;
    QRectF box;
};

// Everything a guide id stands for.
struct GuideProgram
{
    QString id;
    int width = 2100; // 0.1 mm
    int height = 2970;
    // Closed polygons (first point repeated at the end) of the die-cut outline.
    QList<QPolygon> outline;
    // >= 0: the guide is the generic rounded rectangle with this radius (0.1 mm).
    int genericRadius = -1;
    // The label shape used for the shadow and the paper; empty: the outline.
    QList<GuideElement> face;
    // Areas filled after the paper: rings in the paper colour, cutting marks.
    QList<GuideElement> colorAreas;
    QList<GuideElement> guides;

    bool lockedPortrait = false;
    bool turnable = false;
    bool twoSided = false;

    QList<OutlineSpec> outlines;
    QList<ClipCircle> clipCircles;
    PieceList pieces;
    QList<QPointF> ringCentres;
    QList<ZoomButtonSpec> zoomButtons;
};

// A key tested against the stock's "Name StockId" text; maps to a guide id
// and may give the paper a colour.
struct GuideKey
{
    QString key;
    QString guideId;
    TColor paperColor = clWhite;
    bool skipInnerGuides = false;
};

// One row of the stock chooser's built-in list.
struct CatalogueRow
{
    int number = 0;
    QString captionKey;
    QString stockId;
    double labelWidth = 210;
    double labelHeight = 297;
    double marginLeft = 0;
    double marginTop = 0;
    double gapX = 0;
    double gapY = 0;
    int columns = 1;
    int rows = 1;
    double cornerRadius = 0;
    bool backSide = false;
    bool turned = false;
};

class StockCatalogue
{
public:
    // Most polygons and points one guide outline may hold.
    static constexpr int MaxOutlinePolygons = 21;
    static constexpr int MaxOutlinePoints = 201;

    // The catalogue compiled into the program.
    static const StockCatalogue &builtIn();

    // Parses catalogue text; nullopt and a reason in |error| when it is not a
    // valid catalogue.
    static std::optional<StockCatalogue> parse(const QByteArray &json, QString *error = nullptr);

    const QList<GuideKey> &guideKeys() const { return m_keys; }
    const QList<CatalogueRow> &rows() const { return m_rows; }
    // nullptr for an unknown id (and for "none").
    const GuideProgram *guide(const QString &id) const;
    QStringList guideIds() const { return m_guides.keys(); }
    // The current id for an id of older files, or the id itself.
    QString currentId(const QString &id) const { return m_legacyIds.value(id, id); }
    const QHash<QString, QString> &legacyIds() const { return m_legacyIds; }

private:
    QList<GuideKey> m_keys;
    QHash<QString, GuideProgram> m_guides;
    QList<CatalogueRow> m_rows;
    QHash<QString, QString> m_legacyIds;

    friend class CatalogueParser;
};
