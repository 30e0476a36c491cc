// Mouse and keyboard of the design window: selecting, moving, rubber band,
// creating figures, the zoom tool, the context menu and the window's keys.
#include "app/Child.h"
#include "app/ChildCursors.h"
#include "app/controls/KVLineal.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/localisation/Localizer.h"
#include "core/view/GridSteps.h"
#include "core/view/PYWindow.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/CustomTracker.h"
#include "figures/Figure.h"
#include "figures/FigureTools.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "figures/TrackerCursor.h"
#include "io/SystemClipboard.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>
#include <functional>

namespace {

bool IsCreationTool(int tool)
{
    return tool != TChild::ToolSelect && tool != TChild::ToolZoom;
}

// The correction that puts the nearer of two edges on the grid: the left
// (top) edge unless the other one needs a correction smaller by more than a
// pixel's worth.
double EdgeCorrection(
    double first, double second, double pixelMM, const std::function<double(double)> &snap)
{
    // a and b are the signed shifts that would put each edge on the grid. With pixelMM 0.2, a =
    // 0.9 and b = -0.3, the magnitudes differ by 0.6, which is more than 0.2, and b is smaller, so
    // b is returned and the second edge snaps. With a = 0.4 and b = -0.3 the difference of 0.1 is
    // within a pixel, so a wins.
    const double a = snap(first) - first;
    const double b = snap(second) - second;
    if (std::fabs(std::fabs(a) - std::fabs(b)) > pixelMM && std::fabs(b) < std::fabs(a))
        return b;
    return a;
}

} // namespace

// Handles events of the corner widget and the view's viewport. Returning true consumes the event;
// false lets the viewport handle it as well.
bool TChild::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the corner widget resets the frame to a fixed 800 by 580 and consumes the
    // click.
    if (watched == m_corner && event->type() == QEvent::MouseButtonDblClick) {
        m_frame.SetFrameSize(800, 580);
        return true;
    }
    if (watched != m_view->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return MousePress(static_cast<QMouseEvent &>(*event));
    case QEvent::MouseMove:
        return MouseMove(static_cast<QMouseEvent &>(*event));
    case QEvent::MouseButtonRelease:
        return MouseRelease(static_cast<QMouseEvent &>(*event));
    case QEvent::MouseButtonDblClick:
        return MouseDoubleClick(static_cast<QMouseEvent &>(*event));
    // Wheel events are swallowed while a drag is active. Otherwise the viewport handles them
    // itself.
    case QEvent::Wheel:
        return m_drag.active;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return FieldDropEvent(*event);
    case QEvent::Resize:
        // The view refits and scrolls after its own resize handling.
        QMetaObject::invokeMethod(this, &TChild::UpdateRulers, Qt::QueuedConnection);
        return false;
    case QEvent::ContextMenu: {
        auto &menuEvent = static_cast<QContextMenuEvent &>(*event);
        // Only keyboard-caused menu events open the menu here, at the selection. A right click
        // opens it from MousePress instead. Every context menu event is consumed, so the menu
        // never opens twice.
        if (menuEvent.reason() == QContextMenuEvent::Keyboard)
            OpenContextMenu(QPoint(), true);
        return true;
    }
    default:
        return false;
    }
}

// --- mouse ------------------------------------------------------------------

bool TChild::MousePress(QMouseEvent &event)
{
    TEinzelEtikett *design = ActiveDesign();
    const QPoint p = event.position().toPoint();
    // Middle-button presses, and any press without an active design, are consumed and do nothing.
    if (!design || event.button() == Qt::MiddleButton)
        return true;
    if (event.button() == Qt::RightButton) {
        if (m_tool == ToolZoom) {
            const TScaleCanvas &scaler = m_view->Scaler();
            // The right button with the zoom tool lowers the zoom by 0.3 at the model point under
            // the mouse, for example from 1.0 to 0.7.
            m_view->ZoomAt(scaler.ModelX(float(p.x())), scaler.ModelY(float(p.y())), m_view->Zoom() - 0.3f);
            AfterZoom();
        } else if (!m_drag.active) {
            OpenContextMenu(p, false);
        }
        return true;
    }
    // Buttons other than left, right and middle pass through unconsumed.
    if (event.button() != Qt::LeftButton)
        return false;
    m_view->setFocus(Qt::MouseFocusReason);
    // Each left press starts from a fresh drag state, so the mode, threshold flag and points of an
    // earlier drag never carry over.
    m_drag = DragState();
    m_drag.modifiers = event.modifiers();
    // With the select tool, PressSelect decides whether a drag starts at all; the zoom and
    // creation tools always start one.
    if (m_tool == ToolSelect) {
        m_drag.start = m_drag.current = p;
        PressSelect(p, event.modifiers());
        return false;
    }
    m_drag.active = true;
    // Creation tools snap the press to the grid in device pixels; the zoom tool keeps the raw
    // point.
    m_drag.start = m_drag.current = m_tool == ToolZoom ? p : m_view->Steps().SnapPixel(m_view->Scaler(), p);
    return false;
}

