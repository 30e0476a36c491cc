/*
 * Implements the base figure: geometry setters that store a value and then rebuild derived data,
 * undo and tracker hooks through the FigureHost, the base record of seven doubles, clamping for
 * the position dialog, cloning through the registry, and the single Draw path. Draw culls by
 * target, selects the label clip for the figure's centre, then calls the subclass's DrawShape, and
 * PrintFigure wraps it for quarter-turned printer canvases. Repaints go to the host as device
 * bounds grown by 20 pixels. Without a host, the mapping and tracker view are null and
 * invalidation does nothing.
 */
#include "figures/Figure.h"

#include "core/Numeric.h"
#include "core/canvas/MeasureCanvas.h"
#include "core/canvas/RegionScaleCanvas.h"
#include "core/localisation/Localizer.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "core/view/GridSteps.h"
#include "figures/CustomTracker.h"
#include "figures/FigureHost.h"
#include "figures/FigureRegistry.h"
#include "figures/TrackGeometry.h"

#include <QSettings>

// The host is not owned and may be null.
TFigure::TFigure(FigureHost *document, quint8 kind)
    : m_document(document)
    , m_kind(kind)
{ }

const GridSteps &FigureHost::Steps() const
{
    return GridSteps::Defaults();
}

void FigureHost::FigureChanged(TFigure &figure)
{
    // The default reaction to a change is a repaint of the figure's area.
    figure.Invalidate();
}

const TScaleCanvas *TFigure::ScreenMapping() const
{
    return m_document ? m_document->ScreenMapping() : nullptr;
}

TPYWindow *TFigure::TrackerView() const
{
    return m_document ? m_document->View() : nullptr;
}

TFigure::~TFigure() = default;

// Takes ownership; setting a new tracker destroys the previous one.
void TFigure::SetTracker(std::unique_ptr<TCustomTracker> tracker)
{
    m_tracker = std::move(tracker);
}

// --- geometry ------------------------------------------------------------

void TFigure::SetCenterX(double value)
{
    // Each setter stores first and then calls GeometryChanged, so derived data follows the new
    // value; the edge and visible-edge setters route through these.
    m_centerX = value;
    GeometryChanged();
}

void TFigure::SetCenterY(double value)
{
    m_centerY = value;
    GeometryChanged();
}

void TFigure::SetHeight(double value)
{
    m_height = value > 0 ? value : 0;
    GeometryChanged();
}

void TFigure::SetWidth(double value)
{
    m_width = value < 0 ? 0 : value;
    GeometryChanged();
}

void TFigure::SetAngle(double value)
{
    // E.g. 450 becomes 90 and -90 becomes 270.
    m_angle = NormalizeAngle(value);
    GeometryChanged();
}

void TFigure::BeginTrack()
{
    if (m_document) {
        // Dragging the rotation handle opens an angle undo step; any other handle opens a size
        // step.
        const bool rotating = m_tracker && m_tracker->Mode == TrackHandle::Rotation;
        m_document->PushUndoProperty(
            GetText(rotating ? QStringLiteral("IDS_UNDOANGLE") : QStringLiteral("IDS_UNDOSIZE")));
    }
    // Saved as floats: the baseline of the drag, with SavedBounds holding the device area before
    // the change.
    SavedX = float(m_centerX);
    SavedY = float(m_centerY);
    SavedWidth = float(m_width);
    SavedHeight = float(m_height);
    SavedAngle = float(m_angle);
    SavedBounds = GetInvalidateRect();
}

QRect TFigure::GetDeviceBounds() const
{
    const TScaleCanvas *screen = ScreenMapping();
    return screen ? GetScaledBounds(*screen) : QRect(0, 0, 0, 0);
}

QRect TFigure::GetInvalidateRect() const
{
    return GetDeviceBounds();
}

void TFigure::InvalidateDeviceRect(const QRect &r) const
{
    if (m_document && !r.isEmpty())
        m_document->AreaChanged(r);
}

void TFigure::Refresh()
{
    if (m_document)
        m_document->FigureChanged(*this);
}

void TFigure::Invalidate()
{
    // Grown by 20 pixels on each side, e.g. bounds at (100,100) sized 50×30 become (80,80) sized
    // 90×70, so the repaint covers drawing just beyond the bounds.
    InvalidateDeviceRect(GetInvalidateRect().adjusted(-20, -20, 20, 20));
}

// --- selection -------------------------------------------------------------

void TFigure::SetSelected(bool value)
{
    m_selected = value;
    // Setting the flag refreshes the tracker but, unlike Select, leaves its visibility alone.
    if (value)
        UpdateTracker();
}

