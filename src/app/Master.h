#pragma once

#include "app/DesignWindow.h"
#include "app/MasterFrame.h"
#include "core/localisation/TranslatableForm.h"
#include "document/DlgSelEtikett.h"

#include <QHash>
#include <QSize>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include <map>
#include <memory>

class ColorColumn;
class MasterToolBar;
class QAction;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class TLast4Files;
class TNZRegIniFile;
class ToolPanel;

// The frame of the program ("TMaster" in the language tables): one design
// window per open document inside an MDI area, the menus, the two-row tool
// bar, the tool panel on the left and the colour column on the right.
//
// Commands that concern a document go to the active design window by the
// name of their menu item; the window answers how each command shows
// (CommandState), asked after every action through RequestRefresh.
class TMaster : public QMainWindow, public TranslatableForm, public MasterFrame
{
    Q_OBJECT

public:
    static inline const QString DocumentExtension = QStringLiteral("rdk");
    // The section of the settings holding the frame's placement.
    static inline const QString PlacementSection = QStringLiteral("MDIFrame");
    // The largest size of the first start, shrunk to nine tenths of a
    // smaller screen (WindowPlacement::FirstStartBounds).
    static constexpr QSize FirstStartSize { 1280, 900 };

    TMaster(TNZRegIniFile &settings, DesignWindowFactory createWindow, QWidget *parent = nullptr);
    ~TMaster() override;

    // Asks for the stock of a new document; |offerOpen| shows "Open..."
    // (only the first New of a run).
    using StockChooser = std::function<StockChoice(bool offerOpen, QWidget &frame)>;
    // Replaces the stock dialog of New (tests).
    void SetStockChooser(StockChooser chooser) { m_chooseStock = std::move(chooser); }
    // A chooser that takes the default stock without asking.
    static StockChoice DefaultStock(bool offerOpen, QWidget &frame);

    // Step 5 of the start: open the file named on the command line when it
    // exists, else New with "Open..." in the stock dialog.
    void Start(const QString &fileParameter);

    // New: the stock dialog, then a window for the chosen stock.
    void New();
    // Open: the file dialog, then OpenDocument.
    void Open();
    // A design file in a new window; null (and a message shown) when it
    // cannot be loaded.
    DesignWindow *OpenDocument(const QString &path);
    // A new untitled window with the default stock: File1.rdk, File2.rdk, ...
    DesignWindow *NewWindow();
    void OpenRecentFile(const QString &path);
    void OpenDroppedFiles(const QStringList &paths);

    DesignWindow *ActiveWindow() const;
    int WindowCount() const { return int(m_windows.size()); }
    // Runs the refresh of command states now (RequestRefresh posts it).
    void RefreshCommands();

    void OpenManual();
    void ShowAbout();
    // The folders searched for the manual, in order: "manual" beside the
    // program (the build tree) and share/rondisc/manual of the installation.
    static QStringList ManualFolders();
    // Replaces the folders searched (tests); an empty list restores them.
    static void SetManualFolders(const QStringList &folders);
    // The manual's start page in the language |code| ("deu"), else in
    // English; empty when neither is installed.
    static QString ManualPath(const QString &languageCode);
    // A filter of the open dialog ("desc|pattern|desc|pattern") as Qt writes
    // it ("desc;;desc").
    static QString QtFileFilter(const QString &windowsFilter);

    QMdiArea *MdiArea() const { return m_mdiArea; }
    MasterToolBar *ToolBar() const { return m_toolBar; }
    ToolPanel *GetToolPanel() const { return m_toolPanel; }
    ColorColumn *GetColorColumn() const { return m_colorColumn; }
    // The zoom of the active design window in percent, in the status bar;
    // a number typed into it and confirmed with Enter becomes the zoom.
    QLineEdit *ZoomField() const { return m_zoomField; }
    TLast4Files &RecentFiles() { return *m_recentFiles; }
    const QString &LastDir() const { return m_lastDir; }
    int UntitledCounter() const { return m_untitledCounter; }
    bool FirstNew() const { return m_firstNew; }
    bool ShuttingDown() const { return m_shuttingDown; }

    // MasterFrame
    ToolDefaults Defaults() const override;
    const GridSteps &Steps() const override { return m_gridSteps; }
    // The grid step of every design window, as the tool bar's control sets it.
    void SetGridStep(double mm) { m_gridSteps.SetGrid(mm); }
    const TFillData &CurrentFill() const override;
    bool FrameMoving() const override { return m_frameMoving; }
    bool PaintOffscreen() const override;
    bool SmoothDrawing() const override;
    bool ShowGrid() const override;
    bool ShowPrinterMargins() const override;
    void RequestRefresh() override;
    void ShowStatusText(const QString &text) override;
    void AddRecentFile(const QString &path) override;
    void ToolChanged(int tool) override;
    void ShowAutoShapePicker();
    void NewDocument() override { New(); }
    void OpenDocumentDialog() override { Open(); }
    void CentreOverFrame(QWidget &dialog) const override;
    void SetFrameSize(int width, int height) override;
    bool IsOnCdRom(const QString &path) const override;

    void AfterTranslate() override;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // The seams of the user's answers, replaced in tests.
    virtual void ShowMessage(QMessageBox::Icon icon, const QString &text);
    virtual QString AskOpenFileName(const QString &directory, const QString &filter);
    virtual bool OpenUrl(const QUrl &url);

private:
    StockChoice AskForStock(bool offerOpen);
    void CreateLayout();
    void ConnectMenus();
    void ConnectToolBar();
    void ConnectColors();
    void ReadSettings();
    void WriteSettings();
    void ExcludeRunTimeTexts();

    QAction *Action(const QString &name) const;
    bool InDesignWindow(const QObject &object) const;
    QList<QAction *> FrameActions() const;
    // The active window, or null; |run| is called with it.
    template<typename F> void WithActive(F &&run)
    {
        if (DesignWindow *window = ActiveWindow())
            run(*window);
    }
    void Forward(const QString &menuItemName);
    QMdiSubWindow *AddWindow(std::unique_ptr<DesignWindow> window);
    void RefreshWithoutWindow();
    void RefreshFromWindow(DesignWindow &window);
    void ApplyState(QAction &item, const CommandState &state);
    void UpdateUndoCaption();
    void ShowRecentFiles();
    void RepaintAll();
    void SetDisplaySwitch(const QString &menuItemName, const QString &buttonName, bool on);
    void EndFrameMove();
    void ShowZoom(const DesignWindow *window);
    void ApplyTypedZoom();

    TNZRegIniFile &m_settings;
    DesignWindowFactory m_createWindow;
    StockChooser m_chooseStock;

    QMdiArea *m_mdiArea = nullptr;
    MasterToolBar *m_toolBar = nullptr;
    GridSteps m_gridSteps;
    ToolPanel *m_toolPanel = nullptr;
    ColorColumn *m_colorColumn = nullptr;
    QLineEdit *m_zoomField = nullptr;
    std::unique_ptr<TLast4Files> m_recentFiles;
    std::unique_ptr<TFillData> m_fillData;
    // The design windows by their widget; an entry goes when its widget does.
    std::map<QWidget *, std::unique_ptr<DesignWindow>> m_windows;
    // The translated captions of the items whose caption a window may replace.
    QHash<QString, QString> m_captions;
    QTimer m_frameMoveEnd;

    QString m_lastDir;
    int m_untitledCounter = 1;
    bool m_firstNew = true;
    bool m_shuttingDown = false;
    bool m_frameMoving = false;
    bool m_refreshPending = false;
};