void TChild::PressSelect(QPoint p, Qt::KeyboardModifiers modifiers)
{
    // ActiveDesign must be non-null here; MousePress has already returned when it is null.
    TEinzelEtikett &design = *ActiveDesign();
    for (TFigure *figure : design.Selection()) {
        TCustomTracker *tracker = figure->Tracker();
        // A visible tracker that accepts the press takes over the drag. The document is marked
        // modified at once. m_drag.active stays false, so MouseMove and MouseRelease of this
        // window ignore the drag.
        if (tracker && tracker->Visible() && tracker->TryStartDrag(p, modifiers)) {
            MarkModified();
            m_drag.mode = DragTracker;
            return;
        }
    }
    m_drag.active = true;
    // Index of the figure under the press, negative when there is none.
    const int hit = design.HitAny(p.x(), p.y());
    // With nothing selected, a hit selects that figure and moves it. With Shift, a hit toggles the
    // figure without dragging (DragNone). A plain click on a selected figure moves the whole
    // selection; on an unselected figure it replaces the selection. Any click on empty space
    // starts a rubber band. That band clears the selection first unless Shift is held.
    if (design.SelectionCount() == 0) {
        if (hit >= 0) {
            design.SelectIndex(hit);
            m_drag.mode = DragMove;
        } else {
            m_drag.mode = DragRubberBand;
        }
    } else if (modifiers & Qt::ShiftModifier) {
        if (hit >= 0) {
            design.ToggleIndex(hit);
            m_drag.mode = DragNone;
        } else {
            m_drag.mode = DragRubberBand;
        }
    } else if (hit >= 0 && design.IsSelected(design.FigureAt(hit))) {
        m_drag.mode = DragMove;
    } else if (hit >= 0) {
        design.ClearSelection();
        design.SelectIndex(hit);
        m_drag.mode = DragMove;
    } else {
        design.ClearSelection();
        m_drag.mode = DragRubberBand;
    }
    design.ShowTrackers(1);
    Repaint();
}

bool TChild::MouseMove(QMouseEvent &event)
{
    const QPoint p = event.position().toPoint();
    // The rulers are separate widgets, so the cursor position reaches them through global
    // coordinates to move their markers on every mouse move.
    const QPoint global = m_view->viewport()->mapToGlobal(p);
    m_rulerH->SetMarker(m_rulerH->mapFromGlobal(global).x());
    m_rulerV->SetMarker(m_rulerV->mapFromGlobal(global).y());
    if (!m_drag.active) {
        // Without an active drag only the cursor changes: a handle's cursor over a handle,
        // otherwise the tool's cursor.
        if (!ShowTrackerCursor(p))
            UpdateCursor(event.modifiers());
        return false;
    }
    m_drag.modifiers = event.modifiers();
    // Only creation tools snap moving points; select and zoom keep raw pixels.
    const bool snaps = m_tool != ToolSelect && m_tool != ToolZoom;
    m_drag.current = snaps ? m_view->Steps().SnapPixel(m_view->Scaler(), p) : p;
    // A move counts only after the mouse has gone MoveThreshold pixels along either axis from the
    // press. Once passed, the flag stays set, so coming back near the press still moves the
    // selection.
    if (m_drag.mode == DragMove && !m_drag.thresholdPassed) {
        const QPoint d = p - m_drag.start;
        m_drag.thresholdPassed = std::abs(d.x()) >= MoveThreshold || std::abs(d.y()) >= MoveThreshold;
    }
    // The status text shows while dragging with the zoom tool or any creation tool except the line
    // tool.
    if (m_tool != ToolSelect && m_tool != ToolLine)
        m_frame.ShowStatusText(GetText(QStringLiteral("IDS_CHILDMSG7")));
    Repaint();
    return false;
}

