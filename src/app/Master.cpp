/*
 * TMaster is the program's main frame: it builds the tool bar, tool panel, colour column and MDI
 * area, creates the menus through MasterMenus, and sends every menu item not in ownItems, plus the
 * mapped tool-bar buttons, to the active design window as a command name. m_windows maps each
 * sub-window's widget to the DesignWindow that owns it; entries go when the widget is destroyed.
 * Menu and button states are rebuilt by a single posted event that RequestRefresh coalesces.
 * Settings are read during construction and written at destruction; new documents pass through a
 * stock choice, opened ones through a dialog, the recent list or drag and drop.
 */
#include "app/Master.h"
#include "text/FieldText.h"

#include "app/DlgInfo.h"
#include "app/DlgOpenPreview.h"
#include "app/DocumentFolder.h"
#include "app/FileInfo.h"
#include "app/Last4Files.h"
#include "app/MasterMenus.h"
#include "app/MasterToolBar.h"
#include "app/RondiscApplication.h"
#include "app/WindowArrangement.h"
#include "platform/WindowPlacement.h"
#include "app/controls/AlignmentGroup.h"
#include "app/controls/ColorColumn.h"
#include "app/controls/ColorPopupButton.h"
#include "app/controls/FlatToolButton.h"
#include "app/controls/FontNameCombo.h"
#include "app/controls/FontSizeCombo.h"
#include "app/controls/FontStyleButtons.h"
#include "app/controls/GridStepButton.h"
#include "app/controls/PenWidthButton.h"
#include "app/controls/ToolPanel.h"
#include "core/fill/FillData.h"
#include "core/fill/FillDialog.h"
#include "core/fill/GradientPage.h"
#include "core/localisation/Localizer.h"
#include "core/localisation/PlatformTexts.h"
#include "core/view/GridSteps.h"
#include "document/TemplateLibrary.h"
#include "figures/FigureTools.h"
#include "imaging/BusyCursor.h"
#include "imaging/DlgSelGrafik.h"
#include "imaging/ThumbManager.h"
#include "io/FigureKinds.h"
#include "platform/LocalizedError.h"
#include "platform/Settings.h"
#include "shapes/AutoShape.h"
#include "shapes/AutoShapePickerWidget.h"
#include "text/WordartTransform.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStorageInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Settings section that holds the display switches, the last folder and the preview flag.
const QString General = QStringLiteral("Allgemein");
// Private event type posted by RequestRefresh and handled in event().
constexpr QEvent::Type RefreshEventType = QEvent::Type(QEvent::User + 1);
// Paths longer than this are no file the shell would hand over.
constexpr int MaximumDroppedPathLength = 511;
// Passed to ZoomBy with a sign: +0.3 for zoom in, −0.3 for zoom out.
constexpr double ZoomStep = 0.3;

// Items the main window handles itself; every other item goes to the active
// design window.
const char *const ownItems[] = { "mnuNeu", "mnuOeffnen", "mnuBeenden", "mnuSepLD", "mnuLD1", "mnuLD2",
    "mnuLD3", "mnuLD4", "mnuUntereinander", "mnuNebeneinander", "mnuUeberlappend", "mnuSymboleAnordnen",
    "mnuHandbuch", "mnuInfo", "mnuAnsichtDruckrand", "mnuAnsichtGitter", "mnuOffscreenBMP", "mnuGlattZeichnen" };
// Items shown only while a design window exists.
const char *const documentItems[] = { "mnuSpeichern", "mnuSpeichernUnter", "mnuSchliessen", "mnuDrucken",
    "mnuDruckereinrichtung", "mnuDruckposition" };
// Whole menus whose menu-bar entries are hidden while no design window exists.
const char *const documentMenus[] = { "mnuBearbeiten", "mnuAnsicht", "mnuFormat", "mnuFenster" };

// Tool-bar buttons that run a menu item's command.
struct ButtonCommand
{
    // Object name of the tool-bar button.
    const char *button;
    // Object name of the menu item whose command the button runs and whose state it copies.
    const char *menuItem;
};
// RefreshFromWindow copies each menu item's enabled, visible and checked state to its button, so a
// button is only as available as its item.
const ButtonCommand buttonCommands[] = {
    { "cmdSpeichern", "mnuSpeichern" },
    { "cmdDrucken", "mnuDrucken" },
    { "cmdAusschneiden", "mnuAusschneiden" },
    { "cmdKopieren", "mnuKopieren" },
    { "cmdEinfuegen", "mnuEinfuegen" },
    { "cmdZurueck", "mnuRueckgaengig" },
    { "cmdEinsNachHinten", "mnuEinsNachHinten" },
    { "cmdGanzNachHinten", "mnuNachHinten" },
    { "cmdGanzNachVorn", "mnuNachVorne" },
    { "cmdEinsNachVorn", "mnuEinsNachVorne" },
    { "cmdClipRing", "mnuClipRing" },
};

// The tools whose figure kinds exist; the others stay disabled.
const int availableTools[]
    = { ToolSelect, ToolZoom, ToolLine, ToolRectangle };

// Matches by object name against ownItems.
bool isOwnItem(const QString &name)
{
    return std::any_of(std::begin(ownItems), std::end(ownItems),
        [&name](const char *own) { return name == QLatin1String(own); });
}

QString messageOf(const std::exception &error)
{
    // A LocalizedError gives its translated text; any other exception falls back to what() read as
    // UTF-8.
    if (const auto *localized = dynamic_cast<const LocalizedError *>(&error))
        return localized->text();
    return QString::fromUtf8(error.what());
}

} // namespace

