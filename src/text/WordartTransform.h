#pragma once

#include "core/FloatPoint.h"
#include "figures/ShapeHandles.h"
#include "text/RenderMan.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// A word-art effect: bends points of the unit square into the unit square.
// The base class is the identity ("no effect"); every effect of the catalogue
// describes itself by two boundary curves across the square, a top curve T
// and a bottom curve B, each running from left to right, and maps (x, y) to
// T(x) + (B(x) - T(x)) * y. Effects have adjustment handles in the block the
// auto shapes use; the tracker shows and drags them on the figure.
class TWordartTransform : public TContourTransform
{
public:
    TWordartTransform() = default;
    ~TWordartTransform() override;

    virtual QString ClassName() const { return QStringLiteral("TWordartTransform"); }

    // The identity.
    void MapPoint(float &x, float &y) override { }

    // Copies one handle (indexes outside the block are ignored) and marks the
    // curves for rebuilding.
    virtual void SetHandle(int index, const TShapeHandle &handle);
    // Copies a whole block and marks the curves for rebuilding.
    void SetHandles(const TShapeHandleBlock &block);
    const TShapeHandleBlock &GetHandles() const { return m_handles; }

    void AddOffsetHandle(float u, float uMin, float uMax, float v, float vMin, float vMax);
    void AddPolarHandle(float u, float uMin, float uMax, float v, float vMin, float vMax);

    // Set by every handle change; effects with precomputed curves rebuild
    // them before the next mapping.
    bool Dirty = true;

protected:
    // U and V of handle |index| (0 for a handle the block does not hold).
    float U(int index) const;
    float V(int index) const;

    TShapeHandleBlock m_handles;
};

// One boundary curve of an effect: a straight segment from P to Q (the point
// P + (Q - P) * x), a polyline whose segments each take an equal share of x,
// or the top curve moved by a fixed offset.
struct TWACurve
{
    enum Kind { Segment, Polyline, TopMoved };
    Kind kind = Segment;
    // The segment's two ends or the polyline's points.
    std::vector<TFloatPoint> points { { 0, 0 }, { 1, 0 } };
    TFloatPoint offset;

    static TWACurve Line(TFloatPoint p, TFloatPoint q) { return { Segment, { p, q }, {} }; }
    static TWACurve Poly(std::vector<TFloatPoint> points) { return { Polyline, std::move(points), {} }; }
    static TWACurve Moved(float dx, float dy) { return { TopMoved, {}, { dx, dy } }; }
};

// The polyline point at |x|: P0 at x <= 0, Pn at x >= 1, otherwise with
// s = x * n and i = Trunc(s) the point Pi + (Pi+1 - Pi) * (s - i). Parameters
// outside [0, 1] (and NaN) are clamped; an empty polyline gives (0, 0).
TFloatPoint PolylinePoint(const std::vector<TFloatPoint> &points, float x);
// The polyline cut into |pieces| parts of equal length: pieces + 1 points,
// the first and last being the polyline's own ends. A polyline without
// length gives its first point repeated.
std::vector<TFloatPoint> ArcResample(const std::vector<TFloatPoint> &points, int pieces);

// An effect of the catalogue: a class name, its handles with their defaults
// and ranges, and how its two curves follow from the handle values. The
// curves are built once per handle change.
class TWACurveTransform : public TWordartTransform
{
public:
    struct Description
    {
        const char *name;
        std::function<void(TWordartTransform &)> handles;
        // Sets the top and bottom curves from handle values u, v (handle 0)
        // and w (U of handle 1).
        std::function<void(float u, float v, float w, TWACurve &top, TWACurve &bottom)> curves;
    };

    explicit TWACurveTransform(const Description &description);

    QString ClassName() const override { return QString::fromLatin1(m_description.name); }
    void MapPoint(float &x, float &y) override;

    // The curves' points at x, after rebuilding when Dirty.
    TFloatPoint Top(float x);
    TFloatPoint Bottom(float x);

private:
    void Build();
    TFloatPoint CurvePoint(const TWACurve &curve, float x) const;

    const Description &m_description;
    TWACurve m_top;
    TWACurve m_bottom;
};

// The effects by class name, letter case ignored. The identity
// TWordartTransform is registered first and is what an unknown name gives.
namespace TWATransformFactory {

using Creator = std::function<std::unique_ptr<TWordartTransform>()>;

// Adds a class under its upper-cased name; a name already present is told
// ("Doppelter WATransform Name registriert: <name>") and not added again.
void Register(const QString &name, Creator creator);
// The registered class with its default handles; an unknown name gives the
// identity.
std::unique_ptr<TWordartTransform> CreateTransform(const QString &name);
bool IsRegistered(const QString &name);
// Every registered name in registration order (the identity first).
QStringList RegisteredNames();

// Where the factory's messages go (the program shows them in a message box;
// without a sink they are logged).
void SetMessageSink(std::function<void(const QString &)> sink);

} // namespace TWATransformFactory

// The effects in the order of the dialog's grid, row by row, 8 to a row.
const QStringList &WordartGridNames();
