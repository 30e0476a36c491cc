#pragma once

#include "core/Transform.h"
#include "figures/Figure.h"

class TLineTracker;
struct TLinePoints;

// Windows pen styles as figures store them.
namespace PenStyle {
constexpr int Solid = 0;
constexpr int Dash = 1;
constexpr int Dot = 2;
constexpr int DashDot = 3;
constexpr int DashDotDot = 4;
constexpr int None = 5;
} // namespace PenStyle

// A straight line, kept as its box plus the direction of its diagonal. A line
// never keeps an angle: turning it turns its end points about the centre.
// Also the base of every box figure, which inherits its pen.
class TLinie : public TFigure
{
public:
    explicit TLinie(FigureHost *document);
    ~TLinie() override;

    float PenWidth = 0.1f; // mm; 0 means no pen
    int PenStyle = PenStyle::Solid;
    TColor PenColor = 0xFF0000;
    // True: from the box's top-left to its bottom-right corner; false: from
    // bottom-left to top-right.
    bool Falling = false;

    TTransform &Transform() const { return m_transform; }

    void CreateTracker() override;
    void UpdateTracker() override;
    void GeometryChanged() override;
    QRect GetScaledBounds(const TCustomScaler &scaler) const override;
    QRect GetInvalidateRect() const override;
    void Invalidate() override;
    void SetFromDeviceRect(int x1, int y1, int x2, int y2) override;
    void MoveByPixels(QPoint newPoint, QPoint oldPoint) override;
    bool HitTest(QPoint p) override;
    virtual void ApplyPen(TScaleCanvas &canvas) const;

    bool SetPenColor(TColor color) override;
    bool SetPenWidth(float widthMM) override;
    bool SetPenStyle(int style) override;

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    QString ClassName() const override { return QStringLiteral("TLinie"); }
    void Assign(const TFigure &source) override;

    // The line tracker's change event: the line now runs between the points.
    void TrackLine(const TLinePoints &points);

    // End points in mm: (Left, Top)-(Right, Bottom) when Falling, else
    // (Right, Top)-(Left, Bottom).
    void EndPoints(double &x1, double &y1, double &x2, double &y2) const;

protected:
    TLinie(FigureHost *document, quint8 kind);

    // The pen as the screen shows it: the pixel width of PenWidth on |scaler|.
    int PenPixels(const TCustomScaler &scaler) const;

    // The line with the figure's pen (in outline mode the canvas's).
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;
    // The scaled bounds grown by the pen.
    QRect CullBounds(const TCustomScaler &scaler) const override;

    // Transform is derived data; drawing const figures rebuilds it.
    mutable TTransform m_transform;

private:
    void DrawLine(TScaleCanvas &canvas) const;

    // True while the base part of a record (TFigure::ReadData) is read: the
    // angle waits for the line's own fields, the direction above all,
    // before it is folded into the geometry.
    bool m_readingBase = false;
};

// The pen style byte as the device context knows it (unknown values: solid).
int ClampPenStyle(int style);