// The default stock chooser runs the stock dialog; a caller may hand in another chooser, such as
// DefaultStock, which never asks.
TMaster::TMaster(TNZRegIniFile &settings, DesignWindowFactory createWindow, QWidget *parent)
    : QMainWindow(parent)
    , TranslatableForm(this, QStringLiteral("TMaster"))
    , m_settings(settings)
    , m_createWindow(std::move(createWindow))
    , m_chooseStock([this](bool offerOpen, QWidget &) { return AskForStock(offerOpen); })
    , m_fillData(std::make_unique<TFillData>())
    , m_lastDir(DefaultDocumentFolder())
{
    setObjectName(QStringLiteral("Master"));
    setWindowTitle(QStringLiteral("Rondisc"));
    setAcceptDrops(true);
    // The first start: most of the screen, as a design needs room, but not
    // more than a label ever needs; later starts restore the last placement.
    resize(FirstStartSize);
    // screen() may be null before the window is placed; then only the plain resize applies.
    if (const QScreen *screen = this->screen())
        setGeometry(WindowPlacement::FirstStartBounds(FirstStartSize, screen->availableGeometry()));

    CreateLayout();
    MasterMenus::Create(*this);
    // Items created by MasterMenus but never shown; RefreshFromWindow skips them so no window
    // state shows them again.
    for (const QString &name : MasterMenus::AlwaysHiddenItems())
        Action(name)->setVisible(false);
    // The Fields menu is not shown; its shortcut still works.
    auto *fields = new QAction(this);
    fields->setObjectName(QStringLiteral("mnuFelderBearbeiten"));
    fields->setShortcut(QKeyCombination(Qt::CTRL, Qt::Key_B));
    // Added to the frame so its shortcut fires without a menu entry; being outside the MDI area,
    // Action still finds it.
    addAction(fields);
    // ConnectMenus looks actions up by name, so it has to follow MasterMenus::Create.
    ConnectMenus();
    ConnectToolBar();
    ConnectColors();

    // Created before ReadSettings and ShowRecentFiles, which use it.
    m_recentFiles = std::make_unique<TLast4Files>(m_settings);
    ReadSettings();
    // A saved placement overrides the first-start geometry set above.
    WindowPlacement::RestorePlacement(*this, m_settings, PlacementSection);
    m_frameMoveEnd.setSingleShot(true);
    // A 250 ms pause after the last move or resize event counts as the end of a frame move.
    m_frameMoveEnd.setInterval(250);
    connect(&m_frameMoveEnd, &QTimer::timeout, this, &TMaster::EndFrameMove);

    // The short version text is written to the settings' root at every start.
    m_settings.WriteString(QString(), QStringLiteral("Version"), TFileInfo::Instance().Version().ShortText());
    ExcludeRunTimeTexts();
    translateForm();
    ShowRecentFiles();
    // Called directly rather than posted, so the first paint already shows the no-window states.
    RefreshCommands();
}

