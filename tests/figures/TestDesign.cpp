/*
 * Provides the smallest host the figures and the undo stack can run against. It keeps a figure
 * list, a selection vector kept in step with each figure's own selected flag, an undo stack and,
 * when asked for, a live view. The view's paint handler clears the visible area to white, draws
 * every figure, then paints every tracker. DeleteSelection, GroupSelection and Ungroup move figure
 * ownership between the list, groups and undo items, and push exactly one undo item per command.
 */
#include "TestDesign.h"

#include "core/view/PYWindow.h"
#include "figures/FigureGroup.h"

#include <algorithm>

TestDesign::TestDesign(bool withView)
{
    // Without a view m_view stays null, and InvalidateView checks for that before touching it.
    if (!withView)
        return;
    m_view = std::make_unique<TPYWindow>();
    m_view->resize(600, 400);
    m_view->SetTemplateWidth(120);
    m_view->SetTemplateHeight(80);
    // Figures are drawn in a first pass and trackers in a second, so no later figure can paint
    // over an earlier figure's tracker.
    QObject::connect(m_view.get(), &TPYWindow::OnPaint, [this](TScaleCanvas &canvas) {
        const QRect r = canvas.VisibleRect();
        // The fill rectangle is one pixel wider and taller than the visible rectangle.
        canvas.Canvas()->FillRect(QRect(r.left(), r.top(), r.width() + 1, r.height() + 1), TBrush(clWhite));
        for (TFigure *figure : List.Figures())
            figure->Draw(canvas, DrawTarget::Screen);
        for (TFigure *figure : List.Figures())
            figure->PaintTracker();
    });
}

// Figures go before the view they refer to.
TestDesign::~TestDesign()
{
    // Members are destroyed in reverse order of declaration, so m_view, declared last, would go
    // before List; the destructor body runs before any member is destroyed.
    List.Clear();
}

void TestDesign::ClearSelection()
{
    // Each figure's flag is cleared before the vector is emptied, so no figure stays marked as
    // selected without being listed in Selected.
    for (TFigure *figure : Selected)
        figure->Deselect();
    Selected.clear();
}

void TestDesign::SelectFigure(TFigure &figure)
{
    figure.Select();
    // Selecting a figure twice keeps a single entry, and the order of first selection is kept;
    // tracker presses depend on that order.
    if (std::find(Selected.begin(), Selected.end(), &figure) == Selected.end())
        Selected.push_back(&figure);
}

void TestDesign::InvalidateView()
{
    if (m_view)
        m_view->viewport()->update();
}

TFigure &TestDesign::AddFigure(std::unique_ptr<TFigure> figure)
{
    // The reference is taken before the move, because figure is empty once List owns the object.
    TFigure &added = *figure;
    List.Add(std::move(figure));
    return added;
}

void TestDesign::DeleteSelection()
{
    auto item = std::make_unique<TNZUndoDeleteItem>(QStringLiteral("Delete"));
    // In list order, each removal shifting the ones after it.
    std::vector<TFigure *> doomed = Selected;
    // Indices are looked up again after each removal, so selecting ids 6, 1 and 4 of seven records
    // 1, 3 and 4.
    std::sort(doomed.begin(), doomed.end(),
        [this](TFigure *a, TFigure *b) { return List.IndexOf(a) < List.IndexOf(b); });
    // Cleared before any figure is taken, so Selected never holds pointers to figures the undo
    // item now owns.
    ClearSelection();
    for (TFigure *figure : doomed) {
        const int index = List.IndexOf(figure);
        item->Add(List.Take(index), index);
    }
    Undo.Push(std::move(item));
}

TFigureGroup &TestDesign::GroupSelection()
{
    std::vector<TFigure *> members = Selected;
    std::sort(members.begin(), members.end(),
        [this](TFigure *a, TFigure *b) { return List.IndexOf(a) < List.IndexOf(b); });
    ClearSelection();
    auto group = std::make_unique<TFigureGroup>(this);
    // The bounding box is the union of the members' edges. With CountedBox ids 1 and 3 (centres x
    // 10 and 30, size 5), it spans 7.5..32.5 by 7.5..12.5, giving a group centred at (20, 10) that
    // is 25 wide and 5 high.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (TFigure *member : members) {
        left = std::min(left, member->GetLeft());
        top = std::min(top, member->GetTop());
        right = std::max(right, member->GetRight());
        bottom = std::max(bottom, member->GetBottom());
    }
    group->SetCenterX((left + right) / 2);
    group->SetCenterY((top + bottom) / 2);
    group->SetWidth(right - left);
    group->SetHeight(bottom - top);
    auto item = std::make_unique<TNZUndoSelectionToGroupItem>(QStringLiteral("Group"), *group);
    // Former indices are those before any member left the list.
    for (TFigure *member : members)
        item->Add(*member, List.IndexOf(member));
    // Members leave in list order and are named by the running child count "0", "1", and so on, so
    // child 0 is the member that stood lowest in the list.
    for (TFigure *member : members)
        group->Children.Add(List.Take(member), QString::number(group->Children.Count()));
    TFigureGroup &added = *group;
    List.Add(std::move(group));
    Undo.Push(std::move(item));
    SelectFigure(added);
    return added;
}

void TestDesign::Ungroup(TFigureGroup &group)
{
    ClearSelection();
    const int index = List.IndexOf(&group);
    std::unique_ptr<TFigure> owner = List.Take(index);
    // The cast relies on the figure at index being the group passed in; from here the undo item
    // owns it.
    std::unique_ptr<TFigureGroup> taken(static_cast<TFigureGroup *>(owner.release()));
    auto item
        = std::make_unique<TNZUndoGroupToSelectionItem>(QStringLiteral("Ungroup"), std::move(taken), index);
    // The group stays alive inside the undo item, so this reference is still valid while its
    // children are moved out.
    TFigureGroup &dissolved = *item->Group();
    while (!dissolved.Children.IsEmpty()) {
        const QString text = dissolved.Children.Text(0);
        TFigure &child = *dissolved.Children.Figure(0);
        item->AddChild(child, text);
        // Selected was emptied above and grows by one with each child, so the children land at
        // index, index + 1, and so on, in their group order, where the group stood.
        List.Insert(index + (int(Selected.size())), dissolved.Children.Take(0), text);
        SelectFigure(child);
    }
    Undo.Push(std::move(item));
}
