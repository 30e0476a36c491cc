#pragma once

#include "figures/Linie.h"

#include <QPoint>

#include <array>

class TFillData;
class TRectTracker;
struct TTrackGeometry;

// A figure's box on a device: the four turned corners and the first again,
// and their bounding rectangle with right and bottom exclusive.
struct TDevicePolygon
{
    std::array<QPoint, 5> Points {};
    QRect Bounds;
};

// A turned rectangle with pen and fill; the base of every box-shaped figure.
// The four inner text margins are used by the rich-text figures.
class TRechteck : public TLinie
{
public:
    explicit TRechteck(FigureHost *document);
    ~TRechteck() override;

    TFillData &Fill() const { return *m_fill; }
    double TextMarginLeft = 1;
    double TextMarginTop = 1;
    double TextMarginRight = 1;
    double TextMarginBottom = 1;

    void CreateTracker() override;
    void UpdateTracker() override;
    void GeometryChanged() override;
    void SetAngle(double value) override;
    QRect GetScaledBounds(const TCustomScaler &scaler) const override;
    QRect GetInvalidateRect() const override;
    void Invalidate() override;
    void SetFromDeviceRect(int x1, int y1, int x2, int y2) override;
    bool HitTest(QPoint p) override;
    double PositionLimit() const override { return 5000; }

    bool SetFillColor(TColor color) override;
    bool SetFillStyle(int style) override;
    bool SetFill(const TFillData &fill) override;

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    QString ClassName() const override { return QStringLiteral("TRechteck"); }
    void Assign(const TFigure &source) override;

    TDevicePolygon GetDevicePolygon(const TCustomScaler &scaler) const;
    // The rectangle tracker's drag end: the figure takes the new geometry.
    virtual void TrackFinished(TRectTracker &tracker, const TTrackGeometry &g);
    // A drag step; true when the figure drew its own feedback.
    virtual bool TrackMoving(TRectTracker &tracker, const TTrackGeometry &g);

protected:
    TRechteck(FigureHost *document, quint8 kind);

    // The box: fill and pen through its polygon.
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;
    // Fill and frame through the polygon on |canvas| with the figure's fill
    // and pen; in outline mode the frame alone with the canvas's pen.
    void DrawBox(TScaleCanvas &canvas, const TDevicePolygon &polygon, const DrawContext &context) const;
    // The rectangle's part of the record alone as a snapshot, for kinds that
    // write a snapshot of their own on top of it.
    void WriteBoxSnapshot(QIODevice &stream) const;
    void ReadBoxSnapshot(QIODevice &stream);
    // The tracker wired to this figure's drag events.
    std::unique_ptr<TRectTracker> MakeRectTracker(unsigned handleOptions);

private:
    std::unique_ptr<TFillData> m_fill;
};

// The marker before a rectangle's fill record; older records hold a brush
// colour in its place.
constexpr qint32 kRectangleFillMarker = -100;