bool TChild::MouseRelease(QMouseEvent &event)
{
    // Only a left release that ends a drag this window started is handled here.
    if (event.button() != Qt::LeftButton || !m_drag.active)
        return false;
    const QPoint p = event.position().toPoint();
    m_drag.modifiers = event.modifiers();
    m_frame.ShowStatusText(QString());
    if (m_tool == ToolSelect) {
        ReleaseSelect(p);
    } else if (m_tool == ToolZoom) {
        ReleaseZoom(p, event.modifiers());
    } else {
        // The release point is snapped again, because it can differ from the last move.
        m_drag.current = m_view->Steps().SnapPixel(m_view->Scaler(), p);
        ReleaseCreate(m_drag.current, event.modifiers());
    }
    // The drag state is reset before the repaint, so PaintDragFeedback draws nothing and the
    // trackers show again.
    m_drag = DragState();
    m_frame.RequestRefresh();
    Repaint();
    return false;
}

void TChild::ReleaseSelect(QPoint p)
{
    TEinzelEtikett &design = *ActiveDesign();
    // A move drag that never passed the threshold leaves the figures untouched, so a plain click
    // does not shift them.
    if (m_drag.mode == DragMove && m_drag.thresholdPassed) {
        const QPointF offset = MoveOffset(p, m_drag.modifiers);
        if (!offset.isNull())
            design.MoveSelection(offset.x(), offset.y());
    } else if (m_drag.mode == DragRubberBand) {
        // normalized() keeps the band valid when it is dragged up or to the left.
        design.SelectInRect(QRect(m_drag.start, p).normalized());
    }
    design.ShowTrackers(1);
}

void TChild::ReleaseZoom(QPoint p, Qt::KeyboardModifiers modifiers)
{
    const QRect box = QRect(m_drag.start, p).normalized();
    // Ctrl multiplies the zoom by ZoomToolFactor whatever the box. A box under 2 pixels wide or
    // high counts as a click and divides the zoom by that factor. Any other box is zoomed to fill
    // the view.
    if (modifiers & Qt::ControlModifier)
        m_view->SetZoom(m_view->Zoom() * ZoomToolFactor);
    else if (box.width() < 2 || box.height() < 2)
        m_view->SetZoom(m_view->Zoom() / ZoomToolFactor);
    else
        m_view->ZoomToDeviceRect(box);
    AfterZoom();
}

void TChild::ReleaseCreate(QPoint p, Qt::KeyboardModifiers modifiers)
{
    const QPoint d = p - m_drag.start;
    QPoint end = p;
    QRect box = CreationBox(p, modifiers);
    const bool shortX = std::abs(d.x()) < MoveThreshold;
    const bool shortY = std::abs(d.y()) < MoveThreshold;
    // A short drag counts as a click and creates a default-sized figure at the press. A line needs
    // both axes short; any other tool needs only one. For example, a drag of (40, 1) creates that
    // line with the line tool, but a default square with the rectangle tool. A click's default
    // line runs ClickDefaultSize pixels to the right.
    if (m_tool == ToolLine ? (shortX && shortY) : (shortX || shortY)) {
        box = QRect(m_drag.start, QSize(ClickDefaultSize, ClickDefaultSize));
        end = m_drag.start + QPoint(ClickDefaultSize, 0);
    }
    CreateFigure(box, m_drag.start, end);
    // After each creation the arrow tool comes back, so a creation tool makes one figure per pick.
    SelectArrowTool();
}

// The box of a creation drag from the press to |current|: a square with
// Ctrl, the press as its centre with Shift.
QRect TChild::CreationBox(QPoint current, Qt::KeyboardModifiers modifiers) const
{
    // Example: press (100,100), mouse (130,110) with Ctrl gives side 30 and the box
    // (100,100)-(130,130). Adding Shift moves the first corner to (70,70), so the box is centred
    // on the press.
    int dx = current.x() - m_drag.start.x();
    int dy = current.y() - m_drag.start.y();
    if (modifiers & Qt::ControlModifier) {
        const int side = std::max(std::abs(dx), std::abs(dy));
        // The signs are kept, so the square grows towards the mouse's quadrant.
        dx = dx < 0 ? -side : side;
        dy = dy < 0 ? -side : side;
    }
    QPoint first = m_drag.start;
    if (modifiers & Qt::ShiftModifier)
        first -= QPoint(dx, dy);
    return QRect(first, m_drag.start + QPoint(dx, dy)).normalized();
}

