/*
 * Moves, scales, turns, saves and draws a set of owned child figures as one rectangle. Each
 * geometry setter first carries the children along by the change, using the group's old centre,
 * size or angle, and only then stores the new value through TRechteck. Pen and fill settings go
 * only to the children. Reading a file is limited in depth by ReadDepthGuard. A drag writes the
 * whole group into Snapshot at its start, and every later step restores from it before applying
 * the dragged geometry, so the steps do not pile up rounding or snapping.
 */
#include "figures/FigureGroup.h"

#include "core/Transform.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "figures/FeedbackLayer.h"
#include "figures/FigureRegistry.h"
#include "figures/RectTracker.h"

#include <QBuffer>

#include <cmath>

namespace {

constexpr TColor kOutlineFeedbackColor = 0xFF0000;

// One more group being read from |reader|, refused beyond the nesting limit.
class ReadDepthGuard
{
public:
    // The depth is checked before it is raised: a constructor that throws runs no destructor, so
    // the count stays balanced. With kMaxNesting 64, depths 0 to 63 pass, and a 65th nested group
    // throws.
    explicit ReadDepthGuard(TypedValueReader &reader)
        : m_reader(reader)
    {
        if (m_reader.NestingDepth >= TFigureGroup::kMaxNesting)
            throw StreamError::invalidLength(m_reader.NestingDepth);
        ++m_reader.NestingDepth;
    }
    // This also runs while an exception unwinds out of ReadData, which gives the reader its depth
    // back.
    ~ReadDepthGuard() { --m_reader.NestingDepth; }
    // A copy would lower the depth twice.
    ReadDepthGuard(const ReadDepthGuard &) = delete;
    ReadDepthGuard &operator=(const ReadDepthGuard &) = delete;

private:
    TypedValueReader &m_reader;
};

} // namespace

TFigureGroup::TFigureGroup(FigureHost *document)
    : TRechteck(document, fkFigureGroup)
{
    // In a constructor this resolves to the group's own version, which has handles but no edges.
    CreateTracker();
}

void TFigureGroup::CreateTracker()
{
    SetTracker(MakeRectTracker(HandleOption::NoEdges));
}

TFigureGroup::~TFigureGroup() = default;

// --- geometry ---------------------------------------------------------------

void TFigureGroup::SetCenterX(double value)
{
    // Taken before TRechteck::SetCenterX changes m_centerX. For example, a centre going from 10 to
    // 15 moves a child at 12 to 17.
    const double dx = value - m_centerX;
    for (TFigure *child : Children.Figures())
        child->SetCenterX(child->CenterX() + dx);
    TRechteck::SetCenterX(value);
}

void TFigureGroup::SetCenterY(double value)
{
    const double dy = value - m_centerY;
    for (TFigure *child : Children.Figures())
        child->SetCenterY(child->CenterY() + dy);
    TRechteck::SetCenterY(value);
}

void TFigureGroup::SetWidth(double value)
{
    // This is the scale about the group's centre. A width of 20 going to 30 gives f = 1.5, so a
    // child 4 to the right of the centre ends up 6 to the right, and its width 2 becomes 3. A zero
    // width gives f = 0 instead of a division by zero, which collapses the children onto the
    // centre.
    const double f = m_width == 0 ? 0 : value / m_width;
    for (TFigure *child : Children.Figures()) {
        child->SetCenterX((child->CenterX() - m_centerX) * f + m_centerX);
        child->SetWidth(child->Width() * f);
    }
    TRechteck::SetWidth(value);
}

void TFigureGroup::SetHeight(double value)
{
    const double f = m_height == 0 ? 0 : value / m_height;
    for (TFigure *child : Children.Figures()) {
        child->SetCenterY((child->CenterY() - m_centerY) * f + m_centerY);
        child->SetHeight(child->Height() * f);
    }
    TRechteck::SetHeight(value);
}

void TFigureGroup::SetAngle(double value)
{
    // Each child's centre is turned about the group's centre by the difference, and its own angle
    // rises by the same amount. A difference of 0 leaves the children untouched.
    const double d = value - m_angle;
    if (d != 0) {
        TTransform turn;
        turn.SetCenter(m_centerX, m_centerY);
        turn.Rotate(d);
        for (TFigure *child : Children.Figures()) {
            const TDoublePoint centre = turn.Apply(child->CenterX(), child->CenterY());
            child->SetCenterX(centre.X);
            child->SetCenterY(centre.Y);
            child->SetAngle(child->Angle() + d);
        }
    }
    TRechteck::SetAngle(value);
}

