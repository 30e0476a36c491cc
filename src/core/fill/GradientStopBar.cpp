/*
 * Draws the palette's 255-entry colour table as one vertical line per pixel column, with a
 * triangle under it for each inner stop, and turns mouse and key input into edits of that palette.
 * A press picks the nearest marker through MarkerNear and arms dragging. Each move converts x to a
 * percent with PositionAt and writes it into the selected entry, and a release disarms. Edits emit
 * stopsChanged and selection changes emit selectionChanged. The selection is a raw pointer into
 * the palette, so it is cleared by SetPalette and DeleteSelected and rechecked with IsInner before
 * use, which keeps the first and last stops out of reach.
 */
#include "core/fill/GradientStopBar.h"

#include "core/fill/GradientLimits.h"
#include "core/fill/Gradientpalette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// The colour table fills rows 0..29, and each marker triangle spans rows 31 to 37.
constexpr int BandRows = 30;
constexpr int MarkerApex = 31;
constexpr int MarkerBase = 37;
constexpr int MarkerHalfWidth = 6;
// A press can hit a marker only in rows 31..39, two rows deeper than the triangle itself.
constexpr int MarkerHitTop = 31;
constexpr int MarkerHitBottom = 39;
// Double clicks below this row are ignored.
constexpr int AddRowsBottom = 39;

} // namespace

GradientStopBar::GradientStopBar(QWidget *parent)
    : QWidget(parent)
{
    // PositionAt and MarkerX scale by width() - 2, so at 255 pixels the columns 0..253 cover
    // 0..100 %.
    setFixedSize(BarWidth, BarHeight);
    setFocusPolicy(Qt::StrongFocus);
    // With tracking off, mouseMoveEvent arrives only while a button is held, which is all dragging
    // needs.
    setMouseTracking(false);
}

void GradientStopBar::SetPalette(TGradientpalette *palette)
{
    m_palette = palette;
    // The old selection may point into the previous palette, so it is dropped rather than checked.
    m_selected = nullptr;
    m_dragging = false;
    update();
    emit selectionChanged();
}

void GradientStopBar::SetSelectedEntry(TGradientEntry *entry)
{
    if (entry == m_selected)
        return;
    // Any pointer that is not an inner stop of the current palette, including the first or last
    // stop, becomes no selection, and selectionChanged still fires.
    m_selected = IsInner(entry) ? entry : nullptr;
    update();
    emit selectionChanged();
}

bool GradientStopBar::IsInner(const TGradientEntry *entry) const
{
    if (!m_palette || !entry)
        return false;
    for (int i = 1; i + 1 < m_palette->EntryCount(); ++i)
        if (m_palette->Entry(i) == entry)
            return true;
    return false;
}

int GradientStopBar::PositionAt(int x) const
{
    // With width 255, x = 127 gives 127 * 100 / 253 = 50.2, which becomes 50. x = 0 is clamped up
    // to 1 and x = 254 (100.4) is clamped down to 99.
    return std::clamp(int(std::nearbyint(x * 100.0 / (width() - 2))), 1, 99);
}

int GradientStopBar::MarkerX(int position) const
{
    // This is the inverse of PositionAt. Position 50 gives 126.5, which rounds to 126 because the
    // default rounding mode sends ties to even.
    return int(std::nearbyint(position * (width() - 2) / 100.0));
}

TGradientEntry *GradientStopBar::MarkerNear(QPoint p) const
{
    if (!m_palette || p.y() < MarkerHitTop || p.y() > MarkerHitBottom)
        return nullptr;
    TGradientEntry *best = nullptr;
    // The comparison is strict, so only markers within 0..5 pixels count, and on equal distance
    // the lower index wins.
    int bestDistance = MarkerHalfWidth;
    for (int i = 1; i + 1 < m_palette->EntryCount(); ++i) {
        const int distance = std::abs(MarkerX(m_palette->Entry(i)->Position()) - p.x());
        if (distance < bestDistance) {
            best = m_palette->Entry(i);
            bestDistance = distance;
        }
    }
    return best;
}

TGradientEntry *GradientStopBar::AddStopAt(int position)
{
    // A file holds at most MaxStops stops; the bar makes no more.
    if (!m_palette || m_palette->EntryCount() >= MaxGradientStops)
        return nullptr;
    position = std::clamp(position, 1, 99);
    // The colour is read from the current table before the entry is added.
    TGradientEntry *entry = m_palette->AddEntry(position, m_palette->ColorAtPercent(position));
    emit stopsChanged();
    // stopsChanged is emitted before selectionChanged.
    SetSelectedEntry(entry);
    update();
    return entry;
}

void GradientStopBar::DeleteSelected()
{
    if (!m_palette || !IsInner(m_selected))
        return;
    // The palette owns and destroys the entry here, so m_selected must be cleared at once.
    m_palette->DeleteEntry(m_selected);
    m_selected = nullptr;
    emit stopsChanged();
    emit selectionChanged();
    update();
}

void GradientStopBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_palette)
        return;
    const auto &table = m_palette->SourceTable();
    for (int x = 0; x < width(); ++x) {
        // Maps columns 0..width-1 onto indices 0..254, so at width 255 the index equals x. max(1,
        // …) avoids a division by zero on a one-pixel widget.
        const TColor c = table[size_t(std::min(254, x * 254 / std::max(1, width() - 1)))];
        painter.setPen(toQColor(c));
        painter.drawLine(x, 0, x, BandRows - 1);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 1; i + 1 < m_palette->EntryCount(); ++i) {
        const TGradientEntry *entry = m_palette->Entry(i);
        const int x = MarkerX(entry->Position());
        const QPolygon marker({ QPoint(x, MarkerApex), QPoint(x + MarkerHalfWidth, MarkerBase),
            QPoint(x - MarkerHalfWidth, MarkerBase) });
        painter.setPen(Qt::black);
        // The selected marker is filled black and the others show their own colour.
        painter.setBrush(entry == m_selected ? QColor(Qt::black) : toQColor(entry->Color()));
        painter.drawPolygon(marker);
    }
}

void GradientStopBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    TGradientEntry *entry = MarkerNear(event->position().toPoint());
    SetSelectedEntry(entry);
    // A press that misses clears the selection and starts no drag.
    m_dragging = entry != nullptr;
}

void GradientStopBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !IsInner(m_selected))
        return;
    const int position = PositionAt(event->position().toPoint().x());
    // Only a change of the rounded percent writes and signals, but the tooltip follows every move.
    if (position != m_selected->Position()) {
        m_selected->SetPosition(position);
        emit stopsChanged();
        update();
    }
    QToolTip::showText(event->globalPosition().toPoint(), QStringLiteral("%1%").arg(position), this);
}

void GradientStopBar::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
    QToolTip::hideText();
}

void GradientStopBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // Rows 0..39 cover the band and the marker rows. AddStopAt still refuses once the stop limit
    // is reached.
    if (event->button() != Qt::LeftButton || p.y() < 0 || p.y() > AddRowsBottom)
        return;
    AddStopAt(PositionAt(p.x()));
}

void GradientStopBar::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        DeleteSelected();
        return;
    }
    // Other keys go on to QWidget's default handling.
    QWidget::keyPressEvent(event);
}