// The move of the selection in mm for the mouse at |current|: one axis only
// with Ctrl, snapped so that an edge of the selection lies on the grid.
QPointF TChild::MoveOffset(QPoint current, Qt::KeyboardModifiers modifiers) const
{
    // ActiveDesign must be non-null. Callers use this only in DragMove, which needs a design.
    const TEinzelEtikett *design = ActiveDesign();
    const TScaleCanvas &scaler = m_view->Scaler();
    QPoint d = current - m_drag.start;
    bool moveX = true, moveY = true;
    if (modifiers & Qt::ControlModifier) {
        // Ctrl locks the move to the axis with the larger pixel distance; a tie goes to x.
        moveX = std::abs(d.x()) >= std::abs(d.y());
        moveY = !moveX;
    }
    const QRectF extent = design->SelectionExtentMM();
    // Millimetres per device pixel at the current zoom; EdgeCorrection uses it as its tolerance.
    const double pixelMM = scaler.ModelLength(1.0f);
    double dx = moveX ? scaler.ModelLength(float(d.x())) : 0;
    double dy = moveY ? scaler.ModelLength(float(d.y())) : 0;
    const GridSteps &steps = m_view->Steps();
    // The correction uses the selection's edges after the raw move. For example, with left 10.3
    // and dx 4.0, the correction is SnapX(14.3) - 14.3 unless the right edge needs clearly less.
    if (moveX)
        dx += EdgeCorrection(extent.left() + dx, extent.right() + dx, pixelMM, [&steps](double v) { return steps.SnapX(v); });
    if (moveY)
        dy += EdgeCorrection(extent.top() + dy, extent.bottom() + dy, pixelMM, [&steps](double v) { return steps.SnapY(v); });
    return QPointF(dx, dy);
}

