#pragma once

#include <QByteArray>

#include <vector>

class TFigure;
class TFigureList;

// What undo needs of the design it belongs to: the figure list in z-order,
// the selection, and ways to redraw. The design document implements it.
class UndoDesign
{
public:
    virtual ~UndoDesign() = default;

    virtual TFigureList &Figures() = 0;
    // The selected figures in the order they were selected.
    virtual std::vector<TFigure *> Selection() const = 0;
    virtual void ClearSelection() = 0;
    virtual void SelectFigure(TFigure &figure) = 0;
    // Shows the trackers of the selected figures.
    virtual void ShowTrackers() = 0;
    virtual void InvalidateView() = 0;
    // The main window updates its command states (the Undo caption among them).
    virtual void RefreshTools() = 0;
    // The figures as the design file records them (in z-order, closed by the
    // end-of-list byte); empty where the design has no record, and then
    // there is no redo.
    virtual QByteArray DesignRecord() const { return {}; }
    // Replaces every figure by the figures of |record| (from DesignRecord).
    virtual void RestoreDesignRecord(const QByteArray &record) { Q_UNUSED(record); }
};