TMaster::~TMaster()
{
    // Keeps RequestRefresh and RefreshCommands quiet while the windows below are erased from
    // m_windows.
    m_shuttingDown = true;
    FreePictureBrowser();
    // Written before the windows go, while the tool bar and actions it reads are still alive.
    WriteSettings();
    // The design windows go while this frame, which they call back, is
    // still whole; each takes its entry in m_windows with it.
    qDeleteAll(m_mdiArea->subWindowList());
    // The remaining children are destroyed after this frame; what they
    // announce then (a list closing as it hides) must not reach it.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

void TMaster::CreateLayout()
{
    m_toolBar = new MasterToolBar(this);
    m_toolPanel = new ToolPanel(this);
    m_colorColumn = new ColorColumn(this);
    m_colorColumn->setObjectName(QStringLiteral("PMTColorToolbar1"));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setBackground(palette().brush(QPalette::Dark));
    // History order makes closing a window activate the one used before it.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // These basic tools are enabled without asking the figure registry.
    for (int tool : availableTools)
        m_toolPanel->SetToolAvailable(tool, true);
    // The figure subsystems' tools, once they have registered a creation rule.
    RegisterAllFigureKinds();
    // The factory outlives this window: the message goes nowhere once it is gone.
    TAutoShapeFactory::SetMessageSink([window = QPointer<TMaster>(this)](const QString &text) {
        // The QPointer turns null once the frame is destroyed, so a later message is dropped
        // instead of shown on a dead parent.
        if (window)
            QMessageBox::information(window, QString(), text);
    });
    TWATransformFactory::SetMessageSink([window = QPointer<TMaster>(this)](const QString &text) {
        if (window)
            QMessageBox::information(window, QString(), text);
    });
    // Runs after RegisterAllFigureKinds, so every tool whose kind registered a creator is enabled;
    // the rest stay as they are.
    for (int tool : ToolPanel::Tools()) {
        if (FigureToolCreator(tool))
            m_toolPanel->SetToolAvailable(tool, true);
    }
    // The tools have no menu items: Tab reaches their buttons instead.
    for (int tool : ToolPanel::Tools())
        m_toolPanel->Button(tool)->setFocusPolicy(Qt::TabFocus);

    auto *centre = new QWidget(this);
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(m_toolPanel);
    // Stretch 1 gives all spare width to the MDI area; the tool panel and colour panel keep their
    // own widths.
    body->addWidget(m_mdiArea, 1);
    auto *colorPanel = new QWidget(centre);
    colorPanel->setObjectName(QStringLiteral("Panel1"));
    auto *colorLayout = new QVBoxLayout(colorPanel);
    colorLayout->setContentsMargins(2, 2, 2, 2);
    colorLayout->addWidget(m_colorColumn, 1);
    body->addWidget(colorPanel);
    layout->addLayout(body, 1);
    setCentralWidget(centre);

    statusBar()->setObjectName(QStringLiteral("NZStatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    // No object name: its text is the zoom of the moment, not a form text.
    m_zoomField = new QLineEdit(statusBar());
    m_zoomField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_zoomField->setMaxLength(8);
    // Wide enough for "0000 %" in the field's font plus 16 pixels for frame and padding.
    m_zoomField->setFixedWidth(m_zoomField->fontMetrics().horizontalAdvance(QStringLiteral("0000 %")) + 16);
    statusBar()->addPermanentWidget(m_zoomField);
    connect(m_zoomField, &QLineEdit::returnPressed, this, &TMaster::ApplyTypedZoom);
}

QAction *TMaster::Action(const QString &name) const
{
    // Returns the first action of that name outside the design windows, or nullptr; callers
    // dereference the result, so every name they pass has to exist in the frame's menus.
    for (QAction *item : findChildren<QAction *>(name)) {
        if (!InDesignWindow(*item))
            return item;
    }
    return nullptr;
}

// The design windows' own items (their context menus) share the menu items'
// names; they belong to the windows, not to the frame's menus.
bool TMaster::InDesignWindow(const QObject &object) const
{
    // Walks up the parent chain until it reaches the frame; passing through the MDI area means the
    // object belongs to a design window.
    for (const QObject *up = object.parent(); up && up != this; up = up->parent()) {
        if (up == m_mdiArea)
            return true;
    }
    return false;
}

QList<QAction *> TMaster::FrameActions() const
{
    QList<QAction *> items;
    for (QAction *item : findChildren<QAction *>()) {
        if (!InDesignWindow(*item))
            items << item;
    }
    return items;
}

void TMaster::ConnectMenus()
{
    // Every "mnu" item that is no separator and not in ownItems forwards its own name, captured by
    // value, to the active window.
    for (QAction *item : FrameActions()) {
        const QString name = item->objectName();
        if (!name.startsWith(QLatin1String("mnu")) || item->isSeparator() || isOwnItem(name))
            continue;
        connect(item, &QAction::triggered, this, [this, name] { Forward(name); });
    }
    connect(Action(QStringLiteral("mnuNeu")), &QAction::triggered, this, &TMaster::New);
    connect(Action(QStringLiteral("mnuOeffnen")), &QAction::triggered, this, &TMaster::Open);
    connect(Action(QStringLiteral("mnuBeenden")), &QAction::triggered, this, &QWidget::close);
    for (int i = 1; i <= TLast4Files::Capacity; ++i) {
        QAction *recent = Action(QStringLiteral("mnuLD%1").arg(i));
        connect(recent, &QAction::triggered, this,
            [this, recent] { OpenRecentFile(TLast4Files::PathOfItem(*recent)); });
    }
    connect(Action(QStringLiteral("mnuUntereinander")), &QAction::triggered, this,
        [this] { WindowArrangement::Tile(*m_mdiArea, Qt::Vertical); });
    connect(Action(QStringLiteral("mnuNebeneinander")), &QAction::triggered, this,
        [this] { WindowArrangement::Tile(*m_mdiArea, Qt::Horizontal); });
    connect(Action(QStringLiteral("mnuUeberlappend")), &QAction::triggered, m_mdiArea,
        &QMdiArea::cascadeSubWindows);
    connect(Action(QStringLiteral("mnuSymboleAnordnen")), &QAction::triggered, this,
        [this] { WindowArrangement::ArrangeIcons(*m_mdiArea); });
    connect(Action(QStringLiteral("mnuHandbuch")), &QAction::triggered, this, &TMaster::OpenManual);
    connect(Action(QStringLiteral("mnuInfo")), &QAction::triggered, this, &TMaster::ShowAbout);
    connect(Action(QStringLiteral("mnuAnsichtDruckrand")), &QAction::toggled, this, [this](bool on) {
        SetDisplaySwitch(QStringLiteral("mnuAnsichtDruckrand"), QStringLiteral("cmdDruckerrand"), on);
    });
    connect(Action(QStringLiteral("mnuAnsichtGitter")), &QAction::toggled, this, [this](bool on) {
        SetDisplaySwitch(QStringLiteral("mnuAnsichtGitter"), QStringLiteral("cmdGitter"), on);
    });
    // Both drawing switches take effect only on the next repaint, so every window is repainted.
    connect(Action(QStringLiteral("mnuOffscreenBMP")), &QAction::toggled, this, &TMaster::RepaintAll);
    connect(Action(QStringLiteral("mnuGlattZeichnen")), &QAction::toggled, this, &TMaster::RepaintAll);
    connect(Action(QStringLiteral("mnuAnsichtFeldnamen")), &QAction::toggled, this, [this](bool on) {
        SetShowFieldNames(on);
        RepaintAll();
    });

    // Undo and redo captions are refreshed each time the Edit menu opens.
    connect(findChild<QMenu *>(QStringLiteral("mnuBearbeiten")), &QMenu::aboutToShow, this,
        &TMaster::UpdateUndoCaption);
    QMenu *windowMenu = findChild<QMenu *>(QStringLiteral("mnuFenster"));
    connect(windowMenu, &QMenu::aboutToShow, this,
        [this, windowMenu] { WindowArrangement::FillWindowList(*windowMenu, *m_mdiArea); });
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &TMaster::RequestRefresh);
    // Paste follows what the clipboard holds.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMaster::RequestRefresh);
}

void TMaster::ConnectToolBar()
{
    const MasterToolBar &bar = *m_toolBar;
    connect(bar.Command(QStringLiteral("cmdNeu")), &QToolButton::clicked, this, &TMaster::New);
    connect(bar.Command(QStringLiteral("cmdOeffnen")), &QToolButton::clicked, this, &TMaster::Open);
    // Each mapped button runs its menu item's command through the same Forward path as the menu.
    for (const ButtonCommand &command : buttonCommands) {
        const QString menuItem = QLatin1String(command.menuItem);
        connect(bar.Command(QLatin1String(command.button)), &QToolButton::clicked, this,
            [this, menuItem] { Forward(menuItem); });
    }
    connect(bar.Command(QStringLiteral("cmdZoomIn")), &QToolButton::clicked, this,
        [this] { WithActive([](DesignWindow &w) { w.ZoomBy(ZoomStep); }); });
    connect(bar.Command(QStringLiteral("cmdZoomOut")), &QToolButton::clicked, this,
        [this] { WithActive([](DesignWindow &w) { w.ZoomBy(-ZoomStep); }); });
    connect(bar.Command(QStringLiteral("cmdDruckerrand")), &QToolButton::toggled, this, [this](bool on) {
        SetDisplaySwitch(QStringLiteral("mnuAnsichtDruckrand"), QStringLiteral("cmdDruckerrand"), on);
    });
    connect(bar.Command(QStringLiteral("cmdGitter")), &QToolButton::toggled, this, [this](bool on) {
        SetDisplaySwitch(QStringLiteral("mnuAnsichtGitter"), QStringLiteral("cmdGitter"), on);
    });
    // A chosen snap step hands the keyboard back to the design, so that the
    // arrow keys move the selection again instead of changing the step.
    connect(bar.GridStep(), &GridStepButton::gridStepSelected, this, [this](double mm) {
        // The chosen step goes to the shared grid steps used for snapping.
        m_gridSteps.SetGrid(mm);
        WithActive([](DesignWindow &w) { w.FocusView(); });
    });

    connect(bar.PenWidth(), &PenWidthButton::penWidthSelected, this,
        [this](double mm) { WithActive([mm](DesignWindow &w) { w.ApplyPenWidth(float(mm)); }); });
    connect(bar.PenColor(), &ColorPopupButton::colorSelected, this,
        [this](ColorRef::Value c) { WithActive([c](DesignWindow &w) { w.ApplyPenColor(TColor(c)); }); });
    connect(bar.FillColor(), &ColorPopupButton::colorSelected, this,
        [this](ColorRef::Value c) { WithActive([c](DesignWindow &w) { w.ApplyFillColor(TColor(c)); }); });
    connect(bar.FillColor(), &ColorPopupButton::gradientRequested, this, [this] {
        // The gradient entry opens the fill dialog on its gradient page.
        FillDialog dialog(FillDialog::ShowColor | FillDialog::ShowGradient, *m_fillData,
            FillDialog::Files::InDataFolder(), this);
        dialog.Tabs()->setCurrentWidget(dialog.GetGradientPage());
        // The fill is changed only on OK; m_fillData keeps the last accepted fill for the next
        // dialog and for CurrentFill.
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.ApplyTo(*m_fillData);
        WithActive([this](DesignWindow &w) { w.ApplyFill(*m_fillData); });
    });
    connect(bar.FontColor(), &ColorPopupButton::colorSelected, this,
        [this](ColorRef::Value c) { WithActive([c](DesignWindow &w) { w.ApplyFontColor(TColor(c)); }); });
    connect(bar.FontName(), &FontNameCombo::fontNameSelected, this,
        [this](const QString &name) { WithActive([&name](DesignWindow &w) { w.ApplyFontName(name); }); });
    connect(bar.FontSize(), &FontSizeCombo::fontSizeSelected, this,
        [this](int points) { WithActive([points](DesignWindow &w) { w.ApplyFontSize(points); }); });
    connect(bar.FontSize(), &FontSizeCombo::entryRefused, this,
        [this](const QString &message) { ShowMessage(QMessageBox::Warning, message); });
    // When a list closes, the keyboard goes back to the design.
    const auto focusDesign = [this] {
        WithActive([](DesignWindow &w) { w.FocusView(); });
    };
    connect(bar.FontName(), &FontNameCombo::popupClosed, this, focusDesign);
    connect(bar.FontSize(), &FontSizeCombo::popupClosed, this, focusDesign);
    connect(bar.FontStyle(), &FontStyleButtons::fontStyleChanged, this, [this](int style, int changed) {
        WithActive([style, changed](DesignWindow &w) { w.ApplyFontStyle(style, changed); });
    });
    const auto applyAlignment = [this] {
        // Both alignments are read each time, so changing one sends the current pair.
        const int h = m_toolBar->HorizontalAlign()->Alignment();
        const int v = m_toolBar->VerticalAlign()->Alignment();
        WithActive([h, v](DesignWindow &w) { w.ApplyTextAlign(h, v); });
    };
    connect(bar.HorizontalAlign(), &AlignmentGroup::alignmentChanged, this, applyAlignment);
    connect(bar.VerticalAlign(), &AlignmentGroup::alignmentChanged, this, applyAlignment);

    connect(m_toolPanel, &ToolPanel::toolChosen, this, [this](int tool) {
        // The auto-shape tool is not set here; it waits for the picker's choice.
        if (tool == ToolAutoShape) {
            ShowAutoShapePicker();
            return;
        }
        WithActive([tool](DesignWindow &w) { w.SetTool(tool); });
        RequestRefresh();
    });
    // The panel's request resizes the frame to exactly 800×600.
    connect(m_toolPanel, &ToolPanel::designedSizeRequested, this, [this] { SetFrameSize(800, 600); });
}

void TMaster::ConnectColors()
{
    // The colour column also sets the tool bar's colour, which new figures
    // take.
    connect(m_colorColumn, &ColorColumn::fillColorClicked, this, [this](ColorRef::Value c) {
        // The tool bar's colour is updated too, because Defaults reads new figures' colours from
        // the tool bar.
        m_toolBar->FillColor()->SetColor(c);
        WithActive([c](DesignWindow &w) { w.ApplyFillColor(TColor(c)); });
    });
    connect(m_colorColumn, &ColorColumn::penColorClicked, this, [this](ColorRef::Value c) {
        m_toolBar->PenColor()->SetColor(c);
        WithActive([c](DesignWindow &w) { w.ApplyPenColor(TColor(c)); });
    });
    connect(m_colorColumn, &ColorColumn::fontColorClicked, this, [this](ColorRef::Value c) {
        m_toolBar->FontColor()->SetColor(c);
        WithActive([c](DesignWindow &w) { w.ApplyFontColor(TColor(c)); });
    });
}

void TMaster::ReadSettings()
{
    // The grid step defaults to 1.0 when the setting is missing.
    const double step = m_settings.ReadFloat(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), 1.0);
    m_toolBar->GridStep()->SetGridStep(step);
    // Takes the value back from the button rather than the raw setting, so snapping and the button
    // always agree.
    m_gridSteps.SetGrid(m_toolBar->GridStep()->GridStep());
    const bool grid = m_settings.ReadBool(General, QStringLiteral("Gitter"), true);
    const bool margins = m_settings.ReadBool(General, QStringLiteral("DruckerRand"), true);
    // Grid and printer margins default to on; SetDisplaySwitch keeps the menu item and the button
    // in step.
    SetDisplaySwitch(QStringLiteral("mnuAnsichtGitter"), QStringLiteral("cmdGitter"), grid);
    SetDisplaySwitch(QStringLiteral("mnuAnsichtDruckrand"), QStringLiteral("cmdDruckerrand"), margins);
    Action(QStringLiteral("mnuOffscreenBMP"))
        ->setChecked(m_settings.ReadBool(General, QStringLiteral("OffscreenBMP"), true));
    Action(QStringLiteral("mnuGlattZeichnen"))
        ->setChecked(m_settings.ReadBool(General, QStringLiteral("GlattZeichnen"), true));
}

void TMaster::WriteSettings()
{
    WindowPlacement::SavePlacement(*this, m_settings, PlacementSection);
    m_settings.WriteFloat(
        QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), m_toolBar->GridStep()->GridStep());
    // These values are read back from the actions and buttons, so the saved state is what the user
    // last saw.
    m_settings.WriteBool(General, QStringLiteral("OffscreenBMP"), PaintOffscreen());
    m_settings.WriteBool(General, QStringLiteral("GlattZeichnen"), SmoothDrawing());
    m_settings.WriteBool(General, QStringLiteral("Gitter"), ShowGrid());
    m_settings.WriteBool(General, QStringLiteral("DruckerRand"), ShowPrinterMargins());
}