void TChild::CreateFigure(const QRect &box, QPoint start, QPoint end)
{
    TEinzelEtikett *design = ActiveDesign();
    // Lines and rectangles are built here from the frame's defaults. Every other tool goes through
    // the rule FigureToolCreator returns for it.
    const ToolDefaults defaults = m_frame.Defaults();
    std::unique_ptr<TFigure> figure;
    if (m_tool == ToolLine) {
        auto line = std::make_unique<TLinie>(design);
        line->SetPenColor(defaults.penColor);
        line->SetPenWidth(defaults.penWidthMM);
        // A line uses the press and end points rather than the box, so its direction is kept.
        line->SetFromDeviceRect(start.x(), start.y(), end.x(), end.y());
        figure = std::move(line);
    } else if (m_tool == ToolRectangle) {
        auto rectangle = std::make_unique<TRechteck>(design);
        rectangle->SetPenColor(defaults.penColor);
        rectangle->SetPenWidth(defaults.penWidthMM);
        rectangle->SetFillColor(defaults.fillColor);
        rectangle->SetFromDeviceRect(
            box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
        figure = std::move(rectangle);
    } else if (const FigureCreator *creator = FigureToolCreator(m_tool)) {
        FigureCreation request;
        request.host = design;
        request.box = box;
        request.start = start;
        request.end = end;
        request.defaults = defaults;
        request.autoShapeClass = m_autoShapeClass;
        request.dialogParent = this;
        figure = (*creator)(request);
    }
    // Null: no rule for the tool, or the user cancelled the creation dialog.
    if (!figure)
        return;
    design->AddFigure(std::move(figure), true);
    MarkModified();
    design->ShowTrackers(1);
    Repaint();
}

bool TChild::MouseDoubleClick(QMouseEvent &event)
{
    TEinzelEtikett *design = ActiveDesign();
    // Double clicks are always consumed. A command runs only when exactly one figure is selected,
    // and which one depends on HasEditableText.
    if (event.button() != Qt::LeftButton || !design || design->SelectionCount() != 1)
        return true;
    RunCommand(design->HasEditableText() ? QStringLiteral("mnuFormatText")
                                         : QStringLiteral("mnuFormatEigenschaften"));
    return true;
}

// --- tools and cursors ------------------------------------------------------

void TChild::SetTool(int tool, const QString &autoShapeClass)
{
    // The autoshape tool needs a class. An empty class falls back to the select tool and keeps the
    // class stored before. A non-empty class is stored for the preview and for creation.
    if (tool == ToolAutoShape) {
        if (autoShapeClass.isEmpty()) {
            tool = ToolSelect;
        } else {
            m_autoShapeClass = autoShapeClass;
        }
    }
    m_tool = tool;
    if (TEinzelEtikett *design = ActiveDesign()) {
        // Creation tools clear the selection; the select and zoom tools show the trackers again.
        if (IsCreationTool(tool))
            design->ClearSelection();
        else
            design->ShowTrackers(1);
    }
    // No event carries modifiers here, so the current keyboard state picks the cursor.
    UpdateCursor(QApplication::keyboardModifiers());
    Repaint();
    m_frame.ToolChanged(m_tool);
}

// Over a handle of the selection the handle's own cursor shows.
bool TChild::ShowTrackerCursor(QPoint p)
{
    TEinzelEtikett *design = ActiveDesign();
    if (m_tool != ToolSelect || !design)
        return false;
    for (TFigure *figure : design->Selection()) {
        const TCustomTracker *tracker = figure->Tracker();
        // Cursor id 0 means no handle is under p.
        const int id = tracker && tracker->Visible() ? tracker->CursorAt(p) : 0;
        if (id != 0) {
            // -1 clears UpdateCursor's cache, so the tool cursor is set again once the mouse
            // leaves the handle.
            m_cursorKey = -1;
            m_view->viewport()->setCursor(TrackerCursor(id));
            return true;
        }
    }
    return false;
}

void TChild::UpdateCursor(Qt::KeyboardModifiers modifiers)
{
    const bool control = modifiers & Qt::ControlModifier;
    // The key combines tool and Ctrl: tool 3 gives 6, or 7 with Ctrl. An unchanged key skips
    // setCursor on each mouse move.
    const int key = m_tool * 2 + (control ? 1 : 0);
    if (key == m_cursorKey)
        return;
    m_cursorKey = key;
    m_view->viewport()->setCursor(ToolCursor(m_tool, control));
}

// --- context menu -----------------------------------------------------------

// A handle sticks out of its figure: a click on it still means the selection.
bool TChild::OnSelectionHandle(QPoint p) const
{
    const TEinzelEtikett *design = ActiveDesign();
    if (!design)
        return false;
    for (TFigure *figure : design->Selection()) {
        TCustomTracker *tracker = figure->Tracker();
        // HitHandle returns a negative index when p hits no handle of this tracker.
        if (tracker && tracker->Visible() && tracker->HitHandle(p) >= 0)
            return true;
    }
    return false;
}

void TChild::OpenContextMenu(QPoint p, bool fromKey)
{
    TEinzelEtikett *design = ActiveDesign();
    if (!design)
        return;
    if (fromKey) {
        // From the keyboard, the menu opens at the centre of the selection, or at the device
        // position of model point (0,0) when nothing is selected.
        p = design->SelectionCount() > 0 ? design->SelectionDeviceBounds().center()
                                         : QPoint(m_view->Scaler().DeviceX(0), m_view->Scaler().DeviceY(0));
    } else if (design->HitSelected(p.x(), p.y()) < 0 && !OnSelectionHandle(p)) {
        const int hit = design->HitAny(p.x(), p.y());
        design->ClearSelection();
        if (hit >= 0) {
            design->SelectIndex(hit);
            design->ShowTrackers(1);
        }
        Repaint();
    }
    UpdatePopupItems();
    m_popupPoint = p;
    m_popup->popup(m_view->viewport()->mapToGlobal(p));
    // The arrow tool is picked whenever the menu opens, even if a creation tool was active.
    SelectArrowTool();
}

// --- keyboard ---------------------------------------------------------------

// Tab and Shift+Tab in the view walk through the figures instead of moving
// the focus; elsewhere in the window they move the focus as usual.
bool TChild::event(QEvent *event)
{
    // QWidget::event uses Tab and Shift+Tab for focus changes before keyPressEvent sees them, so
    // they must be caught here. When HandleKey declines, the focus moves as usual.
    if (event->type() == QEvent::KeyPress && focusWidget() == m_view) {
        auto &key = static_cast<QKeyEvent &>(*event);
        if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && HandleKey(key))
            return true;
    }
    return QWidget::event(event);
}

void TChild::keyPressEvent(QKeyEvent *event)
{
    // Keys HandleKey does not take go to the base class.
    if (!HandleKey(*event))
        QWidget::keyPressEvent(event);
}

