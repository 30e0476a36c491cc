#pragma once

#include "app/ChildCommandTable.h"
#include "app/CommandState.h"
#include "app/MasterFrame.h"
#include "core/localisation/TranslatableForm.h"
#include "document/DocumentView.h"
#include "document/Etikett.h"
#include "figures/FigureTools.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class DesignDialogs;
class DialogPrintChoices;
class SystemClipboard;
class LabelDocument;
class QAction;
class QFileDialog;
class QMenu;
class QPushButton;
class TEinzelEtikett;
class TFigure;
class TKVLineal;
class TPMTTabSet;
class TPYWindow;
class TScaleCanvas;
class ZoomBar;

// The window of one open document (TChild in the language tables): the
// design view between two rulers, the design tabs with their New and Delete
// buttons (or, for a one-label stock, the zoom bar) under it. Mouse and
// keyboard input on the view become selection, moving, drawing and zooming
// on the active design; the main window routes its menu commands here by
// their menu item names.
class TFieldListWidget;

class TChild : public QWidget, public TranslatableForm, public DocumentView
{
    Q_OBJECT

public:
    // Drawing tools (the tool bar's tags map onto these): TChild::ToolLine
    // is ToolLine of figures/FigureTools.h.
    using ToolId = ::ToolId;
    using enum ::ToolId;

    // What the drag of the left button does.
    enum DragModeId : int { DragNone = 0, DragRubberBand = 1, DragMove = 2, DragTracker = 4 };

    // A move starts once the mouse is this far from the press on an axis;
    // a creation drag shorter than this becomes the click default.
    static constexpr int MoveThreshold = 4;
    static constexpr int ClickDefaultSize = 100;
    static constexpr int MaxDesignNameLength = 30;
    static constexpr float ZoomToolFactor = 0.7f;
    // Printer gaps smaller than this (mm) are not shown.
    static constexpr double PrinterGapTolerance = 0.12;

    explicit TChild(MasterFrame &frame, QWidget *parent = nullptr);
    ~TChild() override;

