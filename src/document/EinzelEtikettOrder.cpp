// Commands that change which figures a design holds and in which order:
// stacking, delete, duplicate, group and ungroup, the clipboard.
#include "core/localisation/Localizer.h"
#include "document/EinzelEtikett.h"
#include "document/FigureClipboard.h"
#include "document/UndoSuppression.h"
#include "figures/FigureGroup.h"
#include "figures/NZUndoItems.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// This value is added to a figure's index to form the selection entry text. Index 3, for example,
// gives "100003".
constexpr int kEntryTextBase = 100000;

// The hourglass while the clipboard is written.
class WaitCursor
{
public:
    // The override cursor is restored when the object goes out of scope, on every return path.
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// One step towards the top (|step| = +1) or the bottom (-1): walking from
// that end, a selected figure changes place with its neighbour unless it is
// at the end or its neighbour is a selected figure that stayed.
std::vector<TFigure *> OneStep(std::vector<TFigure *> order,
    const std::unordered_set<const TFigure *> &selected, int step, std::vector<TFigure *> &moved)
{
    const int count = int(order.size());
    // The walk starts at the end the figures move towards. Moving up starts at the last index,
    // which is the top.
    const int first = step > 0 ? count - 1 : 0;
    bool neighbourStayed = false;
    for (int i = first; i >= 0 && i < count; i -= step) {
        TFigure *figure = order[size_t(i)];
        if (!selected.count(figure)) {
            neighbourStayed = false;
            continue;
        }
        // A figure at the end stays, and so does a selected figure whose already-visited neighbour
        // stayed. A selected block at the top therefore does not move.
        if (i == first || neighbourStayed) {
            neighbourStayed = true;
            continue;
        }
        // Example, moving up: with [A, B, C, D] and B, C selected, C swaps with D, then B swaps
        // with D, giving [A, D, B, C]. The neighbour at i + step exists because i is not the first
        // index.
        std::swap(order[size_t(i)], order[size_t(i + step)]);
        moved.push_back(figure);
        neighbourStayed = false;
    }
    return order;
}

} // namespace

std::vector<int> TEinzelEtikett::SelectedIndices() const
{
    // Indices come out in ascending stacking order, whatever the order of the selection.
    std::unordered_set<const TFigure *> selected;
    selected.reserve(m_selection.size());
    for (const SelectionEntry &entry : m_selection)
        selected.insert(entry.figure);
    std::vector<int> indices;
    indices.reserve(m_selection.size());
    for (int i = 0; i < m_figures.Count(); ++i) {
        if (selected.count(m_figures.Figure(i)))
            indices.push_back(i);
    }
    return indices;
}

void TEinzelEtikett::RenumberSelection()
{
    // Every entry's figure must be in the figure list, since at() throws for a missing key.
    std::unordered_map<const TFigure *, int> places;
    places.reserve(m_selection.size());
    for (int index : SelectedIndices())
        places.emplace(m_figures.Figure(index), index);
    for (SelectionEntry &entry : m_selection)
        entry.text = QString::number(places.at(entry.figure) + kEntryTextBase);
}

// --- stacking order -----------------------------------------------------------------

void TEinzelEtikett::ApplyOrder(const std::vector<TFigure *> &order)
{
    m_figures.Reorder(order);
    // Reordering changes the figures' indices, so the entry texts are rebuilt afterwards.
    RenumberSelection();
    SetModified();
    RefreshTools();
}

// |reorder| gets the stacking order and the selected figures and returns the
// new order, adding the figures whose drawing it moved to its third argument.
template<typename Reorder> void TEinzelEtikett::ReorderSelection(const char *captionKey, Reorder reorder)
{
    if (m_selection.empty())
        return;
    // The order step is pushed before the reorder changes anything.
    m_undo.PushOrder(GetText(QLatin1String(captionKey)));
    const std::vector<TFigure *> selection = Selection();
    const std::unordered_set<const TFigure *> selected(selection.begin(), selection.end());
    std::vector<TFigure *> moved;
    ApplyOrder(reorder(m_figures.Figures(), selected, moved));
    // Only the figures reported as moved are repainted.
    for (TFigure *figure : moved)
        figure->Invalidate();
}

void TEinzelEtikett::SelectionOneUp()
{
    ReorderSelection("IDS_UNDOONEUP", [](auto order, const auto &selected, auto &moved) {
        return OneStep(std::move(order), selected, +1, moved);
    });
}

