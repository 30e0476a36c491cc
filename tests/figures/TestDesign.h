#pragma once

#include "figures/FigureHost.h"
#include "figures/FigureList.h"
#include "figures/NZUndoStack.h"
#include "figures/UndoDesign.h"

#include <memory>
#include <vector>

class TFigureGroup;
class TPYWindow;

// The smallest design the figures and undo need: a figure list, a selection,
// an undo stack and, when asked for, a real design view 600 x 400 pixels that
// paints the figures and the trackers of the selected ones.
class TestDesign : public FigureHost, public UndoDesign
{
public:
    explicit TestDesign(bool withView);
    ~TestDesign() override;

    // FigureHost
    TPYWindow *View() const override { return m_view.get(); }
    const TScaleCanvas *ScreenMapping() const override;
    void AreaChanged(const QRect &pixels) override;
    void PushUndoProperty(const QString &caption) override { Undo.PushProperty(caption); }
    bool LabelClipActive() const override { return ClipActive; }
    QList<Region> ScreenClipRegions() const override { return ClipRegions; }

    // UndoDesign
    TFigureList &Figures() override { return List; }
    std::vector<TFigure *> Selection() const override { return Selected; }
    void ClearSelection() override;
    void SelectFigure(TFigure &figure) override;
    void ShowTrackers() override { }
    void InvalidateView() override;
    void RefreshTools() override { ++ToolRefreshes; }

    // Commands as the design window runs them.
    TFigure &AddFigure(std::unique_ptr<TFigure> figure);
    void DeleteSelection();
    TFigureGroup &GroupSelection();
    void Ungroup(TFigureGroup &group);

    TFigureList List;
    std::vector<TFigure *> Selected;
    TNZUndoStack Undo { *this };
    bool ClipActive = false;
    QList<Region> ClipRegions;
    int ToolRefreshes = 0;

private:
    std::unique_ptr<TPYWindow> m_view;
};
