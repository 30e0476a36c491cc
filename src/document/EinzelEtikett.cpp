/*
 * Keeps one label design's figures, selection and undo stack in step, and passes drawing, repaint
 * and tool requests to the document's window when there is one. SelectIndex and DeselectAt change
 * a figure's selected flag, its m_selection entry and its kind count together. ClearSelection
 * resets all three, while DropSelectionEntries resets only the entries and counts. Drawing,
 * printing and export walk the figure list bottom first, or the selection sorted into that order,
 * each with a DrawContext for its target. Undo and redo clear the selection before the stack
 * changes the figures, and RestoreDesignRecord rebuilds the list from the byte record DesignRecord
 * writes.
 */
#include "document/EinzelEtikett.h"

#include "core/canvas/CustomScaler.h"
#include "core/canvas/ExportCanvas.h"
#include "core/canvas/MeasureCanvas.h"
#include "core/canvas/RegionScaleCanvas.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/localisation/Localizer.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValue.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "document/DocumentView.h"
#include "document/LabelDocument.h"
#include "figures/Figure.h"
#include "figures/FigureRegistry.h"
#include "platform/Settings.h"

#include <QBuffer>

#include <algorithm>

namespace {

constexpr int kSelectionTextBase = 100000;

// The text is the index plus the base, so index 7 gives "100007".
QString SelectionText(int index)
{
    return QString::number(index + kSelectionTextBase);
}

// Right and bottom come from left+width and top+height, not QRect::right(), so QRect(10, 20, 5, 5)
// converts the pixel edges 10..15 and 20..25 rather than 10..14 and 20..24.
QRectF ModelRect(const TCustomScaler &scaler, const QRect &pixels)
{
    const float left = scaler.ModelX(float(pixels.left()));
    const float top = scaler.ModelY(float(pixels.top()));
    const float right = scaler.ModelX(float(pixels.left() + pixels.width()));
    const float bottom = scaler.ModelY(float(pixels.top() + pixels.height()));
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Union of the figures' bounds in device pixels of |scaler|, converted back
// to millimetres; empty when there is no figure.
template<typename Figures> QRectF ExtentMM(const Figures &figures)
{
    if (figures.empty())
        return QRectF();
    // The same canvas measures every figure and converts the union back, so pixels and millimetres
    // agree whatever the view shows.
    const TScaleCanvas &measure = MeasureCanvas();
    // A default QRect is null and QRect::united ignores null rectangles, so the first figure's
    // bounds start the union.
    QRect united;
    for (const TFigure *figure : figures)
        united = united.united(figure->GetScaledBounds(measure));
    return ModelRect(measure, united);
}

} // namespace

TEinzelEtikett::TEinzelEtikett(LabelDocument *document)
    : m_document(document)
    , m_searchTable(CreateSearchTable())
{
    // The field names come from the application settings each time a design is made.
    m_fieldList.LoadNames(Settings());
}

// Figures go first: they may still ask the design for its view.
TEinzelEtikett::~TEinzelEtikett()
{
    // The selection holds raw pointers into m_figures, so it is emptied before the list is
    // cleared.
    m_selection.clear();
    m_figures.Clear();
}

void TEinzelEtikett::SetModified()
{
    m_modified = true;
    // m_document may be null, and then only the design's own flag changes; otherwise the document
    // is told on every call.
    if (m_document)
        m_document->SetModified();
}

std::vector<TFigure *> TEinzelEtikett::Selection() const
{
    std::vector<TFigure *> figures;
    figures.reserve(m_selection.size());
    for (const SelectionEntry &entry : m_selection)
        figures.push_back(entry.figure);
    return figures;
}

std::vector<TFigure *> TEinzelEtikett::SelectionInZOrder() const
{
    // Each selected figure is paired with its list index and sorted by it, so a selection made as
    // indices 5, 2, 9 comes back as 2, 5, 9.
    std::vector<std::pair<int, TFigure *>> ordered;
    ordered.reserve(m_selection.size());
    for (const SelectionEntry &entry : m_selection)
        ordered.emplace_back(m_figures.IndexOf(entry.figure), entry.figure);
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<TFigure *> figures;
    figures.reserve(ordered.size());
    for (const auto &[index, figure] : ordered)
        figures.push_back(figure);
    return figures;
}

bool TEinzelEtikett::IsSelected(const TFigure *figure) const
{
    // The figures are compared by pointer, and the selection text plays no part.
    return std::any_of(m_selection.begin(), m_selection.end(),
        [figure](const SelectionEntry &entry) { return entry.figure == figure; });
}

int TEinzelEtikett::KindCount(int kind) const
{
    // Only kinds 1 to kFigureKindCount-1 are counted; anything else answers 0 instead of reading
    // outside the array.
    if (kind < 1 || kind >= kFigureKindCount)
        return 0;
    return m_kindCounts[size_t(kind)];
}

void TEinzelEtikett::CountKind(const TFigure &figure, int delta)
{
    const int kind = figure.Kind();
    // This is the same range check as KindCount, so a figure of an uncounted kind can be selected
    // and deselected without touching the array.
    if (kind >= 1 && kind < kFigureKindCount)
        m_kindCounts[size_t(kind)] += delta;
}

// --- selection ----------------------------------------------------------------

void TEinzelEtikett::SelectIndex(int index)
{
    // Out-of-range indices are ignored, and so is an already selected figure, so the selection
    // never holds a figure twice and its kind count is added once.
    if (index < 0 || index >= m_figures.Count())
        return;
    TFigure *figure = m_figures.Figure(index);
    if (IsSelected(figure))
        return;
    m_selection.push_back({ SelectionText(index), figure });
    figure->SetSelected(true);
    CountKind(*figure, +1);
    RefreshTools();
}

void TEinzelEtikett::DeselectAt(int position)
{
    // With three figures selected, DeselectAt(1) removes the second one selected, whatever its
    // place in the list.
    if (position < 0 || position >= SelectionCount())
        return;
    TFigure *figure = m_selection[size_t(position)].figure;
    figure->SetSelected(false);
    // Besides clearing the flag, Deselect is called, the same call ShowTrackers(0) makes for each
    // selected figure.
    figure->Deselect();
    CountKind(*figure, -1);
    m_selection.erase(m_selection.begin() + position);
    // Once the last entry is gone, ShowTrackers(0) finds no figure to hide and only resets
    // TrackersShown.
    if (m_selection.empty())
        ShowTrackers(0);
}

void TEinzelEtikett::ToggleIndex(int index)
{
    if (index < 0 || index >= m_figures.Count())
        return;
    const TFigure *figure = m_figures.Figure(index);
    // DeselectAt needs the figure's place in the selection, not its list index, so the selection
    // is searched for it.
    for (int position = 0; position < SelectionCount(); ++position) {
        if (m_selection[size_t(position)].figure == figure) {
            DeselectAt(position);
            return;
        }
    }
    SelectIndex(index);
}

void TEinzelEtikett::ClearSelection()
{
    // Trackers are hidden while the entries still exist, so each selected figure gets its Deselect
    // call before the entries go.
    ShowTrackers(0);
    for (const SelectionEntry &entry : m_selection)
        entry.figure->SetSelected(false);
    m_selection.clear();
    // The counts are zeroed in one step, because no figure stays selected.
    m_kindCounts.fill(0);
    RefreshTools();
}

void TEinzelEtikett::DropSelectionEntries()
{
    // No figure is dereferenced here, unlike ClearSelection, and the tools are not refreshed.
    m_selection.clear();
    m_kindCounts.fill(0);
}

void TEinzelEtikett::SelectFigure(TFigure &figure)
{
    SelectIndex(m_figures.IndexOf(&figure));
}

void TEinzelEtikett::SelectAll()
{
    SelectArrowTool();
    ClearSelection();
    // Each SelectIndex refreshes the tools, so n figures mean n refreshes; the trackers are shown
    // once at the end.
    for (int i = 0; i < m_figures.Count(); ++i)
        SelectIndex(i);
    ShowTrackers(1);
}

void TEinzelEtikett::SelectInRect(const QRect &pixels)
{
    // normalized() accepts a rectangle dragged right to left or bottom to top. A figure counts
    // only when its whole device bounds lie inside, and it is toggled, so an already selected
    // figure inside is deselected.
    const QRect area = pixels.normalized();
    for (int i = 0; i < m_figures.Count(); ++i) {
        if (area.contains(m_figures.Figure(i)->GetDeviceBounds()))
            ToggleIndex(i);
    }
}

void TEinzelEtikett::SelectNext()
{
    const int count = m_figures.Count();
    if (count == 0)
        return;
    // The walk steps from the first selected figure and wraps: with 4 figures and figure 3
    // selected first, the next is 0. With nothing selected it starts at 0.
    int index = 0;
    if (!m_selection.empty()) {
        index = m_figures.IndexOf(m_selection.front().figure) + 1;
        if (index >= count)
            index = 0;
    }
    ClearSelection();
    SelectIndex(index);
    ShowTrackers(1);
}

void TEinzelEtikett::SelectPrevious()
{
    const int count = m_figures.Count();
    if (count == 0)
        return;
    // With nothing selected it starts at the topmost figure, and from index 0 it wraps to count-1.
    int index = count - 1;
    if (!m_selection.empty()) {
        index = m_figures.IndexOf(m_selection.front().figure) - 1;
        if (index < 0)
            index = count - 1;
    }
    ClearSelection();
    SelectIndex(index);
    ShowTrackers(1);
}

void TEinzelEtikett::ShowTrackers(quint8 state)
{
    // Showing trackers without a selection does nothing, and neither does hiding them when none
    // are shown.
    if (state == 1 && m_selection.empty())
        return;
    if (state == 0 && TrackersShown == 0)
        return;
    // TrackersShown only holds 0 or 1. TrackerState keeps the last non-zero state, so a 2 stays
    // recorded after the trackers are hidden.
    TrackersShown = state == 0 ? 0 : 1;
    if (state != 0)
        TrackerState = state;
    for (const SelectionEntry &entry : m_selection) {
        if (state == 0)
            entry.figure->Deselect();
        else
            entry.figure->Select();
    }
}

int TEinzelEtikett::SelectionKind() const
{
    // The count is clamped: 0 stays 0, 1 stays 1, and 5 selected figures answer 2.
    return std::min(SelectionCount(), 2);
}

int TEinzelEtikett::HitSelected(int px, int py) const
{
    // The search runs from the last selected backwards, so among overlapping selected figures the
    // most recently selected one wins.
    for (int position = SelectionCount() - 1; position >= 0; --position) {
        if (m_selection[size_t(position)].figure->HitTest(QPoint(px, py)))
            return position;
    }
    return -1;
}

int TEinzelEtikett::HitAny(int px, int py) const
{
    // The search runs from the end of the list, so the figure drawn last, which lies on top, is
    // found first.
    for (int index = m_figures.Count() - 1; index >= 0; --index) {
        if (m_figures.Figure(index)->HitTest(QPoint(px, py)))
            return index;
    }
    return -1;
}

// --- extents ------------------------------------------------------------------

QRect TEinzelEtikett::SelectionInvalidateRect() const
{
    QRect united;
    for (const SelectionEntry &entry : m_selection)
        united = united.united(entry.figure->GetInvalidateRect());
    return united;
}

QRect TEinzelEtikett::SelectionDeviceBounds() const
{
    QRect united;
    for (const SelectionEntry &entry : m_selection)
        united = united.united(entry.figure->GetDeviceBounds());
    return united;
}

QRect TEinzelEtikett::SelectionScaledBounds(const TCustomScaler &scaler) const
{
    // The 1x1 rectangle at the origin gives callers a non-empty area even with nothing selected.
    if (m_selection.empty())
        return QRect(0, 0, 1, 1);
    QRect united;
    for (const SelectionEntry &entry : m_selection)
        united = united.united(entry.figure->GetScaledBounds(scaler));
    return united;
}

QRectF TEinzelEtikett::SelectionExtentMM() const
{
    return ExtentMM(Selection());
}

QRectF TEinzelEtikett::AllExtentMM() const
{
    return ExtentMM(m_figures.Figures());
}

// --- figures ------------------------------------------------------------------

TFigure &TEinzelEtikett::AddFigure(std::unique_ptr<TFigure> figure, bool selectIt)
{
    // The creation step is pushed before the figure joins the list.
    m_undo.PushCreate(GetText(QStringLiteral("IDS_UNDONEWELEMENT")));
    // The reference is taken before the move because the unique_ptr is null afterwards; the list
    // then owns the figure.
    TFigure &added = *figure;
    m_figures.Add(std::move(figure));
    if (selectIt) {
        ClearSelection();
        SelectIndex(m_figures.Count() - 1);
        // With selectIt false the design is not marked modified here.
        SetModified();
    }
    return added;
}

// --- drawing ------------------------------------------------------------------

void TEinzelEtikett::DrawFigures(TScaleCanvas &canvas, const DrawContext &context)
{
    for (TFigure *figure : m_figures.Figures())
        figure->Draw(canvas, context);
}

DrawContext TEinzelEtikett::ContextFor(DrawTarget target, const TScaleCanvas &canvas) const
{
    return DrawContext::For(target, canvas, this);
}

void TEinzelEtikett::PaintAll(TScaleCanvas &canvas)
{
    const DrawContext context = ContextFor(DrawTarget::Screen, canvas);
    // The window is looked up once. Without it the figures are still drawn, but no progress is
    // shown.
    DocumentView *window = Window();
    for (TFigure *figure : m_figures.Figures()) {
        figure->Draw(canvas, context);
        if (window)
            window->ShowPaintProgress();
    }
}

void TEinzelEtikett::PaintTrackers()
{
    for (const SelectionEntry &entry : m_selection)
        entry.figure->PaintTracker();
}

void TEinzelEtikett::PrintAll(TRegionScaleCanvas &canvas)
{
    const DrawContext context = ContextFor(DrawTarget::Printer, canvas);
    for (TFigure *figure : m_figures.Figures()) {
        // Abort is checked before each figure, so printing stops before the next figure, never
        // partway through one.
        if (canvas.Aborted())
            return;
        PrintFigure(*figure, canvas, context);
    }
}

void TEinzelEtikett::PrintSelected(TRegionScaleCanvas &canvas)
{
    const DrawContext context = ContextFor(DrawTarget::Printer, canvas);
    // The selection is printed in stacking order, not selection order, so overlapping figures
    // stack as on screen.
    for (TFigure *figure : SelectionInZOrder()) {
        if (canvas.Aborted())
            return;
        PrintFigure(*figure, canvas, context);
    }
}

void TEinzelEtikett::ExportSelected(TExportCanvas &canvas)
{
    TScaleCanvas &scale = canvas.ScaleCanvas();
    const DrawContext context = ContextFor(DrawTarget::Export, scale);
    for (TFigure *figure : SelectionInZOrder())
        figure->Draw(scale, context);
}

void TEinzelEtikett::DrawSelectionOutlines(TScaleCanvas &canvas)
{
    const DrawContext context = DrawContext::OutlineOnly();
    for (TFigure *figure : SelectionInZOrder())
        figure->Draw(canvas, context);
}

void TEinzelEtikett::DrawAllOutlines(TScaleCanvas &canvas)
{
    canvas.Pen().setColor(clSilver);
    DrawFigures(canvas, DrawContext::OutlineOnly());
    canvas.Pen().setColor(clBlack);
}

void TEinzelEtikett::RenderAll(TScaleCanvas &canvas)
{
    DrawFigures(canvas, ContextFor(DrawTarget::Plain, canvas));
}

// --- persistence --------------------------------------------------------------

void TEinzelEtikett::SaveSelected(TypedValueWriter &filer) const
{
    // List order, so that pasting keeps the stacking.
    for (TFigure *figure : m_figures.Figures()) {
        if (IsSelected(figure))
            figure->SaveToFiler(filer);
    }
}

void TEinzelEtikett::SaveAll(TypedValueWriter &filer) const
{
    for (TFigure *figure : m_figures.Figures())
        figure->SaveToFiler(filer);
}

// --- host of the figures ------------------------------------------------------

DocumentView *TEinzelEtikett::Window() const
{
    // A design without a document, or a document without a view, answers null here, so every
    // window call below is guarded.
    return m_document ? m_document->View() : nullptr;
}

const GridSteps &TEinzelEtikett::Steps() const
{
    DocumentView *view = m_document ? m_document->View() : nullptr;
    // Without a view the defaults are returned, so figures always get a reference.
    return view ? view->Steps() : GridSteps::Defaults();
}

TPYWindow *TEinzelEtikett::View() const
{
    DocumentView *window = Window();
    return window ? window->View() : nullptr;
}

const TScaleCanvas *TEinzelEtikett::ScreenMapping() const
{
    DocumentView *window = Window();
    return window ? window->ScreenMapping() : nullptr;
}

void TEinzelEtikett::AreaChanged(const QRect &pixels)
{
    // An empty area from a figure is not passed on; InvalidateView is the call that hands
    // RepaintArea an empty QRect().
    if (DocumentView *window = Window(); window && !pixels.isEmpty())
        window->RepaintArea(pixels);
}

void TEinzelEtikett::PushUndoProperty(const QString &caption)
{
    m_undo.PushProperty(caption);
}

bool TEinzelEtikett::LabelClipActive() const
{
    DocumentView *view = m_document ? m_document->View() : nullptr;
    return view && view->LabelClipActive();
}

QList<Region> TEinzelEtikett::ScreenClipRegions() const
{
    DocumentView *view = m_document ? m_document->View() : nullptr;
    return view ? view->ScreenClipRegions() : QList<Region>();
}

void TEinzelEtikett::InvalidateView()
{
    if (DocumentView *window = Window())
        window->RepaintArea(QRect());
}

void TEinzelEtikett::RefreshTools()
{
    if (DocumentView *view = m_document ? m_document->View() : nullptr)
        view->RefreshTools();
}

void TEinzelEtikett::SelectArrowTool()
{
    if (DocumentView *view = m_document ? m_document->View() : nullptr)
        view->SelectArrowTool();
}

// --- undo ---------------------------------------------------------------------

void TEinzelEtikett::Undo()
{
    // An empty stack changes nothing, not even the selection. Otherwise the selection is cleared
    // so it holds no figure while the stack changes the list.
    if (m_undo.IsEmpty())
        return;
    ClearSelection();
    m_undo.Undo();
    SetModified();
    InvalidateView();
    RefreshTools();
}

void TEinzelEtikett::Redo()
{
    if (!m_undo.CanRedo())
        return;
    ClearSelection();
    m_undo.Redo();
    SetModified();
    InvalidateView();
    RefreshTools();
}

QString TEinzelEtikett::RedoMenuCaption() const
{
    const QString redo = GetText(QStringLiteral("IDS_MNUREDO"));
    if (!m_undo.CanRedo())
        return redo;
    // A redo step captioned "Move" gives the localized redo text followed by " - Move".
    return redo + QStringLiteral(" - ") + m_undo.RedoCaption();
}

QByteArray TEinzelEtikett::DesignRecord() const
{
    // The figures are written to an in-memory buffer, followed by the EndOfList byte that
    // RestoreDesignRecord stops at.
    QByteArray record;
    QBuffer buffer(&record);
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer);
    SaveAll(writer);
    writer.WriteRaw(DesignStructure::EndOfList);
    return record;
}