void TEinzelEtikett::SelectionOneDown()
{
    ReorderSelection("IDS_UNDOONEDOWN", [](auto order, const auto &selected, auto &moved) {
        return OneStep(std::move(order), selected, -1, moved);
    });
}

void TEinzelEtikett::SelectionToFront()
{
    ReorderSelection("IDS_UNDOTOFRONT", [this](auto order, const auto &selected, auto &moved) {
        // The partition puts the unselected figures first and the selected ones at the top. Both
        // groups keep their relative order.
        std::stable_partition(order.begin(), order.end(), [&](TFigure *f) { return !selected.count(f); });
        moved = Selection();
        return order;
    });
}

void TEinzelEtikett::SelectionToBack()
{
    ReorderSelection("IDS_UNDOTOBACK", [this](auto order, const auto &selected, auto &moved) {
        // The selected figures go to the bottom, keeping their relative order.
        std::stable_partition(order.begin(), order.end(), [&](TFigure *f) { return selected.count(f) > 0; });
        moved = Selection();
        return order;
    });
}

// --- delete and duplicate -------------------------------------------------------------

bool TEinzelEtikett::DeleteSelection()
{
    if (m_selection.empty()) {
        Beep();
        return false;
    }
    // No snapshot is taken while undo is suppressed.
    const QByteArray before = m_undo.UndoSuppressed ? QByteArray() : DesignRecord();
    auto item = std::make_unique<TNZUndoDeleteItem>(GetText(QStringLiteral("IDS_UNDODELETE")));
    SetModified();
    ShowTrackers(0);
    std::vector<int> indices = SelectedIndices();
    // From the top down, so each recorded index is the figure's old place.
    std::reverse(indices.begin(), indices.end());
    // Take removes the figure, so only indices above it shift. Working downwards keeps the
    // remaining lower indices valid.
    for (int index : indices) {
        TFigure *figure = m_figures.Figure(index);
        figure->SetSelected(false);
        figure->Invalidate();
        item->Add(m_figures.Take(index), index);
    }
    // The selection entries are dropped after the figures leave the list, since those figures are
    // no longer in the design.
    DropSelectionEntries();
    m_undo.Push(std::move(item), before);
    RefreshTools();
    return true;
}

bool TEinzelEtikett::DuplicateSelection()
{
    if (m_selection.empty()) {
        Beep();
        return false;
    }
    m_undo.PushCreate(GetText(QStringLiteral("IDS_UNDODUPLICATE")));
    // Suppression keeps AddFigure from recording steps beyond the one PushCreate added.
    const UndoSuppression suppressed(*this);
    // Clones are appended at the end, so the indices from here onwards are exactly the clones. A
    // figure whose Clone returns null is skipped.
    const int firstClone = m_figures.Count();
    for (const TFigure *figure : Selection()) {
        if (std::unique_ptr<TFigure> clone = figure->Clone())
            AddFigure(std::move(clone), false);
    }
    // The selection moves from the originals to the new clones.
    ClearSelection();
    for (int i = firstClone; i < m_figures.Count(); ++i) {
        SelectIndex(i);
        m_figures.Figure(i)->Invalidate();
    }
    ShowTrackers(1);
    SetModified();
    return true;
}

// --- group and ungroup ----------------------------------------------------------------

TFigureGroup *TEinzelEtikett::GroupSelection()
{
    if (m_selection.size() < 2) {
        Beep();
        return nullptr;
    }
    const QByteArray before = m_undo.UndoSuppressed ? QByteArray() : DesignRecord();
    const QRectF extent = SelectionExtentMM();
    const std::vector<int> indices = SelectedIndices(); // z-order of the children
    ClearSelection();

    auto group = std::make_unique<TFigureGroup>(this);
    group->SetCenterX(extent.center().x());
    group->SetCenterY(extent.center().y());
    group->SetWidth(extent.width());
    group->SetHeight(extent.height());
    // Free rotation stays on only if every child is free to turn and none is a Bild.
    group->FreeRotation = true;
    auto item
        = std::make_unique<TNZUndoSelectionToGroupItem>(GetText(QStringLiteral("IDS_UNDOGROUP")), *group);
    for (int index : indices) {
        const TFigure &child = *m_figures.Figure(index);
        if (child.Kind() == fkBild || !child.TurnsFreely())
            group->FreeRotation = false;
        // The undo item records each child with its index before the children move.
        item->Add(*m_figures.Figure(index), index);
    }

    // The group goes just above the topmost child; the children leave from
    // the top down, so the indices below stay valid.
    const int groupIndex = indices.back() + 1;
    TFigureGroup &added = *group;
    // For example, children at indices 1 and 3 put the group at 4. Index 3 is taken and then index
    // 1, so the group ends up at index 2.
    m_figures.Insert(groupIndex, std::move(group), QString::number(groupIndex));
    std::vector<std::pair<std::unique_ptr<TFigure>, int>> children;
    for (auto index = indices.rbegin(); index != indices.rend(); ++index)
        children.emplace_back(m_figures.Take(*index), *index);
    // The children are collected top-down and added in reverse, so inside the group they keep
    // their bottom-to-top order.
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        added.Children.Add(std::move(child->first), QString::number(child->second + kEntryTextBase));
    m_undo.Push(std::move(item), before);

    SelectFigure(added);
    added.Invalidate();
    ShowTrackers(1);
    SetModified();
    return &added;
}

