#pragma once

#include "core/Matrix3.h"
#include "document/StockCatalogue.h"
#include "platform/Color.h"
#include "platform/Region.h"

#include <QList>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <optional>

class TCanvas;

// The die-cut shape of one label. Rectangles have the stock's corner radius;
// an ellipse fills the label box; a disc is a circle of DiscDiameter centred
// in the label box, with a hole of HoleDiameter, and cut straight where the
// box is narrower than the circle (business-card CDs).
enum class LabelShape : quint8 { Rectangle, Ellipse, Disc };

// The label guide of a stock: knows how the piece of paper looks (die-cut
// outline, rings, folds, spines, cutting grids) and draws it into the label's
// pixel rectangle on any canvas. Guide geometry is in tenths of a millimetre
// in the label's portrait frame and is always stretched to the rectangle it
// is drawn into, turned for landscape designs, turned by half for a sheet fed
// turned and flipped for back sides.
//
// Pixel rectangles are QRect(left, top, right - left, bottom - top) with the
// right and bottom edges exclusive, as the device context takes them.
class TWasserzeichen
{
public:
    static inline const QString NoGuide = QStringLiteral("none");

    explicit TWasserzeichen(const StockCatalogue &catalogue = StockCatalogue::builtIn());

    // The guide id for a stock's "Name StockId" text: the first catalogue
    // key contained in it, or "none". Also sets PaperColor and
    // SkipInnerGuides from the key.
    QString ResolveGuideId(const QString &key);
    // Resolves the id and takes over that id's size and outline. The three
    // orientation flags are kept.
    void SetKey(const QString &key);
    // Makes this the generic rounded rectangle of the given size (mm).
    void SetGeneric(double widthMm, double heightMm, double radiusMm);
    // Makes this a guide of its own for a label of the given size and
    // shape: the outline polygons of an ellipse or a disc (mm).
    void SetShape(double widthMm, double heightMm, LabelShape shape, double discMm, double holeMm);

    const QString &GuideId() const { return m_guideId; }
    int GuideWidth() const { return m_width; }
    int GuideHeight() const { return m_height; }
    // The die-cut outline: closed polygons, each ending on its first point.
    const QList<QPolygon> &Outline() const { return m_polygons; }
    int PolygonCount() const { return int(m_polygons.size()); }
    int PointCount() const;
    QList<int> PolygonCounts() const;
    TColor PaperColor() const { return m_paperColor; }
    bool SkipInnerGuides() const { return m_skipInnerGuides; }
    bool Generic() const { return m_generic; }
    int GenericRadius() const { return m_genericRadius; }
    // The catalogue program of the id; nullptr for "none".
    const GuideProgram *Program() const { return m_program; }

    bool Mirrored() const { return m_mirrored; }
    void SetMirrored(bool on) { m_mirrored = on; }
    bool HalfTurn() const { return m_halfTurn; }
    void SetHalfTurn(bool on) { m_halfTurn = on; }
    bool QuarterTurn() const { return m_quarterTurn; }
    void SetQuarterTurn(bool on) { m_quarterTurn = on; }

    // Guide coordinates (0.1 mm) to device pixels of |rect|.
    TMatrix3 GuideMatrix(const QRect &rect) const;
    // A guide point mapped and rounded (half to even) to a pixel.
    QPoint MapPoint(QPoint guidePoint, const QRect &rect) const;

    // The label shape filled in $D0D0D0.
    void DrawShadow(TCanvas &canvas, const QRect &rect) const;
    // Paper and outline, then the coloured areas.
    void DrawLabel(TCanvas &canvas, const QRect &rect) const;
    // Only the outline of the label shape, nothing filled: drawn again over
    // the figures so that none hides where the label ends.
    void DrawOutline(TCanvas &canvas, const QRect &rect) const;
    // The outline and the guide lines, nothing filled but folds and reserved
    // areas.
    void DrawGuides(TCanvas &canvas, const QRect &rect) const;
    // The outline as a device region; none for a guide without polygons.
    std::optional<Region> OutlineRegion(const QRect &rect) const;

private:
    const StockCatalogue *m_catalogue;
    const GuideProgram *m_program = nullptr;
    QString m_guideId = NoGuide;
    int m_width = 1000;
    int m_height = 1000;
    QList<QPolygon> m_polygons;
    TColor m_paperColor = clWhite;
    bool m_skipInnerGuides = false;
    bool m_generic = false;
    int m_genericRadius = 0;
    bool m_mirrored = false;
    bool m_halfTurn = false;
    bool m_quarterTurn = false;
};

// A guide point through a guide matrix, rounded half to even to a pixel.
QPoint MapGuidePoint(const TMatrix3 &matrix, QPoint guidePoint);
