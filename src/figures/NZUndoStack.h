#pragma once

#include "figures/NZUndoItems.h"

#include <memory>
#include <vector>

class UndoDesign;

// A design's undo and redo stacks: no depth limit, no merging of steps. They
// live as long as the design and are not cleared by saving.
//
// Undo reverts a step by its item; the state it reverted from goes onto the
// redo stack as the design's record. Redo rebuilds the design from that
// record and pushes a step that restores the record before it. A new step
// clears the redo stack. Every step also keeps the record before it, so that
// it can still be undone after a redo has replaced the figures it points to.
class TNZUndoStack
{
public:
    explicit TNZUndoStack(UndoDesign &design);
    ~TNZUndoStack();

    // While set, the push operations do nothing (a command that pushed its
    // own step sets it while it calls other recording commands).
    bool UndoSuppressed = false;

    // A property step: every selected figure, in selection order, with its
    // snapshot.
    void PushProperty(const QString &caption);
    // A create step holding the current number of figures.
    void PushCreate(const QString &caption);
    // An order step holding a copy of the figure list.
    void PushOrder(const QString &caption);
    // A step the command built itself (delete, group, ungroup); ignored while
    // suppressed.
    void Push(std::unique_ptr<TNZUndoItem> item);
    // The same for a step built after its change: |before| is the design's
    // record taken before the change.
    void Push(std::unique_ptr<TNZUndoItem> item, QByteArray before);
    // Removes the top step: the command changed nothing after all.
    void DropTop();

    bool IsEmpty() const { return m_items.empty(); }
    int Count() const { return int(m_items.size()); }
    // The top step's caption; empty when the stack is empty.
    QString TopCaption() const;
    TNZUndoItem *Top() const { return m_items.empty() ? nullptr : m_items.back().get(); }

    // Reverts and drops the top step; nothing on an empty stack.
    void Undo();

    bool CanRedo() const { return !m_redo.empty(); }
    // The caption of the step Redo would bring back; empty when none.
    QString RedoCaption() const;
    // Brings back the step undone last; nothing when there is none.
    void Redo();
    void ClearRedo();

private:
    struct RedoStep
    {
        QString caption;
        QByteArray record;
    };

    void PushItem(std::unique_ptr<TNZUndoItem> item, QByteArray before);
    // After the design was rebuilt from a record: no item's figures are left.
    void ForgetPointers();

    UndoDesign &m_design;
    std::vector<std::unique_ptr<TNZUndoItem>> m_items;
    std::vector<RedoStep> m_redo;
    // The redo stack a new step cleared, back if the step is dropped again.
    std::vector<RedoStep> m_redoBeforeTop;
};