// --- properties ----------------------------------------------------------------

template<typename Setter> bool TFigureGroup::ForEachChild(Setter set)
{
    // The setter is called before the ||, so every child is reached even after one has returned
    // true.
    bool any = false;
    for (TFigure *child : Children.Figures())
        any = set(*child) || any;
    return any;
}

bool TFigureGroup::SetPenColor(TColor color)
{
    // True when any child's setter returned true. The group's own pen is not changed.
    return ForEachChild([color](TFigure &f) { return f.SetPenColor(color); });
}

bool TFigureGroup::SetPenWidth(float widthMM)
{
    return ForEachChild([widthMM](TFigure &f) { return f.SetPenWidth(widthMM); });
}

bool TFigureGroup::SetPenStyle(int style)
{
    return ForEachChild([style](TFigure &f) { return f.SetPenStyle(style); });
}

bool TFigureGroup::SetFillColor(TColor color)
{
    return ForEachChild([color](TFigure &f) { return f.SetFillColor(color); });
}

bool TFigureGroup::SetFillStyle(int style)
{
    return ForEachChild([style](TFigure &f) { return f.SetFillStyle(style); });
}

bool TFigureGroup::SetFill(const TFillData &fill)
{
    return ForEachChild([&fill](TFigure &f) { return f.SetFill(fill); });
}

// --- hit test and invalidation --------------------------------------------------------

bool TFigureGroup::HitTest(QPoint p)
{
    // Only the children can be hit, not the group's rectangle itself, so an empty group is never
    // hit.
    for (TFigure *child : Children.Figures()) {
        if (child->HitTest(p))
            return true;
    }
    return false;
}

QRect TFigureGroup::GetInvalidateRect() const
{
    // Widened by each child's area so that a repaint also covers children reaching outside the
    // group's box.
    QRect r = TRechteck::GetInvalidateRect();
    for (TFigure *child : Children.Figures())
        r = r.united(child->GetInvalidateRect());
    return r;
}

void TFigureGroup::Invalidate()
{
    TRechteck::Invalidate();
    for (TFigure *child : Children.Figures())
        child->Invalidate();
}

// --- drawing ----------------------------------------------------------------------

void TFigureGroup::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    const DrawContext children = context.ForChildren();
    for (TFigure *child : Children.Figures())
        child->Draw(canvas, children);
}

// --- persistence ---------------------------------------------------------------------

void TFigureGroup::WriteData(TypedValueWriter &filer) const
{
    // This order (parent data, the two flags, the count, then one whole record per child) must
    // match ReadData.
    TRechteck::WriteData(filer);
    filer.WriteBoolean(FreeRotation);
    filer.WriteBoolean(SecondFlag);
    filer.WriteInteger(Children.Count());
    for (TFigure *child : Children.Figures())
        child->SaveToFiler(filer);
}

void TFigureGroup::ReadData(TypedValueReader &filer)
{
    // The guard comes first, so the nesting limit is checked before anything is read.
    const ReadDepthGuard depth(filer);
    TRechteck::ReadData(filer);
    FreeRotation = filer.ReadBoolean();
    SecondFlag = filer.ReadBoolean();
    const qint32 count = filer.ReadInteger();
    // A negative count is refused. A count of 0 leaves an empty group.
    if (count < 0)
        throw StreamError::invalidLength(count);
    // The old children are replaced, not added to.
    Children.Clear();
    // Every record is at least its tag byte, so a damaged count ends at the
    // end of the stream rather than in memory.
    for (qint32 i = 0; i < count; ++i) {
        // Records whose tag gives no figure are skipped, so the group can hold fewer than count
        // children. Entry texts keep the record index: if the second of three records is skipped,
        // the texts are "0" and "2".
        if (std::unique_ptr<TFigure> child = ReadFigure(filer, Host()))
            Children.Add(std::move(child), QString::number(i));
    }
    GeometryChanged();
}

void TFigureGroup::WriteToStream(QIODevice &stream) const
{
    // This snapshot form is separate from the file records and is read back only by
    // ReadFromStream.
    WriteBoxSnapshot(stream);
    StreamWriteBool(stream, FreeRotation);
    StreamWriteBool(stream, SecondFlag);
    StreamWriteInt(stream, Children.Count());
    for (TFigure *child : Children.Figures())
        child->WriteToStream(stream);
}