void TFigure::Select()
{
    m_selected = true;
    UpdateTracker();
    if (m_tracker)
        m_tracker->SetVisible(true);
}

void TFigure::Deselect()
{
    m_selected = false;
    if (m_tracker)
        m_tracker->SetVisible(false);
}

void TFigure::PaintTracker()
{
    if (m_selected && m_tracker)
        m_tracker->PaintHandles();
}

// --- persistence -------------------------------------------------------------

void TFigure::SaveToFiler(TypedValueWriter &filer) const
{
    filer.WriteRaw(FigureTagOfKind(m_kind));
    WriteData(filer);
}

void TFigure::WriteData(TypedValueWriter &filer) const
{
    // This order is the record: centre X, Y, width, height, the two reserved values, angle;
    // ReadData reads them back in the same order.
    for (const double v : { m_centerX, m_centerY, m_width, m_height, Reserved1, Reserved2, m_angle })
        filer.WriteDouble(v);
}

void TFigure::ReadData(TypedValueReader &filer)
{
    // Reads straight into the members, past the setters' clamping and angle normalisation, then
    // rebuilds derived data once.
    m_centerX = filer.ReadDouble();
    m_centerY = filer.ReadDouble();
    m_width = filer.ReadDouble();
    m_height = filer.ReadDouble();
    Reserved1 = filer.ReadDouble();
    Reserved2 = filer.ReadDouble();
    m_angle = filer.ReadDouble();
    GeometryChanged();
}

void TFigure::WriteTemplateInfo(QSettings &ini, const QString &section) const
{
    ini.beginGroup(section);
    ini.setValue(QStringLiteral("ClassName"), ClassName());
    ini.setValue(QStringLiteral("CenterX"), RoundHundredths(m_centerX));
    ini.setValue(QStringLiteral("CenterY"), RoundHundredths(m_centerY));
    ini.setValue(QStringLiteral("Width"), RoundHundredths(m_width));
    ini.setValue(QStringLiteral("Height"), RoundHundredths(m_height));
    ini.endGroup();
}

void TFigure::WriteToStream(QIODevice &stream) const
{
    // The snapshot carries no kind tag, so it is read back by a figure of the same class.
    TypedValueWriter writer(stream);
    WriteData(writer);
}

void TFigure::ReadFromStream(QIODevice &stream)
{
    TypedValueReader reader(stream);
    ReadData(reader);
}

// --- position dialog -----------------------------------------------------------

void TFigure::ApplyPosition(const TPositionValues &values)
{
    const double limit = PositionLimit();
    // Hiding the tracker and repainting the old area first, then Select after the new area, shows
    // the handles only at the final geometry.
    Deselect();
    Invalidate();
    // Each value is held within ±limit, e.g. with limit 1000 a width of 1200 becomes 1000; a
    // negative width then becomes 0 in SetWidth.
    SetCenterX(ClampValue(limit, values.CenterX, -limit));
    SetCenterY(ClampValue(limit, values.CenterY, -limit));
    SetWidth(ClampValue(limit, values.Width, -limit));
    SetHeight(ClampValue(limit, values.Height, -limit));
    // Angle-locked kinds keep their angle whatever the dialog returned.
    if (AngleEditable())
        SetAngle(NormalizeAngle(values.Angle));
    GeometryChanged();
    Invalidate();
    Select();
}

// --- commands ---------------------------------------------------------------------

void TFigure::MoveBy(double dx, double dy)
{
    // Both the old and the new area need repainting.
    Invalidate();
    SetCenterX(m_centerX + dx);
    SetCenterY(m_centerY + dy);
    Invalidate();
}

void TFigure::RotateBy(double degrees)
{
    Invalidate();
    SetAngle(m_angle + degrees);
    Invalidate();
}

void TFigure::ResizeBy(double dw, double dh)
{
    Invalidate();
    // E.g. width 10 with dw -15 gives 0 rather than -5.
    SetWidth(std::max(m_width + dw, 0.0));
    SetHeight(std::max(m_height + dh, 0.0));
    Invalidate();
}

void TFigure::Assign(const TFigure &source)
{
    // Through the setters, so overrides and GeometryChanged run per field; the reserved values are
    // plain fields.
    SetCenterX(source.m_centerX);
    SetCenterY(source.m_centerY);
    SetWidth(source.m_width);
    SetHeight(source.m_height);
    Reserved1 = source.Reserved1;
    Reserved2 = source.Reserved2;
    SetAngle(source.m_angle);
    GeometryChanged();
}