void TMaster::ExcludeRunTimeTexts()
{
    TLocalizer &localizer = Localizer();
    const QString form = sectionName();
    // The frame's caption is set in code, so it is not offered for translation.
    localizer.ExcludeFromDump(form, componentName(), QStringLiteral("Caption"));
    localizer.ExcludeFromDump(form, QStringLiteral("mnuFelderBearbeiten"));
    for (const QString &name : MasterMenus::RunTimeTextItems())
        localizer.ExcludeFromDump(form, name);
    // The tool-bar controls, the tool panel and the colour column translate
    // themselves from the Default texts.
    for (QWidget *container : { static_cast<QWidget *>(m_toolBar), static_cast<QWidget *>(m_toolPanel),
             static_cast<QWidget *>(m_colorColumn) }) {
        // The container and every named child are excluded; unnamed children have no entry to
        // exclude.
        localizer.ExcludeFromDump(form, container->objectName());
        for (const QObject *child : container->findChildren<QObject *>()) {
            if (!child->objectName().isEmpty())
                localizer.ExcludeFromDump(form, child->objectName());
        }
    }
}

void TMaster::AfterTranslate()
{
    // The caption is the product name in every language.
    setWindowTitle(QStringLiteral("Rondisc"));
    // Rebuilt after every translation: the translated default caption of each frame "mnu" item,
    // restored whenever a window's state carries no text of its own.
    m_captions.clear();
    for (const QAction *item : FrameActions()) {
        if (item->objectName().startsWith(QLatin1String("mnu")))
            m_captions.insert(item->objectName(), item->text());
    }
    m_zoomField->setToolTip(GetText(QStringLiteral("IDS_ZOOMFIELDHINT")));
    const TLocalizer &localizer = Localizer();
    // No loaded table or language 0 gets the first sample text, the same case
    // interfaceLanguageCode treats as German; any other language gets a neutral one.
    m_toolBar->FontName()->SetPreviewText(!localizer.HasLanguage() || localizer.CurrentLanguage() == 0
            ? QStringLiteral("Franz jagt im komplett ...")
            : QStringLiteral("AaBbYyZz 123"));
    ShowRecentFiles();
    RequestRefresh();
}