void TFigureGroup::ReadFromStream(QIODevice &stream)
{
    // The group's own fields through the rectangle, bypassing the group's
    // setters: the children come back from their own snapshots below.
    ReadBoxSnapshot(stream);
    FreeRotation = StreamReadBool(stream);
    SecondFlag = StreamReadBool(stream);
    const qint32 count = StreamReadInt(stream);
    // The snapshot restores the existing children in place and never creates any, so the number of
    // children must still be the same.
    if (count != Children.Count())
        throw StreamError::invalidLength(count);
    for (TFigure *child : Children.Figures())
        child->ReadFromStream(stream);
}

void TFigureGroup::MoveByPixels(QPoint newPoint, QPoint oldPoint)
{
    // Without a screen mapping, pixel distances cannot be turned into model lengths, so nothing
    // moves.
    if (!ScreenMapping())
        return;
    // Invalidated both before and after the move, so the old and the new areas are repainted.
    Invalidate();
    SetCenterX(CenterX() + ScreenMapping()->ModelLength(float(newPoint.x() - oldPoint.x())));
    SetCenterY(CenterY() + ScreenMapping()->ModelLength(float(newPoint.y() - oldPoint.y())));
    Invalidate();
}

void TFigureGroup::Assign(const TFigure &source)
{
    // The children are cleared before the rectangle's Assign, so any of this group's setters it
    // calls have no old children to carry. A source that is not a group keeps the current children
    // and copies only the rectangle data.
    const auto *group = dynamic_cast<const TFigureGroup *>(&source);
    if (group)
        Children.Clear();
    TRechteck::Assign(source);
    if (!group)
        return;
    FreeRotation = group->FreeRotation;
    SecondFlag = group->SecondFlag;
    // The source's entry texts are kept. A child whose clone comes back null is left out.
    for (int i = 0; i < group->Children.Count(); ++i) {
        // The copies belong to the group's own design, which may be another.
        if (std::unique_ptr<TFigure> child = group->Children.Figure(i)->CloneFor(Host()))
            Children.Add(std::move(child), group->Children.Text(i));
    }
}

// --- tracking -------------------------------------------------------------------------

void TFigureGroup::BeginTrack()
{
    TRechteck::BeginTrack();
    // Truncate replaces the snapshot of any earlier drag.
    QBuffer buffer(&Snapshot);
    buffer.open(QIODevice::WriteOnly | QIODevice::Truncate);
    WriteToStream(buffer);
}

void TFigureGroup::ApplyTracked(const TTrackGeometry &g)
{
    // When no snapshot was taken, the geometry is applied on top of the current state.
    if (!Snapshot.isEmpty()) {
        QBuffer buffer(&Snapshot);
        buffer.open(QIODevice::ReadOnly);
        ReadFromStream(buffer);
    }
    double angle = g.Angle;
    if (!FreeRotation && g.Mode == TrackHandle::Rotation)
        angle = std::nearbyint(angle / 90) * 90;
    // The centre is set before the size, so width and height scale the children about the new
    // centre.
    SetCenterX(g.X);
    SetCenterY(g.Y);
    SetWidth(g.Width);
    SetHeight(g.Height);
    SetAngle(angle);
}

void TFigureGroup::TrackFinished(TRectTracker &, const TTrackGeometry &g)
{
    ApplyTracked(g);
    // Repaints the bounds saved for the drag, so any part the group no longer covers is cleared.
    InvalidateDeviceRect(SavedBounds);
    GeometryChanged();
    UpdateTracker();
    Invalidate();
}

bool TFigureGroup::TrackMoving(TRectTracker &tracker, const TTrackGeometry &g)
{
    // Each step restores the snapshot first, then draws a NotXor outline on the feedback layer.
    // Without a layer, only the geometry changes.
    ApplyTracked(g);
    if (FeedbackLayer *layer = tracker.Feedback()) {
        layer->Draw([this](TScaleCanvas &canvas) {
            canvas.Canvas()->setPen(TPen(kOutlineFeedbackColor, 1));
            canvas.Canvas()->Pen().setMode(TPenMode::NotXor);
            canvas.Canvas()->setBrush(TBrush(clWhite, TBrushStyle::Clear));
            Draw(canvas, DrawContext::OutlineOnly());
        });
    }
    return true;
}
