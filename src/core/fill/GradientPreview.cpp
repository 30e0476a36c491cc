/*
 * Renders the attached fill's gradient into a cached image, paints that image with a frame, and
 * turns left-button presses and drags into edits of the fill. Refresh re-renders, and paintEvent
 * only draws the cache. DragTo clamps the pointer into the widget, changes the angle (linear kind)
 * or the centre offsets (other kinds), re-renders and emits fillEdited.
 */
#include "core/fill/GradientPreview.h"

#include "core/fill/FillData.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Minimum band widths of the preview.
constexpr int LinearStep = 3;
constexpr int OtherStep = 2;
} // namespace

GradientPreview::GradientPreview(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(Side, Side);
    setCursor(Qt::CrossCursor);
}

void GradientPreview::SetFill(TFillData *fill)
{
    m_fill = fill;
    Refresh();
}

void GradientPreview::Refresh()
{
    if (m_fill) {
        // Linear bands are kept at least 3 pixels wide and the other kinds at least 2.
        const int step = m_fill->GradientTyp() == gtLinear ? LinearStep : OtherStep;
        m_picture = m_fill->RenderGradient(size(), step);
    } else {
        m_picture = QImage();
    }
    update();
}

void GradientPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_picture.isNull())
        painter.fillRect(rect(), palette().window());
    else
        painter.drawImage(0, 0, m_picture);
    // The frame sits on the outermost pixels in the palette's Mid colour; the image has no frame
    // of its own.
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void GradientPreview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        DragTo(event->position().toPoint());
}

void GradientPreview::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        DragTo(event->position().toPoint());
}

void GradientPreview::DragTo(QPoint p)
{
    if (!m_fill)
        return;
    // Clamping keeps dragging active after the pointer leaves the widget, pinned to the nearest
    // edge.
    p.setX(std::clamp(p.x(), 0, width() - 1));
    p.setY(std::clamp(p.y(), 0, height() - 1));
    const int dx = p.x() - width() / 2;
    const int dy = p.y() - height() / 2;
    if (m_fill->GradientTyp() == gtLinear) {
        // On a centre line the angle is left unchanged. Example: dx = 40, dy = 40 gives atan2(40,
        // 40) = 45 degrees.
        if (dx == 0 || dy == 0)
            return;
        m_fill->SetWinkel(float(std::atan2(double(dx), double(dy)) * 180 / std::numbers::pi));
    } else {
        // Example: dx = 40 in a 160 pixel preview gives an offset of 0.25.
        m_fill->SetAbstandX(float(std::clamp(double(dx) / width(), -0.5, 0.5)));
        m_fill->SetAbstandY(float(std::clamp(double(dy) / height(), -0.5, 0.5)));
    }
    Refresh();
    emit fillEdited();
}
