/*
 * Keeps one design's undo items and a list of redo records. Each push stores the design's record
 * from before the step and sets the redo list aside. Each undo saves the record from after the
 * step as a redo step. A redo rebuilds the design from a record, which makes every older item's
 * figure pointers stale. From then on, undo restores those items' saved records instead of running
 * them. UndoSuppressed blocks every push.
 */
#include "figures/NZUndoStack.h"

#include "figures/FigureList.h"
#include "figures/UndoDesign.h"

TNZUndoStack::TNZUndoStack(UndoDesign &design)
    : m_design(design)
{ }

// Items go from the top down, each with its own ownership rule.
TNZUndoStack::~TNZUndoStack()
{
    while (!m_items.empty())
        m_items.pop_back();
}

void TNZUndoStack::PushItem(std::unique_ptr<TNZUndoItem> item, QByteArray before)
{
    item->DesignBefore = std::move(before);
    m_items.push_back(std::move(item));
    // The redo list is set aside rather than dropped, so DropTop can bring it back if this push is
    // withdrawn.
    m_redoBeforeTop = std::move(m_redo);
    m_redo.clear();
    m_design.RefreshTools();
}

void TNZUndoStack::PushProperty(const QString &caption)
{
    if (UndoSuppressed)
        return;
    auto item = std::make_unique<TNZUndoPropertyItem>(caption);
    // One snapshot per selected figure; an empty selection gives an item with no records.
    for (TFigure *figure : m_design.Selection())
        item->Add(*figure);
    PushItem(std::move(item), m_design.DesignRecord());
}

void TNZUndoStack::PushCreate(const QString &caption)
{
    if (UndoSuppressed)
        return;
    // The current count is taken, so undo removes exactly the figures the command appends.
    PushItem(std::make_unique<TNZUndoCreateItem>(caption, m_design.Figures().Count()), m_design.DesignRecord());
}

void TNZUndoStack::PushOrder(const QString &caption)
{
    if (UndoSuppressed)
        return;
    PushItem(
        std::make_unique<TNZUndoSchichtenItem>(caption, m_design.Figures().Figures()), m_design.DesignRecord());
}

void TNZUndoStack::Push(std::unique_ptr<TNZUndoItem> item)
{
    // With no record before, the item cannot be undone once its pointers go stale, and Undo then
    // clears the stack.
    Push(std::move(item), QByteArray());
}

void TNZUndoStack::Push(std::unique_ptr<TNZUndoItem> item, QByteArray before)
{
    if (UndoSuppressed || !item)
        return;
    PushItem(std::move(item), std::move(before));
}

void TNZUndoStack::DropTop()
{
    if (m_items.empty())
        return;
    m_items.pop_back();
    // The set-aside redo list returns only if nothing has filled the redo list since.
    if (m_redo.empty())
        m_redo = std::move(m_redoBeforeTop);
    m_redoBeforeTop.clear();
    m_design.RefreshTools();
}

QString TNZUndoStack::TopCaption() const
{
    return m_items.empty() ? QString() : m_items.back()->Caption;
}

void TNZUndoStack::Undo()
{
    if (m_items.empty())
        return;
    // Off the stack before it runs, so the step is dropped however it ends.
    std::unique_ptr<TNZUndoItem> item = std::move(m_items.back());
    m_items.pop_back();
    // Once a step is undone, the redo list of a withdrawn push can no longer come back.
    m_redoBeforeTop.clear();
    // The design's record after the step, taken before undoing, becomes the redo step.
    QByteArray after = m_design.DesignRecord();
    if (item->PointersValid) {
        item->Undo(m_design);
    } else if (!item->DesignBefore.isEmpty()) {
        m_design.RestoreDesignRecord(item->DesignBefore);
        ForgetPointers();
    } else {
        // A step of unknown origin whose figures are gone: it cannot be
        // undone, and neither can anything before it.
        m_items.clear();
        // Clearing |after| keeps this step off the redo list.
        after.clear();
    }
    if (!after.isEmpty())
        m_redo.push_back(RedoStep { item->Caption, std::move(after) });
    m_design.RefreshTools();
}

QString TNZUndoStack::RedoCaption() const
{
    return m_redo.empty() ? QString() : m_redo.back().caption;
}

void TNZUndoStack::Redo()
{
    if (m_redo.empty())
        return;
    RedoStep step = std::move(m_redo.back());
    m_redo.pop_back();
    auto item = std::make_unique<TNZUndoRecordItem>(step.caption);
    // The current record becomes what undoing this redo restores.
    item->DesignBefore = m_design.DesignRecord();
    m_design.RestoreDesignRecord(step.record);
    // This runs before the new item is pushed, so only older items are marked; the record item
    // needs no pointers anyway.
    ForgetPointers();
    m_items.push_back(std::move(item));
    m_design.RefreshTools();
}

void TNZUndoStack::ClearRedo()
{
    m_redo.clear();
    m_redoBeforeTop.clear();
}

void TNZUndoStack::ForgetPointers()
{
    for (const std::unique_ptr<TNZUndoItem> &item : m_items)
        item->PointersValid = false;
}