void TChild::keyReleaseEvent(QKeyEvent *event)
{
    // Keypad plus acts on release and ignores auto-repeat releases, so holding the key runs the
    // command once.
    if (event->key() == Qt::Key_Plus && (event->modifiers() & Qt::KeypadModifier) && !event->isAutoRepeat()) {
        RunCommand(QStringLiteral("mnuDuplizieren"));
        return;
    }
    // A modifier change during a drag, such as releasing Ctrl, reshapes the feedback at once
    // without waiting for a mouse move.
    if (m_drag.active) {
        m_drag.modifiers = event->modifiers();
        Repaint();
    }
    UpdateCursor(event->modifiers());
    QWidget::keyReleaseEvent(event);
}

bool TChild::HandleKey(QKeyEvent &event)
{
    const int key = event.key();
    // The keypad flag is removed so keypad keys match the same modifier tests as main keys.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    // The drag modifiers and cursor update for every key, before the line edit check.
    if (m_drag.active) {
        m_drag.modifiers = event.modifiers();
        Repaint();
    }
    UpdateCursor(event.modifiers());
    // While a line edit has focus, every key is left to it.
    if (qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        return false;
    switch (key) {
    case Qt::Key_Delete:
        return RunCommand(QStringLiteral("mnuLoeschen"));
    case Qt::Key_Space:
        SetTool(ToolSelect);
        return true;
    case Qt::Key_F2:
        SetTool(ToolZoom);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // During a drag or without a design, Tab is declined, so event() lets the focus move.
        if (m_drag.active || !ActiveDesign())
            return false;
        // Qt sends Backtab for Shift+Tab; the Shift test also covers a plain Tab with Shift.
        if (key == Qt::Key_Backtab || (mods & Qt::ShiftModifier))
            ActiveDesign()->SelectPrevious();
        else
            ActiveDesign()->SelectNext();
        Repaint();
        m_frame.RequestRefresh();
        return true;
    case Qt::Key_Menu:
        OpenContextMenu(QPoint(), true);
        return true;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        // Ctrl+period raises the zoom by 0.25 and Ctrl+comma lowers it; without Ctrl both keys
        // pass through.
        if (!(mods & Qt::ControlModifier))
            return false;
        ZoomBy(key == Qt::Key_Period ? 0.25f : -0.25f);
        return true;
    default:
        break;
    }
    return HandleArrowKey(key, mods);
}

// Arrows move by a grid step; with Ctrl they turn, with Shift they size.
bool TChild::HandleArrowKey(int key, Qt::KeyboardModifiers mods)
{
    // Arrow keys are always reported as handled, even without a design or when KeyboardCommand
    // refuses. A repaint follows only when the design acted.
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right)
        return false;
    if (TEinzelEtikett *design = ActiveDesign(); design && design->KeyboardCommand(key, mods)) {
        Repaint();
        m_frame.RequestRefresh();
    }
    return true;
}

// --- dropped pictures -------------------------------------------------------

namespace {

QStringList DroppedPictureFiles(const QMimeData *mime)
{
    QStringList files;
    // A null mime object gives an empty list.
    if (!mime)
        return files;
    for (const QUrl &url : mime->urls()) {
        const QString path = url.toLocalFile();
        const QString suffix = QFileInfo(path).suffix().toLower();
        // Any local file with a non-empty suffix other than rdk (in any case) counts. Whether it
        // is a picture is found out only on drop.
        if (url.isLocalFile() && suffix != QLatin1String("rdk") && !suffix.isEmpty())
            files << path;
    }
    return files;
}

} // namespace

void TChild::dragEnterEvent(QDragEnterEvent *event)
{
    // The drag is accepted only with an open design and at least one candidate file.
    if (ActiveDesign() && !DroppedPictureFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TChild::dropEvent(QDropEvent *event)
{
    const QStringList files = DroppedPictureFiles(event->mimeData());
    if (files.isEmpty() || !ActiveDesign()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    bool added = false;
    // Each file is read on its own; an unreadable file shows an error and the rest still paste.
    for (const QString &file : files) {
        const std::unique_ptr<QMimeData> picture = SystemClipboard::PictureFileMimeData(file);
        if (!picture) {
            ShowError(GetText(QStringLiteral("IDS_CANNOTREADPICT")));
            continue;
        }
        // The paste runs before the || test, so a success earlier in the loop never skips a later
        // paste.
        WithDesign([&](TEinzelEtikett &design) { added = Clipboard().PastePictureData(design, *picture) || added; });
    }
    // The document is marked modified only if at least one paste succeeded.
    if (added) {
        MarkModified();
        Repaint();
    }
}
