#pragma once

#include "document/FeldListe.h"
#include "document/SuchTabelle.h"
#include "figures/FigureHost.h"
#include "figures/FigureKind.h"
#include "figures/FigureList.h"
#include "figures/NZUndoStack.h"
#include "figures/UndoDesign.h"

#include <QRect>
#include <QRectF>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class LabelDocument;
class TCustomScaler;
class TExportCanvas;
class TFigure;
class TRegionScaleCanvas;
class TScaleCanvas;
class TypedValueWriter;

// One design: the content of a label. An ordered list of figures in label
// millimetres (index 0 drawn first), the selection in the order it was made,
// the named fields, the placeholder table and the undo stack. Every editing
// command of the design window works through it.
//
// The figures it creates and holds know it as their host; without a
// document (or a document without a window) it has no view and draws only
// on the canvases it is given.
class TEinzelEtikett : public FigureHost, public UndoDesign
{
public:
    // Entries of the selection: the figure and its index in Figures plus
    // 100000 at the time it was selected, as decimal text.
    struct SelectionEntry
    {
        QString text;
        TFigure *figure = nullptr;
    };

    explicit TEinzelEtikett(LabelDocument *document = nullptr);
    ~TEinzelEtikett() override;
    TEinzelEtikett(const TEinzelEtikett &) = delete;
    TEinzelEtikett &operator=(const TEinzelEtikett &) = delete;

    LabelDocument *Document() const { return m_document; }

    quint8 TrackerState = 0;
    quint8 TrackersShown = 0;

    bool Modified() const { return m_modified; }
    // Marks the design, and the first time the document, modified.
    void SetModified();
    void ClearModified() { m_modified = false; }

    TFigureList &FigureList() { return m_figures; }
    const TFigureList &FigureList() const { return m_figures; }
    int FigureCount() const { return m_figures.Count(); }
    TFigure *FigureAt(int index) const { return m_figures.Figure(index); }

    const std::vector<SelectionEntry> &SelectionEntries() const { return m_selection; }
    int SelectionCount() const { return int(m_selection.size()); }
    // The selected figures ordered by their place in Figures (bottom first).
    std::vector<TFigure *> SelectionInZOrder() const;
    bool IsSelected(const TFigure *figure) const;
    // Number of selected figures of kind 1 to 18; 0 for other kinds.
    int KindCount(int kind) const;

    TFeldListe &FieldList() { return m_fieldList; }
    const TFeldListe &FieldList() const { return m_fieldList; }
    TSuchTabelle &SearchTable() { return m_searchTable; }
    const TSuchTabelle &SearchTable() const { return m_searchTable; }
    TNZUndoStack &UndoStack() { return m_undo; }
    bool UndoSuppressed() const { return m_undo.UndoSuppressed; }
    void SetUndoSuppressed(bool on) { m_undo.UndoSuppressed = on; }

    // --- selection ------------------------------------------------------------
    void SelectIndex(int index);
    // |position| is a place in the selection, not in Figures.
    void DeselectAt(int position);
    void ToggleIndex(int index);
    void SelectAll();
    // Toggles every figure whose device bounds lie inside |pixels|.
    void SelectInRect(const QRect &pixels);
    void SelectNext();
    void SelectPrevious();
    // 0 hides the trackers, 1 and 2 show them (2 after a change of state).
    void ShowTrackers(quint8 state);
    // 0 nothing selected, 1 one figure, 2 several.
    int SelectionKind() const;
    // The place in the selection of the last selected figure hit, or -1.
    int HitSelected(int px, int py) const;
    // The index of the topmost figure hit, or -1.
    int HitAny(int px, int py) const;

    // --- extents --------------------------------------------------------------
    QRect SelectionInvalidateRect() const;
    QRect SelectionDeviceBounds() const;
    // On |scaler|; (0, 0, 1, 1) without a selection.
    QRect SelectionScaledBounds(const TCustomScaler &scaler) const;
    // Millimetres, measured at 100 pixels per millimetre; empty without
    // figures.
    QRectF SelectionExtentMM() const;
    QRectF AllExtentMM() const;

    // --- figures --------------------------------------------------------------
    // Records a creation step, appends the figure and, when |selectIt|,
    // makes it the only selected figure. Returns the figure.
    TFigure &AddFigure(std::unique_ptr<TFigure> figure, bool selectIt);

    // --- drawing --------------------------------------------------------------
    void PaintAll();
    void PaintTrackers();
    // Stop early once the canvas reports the job aborted.
    void PrintAll(TRegionScaleCanvas &canvas);
    void PrintSelected(TRegionScaleCanvas &canvas);
    void ExportSelected(TExportCanvas &canvas);
    void DrawSelectionOutlines(TScaleCanvas &canvas);
    // Silver outlines; the pen is black again afterwards.
    void DrawAllOutlines(TScaleCanvas &canvas);
    void RenderAll(TScaleCanvas &canvas);

    // --- persistence ----------------------------------------------------------
    void SaveSelected(TypedValueWriter &filer) const;
    void SaveAll(TypedValueWriter &filer) const;

    // --- FigureHost -----------------------------------------------------------
    TPYWindow *View() const override;
    void PushUndoProperty(const QString &caption) override;
    bool LabelClipActive() const override;
    QList<Region> ScreenClipRegions() const override;

    // --- UndoDesign -----------------------------------------------------------
    TFigureList &Figures() override { return m_figures; }
    std::vector<TFigure *> Selection() const override;
    void ClearSelection() override;
    void SelectFigure(TFigure &figure) override;
    void ShowTrackers() override { ShowTrackers(1); }
    void InvalidateView() override;
    void RefreshTools() override;

    // Reverts the top undo step (the selection is cleared first).
    void Undo();
    bool CanUndo() const { return !m_undo.IsEmpty(); }
    // "Undo" and, with a step on the stack, " - " and its caption.
    QString UndoMenuCaption() const;

protected:
    // Forgets the selection entries without touching the figures (used
    // when the figures themselves are about to go).
    void DropSelectionEntries();
    void SelectArrowTool();

private:
    void CountKind(const TFigure &figure, int delta);

    LabelDocument *m_document = nullptr;
    bool m_modified = false;
    TFigureList m_figures;
    std::vector<SelectionEntry> m_selection;
    std::array<int, kFigureKindCount> m_kindCounts {};
    TFeldListe m_fieldList;
    TSuchTabelle m_searchTable;
    TNZUndoStack m_undo { *this };
};