bool TEinzelEtikett::UngroupSelection()
{
    // The cast yields null unless exactly one figure is selected and that figure is a group.
    auto *single = dynamic_cast<TFigureGroup *>(SingleSelected());
    if (!single) {
        Beep();
        return false;
    }
    const QByteArray before = m_undo.UndoSuppressed ? QByteArray() : DesignRecord();
    const int index = m_figures.IndexOf(single);
    ClearSelection();
    std::unique_ptr<TFigure> owner = m_figures.Take(index);
    // The static_cast is valid because the dynamic_cast above confirmed the type.
    std::unique_ptr<TFigureGroup> group(static_cast<TFigureGroup *>(owner.release()));
    group->Invalidate();
    auto item = std::make_unique<TNZUndoGroupToSelectionItem>(
        GetText(QStringLiteral("IDS_UNDOUNGROUP")), std::move(group), index);
    TFigureGroup &dissolved = *item->Group();
    // Children are taken from the front and inserted at consecutive places from the group's old
    // index. Three children of a group at 2, for example, land at 2, 3 and 4, each one selected.
    for (int place = index; !dissolved.Children.IsEmpty(); ++place) {
        const QString text = dissolved.Children.Text(0);
        TFigure &child = *dissolved.Children.Figure(0);
        item->AddChild(child, text);
        m_figures.Insert(place, dissolved.Children.Take(0), QString::number(place));
        SelectIndex(place);
    }
    // The item keeps the emptied group for undo (or frees it when undo is
    // suppressed).
    m_undo.Push(std::move(item), before);
    SetModified();
    ShowTrackers(1);
    return true;
}

// --- clipboard --------------------------------------------------------------------------

bool TEinzelEtikett::Copy(FigureClipboard &clipboard)
{
    if (m_selection.empty()) {
        Beep();
        return false;
    }
    const WaitCursor wait;
    return clipboard.CopySelection(*this);
}

bool TEinzelEtikett::Cut(FigureClipboard &clipboard)
{
    // Deletion happens only after the copy succeeds, since && stops on the first false.
    return Copy(clipboard) && DeleteSelection();
}

bool TEinzelEtikett::Paste(FigureClipboard &clipboard)
{
    const int steps = m_undo.Count();
    m_undo.PushCreate(GetText(QStringLiteral("IDS_UNDOPASTE")));
    bool pasted = false;
    {
        // Suppression keeps the figures that the paste adds from recording steps of their own
        // beyond the one PushCreate added.
        const UndoSuppression suppressed(*this);
        pasted = clipboard.Paste(*this);
    }
    if (!pasted) {
        // Nothing came in: no step to undo.
        if (m_undo.Count() > steps)
            m_undo.DropTop();
        return false;
    }
    SetModified();
    return true;
}

// --- copies of another design ---------------------------------------------------------

void TEinzelEtikett::CopyFiguresFrom(const TEinzelEtikett &source)
{
    // Copying a design into itself is skipped, since the loop would add to the list it reads.
    if (&source == this)
        return;
    for (const TFigure *figure : source.m_figures.Figures()) {
        // Each copy is made for this design, and a null result is skipped.
        if (std::unique_ptr<TFigure> copy = figure->CloneFor(this))
            m_figures.Add(std::move(copy));
    }
    // The design is marked modified whenever the source holds figures, even if none could be
    // copied.
    if (!source.m_figures.IsEmpty())
        SetModified();
}