// --- documents --------------------------------------------------------------

StockChoice TMaster::DefaultStock(bool, QWidget &)
{
    // A chooser that never asks: always Chosen, with a default-constructed stock, ignoring both
    // arguments.
    return StockChoice { StockChoice::Outcome::Chosen, TEtikett() };
}

StockChoice TMaster::AskForStock(bool offerOpen)
{
    TDlgSelEtikett dialog(this, m_settings, StockCatalogue::builtIn(), &TemplateLibrary::Installed());
    dialog.SetOpenOffered(offerOpen);
    dialog.adjustSize();
    CentreOverFrame(dialog);
    const int result = dialog.exec();
    StockChoice choice;
    // OpenResult becomes OpenRequested, OK with a selected stock becomes Chosen; any other result
    // leaves the default-constructed outcome.
    if (result == TDlgSelEtikett::OpenResult) {
        choice.outcome = StockChoice::Outcome::OpenRequested;
    } else if (result == QDialog::Accepted && dialog.SelectedStock()) {
        choice.outcome = StockChoice::Outcome::Chosen;
        choice.stock = *dialog.SelectedStock();
    }
    return choice;
}

void TMaster::Start(const QString &fileParameter)
{
    // A parameter that names no existing file falls back to a new document.
    if (!fileParameter.isEmpty() && QFileInfo(fileParameter).isFile())
        OpenDocument(fileParameter);
    else
        New();
}

void TMaster::New()
{
    // Only the first New offers Open in the stock dialog; the flag is cleared before asking, so a
    // cancelled first call uses it up.
    const bool offerOpen = m_firstNew;
    m_firstNew = false;
    const StockChoice choice = m_chooseStock(offerOpen, *this);
    switch (choice.outcome) {
    case StockChoice::Outcome::Cancelled:
        return;
    case StockChoice::Outcome::OpenRequested:
        Open();
        return;
    case StockChoice::Outcome::Chosen:
        break;
    }
    DesignWindow *window = NewWindow();
    if (!window)
        return;
    // The stock is applied before the page is fitted, so the fit uses the stock's page size.
    window->ApplyStock(choice.stock);
    window->FitPage();
    window->Repaint();
    RequestRefresh();
}

DesignWindow *TMaster::NewWindow()
{
    const BusyCursor busy;
    QString directory = m_settings.ReadString(General, QStringLiteral("SaveDir"), m_lastDir);
    // An empty SaveDir setting falls back to the last folder used in this session.
    if (directory.isEmpty())
        directory = m_lastDir;
    // With counter 3 the name is the translated untitled text, then "3", a dot and the document
    // extension, in that folder.
    const QString name = QDir(directory).filePath(GetText(QStringLiteral("IDS_DATEINAME"))
        + QString::number(m_untitledCounter) + QLatin1Char('.') + DocumentExtension);
    // The counter advances even when the window is not created, so untitled numbers are never
    // reused.
    ++m_untitledCounter;
    // An empty factory, or one returning null, creates no window.
    std::unique_ptr<DesignWindow> created = m_createWindow ? m_createWindow(*this) : nullptr;
    if (!created)
        return nullptr;
    DesignWindow *window = created.get();
    window->SetFileName(name);
    AddWindow(std::move(created));
    return window;
}

void TMaster::Open()
{
    QString directory = m_settings.ReadString(General, QStringLiteral("SaveDir"), m_lastDir);
    // A stored folder that no longer exists falls back to the default documents folder.
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        directory = DefaultDocumentFolder();
    // The translated filter uses the "description|patterns" form that QtFileFilter turns into Qt's
    // form.
    const QString filter = QtFileFilter(FormatText(QStringLiteral("IDS_FILEFILTER"), { DocumentExtension }));
    const QString path = AskOpenFileName(directory, filter);
    // The folder is remembered only after a successful open.
    if (!path.isEmpty() && OpenDocument(path)) {
        m_lastDir = QFileInfo(path).absolutePath();
        m_settings.WriteString(General, QStringLiteral("SaveDir"), m_lastDir);
    }
    // The active design is repainted after the dialog closes over it.
    WithActive([](DesignWindow &w) { w.Repaint(); });
}