// The figures are read in full before any is replaced: a record that does
// not read leaves the design as it is.
void TEinzelEtikett::RestoreDesignRecord(const QByteArray &record)
{
    std::vector<std::unique_ptr<TFigure>> figures;
    try {
        QBuffer buffer;
        buffer.setData(record);
        buffer.open(QIODevice::ReadOnly);
        TypedValueReader reader(buffer);
        // Every record takes at least its tag byte, so the loop ends.
        for (;;) {
            // peek does not consume the byte, so ReadFigure still sees the tag. An empty peek
            // means the record ran out without EndOfList, which also ends the loop.
            const QByteArray tag = buffer.peek(1);
            if (tag.isEmpty() || quint8(tag.front()) == DesignStructure::EndOfList)
                break;
            // ReadFigure may answer null; that record is skipped and reading goes on.
            if (std::unique_ptr<TFigure> figure = ReadFigure(reader, this))
                figures.push_back(std::move(figure));
        }
    } catch (const StreamError &) {
        // A stream error discards the figures read so far and returns before the current design is
        // touched.
        return;
    }
    ClearSelection();
    // Each old figure is invalidated while it still exists, before the list is cleared.
    for (TFigure *figure : m_figures.Figures())
        figure->Invalidate();
    m_figures.Clear();
    for (std::unique_ptr<TFigure> &figure : figures)
        m_figures.Add(std::move(figure));
    InvalidateView();
}

QString TEinzelEtikett::UndoMenuCaption() const
{
    const QString undo = GetText(QStringLiteral("IDS_MNURUECKGAENGIG"));
    if (m_undo.IsEmpty())
        return undo;
    // With a step on the stack the localized undo text gets " - " and that step's caption
    // appended.
    return undo + QStringLiteral(" - ") + m_undo.TopCaption();
}
