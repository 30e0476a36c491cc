#pragma once

#include "document/AlignFlags.h"
#include "document/FeldListe.h"
#include "document/SuchTabelle.h"
#include "figures/DrawContext.h"
#include "figures/FigureHost.h"
#include "figures/FigureKind.h"
#include "figures/FigureList.h"
#include "figures/NZUndoStack.h"
#include "figures/UndoDesign.h"
#include "platform/Color.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

class DesignDialogs;
class DocumentView;
class FigureClipboard;
class LabelDocument;
class QSettings;
class TCustomScaler;
class TFigureGroup;
class TFillData;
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

    LabelDocument *OwnerDocument() const { return m_document; }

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

    // --- capabilities (which commands the selection offers) --------------------
    bool HasPen() const;
    bool CanFill() const;
    bool HasFont() const;
    bool HasTextAlign() const;
    bool HasEditableText() const;
    // Exactly one figure with a properties dialog of its own.
    bool HasPropertiesDialog() const;
    // Exactly one field text.
    bool HasSingleFieldText() const;
    bool CanGroup() const { return SelectionCount() > 1; }
    // Exactly one figure, a group.
    bool CanUngroup() const;

    // --- property commands --------------------------------------------------------
    // Each applies to every selected figure under one undo step. When no
    // figure takes the value they beep and leave no step; otherwise the
    // design is modified. True when a figure took it.
    bool SetSelectionPenColor(TColor color);
    bool SetSelectionPenWidth(float widthMM);
    bool SetSelectionFillColor(TColor color);
    bool SetSelectionFillStyle(int style);
    bool SetSelectionFill(const TFillData &fill);
    bool SetSelectionFontName(const QString &name);
    bool SetSelectionFontSize(int points);
    bool SetSelectionFontStyle(int styleSet);
    bool SetSelectionFontColor(TColor color);
    bool SetSelectionTextAlign(int horizontal, int vertical);

    // --- dialog commands ------------------------------------------------------------
    // Each beeps without a suitable selection, records its step before it
    // asks and drops it again when the user cancels. True when applied.
    bool EditSelectionFill(DesignDialogs &dialogs);
    bool EditSelectionPenWidth(DesignDialogs &dialogs);
    bool EditSelectionPenColor(DesignDialogs &dialogs);
    bool EditSelectionFont(DesignDialogs &dialogs);
    bool EditSelectionTextAlign(DesignDialogs &dialogs);
    bool EditSelectionText(DesignDialogs &dialogs);
    bool EditSelectionField(DesignDialogs &dialogs);
    bool EditSelectionPosition(DesignDialogs &dialogs);
    bool EditSelectionProperties(DesignDialogs &dialogs);
    // "Elemente ausrichten", then AlignSelection with the chosen flags.
    bool EditSelectionAlignment(DesignDialogs &dialogs);
    // What the align dialog may offer for the current selection.
    AlignOffer AlignmentOffer() const;

    // --- geometry of the selection ------------------------------------------------
    // Each hides the trackers, records one step, changes every selected
    // figure and shows the trackers again; false without a selection.
    bool MoveSelectionPixels(QPoint newPoint, QPoint oldPoint);
    // Every selected figure's centre goes to (x, y) mm.
    bool PlaceSelection(double x, double y);
    // True when every figure lies inside a label of |width| x |height| mm.
    bool FitsInto(double width, double height) const;
    // After a change of stock: every figure scaled about the label's centre
    // from the old label's size to the new one's, as one undo step.
    bool FitToLabel(QSizeF oldLabel, QSizeF newLabel);
    bool MoveSelection(double dx, double dy);
    bool RotateSelection(double degrees);
    bool ResizeSelection(double dw, double dh);
    // The arrow keys of the design window: plain they move by the grid step,
    // with Ctrl they turn (up/down by the angle step, left/right by 15
    // degrees), with Shift they resize by the grid step. False for other
    // keys or without a selection.
    bool KeyboardCommand(int key, Qt::KeyboardModifiers modifiers);

    // --- stacking order ---------------------------------------------------------------
    // Each records the order first; nothing happens without a selection. A
    // block of selected figures already at the top (bottom) stays in place.
    void SelectionOneUp();
    void SelectionToFront();
    void SelectionOneDown();
    void SelectionToBack();

    // --- structure --------------------------------------------------------------------
    // Removes the selected figures into one undo step; beeps without a
    // selection.
    bool DeleteSelection();
    // Clones of the selected figures on top, selected instead of them.
    bool DuplicateSelection();
    // The selected figures (at least two) become one group just above the
    // topmost of them; beeps and answers null otherwise.
    TFigureGroup *GroupSelection();
    // The single selected group gives its children back in its place.
    bool UngroupSelection();
    // Aligns and distributes the selection by AlignFlag bits on the visible
    // edges of its figures.
    bool AlignSelection(int flags);

    // --- rings of CD sheets -------------------------------------------------------------
    // The stock's ring centres (mm), top ring first; none for other stocks.
    QList<QPointF> RingCentres() const;
    // Moves (or copies, then moves the copies) the selection from the ring
    // nearest its centre onto |ring|. False without rings or selection.
    bool MoveSelectionToRing(int ring);
    bool CopySelectionToRing(int ring);
    // Every selected figure's centre onto the ring's centre, or the label's.
    bool CentreSelectionOnRing(int ring);
    bool CentreSelectionOnLabel();

    // --- clipboard ----------------------------------------------------------------------
    // Beep without a selection.
    bool Copy(FigureClipboard &clipboard);
    bool Cut(FigureClipboard &clipboard);
    // One undo step for everything pasted.
    bool Paste(FigureClipboard &clipboard);

    // --- fields ---------------------------------------------------------------------------
    // The field names editor; the design is modified and the window's field
    // panel follows however the dialog closes.
    void EditFieldList(DesignDialogs &dialogs);
    // Redraws the field texts showing |id| (all field texts when empty).
    void FieldChanged(const QString &id);
    // The choices of "Feldtyp wechseln": every field's name, in list order.
    QStringList FieldTypeNames() const;
    // The single selected field text shows the field at |fieldIndex|.
    bool ChangeFieldType(int fieldIndex);

    // --- templates and copies -------------------------------------------------------------
    // Section "Template" (label size, orientation, number of rich texts)
    // and one section "Fig<n>" per rich-text figure.
    void WriteTemplateInfo(QSettings &ini) const;
    // Appends copies of all of |source|'s figures, belonging to this design.
    void CopyFiguresFrom(const TEinzelEtikett &source);

    // The label area figures are aligned on: the document's design size, or
    // the default stock's without a document.
    QSizeF DesignSize() const;

    // --- drawing --------------------------------------------------------------
    // Every figure from the bottom up in |context|.
    void DrawFigures(TScaleCanvas &canvas, const DrawContext &context);
    // The context of |target| on |canvas| for this design's figures.
    DrawContext ContextFor(DrawTarget target, const TScaleCanvas &canvas) const;
    // On the view's canvas; the view shows its progress after each figure.
    void PaintAll(TScaleCanvas &canvas);
    void PaintTrackers();
    // Stop early once the canvas reports the job aborted.
    void PrintAll(TRegionScaleCanvas &canvas);
    void PrintSelected(TRegionScaleCanvas &canvas);
    void ExportSelected(TExportCanvas &canvas);
    // With the canvas's current pen.
    void DrawSelectionOutlines(TScaleCanvas &canvas);
    // Silver outlines; the pen is black again afterwards.
    void DrawAllOutlines(TScaleCanvas &canvas);
    void RenderAll(TScaleCanvas &canvas);

    // --- persistence ----------------------------------------------------------
    void SaveSelected(TypedValueWriter &filer) const;
    void SaveAll(TypedValueWriter &filer) const;

    // --- FigureHost -----------------------------------------------------------
    TPYWindow *View() const override;
    const TScaleCanvas *ScreenMapping() const override;
    void AreaChanged(const QRect &pixels) override;
    void PushUndoProperty(const QString &caption) override;
    bool LabelClipActive() const override;
    QList<Region> ScreenClipRegions() const override;
    const TSuchTabelle *Placeholders() const override { return &m_searchTable; }
    // The steps of the document's window.
    const GridSteps &Steps() const override;

    // --- UndoDesign -----------------------------------------------------------
    TFigureList &Figures() override { return m_figures; }
    std::vector<TFigure *> Selection() const override;
    void ClearSelection() override;
    void SelectFigure(TFigure &figure) override;
    void ShowTrackers() override { ShowTrackers(1); }
    void InvalidateView() override;
    void RefreshTools() override;
    QByteArray DesignRecord() const override;
    void RestoreDesignRecord(const QByteArray &record) override;

    // Reverts the top undo step (the selection is cleared first).
    void Undo();
    bool CanUndo() const { return !m_undo.IsEmpty(); }
    // "Undo" and, with a step on the stack, " - " and its caption.
    QString UndoMenuCaption() const;
    // Brings back the step undone last (the selection is cleared first).
    void Redo();
    bool CanRedo() const { return m_undo.CanRedo(); }
    // "Redo" and, with a step to bring back, " - " and its caption.
    QString RedoMenuCaption() const;

