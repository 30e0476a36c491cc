// Moving, turning and resizing the selection: keyboard nudges, the ring
// commands of CD sheets and centring on the label.
#include "core/localisation/Localizer.h"
#include "core/view/GridSteps.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "document/UndoSuppression.h"
#include "figures/Figure.h"

#include <algorithm>

namespace {

// Ctrl with the left and right arrows turns by this many degrees.
constexpr double kKeyboardTurn = 15;

} // namespace

// An empty selection returns false without pushing an undo step. Otherwise every selected figure
// changes under one step, with the trackers hidden.
template<typename Change> bool TEinzelEtikett::ChangeGeometry(const char *captionKey, Change change)
{
    if (m_selection.empty())
        return false;
    ShowTrackers(0);
    m_undo.PushProperty(GetText(QLatin1String(captionKey)));
    for (TFigure *figure : Selection())
        change(*figure);
    SetModified();
    ShowTrackers(1);
    return true;
}

bool TEinzelEtikett::MoveSelectionPixels(QPoint newPoint, QPoint oldPoint)
{
    return ChangeGeometry(
        "IDS_UNDOPOSITION", [newPoint, oldPoint](TFigure &f) { f.MoveByPixels(newPoint, oldPoint); });
}

bool TEinzelEtikett::PlaceSelection(double x, double y)
{
    return ChangeGeometry("IDS_UNDOPOSITION", [x, y](TFigure &f) {
        // The figure is invalidated around the move, so both its old and its new place repaint.
        f.Invalidate();
        f.SetCenterX(x);
        f.SetCenterY(y);
        f.Invalidate();
    });
}

bool TEinzelEtikett::MoveSelection(double dx, double dy)
{
    return ChangeGeometry("IDS_UNDOPOSITION", [dx, dy](TFigure &f) { f.MoveBy(dx, dy); });
}

bool TEinzelEtikett::RotateSelection(double degrees)
{
    return ChangeGeometry("IDS_UNDOANGLE", [degrees](TFigure &f) { f.RotateBy(degrees); });
}

bool TEinzelEtikett::ResizeSelection(double dw, double dh)
{
    return ChangeGeometry("IDS_UNDOSIZE", [dw, dh](TFigure &f) { f.ResizeBy(dw, dh); });
}

bool TEinzelEtikett::KeyboardCommand(int key, Qt::KeyboardModifiers modifiers)
{
    if (m_selection.empty())
        return false;
    // One grid step sets both the distance of a nudge and the amount of a resize.
    const double grid = Steps().Grid();
    // Ctrl is tested before Shift, so Ctrl+Shift with an arrow turns the selection.
    if (modifiers & Qt::ControlModifier) {
        const double angle = Steps().Angle();
        switch (key) {
        case Qt::Key_Up:
            // Up and Down turn by the configured angle step. Left and Right turn by the fixed
            // kKeyboardTurn.
            return RotateSelection(-angle);
        case Qt::Key_Down:
            return RotateSelection(angle);
        case Qt::Key_Left:
            return RotateSelection(-kKeyboardTurn);
        case Qt::Key_Right:
            return RotateSelection(kKeyboardTurn);
        default:
            return false;
        }
    }
    if (modifiers & Qt::ShiftModifier) {
        switch (key) {
        case Qt::Key_Up:
            // Shift with Up grows the height, while plain Up moves the selection to a smaller y.
            return ResizeSelection(0, grid);
        case Qt::Key_Down:
            return ResizeSelection(0, -grid);
        case Qt::Key_Left:
            return ResizeSelection(-grid, 0);
        case Qt::Key_Right:
            return ResizeSelection(grid, 0);
        default:
            return false;
        }
    }
    switch (key) {
    case Qt::Key_Up:
        return MoveSelection(0, -grid);
    case Qt::Key_Down:
        return MoveSelection(0, grid);
    case Qt::Key_Left:
        return MoveSelection(-grid, 0);
    case Qt::Key_Right:
        return MoveSelection(grid, 0);
    default:
        return false;
    }
}

// --- rings and centring -----------------------------------------------------------

