#pragma once

#include "figures/NZUndoItems.h"

#include <memory>
#include <vector>

class UndoDesign;

// A design's undo stack: no redo, no depth limit, no merging of steps. It
// lives as long as the design and is not cleared by saving.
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
    // Removes the top step: the command changed nothing after all.
    void DropTop();

    bool IsEmpty() const { return m_items.empty(); }
    int Count() const { return int(m_items.size()); }
    // The top step's caption; empty when the stack is empty.
    QString TopCaption() const;
    TNZUndoItem *Top() const { return m_items.empty() ? nullptr : m_items.back().get(); }

    // Reverts and drops the top step; nothing on an empty stack.
    void Undo();

private:
    UndoDesign &m_design;
    std::vector<std::unique_ptr<TNZUndoItem>> m_items;
};