DesignWindow *TMaster::OpenDocument(const QString &path)
{
    // A file that is open already: its window comes forward instead of a
    // second window on the same file.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        const auto found = m_windows.find(sub->widget());
        // Untitled windows are never matched, as their names refer to no file.
        if (found == m_windows.end() || !found->second->Named() || wanted.isEmpty())
            continue;
        if (QFileInfo(found->second->FileName()).canonicalFilePath() == wanted) {
            // A minimized match is restored before being activated.
            if (sub->isMinimized())
                sub->showNormal();
            m_mdiArea->setActiveSubWindow(sub);
            return found->second.get();
        }
    }
    const BusyCursor busy;
    std::unique_ptr<DesignWindow> created = m_createWindow ? m_createWindow(*this) : nullptr;
    if (!created)
        return nullptr;
    try {
        created->LoadFile(path);
        created->SetFileName(path);
        created->SetNamed(true);
        // Reapplies the stock just read from the file, so the window is set up as for a new
        // document.
        created->ApplyStock(created->Stock());
    } catch (const std::exception &error) {
        // The window goes at once (it was never shown and belongs to no
        // one); the others are untouched.
        std::unique_ptr<QWidget>(&created->Widget()).reset();
        created.reset();
        ShowMessage(QMessageBox::Warning, messageOf(error));
        return nullptr;
    }
    DesignWindow *window = created.get();
    AddWindow(std::move(created));
    window->FitPage();
    RequestRefresh();
    return window;
}

QMdiSubWindow *TMaster::AddWindow(std::unique_ptr<DesignWindow> window)
{
    QWidget *widget = &window->Widget();
    QMdiSubWindow *sub = m_mdiArea->addSubWindow(widget);
    // Closing the sub-window deletes it and its widget, whose destroyed signal then erases the
    // m_windows entry.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The sub-window's system menu brings the desktop's shortcuts (Ctrl+W
    // closes), which would make the menus' own ones ambiguous: none fires.
    if (QMenu *systemMenu = sub->systemMenu()) {
        for (QAction *action : systemMenu->actions())
            action->setShortcut({});
    }
    // Keyed by the widget pointer, the same key that ActiveWindow, OpenDocument and closeEvent
    // look up through sub->widget().
    m_windows.emplace(widget, std::move(window));
    connect(widget, &QObject::destroyed, this, [this, widget] {
        m_windows.erase(widget);
        RequestRefresh();
    });
    // The first window opens maximized; later ones open normal.
    if (m_windows.size() == 1)
        sub->showMaximized();
    else
        sub->show();
    m_mdiArea->setActiveSubWindow(sub);
    RequestRefresh();
    return sub;
}

void TMaster::OpenRecentFile(const QString &path)
{
    // A missing file only brings a warning naming the path; its recent entry stays in the list.
    if (QFileInfo(path).isFile())
        OpenDocument(path);
    else
        ShowMessage(QMessageBox::Warning, FormatText(QStringLiteral("IDS_LAST4DAT1"), { path }));
}

void TMaster::OpenDroppedFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        // Empty paths and paths over 511 characters are skipped; the rest open one by one.
        if (!path.isEmpty() && path.size() <= MaximumDroppedPathLength)
            OpenDocument(path);
    }
}

DesignWindow *TMaster::ActiveWindow() const
{
    QMdiSubWindow *sub = m_mdiArea->activeSubWindow();
    // activeSubWindow() is null while the frame is inactive; currentSubWindow() still gives the
    // last active one.
    if (!sub && !m_mdiArea->subWindowList().isEmpty())
        sub = m_mdiArea->currentSubWindow();
    if (!sub)
        return nullptr;
    const auto found = m_windows.find(sub->widget());
    return found == m_windows.end() ? nullptr : found->second.get();
}

// --- command states ----------------------------------------------------------

void TMaster::Forward(const QString &menuItemName)
{
    WithActive([&menuItemName](DesignWindow &w) { w.RunCommand(menuItemName); });
    RequestRefresh();
}

void TMaster::RequestRefresh()
{
    // Only one refresh event is pending at a time; further requests before it is handled do
    // nothing, and none are posted during shutdown.
    if (m_shuttingDown || m_refreshPending || QCoreApplication::closingDown())
        return;
    m_refreshPending = true;
    QCoreApplication::postEvent(this, new QEvent(RefreshEventType));
}

bool TMaster::event(QEvent *event)
{
    if (event->type() == RefreshEventType) {
        // Cleared before refreshing, so a request made during RefreshCommands posts a new event.
        m_refreshPending = false;
        RefreshCommands();
        return true;
    }
    // Returning to the frame re-reads the command states, which may have changed meanwhile.
    if (event->type() == QEvent::WindowActivate)
        RequestRefresh();
    return QMainWindow::event(event);
}

void TMaster::RefreshCommands()
{
    if (m_shuttingDown)
        return;
    const bool any = !m_windows.empty();
    // With no window the document menus and items are hidden as a whole rather than just disabled.
    for (const char *name : documentMenus)
        findChild<QMenu *>(QLatin1String(name))->menuAction()->setVisible(any);
    for (const char *name : documentItems)
        Action(QLatin1String(name))->setVisible(any);
    // Own items are never disabled; they work with or without a window.
    for (const char *name : ownItems)
        Action(QLatin1String(name))->setEnabled(true);
    DesignWindow *window = ActiveWindow();
    if (window)
        RefreshFromWindow(*window);
    else
        RefreshWithoutWindow();
    ShowZoom(window);
}

void TMaster::ShowZoom(const DesignWindow *window)
{
    m_zoomField->setEnabled(window != nullptr);
    // The text is left alone while the user is typing a zoom.
    if (m_zoomField->hasFocus())
        return;
    // Rounded and formatted in the display locale: 149.6 shows as "150 %".
    m_zoomField->setText(window ? TNZRegIniFile::displayLocale().toString(qRound(window->ZoomPercent()))
                + QStringLiteral(" %")
                                : QString());
}

// The number typed, with or without its "%"; the view clamps it.
void TMaster::ApplyTypedZoom()
{
    DesignWindow *window = ActiveWindow();
    if (!window)
        return;
    QString text = m_zoomField->text();
    text.remove(QLatin1Char('%'));
    bool ok = false;
    // "125 %" becomes "125 " without the sign and then 125 once trimmed; non-numbers, infinities
    // and values ≤ 0 are ignored.
    const double percent = TNZRegIniFile::displayLocale().toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(percent) && percent > 0)
        window->SetZoomPercent(percent);
    window->FocusView();
    // Focus goes back to the design, and the field is rewritten with the actual zoom, which also
    // replaces rejected text.
    ShowZoom(window);
}