    LabelDocument &Document() { return *m_document; }
    const LabelDocument &Document() const { return *m_document; }
    TEinzelEtikett *ActiveDesign() const;
    TEtikett &Stock();

    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &path);
    bool Named() const { return m_named; }
    void SetNamed(bool named) { m_named = named; }
    bool Modified() const;
    bool SaveCancelled() const { return m_saveCancelled; }

    // After New or Open: the view's size, the sheet-view items, the bottom
    // bar and the printer gaps follow the stock.
    void ApplyStock(const TEtikett &stock);
    // After Open: the window shows |document| (its stock and designs) as
    // loaded, unmodified.
    void ApplyLoadedDocument(std::unique_ptr<LabelDocument> document);
    // Open: reads |path| for this window and shows it; throws as
    // TEtikettFiler::LoadDocument does, the window unchanged then.
    void LoadFile(const QString &path);

    // Runs the command of the menu item |menuItemName|; false when the
    // window has no such command.
    bool RunCommand(const QString &menuItemName);
    CommandState StateOf(const QString &menuItemName) const;

    int Tool() const { return m_tool; }
    void SetTool(int tool, const QString &autoShapeClass = QString());
    QString AutoShapeClass() const { return m_autoShapeClass; }

    // The tool bar applies its values to the selection.
    void ApplyPenColor(TColor color);
    void ApplyPenWidth(float mm);
    void ApplyFillColor(TColor color);
    void ApplyFill(const TFillData &fill);
    void ApplyFontName(const QString &name);
    void ApplyFontSize(int points);
    // |set| holds the styles now on (bold 1, italic 2, underline 4),
    // |changed| names the button that toggled (bold 1, italic 2, underline 3:
    // a number, not a bit).
    void ApplyFontStyle(int set, int changed);
    void ApplyFontColor(TColor color);
    void ApplyTextAlign(int horizontal, int vertical);
    void ZoomBy(float delta);
    void SetZoomPercent(double percent);
    void Repaint();

    bool MarkOffLabels() const { return m_markOffLabels; }
    TColor GridColor() const { return m_gridColor; }
    double PrinterGapLeft() const { return m_gapLeft; }
    double PrinterGapTop() const { return m_gapTop; }
    double PrinterGapRight() const { return m_gapRight; }
    double PrinterGapBottom() const { return m_gapBottom; }
    // Recomputes the four gaps from the current printer's page.
    void UpdatePrinterGaps();

    // The stock becomes |stock| unless it has fewer positions than the
    // document has designs (the user is told); false then.
    bool ChangeStock(const TEtikett &stock);
    // Prints the document through the print dialogs.
    void Print();

    // Save and Save as; false when the document was not written.
    bool Save();
    bool SaveAs();
    // The close query: true when the window may close.
    bool CanClose();

    // The design tabs' part of the window, for the main window and tests.
    TPYWindow &DesignView() const { return *m_view; }
    TPMTTabSet &DesignTabs() const { return *m_tabs; }
    QPushButton &NewDesignButton() const { return *m_newButton; }
    QPushButton &DeleteDesignButton() const { return *m_deleteButton; }
    ZoomBar &BottomZoomBar() const { return *m_zoomBar; }
    TKVLineal &HorizontalRuler() const { return *m_rulerH; }
    TKVLineal &VerticalRuler() const { return *m_rulerV; }

    // Design commands (also behind the buttons and the tab menu).
    void NewDesign();
    void DeleteDesign();
    void RenameDesign();
    // Stores |name| trimmed and cut to MaxDesignNameLength as the active
    // design's name.
    void SetActiveDesignName(const QString &name);
    void MoveDesignTab(int delta);
    void SelectDesign(int index);

    // The dialogs the design's commands ask through (modal dialogs over the
    // window unless replaced, as tests do).
    void SetDesignDialogs(std::unique_ptr<DesignDialogs> dialogs);

    // Hooks tests and the main window replace: questions and inputs.
    std::function<int(const QString &text, int buttons)> AskQuestion;
    std::function<QString(const QString &title, const QString &prompt, const QString &value, bool *ok)>
        AskText;
    std::function<QString(const QString &title, const QString &directory, const QString &filter)>
        AskSaveFileName;
    // The clip-art file to insert; the clip-art browser unless replaced.
    std::function<QString()> AskClipartFile;
    // Error messages; a message box unless replaced.
    std::function<void(const QString &text)> ReportError;

    // --- DocumentView ----------------------------------------------------------
    TPYWindow *View() const override;
    const TScaleCanvas *ScreenMapping() const override;
    const GridSteps &Steps() const override { return m_frame.Steps(); }
    void RepaintArea(const QRect &pixels) override;
    void ShowPaintProgress() override;
    void Beep() override;
    bool LabelClipActive() const override;
    QList<Region> ScreenClipRegions() const override;
    void RefreshTools() override;
    void SelectArrowTool() override;
    void DocumentModified() override;
    void FieldListChanged() override;
    const TFillData &CurrentFill() const override;
    TColor CurrentPenColor() const override;

    void AfterTranslate() override;