std::unique_ptr<TFigure> TFigure::CloneFor(FigureHost *host) const
{
    std::unique_ptr<TFigure> copy;
    // A StreamError from the registry becomes a null copy instead of escaping.
    try {
        copy = CreateFigure(FigureTagOfKind(Kind()), host);
    } catch (const StreamError &) {
        return nullptr;
    }
    if (copy)
        copy->Assign(*this);
    return copy;
}

// --- visible extent ------------------------------------------------------------------

double TFigure::VisibleWidth() const
{
    // Measured on the shared measuring canvas, so the result does not depend on the view's zoom:
    // the device bounds are mapped back to millimetres, and their precision is that canvas's pixel
    // size.
    const TScaleCanvas &measure = MeasureCanvas();
    const QRect r = GetScaledBounds(measure);
    return double(measure.ModelX(float(r.left() + r.width()))) - measure.ModelX(float(r.left()));
}

double TFigure::VisibleHeight() const
{
    const TScaleCanvas &measure = MeasureCanvas();
    const QRect r = GetScaledBounds(measure);
    return double(measure.ModelY(float(r.top() + r.height()))) - measure.ModelY(float(r.top()));
}

// --- drawing ----------------------------------------------------------------------------

namespace {

bool MeetsTarget(const QRect &bounds, const TScaleCanvas &canvas, DrawTarget target)
{
    // The printer falls through to true: it never culls.
    switch (target) {
    case DrawTarget::Screen:
        return bounds.intersects(canvas.VisibleRect());
    case DrawTarget::Export:
    case DrawTarget::Plain:
        return bounds.intersects(canvas.GetClipRect());
    case DrawTarget::Printer:
        break;
    }
    return true;
}

// Selects the label holding |centre| as clip region; false when the figure
// must not be drawn at all (off every label on a printer or plain canvas).
bool SelectLabelClip(TCanvas &device, QPoint centre, const DrawContext &context)
{
    // A group's child keeps the clip its group chose; without label clipping or on export the clip
    // is not touched.
    if (context.InGroup || !context.LabelClip || context.Target == DrawTarget::Export)
        return true;
    const Region *label = context.LabelAt(centre);
    // Screen and previews never drop a figure: off every label the clip is cleared and it draws
    // unclipped.
    if (context.Target == DrawTarget::Screen || context.Preview) {
        if (label)
            device.SelectClipRgn(*label);
        else
            device.SelectClipRgn(nullptr);
        return true;
    }
    // Printer and plain: a figure whose centre is on no label is not drawn.
    if (!label)
        return false;
    device.SelectClipRgn(*label);
    return true;
}

} // namespace

void TFigure::Draw(TScaleCanvas &canvas, const DrawContext &context)
{
    TCanvas *device = canvas.Canvas();
    if (!device)
        return;
    // Outline mode skips culling and label clipping.
    if (context.Outline) {
        DrawShape(canvas, context);
        return;
    }
    if (!MeetsTarget(CullBounds(canvas), canvas, context.Target))
        return;
    // Only the centre chooses the label, so a figure straddling two labels is clipped to the one
    // holding its centre.
    const QPoint centre(canvas.DeviceX(float(m_centerX)), canvas.DeviceY(float(m_centerY)));
    if (!SelectLabelClip(*device, centre, context))
        return;
    DrawShape(canvas, context);
    // Puts the pen back to 1 pixel after DrawShape, so the next figure does not inherit its width.
    canvas.Pen().setWidth(1);
}

void TFigure::Draw(TScaleCanvas &canvas, DrawTarget target)
{
    // A fresh context is built for each call from the host's current state.
    Draw(canvas, DrawContext::For(target, canvas, m_document));
}

void PrintFigure(TFigure &figure, TRegionScaleCanvas &canvas, const DrawContext &context)
{
    if (!canvas.QuarterTurn) {
        figure.Draw(canvas, context);
        return;
    }
    // E.g. centre (30, 10) at angle 0 is drawn as (10, -30) at angle 270, then put back to (30,
    // 10) and 0.
    const double a = figure.CenterX();
    const double b = figure.CenterY();
    figure.SetCenterX(b);
    figure.SetCenterY(-a);
    figure.SetAngle(figure.Angle() - 90);
    // Put back however drawing ends.
    struct Restore
    {
        TFigure &f;
        double a, b;
        ~Restore()
        {
            f.SetCenterX(a);
            f.SetCenterY(b);
            f.SetAngle(f.Angle() + 90);
        }
    } restore { figure, a, b };
    figure.Draw(canvas, context);
}
