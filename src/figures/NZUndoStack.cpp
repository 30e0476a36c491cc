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

void TNZUndoStack::PushProperty(const QString &caption)
{
    if (UndoSuppressed)
        return;
    auto item = std::make_unique<TNZUndoPropertyItem>(caption);
    for (TFigure *figure : m_design.Selection())
        item->Add(*figure);
    m_items.push_back(std::move(item));
    m_design.RefreshTools();
}

void TNZUndoStack::PushCreate(const QString &caption)
{
    if (UndoSuppressed)
        return;
    m_items.push_back(std::make_unique<TNZUndoCreateItem>(caption, m_design.Figures().Count()));
    m_design.RefreshTools();
}

void TNZUndoStack::PushOrder(const QString &caption)
{
    if (UndoSuppressed)
        return;
    m_items.push_back(std::make_unique<TNZUndoSchichtenItem>(caption, m_design.Figures().Figures()));
    m_design.RefreshTools();
}

void TNZUndoStack::Push(std::unique_ptr<TNZUndoItem> item)
{
    if (UndoSuppressed || !item)
        return;
    m_items.push_back(std::move(item));
    m_design.RefreshTools();
}

void TNZUndoStack::DropTop()
{
    if (m_items.empty())
        return;
    m_items.pop_back();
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
    item->Undo(m_design);
    m_design.RefreshTools();
}