protected:
    // Tells the user (through the window) a command found nothing to act on.
    virtual void Beep() const;

    // Forgets the selection entries without touching the figures (used
    // when the figures themselves are about to go).
    void DropSelectionEntries();
    void SelectArrowTool();

private:
    // The window showing the document, or null.
    DocumentView *Window() const;
    void CountKind(const TFigure &figure, int delta);
    bool SelectionHasKind(std::initializer_list<int> kinds) const;
    // The single selected figure, or null.
    TFigure *SingleSelected() const;
    // Indices in Figures of the selected figures, ascending.
    std::vector<int> SelectedIndices() const;
    // Selection texts follow the figures' places after a change of order.
    void RenumberSelection();
    template<typename Apply> bool ApplyProperty(const char *captionKey, Apply apply);
    template<typename Change> bool ChangeGeometry(const char *captionKey, Change change);
    // Records a property step and runs |ask|; drops the step when it
    // answers false.
    template<typename Ask> bool RunDialogStep(const char *captionKey, Ask ask);
    void ApplyOrder(const std::vector<TFigure *> &order);
    // Records an order step and applies the order |reorder| makes.
    template<typename Reorder> void ReorderSelection(const char *captionKey, Reorder reorder);
    // Runs |edit| on the single selected figure when |offered| (else beeps)
    // as one property step; the figure is redrawn when it changed.
    template<typename Edit> bool EditSingleFigure(const char *captionKey, bool offered, Edit edit);

    LabelDocument *m_document = nullptr;
    bool m_modified = false;
    TFigureList m_figures;
    std::vector<SelectionEntry> m_selection;
    std::array<int, kFigureKindCount> m_kindCounts {};
    TFeldListe m_fieldList;
    TSuchTabelle m_searchTable;
    TNZUndoStack m_undo { *this };
};