QSizeF TEinzelEtikett::DesignSize() const
{
    if (m_document)
        return QSizeF(m_document->DesignWidth(), m_document->DesignHeight());
    // The default stock is built once and reused on later calls without a document.
    static const TEtikett defaultStock;
    return QSizeF(defaultStock.DesignWidth(), defaultStock.DesignHeight());
}

QList<QPointF> TEinzelEtikett::RingCentres() const
{
    return m_document ? m_document->Stock().RingCentres() : QList<QPointF>();
}

bool TEinzelEtikett::MoveSelectionToRing(int ring)
{
    if (m_selection.empty() || !m_document)
        return false;
    const TEtikett &stock = m_document->Stock();
    // The source ring is the one nearest the centre of the selection. The offset moves the
    // selection from that ring to the requested one.
    const int from = stock.NearestRing(SelectionExtentMM().center());
    // A negative result means no source ring was found, so nothing moves.
    if (from < 0 || ring < 0 || ring >= stock.RingCentres().size())
        return false;
    const QPointF offset = stock.RingOffset(from, ring);
    return MoveSelection(offset.x(), offset.y());
}

bool TEinzelEtikett::CopySelectionToRing(int ring)
{
    const QList<QPointF> centres = RingCentres();
    if (m_selection.empty() || ring < 0 || ring >= centres.size())
        return false;
    // One step: undoing the copy removes the moved copies.
    if (!DuplicateSelection())
        return false;
    // The move runs under suppression, so it folds into the duplicate's step instead of adding a
    // second one.
    const UndoSuppression suppressed(*this);
    return MoveSelectionToRing(ring);
}

bool TEinzelEtikett::CentreSelectionOnRing(int ring)
{
    const QList<QPointF> centres = RingCentres();
    if (ring < 0 || ring >= centres.size())
        return false;
    return PlaceSelection(centres[ring].x(), centres[ring].y());
}

bool TEinzelEtikett::CentreSelectionOnLabel()
{
    const QSizeF size = DesignSize();
    return PlaceSelection(size.width() / 2, size.height() / 2);
}

bool TEinzelEtikett::FitsInto(double width, double height) const
{
    // An empty design fits any size.
    if (m_figures.IsEmpty())
        return true;
    const QRectF extent = AllExtentMM();
    // The tolerance absorbs rounding, so an extent that touches the edges still fits.
    constexpr double tolerance = 1e-6;
    return extent.left() >= -tolerance && extent.top() >= -tolerance && extent.right() <= width + tolerance
        && extent.bottom() <= height + tolerance;
}

// Every figure keeps its place relative to the label's centre, scaled by the
// smaller of the two ratios so that the design keeps its proportions.
bool TEinzelEtikett::FitToLabel(QSizeF oldLabel, QSizeF newLabel)
{
    // The negated comparisons also reject old sizes that are NaN, as well as those that are zero
    // or negative.
    if (m_figures.IsEmpty() || !(oldLabel.width() > 0) || !(oldLabel.height() > 0))
        return false;
    // For example, an old label of 100×50 and a new one of 50×50 give ratios 0.5 and 1, so the
    // scale is 0.5. A centre at (70, 25) moves to (25 + 20 × 0.5, 25) = (35, 25).
    const double scale
        = std::min(newLabel.width() / oldLabel.width(), newLabel.height() / oldLabel.height());
    const QPointF oldCentre(oldLabel.width() / 2, oldLabel.height() / 2);
    const QPointF newCentre(newLabel.width() / 2, newLabel.height() / 2);
    // Every figure is selected so that ChangeGeometry covers them all under one step. The
    // selection is cleared again afterwards, so the earlier selection is not kept.
    ClearSelection();
    for (int i = 0; i < m_figures.Count(); ++i)
        SelectIndex(i);
    const bool changed = ChangeGeometry("IDS_UNDOFITLABEL", [&](TFigure &f) {
        f.Invalidate();
        f.SetWidth(f.Width() * scale);
        f.SetHeight(f.Height() * scale);
        f.SetCenterX(newCentre.x() + (f.CenterX() - oldCentre.x()) * scale);
        f.SetCenterY(newCentre.y() + (f.CenterY() - oldCentre.y()) * scale);
        f.Invalidate();
    });
    ClearSelection();
    return changed;
}
