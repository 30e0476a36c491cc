/*
 * Box figures whose outline comes from an owned auto-shape object: TShapeFigure keeps that shape's
 * frame in step with the figure, and TEllipse and TAutoForm choose which shape it is. Every
 * bounds, cull or draw call first gives the shape the figure's centre, size and angle in the
 * target scaler's device pixels (SyncShape), then puts the screen frame back (SyncToScreen) when a
 * screen mapping exists. TAutoForm also links the shape's change callback and the rectangle
 * tracker's adjust callbacks, so handle drags reach the shape and handle changes reach the
 * tracker. It saves the shape as a class name plus a raw handle block after the rectangle's own
 * data.
 */
#include "shapes/ShapeFigure.h"

#include "core/canvas/ScaleCanvas.h"
#include "figures/DrawContext.h"
#include "core/fill/FillData.h"
#include "core/stream/RawStream.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "figures/RectTracker.h"

#include <QIODevice>

TShapeFigure::TShapeFigure(FigureHost *document, quint8 kind, std::unique_ptr<TAbstractAutoShape> shape)
    : TRechteck(document, kind)
    , m_shape(std::move(shape))
{ }

TShapeFigure::~TShapeFigure() = default;

void TShapeFigure::ReplaceShape(std::unique_ptr<TAbstractAutoShape> shape)
{
    // The previous shape is destroyed here together with its OnChange callback, so TAutoForm calls
    // WireShape right after each replacement.
    m_shape = std::move(shape);
}

void TShapeFigure::SyncShape(const TCustomScaler &scaler) const
{
    // Centre coordinates go through DeviceX/DeviceY, which map positions, while width and height
    // go through DeviceLength, which scales a length only; the angle passes unchanged.
    m_shape->SetFrame(scaler.DeviceX(float(m_centerX)), scaler.DeviceY(float(m_centerY)),
        scaler.DeviceLength(float(m_width)), scaler.DeviceLength(float(m_height)), float(m_angle));
}

void TShapeFigure::SyncToScreen() const
{
    // Without a screen mapping the shape keeps whatever frame the last scaler gave it.
    if (ScreenMapping())
        SyncShape(*ScreenMapping());
}

QRect TShapeFigure::GetScaledBounds(const TCustomScaler &scaler) const
{
    SyncShape(scaler);
    // The union covers both the shape's drawing and the figure's own box, whichever reaches
    // further.
    const QRect bounds = m_shape->GetBounds().united(TRechteck::GetScaledBounds(scaler));
    SyncToScreen();
    return bounds;
}

void TShapeFigure::Invalidate()
{
    if (!ScreenMapping())
        return;
    SyncShape(*ScreenMapping());
    // The margin is twice the pen in pixels plus 7; a 3-pixel pen gives 2*3+2+5 = 13 pixels on
    // every side.
    const int grow = 2 * PenPixels(*ScreenMapping()) + 2 + 5;
    InvalidateDeviceRect(m_shape->GetUpdateBounds().united(GetDeviceBounds()).adjusted(-grow, -grow, grow, grow));
}

bool TShapeFigure::HitTest(QPoint p)
{
    if (!ScreenMapping())
        return false;
    SyncShape(*ScreenMapping());
    // Half the device pen width, but at least 5: a 14-pixel pen gives 7, a 6-pixel pen gives 5.
    const int tolerance = std::max(5, ScreenMapping()->DeviceLength(PenWidth) / 2);
    // The test with false is made only for filled figures; every figure then gets the test with
    // true, the only test an unfilled figure can pass.
    if (Fill().Kind() != fkNone && m_shape->HitTest(p.x(), p.y(), tolerance, false))
        return true;
    return m_shape->HitTest(p.x(), p.y(), tolerance, true);
}

QRect TShapeFigure::CullBounds(const TCustomScaler &scaler) const
{
    SyncShape(scaler);
    // Culling uses only the shape's update bounds, not the union with the box that GetScaledBounds
    // returns.
    const QRect bounds = m_shape->GetUpdateBounds();
    SyncToScreen();
    return bounds;
}

void TShapeFigure::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    TCanvas *device = canvas.Canvas();
    if (!device)
        return;
    SyncShape(canvas);
    // Outline mode draws without applying the figure's pen or fill.
    if (context.Outline) {
        m_shape->DrawOutline(*device);
    } else {
        ApplyPen(canvas);
        m_shape->Draw(*device, Fill());
    }
    // The canvas may be a printer or export surface, so the screen frame is restored for later hit
    // tests and invalidation.
    SyncToScreen();
}

// --- the ellipse ----------------------------------------------------------------

TEllipse::TEllipse(FigureHost *document)
    : TShapeFigure(document, fkEllipse, TAutoShapeFactory::CreateShape(QStringLiteral("TEllipseShape")))
{
    CreateTracker();
}

// --- the auto shape -------------------------------------------------------------

