#pragma once

#include <QWidget>

// The ruler beside the design view: millimetre ticks with numbers every few
// millimetres, the zero mark at the origin of the label's design area, and a
// marker line following the mouse. It knows nothing of the view; the design
// window feeds it the scale (pixels per decimetre, 400 at zoom 1 as designed)
// and where the zero mark lies in the ruler's own pixel coordinates.
class TKVLineal : public QWidget
{
    Q_OBJECT

public:
    // The thickness of the ruler across its length, in pixels.
    static constexpr int Thickness = 20;
    // Pixels per decimetre accepted by SetPixelsPerDecimeter; values outside
    // are clamped so that a damaged zoom cannot ask for millions of ticks.
    static constexpr double MinimumPixelsPerDecimeter = 1.0;
    static constexpr double MaximumPixelsPerDecimeter = 100000.0;

    explicit TKVLineal(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation Orientation() const { return m_orientation; }

    double PixelsPerDecimeter() const { return m_pixelsPerDecimeter; }
    void SetPixelsPerDecimeter(double pixels);
    // Pixels per decimetre = zoom x the screen's pixels per millimetre x 100.
    void SetZoom(double zoom, double screenPixelsPerMillimetre);

    // The ruler pixel (along its length) where 0 mm lies; may be outside the
    // widget, which is what scrolling does.
    double ZeroPosition() const { return m_zeroPosition; }
    void SetZeroPosition(double pixel);

    // The marker line along the ruler, in ruler pixels; negative hides it.
    int Marker() const { return m_marker; }
    void SetMarker(int pixel);
    void HideMarker() { SetMarker(-1); }

    // Where the millimetre value lies along the ruler, and the reverse.
    double PixelOf(double millimetres) const;
    double MillimetresAt(double pixel) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int Length() const;
    QRect MarkerRect(int pixel) const;
    void PaintTicks(QPainter &painter) const;
    void PaintNumber(QPainter &painter, int position, int millimetres) const;

    Qt::Orientation m_orientation;
    double m_pixelsPerDecimeter = 400.0;
    double m_zeroPosition = 0.0;
    int m_marker = -1;
};