Q_SIGNALS:
    // The tab set or the active design changed (the field panel follows).
    void ActiveDesignChanged();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // Picture files dropped on the design are added as pictures; design
    // files go on to the main window, which opens them.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The left button's drag, from press to release (device pixels).
    struct DragState
    {
        bool active = false;
        int mode = DragNone;
        QPoint start;
        QPoint current;
        bool thresholdPassed = false;
        Qt::KeyboardModifiers modifiers;
    };

    void BuildControls();
    void StockChanged();
    // The field list beside the view: its names can be dragged onto the
    // sheet (ChildFieldDrop.cpp).
    void RefreshFieldPanel();
    bool FieldDropEvent(QEvent &event);
    void OpenTabMenu(int index, const QPoint &globalPosition);
    QString DefaultSaveFileName(const QString &start, const QString &filter);
    void BuildContextMenus();
    void InstallDocument(std::unique_ptr<LabelDocument> document);
    void RebuildTabs();
    void RebuildBottomBar();
    void UpdateDesignButtons();
    void UpdateRulers();
    // After every change of scale or scroll position: the rulers and the
    // selection's handles, which are kept in view pixels.
    void FollowViewChange();
    void ZoomToFigures(bool onlySelection);
    void ZoomToStockBox(const QRectF &box);
    void AfterZoom();

    void OnPaint(TScaleCanvas &canvas);
    void PaintGrid(TScaleCanvas &canvas);
    void PaintPrinterGaps(TScaleCanvas &canvas);
    void PaintCaption(TScaleCanvas &canvas);
    void PaintDragFeedback(TScaleCanvas &canvas);

    bool MousePress(QMouseEvent &event);
    bool MouseMove(QMouseEvent &event);
    bool MouseRelease(QMouseEvent &event);
    bool MouseDoubleClick(QMouseEvent &event);
    void PressSelect(QPoint p, Qt::KeyboardModifiers modifiers);
    void ReleaseSelect(QPoint p);
    void ReleaseCreate(QPoint p, Qt::KeyboardModifiers modifiers);
    void ReleaseZoom(QPoint p, Qt::KeyboardModifiers modifiers);
    QRect CreationBox(QPoint current, Qt::KeyboardModifiers modifiers) const;
    QPointF MoveOffset(QPoint current, Qt::KeyboardModifiers modifiers) const;
    void CreateFigure(const QRect &box, QPoint start, QPoint end);
    void UpdateCursor(Qt::KeyboardModifiers modifiers);
    bool ShowTrackerCursor(QPoint p);
    void OpenContextMenu(QPoint viewportPoint, bool fromKey);
    bool OnSelectionHandle(QPoint viewportPoint) const;
    bool HandleKey(QKeyEvent &event);
    bool HandleArrowKey(int key, Qt::KeyboardModifiers modifiers);
    void UpdatePopupItems();
    bool FillFieldTypeMenu();

    void RunWithRefresh(const std::function<void()> &action);
    // One entry of the command table (|popupItem| may be null).
    void AddCommand(const char *menuItem, const char *popupItem, std::function<void()> run,
        std::function<CommandState()> state = {});
    int SelectedCount() const;
    // A state enabled while the active design meets |rule|.
    std::function<CommandState()> EnabledWhen(std::function<bool(const TEinzelEtikett &)> rule) const;
    void InitCommands();
    void InitZoomCommands();
    void InitDesignCommands();
    void InitSelectionCommands();
    void WithDesign(const std::function<void(TEinzelEtikett &)> &action);
    bool MarkOffVisible() const;
    void ToggleViewFlag(bool back);
    void InitFileCommands();
    void ShowError(const QString &text);
    SystemClipboard &Clipboard();
    bool CanPaste() const;
    void PasteAt(std::optional<QPoint> viewportPoint);
    // The selection written as a picture file the user names (PNG, BMP,
    // SVG, PDF or EMF by the chosen type).
    void ExportSelection();
    // A picture from the clip-art browser, added centred like a pasted one.
    void InsertClipart();
    QString ExportFileName(const QString &start, const QString &filter);
    // Runs a prepared save dialog over the frame: the file chosen, or empty.
    QString RunSaveDialog(QFileDialog &dialog);
    void ZoomToDesignAndFigures();
    // Writes the document through the design file writer; false after the
    // user was told why not.
    bool WriteDocument(const QString &path);
    // Writes to FileName; on success the document is clean and recent.
    bool WriteAndFinish();
    void MarkModified();
    void UpdateCaption();

    MasterFrame &m_frame;
    std::unique_ptr<LabelDocument> m_document;
    TKVLineal *m_rulerH = nullptr;
    TKVLineal *m_rulerV = nullptr;
    QWidget *m_corner = nullptr;
    TPYWindow *m_view = nullptr;
    QWidget *m_bottomBar = nullptr;
    TPMTTabSet *m_tabs = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    ZoomBar *m_zoomBar = nullptr;
    TFieldListWidget *m_fieldPanel = nullptr;
    QList<StockZoomButton> m_zoomBoxes;
    QMenu *m_popup = nullptr;
    // Where the context menu was opened (view pixels).
    QPoint m_popupPoint;
    QMenu *m_tabMenu = nullptr;
    QMenu *m_ringCopyMenu = nullptr;
    QMenu *m_ringMoveMenu = nullptr;
    QMenu *m_zoomMenu = nullptr;
    QMenu *m_fieldTypeMenu = nullptr;
    QAction *m_tabMenuRename = nullptr;
    QAction *m_tabMenuLeft = nullptr;
    QAction *m_tabMenuRight = nullptr;
    bool m_updatingTabs = false;

    QString m_fileName;
    bool m_named = false;
    bool m_saveCancelled = false;
    int m_tool = ToolSelect;
    QString m_autoShapeClass = QStringLiteral("TPfeilShape");
    TColor m_gridColor = 15790320;
    bool m_markOffLabels = true;
    double m_gapLeft = 0;
    double m_gapTop = 0;
    double m_gapRight = 0;
    double m_gapBottom = 0;
    bool m_closing = false;
    int m_cursorKey = -1;
    QPointer<QWidget> m_watchedSubWindow;

    DragState m_drag;
    std::unique_ptr<DesignDialogs> m_dialogs;
    std::unique_ptr<SystemClipboard> m_clipboard;
    std::unique_ptr<DialogPrintChoices> m_printChoices;
    ChildCommandTable m_commands;
};
