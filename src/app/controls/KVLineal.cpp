/*
 * Maps millimetres to ruler pixels as the zero position plus millimetres times pixels per
 * decimetre divided by 100, and paints ticks whose steps come from a 1-2-5 series so that neither
 * ticks nor numbers crowd. The setters ignore non-finite input, clamp their value and repaint only
 * when it changes; the marker repaints just its old and new one-pixel strips. PaintTicks works
 * through MillimetresAt and PixelOf, so painting always follows the stored scale and zero.
 */
#include "app/controls/KVLineal.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Ticks closer than this are left out in favour of a coarser step.
constexpr double MinimumTickSpacing = 4.0;
// Keeps a scrolled zero mark far enough from the limits of int and double
// precision that every visible tick still lands on its own pixel.
constexpr double ZeroPositionLimit = 1.0e7;

constexpr std::array<int, 12> TickSteps = { 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000 };

constexpr int MinorTickLength = 4;
constexpr int MediumTickLength = 7;

// The smallest step (mm) from |TickSteps| that is a multiple of |base| and at
// least |minimumPixels| long.
int stepFor(double pixelsPerMillimetre, double minimumPixels, int base)
{
    // For example, at 4 pixels per millimetre the minor step is 1 mm, and with 30-pixel numbers
    // the numbered step is 10 mm, since 10 is a multiple of 10 and 10 times 4 is 40 pixels.
    for (int step : TickSteps) {
        if (step % base == 0 && step * pixelsPerMillimetre >= minimumPixels)
            return step;
    }
    // When even 5000 mm is shorter than required, the coarsest step is used anyway.
    return TickSteps.back();
}

int roundToPixel(double value)
{
    // Halves round upward, negatives included, so -2.5 gives -2 and ticks left of zero keep the
    // same spacing as those to its right.
    return int(std::floor(value + 0.5));
}

} // namespace

TKVLineal::TKVLineal(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    // paintEvent fills its whole rectangle, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont small = font();
    small.setPointSizeF(7.0);
    setFont(small);
    if (orientation == Qt::Horizontal)
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    else
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TKVLineal::SetPixelsPerDecimeter(double pixels)
{
    if (!std::isfinite(pixels))
        return;
    pixels = std::clamp(pixels, MinimumPixelsPerDecimeter, MaximumPixelsPerDecimeter);
    // An unchanged scale causes no repaint.
    if (pixels == m_pixelsPerDecimeter)
        return;
    m_pixelsPerDecimeter = pixels;
    update();
}

void TKVLineal::SetZoom(double zoom, double screenPixelsPerMillimetre)
{
    SetPixelsPerDecimeter(zoom * screenPixelsPerMillimetre * 100.0);
}

void TKVLineal::SetZeroPosition(double pixel)
{
    if (!std::isfinite(pixel))
        return;
    pixel = std::clamp(pixel, -ZeroPositionLimit, ZeroPositionLimit);
    if (pixel == m_zeroPosition)
        return;
    m_zeroPosition = pixel;
    update();
}

void TKVLineal::SetMarker(int pixel)
{
    // Every negative value becomes -1, so the equality test below treats all hidden states as one.
    if (pixel < 0)
        pixel = -1;
    if (pixel == m_marker)
        return;
    // The old strip is repainted so that the previous line disappears.
    if (m_marker >= 0)
        update(MarkerRect(m_marker));
    m_marker = pixel;
    if (m_marker >= 0)
        update(MarkerRect(m_marker));
}

double TKVLineal::PixelOf(double millimetres) const
{
    return m_zeroPosition + millimetres * m_pixelsPerDecimeter / 100.0;
}

double TKVLineal::MillimetresAt(double pixel) const
{
    // The scale is never below 1 after clamping, so the division is defined.
    return (pixel - m_zeroPosition) * 100.0 / m_pixelsPerDecimeter;
}

QSize TKVLineal::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(200, Thickness) : QSize(Thickness, 200);
}

QSize TKVLineal::minimumSizeHint() const
{
    return QSize(Thickness, Thickness);
}

int TKVLineal::Length() const
{
    return m_orientation == Qt::Horizontal ? width() : height();
}

QRect TKVLineal::MarkerRect(int pixel) const
{
    return m_orientation == Qt::Horizontal ? QRect(pixel, 0, 1, height()) : QRect(0, pixel, width(), 1);
}

void TKVLineal::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    // The edge towards the view.
    if (m_orientation == Qt::Horizontal)
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    PaintTicks(painter);
    // The marker is drawn last, over the ticks.
    if (m_marker >= 0) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        const QRect r = MarkerRect(m_marker);
        painter.drawLine(r.topLeft(), r.bottomRight());
    }
}

// Ticks run from the edge towards the view; numbered ticks span the whole
// thickness with the number beside them.
void TKVLineal::PaintTicks(QPainter &painter) const
{
    const double perMillimetre = m_pixelsPerDecimeter / 100.0;
    const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 4;
    const int minor = stepFor(perMillimetre, MinimumTickSpacing, 1);
    const int numbered = stepFor(perMillimetre, numberWidth, std::max(minor, 10));
    // For example, with numbered 10 and minor 1, medium is 5; with minor 2, 5 is no multiple of 2,
    // so medium equals numbered and no medium ticks appear.
    const int medium = (numbered / 2) % minor == 0 ? numbered / 2 : numbered;

    // The range reaches one pixel past each end, and first and last count minor steps, so ticks at
    // the very edges are drawn.
    const double first = std::ceil(MillimetresAt(-1.0) / minor);
    const double last = std::floor(MillimetresAt(Length() + 1.0) / minor);
    const int thickness = m_orientation == Qt::Horizontal ? height() : width();
    painter.setPen(palette().color(QPalette::WindowText));
    for (double k = first; k <= last; ++k) {
        // Each position is a multiple of minor, which the modulo tests below rely on.
        const int millimetres = int(k) * minor;
        const int position = roundToPixel(PixelOf(millimetres));
        int tick = MinorTickLength;
        if (millimetres % numbered == 0)
            tick = thickness - 1;
        else if (millimetres % medium == 0)
            tick = MediumTickLength;
        if (m_orientation == Qt::Horizontal)
            painter.drawLine(position, thickness - 1 - tick, position, thickness - 2);
        else
            painter.drawLine(thickness - 1 - tick, position, thickness - 2, position);
        if (millimetres % numbered == 0)
            PaintNumber(painter, position, millimetres);
    }
}

void TKVLineal::PaintNumber(QPainter &painter, int position, int millimetres) const
{
    const QString text = QString::number(millimetres);
    const int thickness = m_orientation == Qt::Horizontal ? height() : width();
    painter.save();
    if (m_orientation == Qt::Vertical) {
        // Read from bottom to top, starting at the tick.
        painter.translate(0, position);
        painter.rotate(-90);
    } else {
        painter.translate(position, 0);
    }
    // The box starts 3 pixels past the tick, and its height ends above where medium ticks begin,
    // so numbers never cover them; the width of 1000 leaves any number room.
    const QRect box(3, 0, 1000, thickness - MediumTickLength - 1);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}
