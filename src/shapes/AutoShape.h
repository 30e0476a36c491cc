#pragma once

#include "core/FloatPoint.h"
#include "figures/ShapeHandles.h"
#include "text/FloatKontur.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TCanvas;
class TFillData;
class TShapeBuild;

// One piece of a shape's outline in device pixels, already turned by the
// shape's angle.
struct TShapePart
{
    enum Role {
        Body, // painted with the fill, stroked closed
        SideDark, // a shaded face in the fill's dark side shade, stroked closed
        SideLight, // the light side shade, stroked closed
        Line, // stroked only, open polyline
        PolySet, // several polygons painted together even-odd, each stroked closed
        UnionSet, // several polygons painted as the union of their areas; not
                  // stroked: Line parts after it trace the border of the union
    };
    Role role = Body;
    std::vector<QPoint> points;
    // For the two sets: points per polygon.
    std::vector<int> counts;
};

// An auto shape: a parametric outline built in the device pixels of the
// surface it is about to be drawn on. The owner sets centre, size and angle
// (pixels, degrees clockwise) and the handle block; the outline is rebuilt
// lazily when any of them changed. Shapes know nothing of millimetres.
//
// Every catalogue class is a TAbstractAutoShape with a class name (the key of
// the factory and of design files), its handles with their defaults, and a
// builder that describes the unturned outline through TShapeBuild.
class TAbstractAutoShape
{
public:
    struct Description;
    explicit TAbstractAutoShape(const Description &description);
    virtual ~TAbstractAutoShape();
    TAbstractAutoShape(const TAbstractAutoShape &) = delete;
    TAbstractAutoShape &operator=(const TAbstractAutoShape &) = delete;

    QString ClassName() const;

