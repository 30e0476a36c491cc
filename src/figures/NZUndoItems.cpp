/*
 * Undo steps for a design's figure list. Property steps keep stream snapshots of figures and read
 * them back. Create steps remove the figures added after a saved count, and order steps reapply a
 * saved z-order. Delete steps own removed figures and reinsert them. Group steps move children
 * between a group and the design's list. Most steps clear the selection first, select each figure
 * they restore, and end by showing the trackers.
 */
#include "figures/NZUndoItems.h"

#include "core/stream/StreamError.h"
#include "figures/FigureGroup.h"
#include "figures/FigureList.h"
#include "figures/UndoDesign.h"

#include <QBuffer>

#include <algorithm>

// --- property ----------------------------------------------------------------

void TNZUndoPropertyItem::Add(TFigure &figure)
{
    TNZUndoFigureData record;
    record.Figure = &figure;
    // The buffer writes straight into the record's Snapshot byte array.
    QBuffer buffer(&record.Snapshot);
    buffer.open(QIODevice::WriteOnly);
    figure.WriteToStream(buffer);
    Records.push_back(std::move(record));
}

void TNZUndoPropertyItem::Undo(UndoDesign &design)
{
    design.ClearSelection();
    for (TNZUndoFigureData &record : Records) {
        // Figures no longer in the design (deleted, grouped) are skipped.
        if (!design.Figures().Contains(record.Figure))
            continue;
        QBuffer buffer(&record.Snapshot);
        buffer.open(QIODevice::ReadOnly);
        // Invalidating before and after the read repaints both the old and the restored extent.
        record.Figure->Invalidate();
        try {
            record.Figure->ReadFromStream(buffer);
        } catch (const StreamError &) {
            // A snapshot that no longer fits its figure (a group whose children
            // changed) leaves that figure as it is.
        }
        design.SelectFigure(*record.Figure);
        record.Figure->Invalidate();
    }
    design.ShowTrackers();
}

// --- create ------------------------------------------------------------------------

void TNZUndoCreateItem::Undo(UndoDesign &design)
{
    design.ClearSelection();
    TFigureList &figures = design.Figures();
    // Takes figures from the back down to index Count. For example, Count 3 with 5 figures takes
    // index 4, then 3. A negative Count takes them all.
    for (int i = figures.Count() - 1; i >= std::max(Count, 0); --i) {
        figures.Figure(i)->Invalidate();
        figures.Take(i);
    }
}

// --- order ---------------------------------------------------------------------------

void TNZUndoSchichtenItem::Undo(UndoDesign &design)
{
    // Order holds raw pointers, which are used as they stand for the figures in the list.
    design.Figures().Reorder(Order);
    design.InvalidateView();
}

// --- delete ----------------------------------------------------------------------------

TNZUndoDeleteItem::~TNZUndoDeleteItem() = default;

void TNZUndoDeleteItem::Add(std::unique_ptr<TFigure> figure, int index)
{
    if (figure)
        m_records.emplace_back(std::move(figure), index);
}

void TNZUndoDeleteItem::Undo(UndoDesign &design)
{
    design.ClearSelection();
    // In reverse order of removal, so each figure returns to its index.
    while (!m_records.empty()) {
        // The back of the vector is the latest removal, so it is reinserted first.
        auto [figure, index] = std::move(m_records.back());
        m_records.pop_back();
        // The reference is taken before ownership moves into the list.
        TFigure &restored = *figure;
        design.Figures().Insert(index, std::move(figure), QString::number(index));
        restored.Invalidate();
        design.SelectFigure(restored);
    }
    design.ShowTrackers();
}

// --- group ---------------------------------------------------------------------------------

void TNZUndoSelectionToGroupItem::Add(TFigure &child, int formerIndex)
{
    Records.emplace_back(&child, formerIndex);
}

void TNZUndoSelectionToGroupItem::Undo(UndoDesign &design)
{
    design.ClearSelection();
    // When the group is no longer in the design, nothing is undone and the records stay.
    std::unique_ptr<TFigure> groupOwner = design.Figures().Take(Group);
    if (!groupOwner)
        return;
    groupOwner->Invalidate();
    TFigureList &children = Group->Children;
    // Ascending former indices let each insert land at its old place. For example, children from 1
    // and 3 go back to 1 first, then to 3.
    std::sort(
        Records.begin(), Records.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    for (const auto &[child, index] : Records) {
        // Children that have already left the group are skipped.
        std::unique_ptr<TFigure> owned = children.Take(child);
        if (!owned)
            continue;
        design.Figures().Insert(index, std::move(owned), QString::number(index));
        child->Invalidate();
        design.SelectFigure(*child);
    }
    // Children the records do not name would otherwise go with the group.
    while (!children.IsEmpty()) {
        TFigure &child = *children.Figure(0);
        // Unnamed children are appended at the end of the design's list.
        design.Figures().Add(children.Take(0));
        design.SelectFigure(child);
    }
    Records.clear();
    // The emptied group is destroyed with groupOwner when Undo returns, so Group is cleared here.
    Group = nullptr;
    design.ShowTrackers();
}

// --- ungroup ---------------------------------------------------------------------------------

TNZUndoGroupToSelectionItem::TNZUndoGroupToSelectionItem(
    QString caption, std::unique_ptr<TFigureGroup> group, int index)
    : TNZUndoItem(std::move(caption))
    , Index(index)
    , m_group(std::move(group))
{ }

// The children belong to the design; the group goes with the item.
TNZUndoGroupToSelectionItem::~TNZUndoGroupToSelectionItem() = default;

void TNZUndoGroupToSelectionItem::AddChild(TFigure &child, const QString &entryText)
{
    m_children.emplace_back(&child, entryText);
}

void TNZUndoGroupToSelectionItem::Undo(UndoDesign &design)
{
    // A second undo finds the group already handed back to the design and does nothing.
    if (!m_group)
        return;
    design.ClearSelection();
    for (const auto &[child, text] : m_children) {
        // Children no longer in the design are skipped; the others return with their entry texts.
        if (std::unique_ptr<TFigure> owned = design.Figures().Take(child)) {
            owned->Invalidate();
            m_group->Children.Add(std::move(owned), text);
        }
    }
    m_children.clear();
    // The reference is taken before ownership of the group moves into the list.
    TFigureGroup &group = *m_group;
    design.Figures().Insert(Index, std::move(m_group), QString::number(Index));
    group.Invalidate();
    design.SelectFigure(group);
    design.ShowTrackers();
}

void TNZUndoRecordItem::Undo(UndoDesign &design)
{
    // Restores the whole design as it was before the redone step, without using figure pointers.
    design.RestoreDesignRecord(DesignBefore);
}