namespace {

std::unique_ptr<TAbstractAutoShape> ShapeOrArrow(const QString &name)
{
    if (auto shape = TAutoShapeFactory::TryCreateShape(name))
        return shape;
    // Unknown names are told about once, by the factory, and give a rectangle.
    return TAutoShapeFactory::CreateShape(name);
}

} // namespace

TAutoForm::TAutoForm(FigureHost *document, const QString &shapeClass)
    : TShapeFigure(document, fkAutoForm, ShapeOrArrow(shapeClass))
{
    // The shape is wired before a tracker exists; HandlesToTracker skips the copy while Tracker()
    // is null.
    WireShape();
    CreateTracker();
}

void TAutoForm::WireShape()
{
    Shape().OnChange = [this] { HandlesToTracker(); };
}

void TAutoForm::HandlesToTracker()
{
    if (auto *tracker = static_cast<TRectTracker *>(Tracker()))
        CopyHandlesToTracker(Shape().Handles(), *tracker);
}

void TAutoForm::CreateTracker()
{
    auto tracker = MakeRectTracker(HandleOption::All);
    // The tracker argument is ignored; only the handle index and new handle reach the figure.
    tracker->OnAdjustMoving = [this](TRectTracker &, int index, const TAdjustHandle &handle) { HandleMoving(index, handle); };
    tracker->OnAdjustFinished
        = [this](TRectTracker &, int index, const TAdjustHandle &handle) { HandleFinished(index, handle); };
    SetTracker(std::move(tracker));
    // Runs after SetTracker so the new tracker is found and gets the shape's current handles.
    HandlesToTracker();
    UpdateTracker();
}

void TAutoForm::UpdateTracker()
{
    TRechteck::UpdateTracker();
}

void TAutoForm::SetShapeClass(const QString &name)
{
    // Same class, compared case-insensitively: nothing is repainted and the current handles stay.
    if (Shape().ClassName().compare(name, Qt::CaseInsensitive) == 0)
        return;
    // Invalidating before and after the swap repaints both the old shape's area and the new one's.
    Invalidate();
    auto shape = TAutoShapeFactory::TryCreateShape(name);
    // Here an unknown name gives "TPfeilShape"; ShapeOrArrow instead passes the unknown name on to
    // CreateShape.
    if (!shape)
        shape = TAutoShapeFactory::CreateShape(QStringLiteral("TPfeilShape"));
    ReplaceShape(std::move(shape));
    WireShape();
    HandlesToTracker();
    Invalidate();
}

void TAutoForm::HandleMoving(int index, const TShapeHandle &handle)
{
    // The figure repaints with the handle where the mouse is: the live
    // outline is the figure itself.
    Invalidate();
    // Unlike HandleFinished, the handles are not copied back to the tracker while dragging.
    Shape().SetHandle(index, handle);
    Invalidate();
}

void TAutoForm::HandleFinished(int index, const TShapeHandle &handle)
{
    Invalidate();
    Shape().SetHandle(index, handle);
    HandlesToTracker();
    Invalidate();
}

void TAutoForm::TakeShape(const QString &name, const TShapeHandleBlock &handles)
{
    // A matching class keeps the existing shape object and only its handles are replaced.
    if (Shape().ClassName().compare(name, Qt::CaseInsensitive) != 0) {
        ReplaceShape(ShapeOrArrow(name));
        WireShape();
    }
    Shape().SetHandles(handles);
    HandlesToTracker();
}

void TAutoForm::WriteData(TypedValueWriter &filer) const
{
    TRechteck::WriteData(filer);
    filer.WriteString(Shape().ClassName());
    // Order is rectangle data, class name, raw handle block; ReadData reads the same three parts
    // in the same order.
    Shape().Handles().WriteRaw(filer.device());
}

void TAutoForm::ReadData(TypedValueReader &filer)
{
    TRechteck::ReadData(filer);
    const QString name = filer.ReadString();
    TShapeHandleBlock handles;
    handles.ReadRaw(filer.device());
    // The shape is only changed after all parts are read, so the reader is already past the handle
    // block.
    TakeShape(name, handles);
}

void TAutoForm::WriteToStream(QIODevice &stream) const
{
    WriteBoxSnapshot(stream);
    StreamWriteString(stream, Shape().ClassName());
    Shape().Handles().WriteRaw(stream);
}

void TAutoForm::ReadFromStream(QIODevice &stream)
{
    ReadBoxSnapshot(stream);
    const QString name = StreamReadString(stream);
    TShapeHandleBlock handles;
    handles.ReadRaw(stream);
    TakeShape(name, handles);
}

void TAutoForm::Assign(const TFigure &source)
{
    TRechteck::Assign(source);
    // A source that is not a TAutoForm, such as an ellipse, leaves this figure's shape and handles
    // as they were.
    if (const auto *form = dynamic_cast<const TAutoForm *>(&source))
        TakeShape(form->ShapeClass(), form->Shape().Handles());
}