    int CenterX() const { return m_centerX; }
    int CenterY() const { return m_centerY; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float Angle() const { return m_angle; }
    // Each marks the outline for rebuilding only when the value changes.
    void SetCenterX(int value);
    void SetCenterY(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    void SetAngle(float value);
    void SetFrame(int centerX, int centerY, int width, int height, float angle);

    float Left() const { return m_centerX - m_width / 2.0f; }
    float Top() const { return m_centerY - m_height / 2.0f; }
    float Right() const { return m_centerX + m_width / 2.0f; }
    float Bottom() const { return m_centerY + m_height / 2.0f; }

    const TShapeHandleBlock &Handles() const { return m_handles; }
    // Copies the whole block (count included) and marks the outline dirty.
    void SetHandles(const TShapeHandleBlock &block);
    // Copies one handle; shapes that limit their own handles correct it and
    // raise OnChange so the tracker receives the corrected block.
    virtual void SetHandle(int index, const TShapeHandle &handle);
    std::function<void()> OnChange;

    // Pixel bounds of all parts, right and bottom exclusive; the empty
    // rectangle at the centre before anything is built.
    QRect GetBounds();
    QRect GetUpdateBounds() { return GetBounds(); }
    // Strokes every outline with the canvas's pen (brush cleared).
    void DrawOutline(TCanvas &canvas);
    // Paints the parts with |fill| (bodies), its side shades (faces), then
    // strokes every outline with the canvas's pen.
    void Draw(TCanvas &canvas, TFillData &fill);
    // outlineOnly: within |tolerance| of an outline; otherwise inside a
    // body, face or set.
    bool HitTest(int x, int y, int tolerance, bool outlineOnly);

    const std::vector<TShapePart> &Parts();
    bool Dirty = true;

    // --- helpers ------------------------------------------------------------
    QPoint RotateAroundCenter(QPoint p, float angleDeg) const;
    static float ClampValue(float value, float lo, float hi);
    // Bounding box, right and bottom plus 1.
    static QRect PolyBounds(const std::vector<QPoint> &points);
    static bool NearPolyline(const std::vector<QPoint> &points, int tolerance, int x, int y);
    QPoint PolarPoint(float angleDeg, float r) const;

    // A class of the catalogue: its name, its handles and how it builds.
    struct Description
    {
        const char *name;
        // The picker cell, -1 for classes not offered.
        int cell;
        std::function<void(TShapeHandleBlock &)> handles;
        std::function<void(TShapeBuild &)> build;
        // Optional: corrects a handle just set (true when it changed it).
        std::function<bool(TAbstractAutoShape &, int index)> limitHandle;
    };

protected:
    TShapeHandleBlock m_handles;

private:
    void Rebuild();
    static void StrokePart(TCanvas &canvas, const TShapePart &part);

    const Description &m_description;
    int m_centerX = 0;
    int m_centerY = 0;
    int m_width = 0;
    int m_height = 0;
    float m_angle = 0;
    std::vector<TShapePart> m_parts;
};

// What a shape's builder works with: the unturned box in pixels, the handle
// values, point helpers in fractions of the box measured from its centre, and
// the parts it adds. Every added contour is turned by the shape's angle and
// rounded when it is added.
class TShapeBuild
{
public:
    TShapeBuild(const TAbstractAutoShape &shape, std::vector<TShapePart> &parts);

    float cx, cy, w, h, L, T, R, B;
    float U(int index) const;
    float V(int index) const;
    const TAbstractAutoShape &Shape() const { return m_shape; }

    // The point at fractions (fx, fy) of the box from its centre, after the
    // builder's fraction mapping (mirrored and turned variants of a class).
    TFloatPoint P(float fx, float fy) const;
    std::function<void(float &fx, float &fy)> MapFractions;

    TFloatKontur NewKontur() const { return TFloatKontur(cx, cy, w, h); }
    // A closed polygon through the fraction points.
    TFloatKontur Fractions(std::initializer_list<std::pair<float, float>> points) const;
    // The curve (fx(t), fy(t)) in fractions for t from t0 to t1 appended to
    // |k|, flattened to 0.7 pixels (without its start point).
    void FractionCurve(TFloatKontur &k, const std::function<std::pair<float, float>(double)> &f, double t0, double t1) const;
    // The ellipse of fraction radii (rx, ry) about fraction centre (fx, fy)
    // from a0 to a1 degrees (clockwise), start point included.
    void FractionArc(TFloatKontur &k, float fx, float fy, float rx, float ry, double a0, double a1) const;

    void AddBody(const TFloatKontur &k) { Add(TShapePart::Body, k); }
    void AddSide(const TFloatKontur &k, bool dark) { Add(dark ? TShapePart::SideDark : TShapePart::SideLight, k); }
    void AddLine(const TFloatKontur &k) { Add(TShapePart::Line, k); }
    void AddSet(const std::vector<TFloatKontur> &polygons, bool unite);

private:
    void Add(TShapePart::Role role, const TFloatKontur &k);

    const TAbstractAutoShape &m_shape;
    std::vector<TShapePart> &m_parts;
};

// Shapes are created by class name, letter case ignored. The factory holds
// the catalogue; an unknown name gives the plain rectangle TDefaultShape
// after the message "AutoShape ist nicht registriert: " plus the name.
namespace TAutoShapeFactory {

// Adds a class; a name already present is refused with a message.
void RegisterShape(const TAbstractAutoShape::Description &description);
std::unique_ptr<TAbstractAutoShape> CreateShape(const QString &name);
// Null for an unknown name, without a message.
std::unique_ptr<TAbstractAutoShape> TryCreateShape(const QString &name);
bool IsRegistered(const QString &name);
// Every registered class name in registration order.
QStringList RegisteredNames();
// The class names of the picker cells 0..71.
QStringList PickerNames();

// Where the factory's messages go (the program shows them in a message box;
// without a sink they are logged).
void SetMessageSink(std::function<void(const QString &)> sink);

} // namespace TAutoShapeFactory

// Registers the catalogue (ShapeCatalogue.cpp); called by the factory on
// first use.
void RegisterShapeCatalogue();