void TMaster::RefreshWithoutWindow()
{
    for (QWidget *control : m_toolBar->Controls())
        control->setEnabled(false);
    // Only New and Open stay usable on the tool bar without a window.
    m_toolBar->Command(QStringLiteral("cmdNeu"))->setEnabled(true);
    m_toolBar->Command(QStringLiteral("cmdOeffnen"))->setEnabled(true);
    m_toolBar->Command(QStringLiteral("cmdClipRing"))->setVisible(false);
    m_toolPanel->setEnabled(false);
    for (QAction *item : FrameActions()) {
        if (item->objectName().startsWith(QLatin1String("mnu")) && !isOwnItem(item->objectName())) {
            item->setEnabled(false);
            // Disabled items get back their translated default caption, dropping any text a window
            // had set.
            item->setText(m_captions.value(item->objectName(), item->text()));
        }
    }
}

void TMaster::RefreshFromWindow(DesignWindow &window)
{
    for (QWidget *control : m_toolBar->Controls())
        control->setEnabled(true);
    m_toolPanel->setEnabled(true);
    m_toolPanel->SetTool(window.Tool());
    const QStringList alwaysHidden = MasterMenus::AlwaysHiddenItems();
    for (QAction *item : FrameActions()) {
        const QString name = item->objectName();
        // Submenu entries, always-hidden items, separators and own items keep their states; every
        // other frame item takes the window's state.
        if (!name.startsWith(QLatin1String("mnu")) || item->isSeparator() || isOwnItem(name)
            || alwaysHidden.contains(name) || item->menu())
            continue;
        ApplyState(*item, window.StateOf(name));
    }
    for (const ButtonCommand &command : buttonCommands) {
        const QAction *item = Action(QLatin1String(command.menuItem));
        FlatToolButton *button = m_toolBar->Command(QLatin1String(command.button));
        // Buttons copy their items' states, so this loop has to follow the item loop above.
        button->setEnabled(item->isEnabled());
        button->setVisible(item->isVisible());
        if (button->isCheckable())
            button->setChecked(item->isChecked());
    }
}

void TMaster::ApplyState(QAction &item, const CommandState &state)
{
    item.setVisible(state.visible);
    item.setEnabled(state.enabled);
    if (item.isCheckable())
        item.setChecked(state.checked);
    const QString caption
        = state.text.isEmpty() ? m_captions.value(item.objectName(), item.text()) : state.text;
    item.setText(caption);
}

void TMaster::UpdateUndoCaption()
{
    DesignWindow *window = ActiveWindow();
    // Only undo and redo are refreshed at menu opening; their captions and states come from the
    // active window.
    for (const QString &name : { QStringLiteral("mnuRueckgaengig"), QStringLiteral("mnuWiederherstellen") }) {
        QAction *item = Action(name);
        if (window)
            ApplyState(*item, window->StateOf(name));
        else
            item->setEnabled(false);
    }
}

void TMaster::ShowRecentFiles()
{
    QList<QAction *> items;
    for (int i = 1; i <= TLast4Files::Capacity; ++i)
        items << Action(QStringLiteral("mnuLD%1").arg(i));
    // The separator is shown only while the list holds entries.
    m_recentFiles->ShowInMenu(*Action(QStringLiteral("mnuSepLD")), items);
}

void TMaster::AddRecentFile(const QString &path)
{
    m_recentFiles->Add(path);
    ShowRecentFiles();
}

void TMaster::ToolChanged(int tool)
{
    m_toolPanel->SetTool(tool);
}

// The auto-shape tool opens the fly-out; its choice sets the tool with the
// shape class, closing it without a choice returns to the select tool.
void TMaster::ShowAutoShapePicker()
{
    // A new picker is created for each use, parented to the frame.
    auto *picker = new AutoShapePickerWidget(this);
    connect(picker, &AutoShapePickerWidget::picked, this, [this](const QString &shapeClass) {
        WithActive([shapeClass](DesignWindow &w) { w.SetTool(ToolAutoShape, shapeClass); });
        RequestRefresh();
    });
    connect(picker, &AutoShapePickerWidget::cancelled, this, [this] {
        m_toolPanel->SetTool(ToolSelect);
        WithActive([](DesignWindow &w) { w.SetTool(ToolSelect); });
        RequestRefresh();
    });
    const QWidget *button = m_toolPanel->Button(ToolAutoShape);
    // The picker is placed by the button's rectangle in global coordinates.
    picker->PopUpBeside(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
}

void TMaster::ShowStatusText(const QString &text)
{
    // A leading space keeps the text off the status bar's edge.
    statusBar()->showMessage(QLatin1Char(' ') + text);
}

ToolDefaults TMaster::Defaults() const
{
    ToolDefaults defaults;
    // New figures take every default from the tool bar's current controls.
    defaults.penColor = TColor(m_toolBar->PenColor()->Color());
    defaults.penWidthMM = float(m_toolBar->PenWidth()->PenWidth());
    defaults.fillColor = TColor(m_toolBar->FillColor()->Color());
    defaults.fontName = m_toolBar->FontName()->FontName();
    defaults.fontSize = m_toolBar->FontSize()->FontSize();
    defaults.fontColor = TColor(m_toolBar->FontColor()->Color());
    defaults.fontStyle = m_toolBar->FontStyle()->FontStyle();
    defaults.horizontalAlign = m_toolBar->HorizontalAlign()->Alignment();
    defaults.verticalAlign = m_toolBar->VerticalAlign()->Alignment();
    return defaults;
}

const TFillData &TMaster::CurrentFill() const
{
    return *m_fillData;
}

bool TMaster::PaintOffscreen() const
{
    return Action(QStringLiteral("mnuOffscreenBMP"))->isChecked();
}

bool TMaster::SmoothDrawing() const
{
    return Action(QStringLiteral("mnuGlattZeichnen"))->isChecked();
}

bool TMaster::ShowGrid() const
{
    return m_toolBar->Command(QStringLiteral("cmdGitter"))->isChecked();
}

bool TMaster::ShowPrinterMargins() const
{
    return m_toolBar->Command(QStringLiteral("cmdDruckerrand"))->isChecked();
}

void TMaster::SetDisplaySwitch(const QString &menuItemName, const QString &buttonName, bool on)
{
    QAction *item = Action(menuItemName);
    FlatToolButton *button = m_toolBar->Command(buttonName);
    // Returns when both already agree; this ends the loop of toggled signals that the two
    // setChecked calls below start.
    if (item->isChecked() == on && button->isChecked() == on)
        return;
    item->setChecked(on);
    button->setChecked(on);
    RepaintAll();
}

void TMaster::RepaintAll()
{
    for (const auto &entry : m_windows)
        entry.second->Repaint();
}

// --- frame --------------------------------------------------------------------

void TMaster::CentreOverFrame(QWidget &dialog) const
{
    const QRect frame = frameGeometry();
    const QSize size = dialog.frameGeometry().size();
    // Centred and kept non-negative: frame x 100, width 1000 and dialog width 400 give 100 + 300 =
    // 400.
    QPoint topLeft(std::max(0, frame.x() + (frame.width() - size.width()) / 2),
        std::max(0, frame.y() + (frame.height() - size.height()) / 2));
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Pulled back so the dialog's right and bottom edges stay inside the screen's available
        // area.
        topLeft.setX(std::min(topLeft.x(), area.right() + 1 - size.width()));
        topLeft.setY(std::min(topLeft.y(), area.bottom() + 1 - size.height()));
    }
    dialog.move(topLeft);
}

void TMaster::SetFrameSize(int width, int height)
{
    // Restored first, because a maximized window would not take the new size.
    showNormal();
    resize(width, height);
}

bool TMaster::IsOnCdRom(const QString &path) const
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    if (!storage.isValid())
        return false;
    const QByteArray type = storage.fileSystemType();
    // Optical discs are recognised only by these two file-system type names.
    return type == "iso9660" || type == "udf";
}

void TMaster::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // Events before the frame is shown are ignored; each later event restarts the timer, so the
    // end is signalled 250 ms after the last.
    if (isVisible()) {
        m_frameMoving = true;
        m_frameMoveEnd.start();
    }
}

void TMaster::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isVisible()) {
        m_frameMoving = true;
        m_frameMoveEnd.start();
    }
}

// Qt tells no end of a move or resize; a pause in the events stands for it.
void TMaster::EndFrameMove()
{
    // The windows are repainted once the move has settled rather than during it.
    m_frameMoving = false;
    RepaintAll();
}

// --- closing, dropping, help ------------------------------------------------

void TMaster::closeEvent(QCloseEvent *event)
{
    // Every window is asked before any closes, so that Cancel anywhere keeps
    // them all.
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList()) {
        // A window that refuses stops the whole close; windows not in m_windows are not asked.
        const auto found = m_windows.find(sub->widget());
        if (found != m_windows.end() && !found->second->CloseQuery()) {
            event->ignore();
            return;
        }
    }
    // Set only once every window has agreed, so a cancelled close leaves refreshing on.
    m_shuttingDown = true;
    FreePictureBrowser();
    event->accept();
}

void TMaster::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMaster::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        // Only local files are taken; other URLs in the drop are skipped.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    event->acceptProposedAction();
    OpenDroppedFiles(paths);
}

namespace {

QStringList &manualFolderOverride()
{
    // Empty unless SetManualFolders filled it; then ManualFolders returns it instead of the
    // default locations.
    static QStringList folders;
    return folders;
}

// The language of the texts shown: the loaded table's, else the built-in
// German.
QString interfaceLanguageCode()
{
    const TLocalizer &localizer = Localizer();
    if (!localizer.HasLanguage())
        return QStringLiteral("deu");
    // The current language is used as an index into the Languages table.
    return QLatin1String(TLocalizer::Languages[size_t(localizer.CurrentLanguage())].code);
}

} // namespace

QStringList TMaster::ManualFolders()
{
    if (!manualFolderOverride().isEmpty())
        return manualFolderOverride();
    const QDir program(QCoreApplication::applicationDirPath());
    // Two candidates: a "manual" folder beside the program and a shared-data folder one level
    // above the program's folder.
    return { program.filePath(QStringLiteral("manual")),
        QDir::cleanPath(program.filePath(QStringLiteral("../share/rondisc/manual"))) };
}

void TMaster::SetManualFolders(const QStringList &folders)
{
    manualFolderOverride() = folders;
}

QString TMaster::ManualPath(const QString &languageCode)
{
    // The wanted language first in every folder, then English: "fra" with only an English manual
    // installed yields that English index.html.
    for (const QString &code : { languageCode, QStringLiteral("eng") }) {
        for (const QString &folder : ManualFolders()) {
            const QString page = QDir(folder).filePath(code + QStringLiteral("/index.html"));
            if (QFileInfo(page).isFile())
                return page;
        }
    }
    return QString();
}

void TMaster::OpenManual()
{
    const QString path = ManualPath(interfaceLanguageCode());
    if (path.isEmpty()) {
        // Without any manual page found, the error box shows instead of opening anything.
        ShowMessage(QMessageBox::Critical,
            RondiscApplication::ErrorText(
                std::make_exception_ptr(LocalizedError(GetText(QStringLiteral("IDS_NOPDFFILE"))))));
        return;
    }
    // The manual exists but the desktop opened no viewer for it.
    if (!OpenUrl(QUrl::fromLocalFile(path)))
        ShowMessage(QMessageBox::Critical, FormatText(QStringLiteral("IDS_NOMANUALVIEWER"), { path }));
}

void TMaster::ShowAbout()
{
    TDlgInfo dialog(this);
    dialog.adjustSize();
    CentreOverFrame(dialog);
    dialog.exec();
    // The active design is repainted after the dialog closes over it.
    WithActive([](DesignWindow &w) { w.Repaint(); });
}

QString TMaster::QtFileFilter(const QString &windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Pairs are read two at a time; an odd last part is dropped. "Designs|*.a;*.b" becomes
    // "Designs (*.a *.b)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &description = parts.at(i);
        const QString patterns = parts.at(i + 1).split(QLatin1Char(';')).join(QLatin1Char(' '));
        // A description that already contains "(" is kept as it stands, without appending the
        // patterns.
        filters << (description.contains(QLatin1Char('('))
                ? description
                : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

void TMaster::ShowMessage(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, MessageBoxCaption(icon), text, QMessageBox::Ok, this);
    box.exec();
}

QString TMaster::AskOpenFileName(const QString &directory, const QString &filter)
{
    DesignOpenDialog dialog(this, GetText(QStringLiteral("IDS_MASTERMSG1")), directory, filter,
        m_settings.ReadBool(General, QStringLiteral("Preview"), true), ThumbnailCache());
    // Cancel or an empty selection yields an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The preview setting is saved only when the dialog is accepted.
    m_settings.WriteBool(General, QStringLiteral("Preview"), dialog.PreviewOn());
    return dialog.selectedFiles().front();
}

bool TMaster::OpenUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
