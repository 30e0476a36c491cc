/*
 * Implements the document window: it lays out rulers, the design view, the bottom bar and the
 * field panel, owns the LabelDocument and registers itself as that document's view. The design
 * tabs mirror the document's designs. m_updatingTabs keeps tab changes made by code from running
 * SelectDesign a second time. Stock changes run through StockChanged, which resizes the view's
 * template and rebuilds the bottom bar, buttons and printer gaps. Saving and the close query go
 * through the replaceable Ask* hooks, so tests can answer in place of dialogs.
 */
#include "app/Child.h"
#include "text/FieldListWidget.h"

#include "app/DocumentFolder.h"
#include "app/controls/KVLineal.h"
#include "app/controls/PMTTabSet.h"
#include "app/controls/ZoomBar.h"
#include "core/localisation/Localizer.h"
#include "core/view/PYWindow.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "document/ModalDesignDialogs.h"
#include "figures/Figure.h"
#include "io/SystemClipboard.h"
#include "platform/Settings.h"
#include "print/DialogPrintChoices.h"
#include "print/DlgDruckAbbrechen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

namespace {

// Settings section that holds the grid colour and the last save folder.
const QString kGeneralSection = QStringLiteral("Allgemein");
// Lower bound in pixels for the bottom bar's height when the style's scroll bar is thinner.
constexpr int kBottomBarMinimum = 21;
constexpr int kFieldPanelWidth = 110;
// Extra pixels added to a design button's text width in AfterTranslate.
constexpr int kButtonPadding = 20;

// Default for the AskQuestion hook: |buttons| carries QMessageBox::StandardButton flags, and the
// return value is the button that was pressed.
int DefaultQuestion(QWidget *parent, const QString &text, int buttons)
{
    return QMessageBox::question(
        parent, QApplication::applicationDisplayName(), text, QMessageBox::StandardButtons(buttons));
}

} // namespace

TChild::TChild(MasterFrame &frame, QWidget *parent)
    : QWidget(parent)
    , TranslatableForm(this, QStringLiteral("TChild"))
    , m_frame(frame)
    , m_document(std::make_unique<LabelDocument>())
{
    // The hooks are set before anything below can ask a question; tests replace them afterwards.
    AskQuestion = [this](const QString &text, int buttons) {
        return DefaultQuestion(this, text, buttons);
    };
    AskText = [this](const QString &title, const QString &prompt, const QString &value, bool *ok) {
        return QInputDialog::getText(this, title, prompt, QLineEdit::Normal, value, ok);
    };
    // The window title is the file name and the tabs are the design names.
    Localizer().ExcludeFromDump(sectionName(), componentName(), QStringLiteral("Caption"));
    Localizer().ExcludeFromDump(sectionName(), QStringLiteral("EtiTab"), QStringLiteral("Tabs"));
    // With no stored value, the grid colour falls back to the same default as m_gridColor's
    // initializer.
    m_gridColor = TColor(Settings().ReadInteger(kGeneralSection, QStringLiteral("Gitterfarbe"), 15790320));
    m_dialogs = std::make_unique<ModalDesignDialogs>(this);
    // The controls must exist before the tabs, the bottom bar and the view are updated below. The
    // document gets this window as its view before its first design is added.
    BuildControls();
    BuildContextMenus();
    InitCommands();
    m_document->SetView(this);
    m_document->AddDesign();
    RebuildTabs();
    StockChanged();
    // The zoom is reset to 1 before FitPage; FollowViewChange then moves the rulers and handles to
    // the resulting scale.
    m_view->SetZoom(1.0f);
    m_view->FitPage();
    FollowViewChange();
    UpdateCaption();
    translateForm();
}

// Designs go first: their figures may still ask the window for its view.
TChild::~TChild()
{
    // The explicit reset destroys the document before the members declared after it, such as the
    // dialogs and the command table, which would otherwise be destroyed first.
    m_document->SetView(nullptr);
    m_document.reset();
}

void TChild::BuildControls()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    m_corner = new QWidget(this);
    m_corner->setObjectName(QStringLiteral("Panel1"));
    m_corner->setFixedSize(TKVLineal::Thickness, TKVLineal::Thickness);
    // The corner panel and the view's viewport route their events through this window's
    // eventFilter, which handles the mouse input.
    m_corner->installEventFilter(this);
    m_rulerH = new TKVLineal(Qt::Horizontal, this);
    m_rulerH->setObjectName(QStringLiteral("LinHori"));
    m_rulerV = new TKVLineal(Qt::Vertical, this);
    m_rulerV->setObjectName(QStringLiteral("LinVert"));
    m_view = new TPYWindow(this);
    m_view->setObjectName(QStringLiteral("PYWin"));
    // Double buffering follows the main window's off-screen painting setting.
    m_view->SetDoubleBuffered(m_frame.PaintOffscreen());
    m_view->SetSteps(&m_frame.Steps());
    m_view->viewport()->installEventFilter(this);
    m_view->viewport()->setMouseTracking(true);
    m_view->setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    connect(m_view, &TPYWindow::OnPaint, this, &TChild::OnPaint);
    connect(m_view, &TPYWindow::OnScroll, this, &TChild::FollowViewChange);
    connect(m_view, &TPYWindow::OnWheelZoom, this, &TChild::AfterZoom);

    m_bottomBar = new QWidget(this);
    m_bottomBar->setObjectName(QStringLiteral("Panel2"));
    auto *row = new QHBoxLayout(m_bottomBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_tabs = new TPMTTabSet(m_bottomBar);
    m_tabs->setObjectName(QStringLiteral("EtiTab"));
    m_newButton = new QPushButton(QStringLiteral("Neu"), m_bottomBar);
    m_newButton->setObjectName(QStringLiteral("cmdEtiPlus"));
    m_deleteButton = new QPushButton(QStringLiteral("Löschen"), m_bottomBar);
    m_deleteButton->setObjectName(QStringLiteral("cmdEtiMinus"));
    m_zoomBar = new ZoomBar(m_bottomBar);
    row->addWidget(m_newButton);
    row->addWidget(m_deleteButton);
    row->addWidget(m_tabs, 1);
    row->addWidget(m_zoomBar, 1);
    const int scrollBarHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The bottom bar is at least as high as the style's scroll bar, and never lower than
    // kBottomBarMinimum.
    m_bottomBar->setMinimumHeight(std::max(scrollBarHeight, kBottomBarMinimum));

    // Both buttons run through RunWithRefresh, so the main window's tools update afterwards.
    connect(m_newButton, &QPushButton::clicked, this, [this] { RunWithRefresh([this] { NewDesign(); }); });
    connect(
        m_deleteButton, &QPushButton::clicked, this, [this] { RunWithRefresh([this] { DeleteDesign(); }); });
    // Tab changes made by RebuildTabs or SelectDesign set m_updatingTabs, so only the user's
    // clicks reach SelectDesign here.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_updatingTabs)
            SelectDesign(index);
    });
    connect(m_tabs, &TPMTTabSet::tabMenuRequested, this, &TChild::OpenTabMenu);
    connect(
        m_zoomBar, &ZoomBar::pageRequested, this, [this] { RunCommand(QStringLiteral("mnuAnsichtGanz")); });
    connect(m_zoomBar, &ZoomBar::targetRequested, this, [this](int index) {
        // The zoom bar's entries were built from m_zoomBoxes in the same order, so |index| picks
        // the matching box; out-of-range indices are ignored.
        if (index >= 0 && index < m_zoomBoxes.size())
            ZoomToStockBox(m_zoomBoxes.at(index).box);
    });

    // Row 0 holds the corner and the horizontal ruler, row 1 the vertical ruler and the view, row
    // 2 the bottom bar across both columns. Column 2 holds the field panel across all three rows.
    grid->addWidget(m_corner, 0, 0);
    grid->addWidget(m_rulerH, 0, 1);
    grid->addWidget(m_rulerV, 1, 0);
    grid->addWidget(m_view, 1, 1);
    grid->addWidget(m_bottomBar, 2, 0, 1, 2);
    m_fieldPanel = new TFieldListWidget(this);
    m_fieldPanel->setFixedWidth(kFieldPanelWidth);
    grid->addWidget(m_fieldPanel, 0, 2, 3, 1);
    m_view->viewport()->setAcceptDrops(true);
    // The field panel is refilled whenever the active design or its field list changes.
    connect(this, &TChild::ActiveDesignChanged, this, &TChild::RefreshFieldPanel);
    // The stretch factors give the view all the space that is left over.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
}

void TChild::AfterTranslate()
{
    // Updates stay off while captions change, so the bar is not drawn half rebuilt. Each button is
    // sized to its translated text, e.g. text 40 px wide gives a 60 px button.
    setUpdatesEnabled(false);
    m_document->Stock().Refresh();
    RebuildBottomBar();
    for (QPushButton *button : { m_newButton, m_deleteButton })
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + kButtonPadding);
    setUpdatesEnabled(true);
}

// --- document ---------------------------------------------------------------

TEinzelEtikett *TChild::ActiveDesign() const
{
    return m_document->CurrentDesign();
}

TEtikett &TChild::Stock()
{
    return m_document->Stock();
}

bool TChild::Modified() const
{
    return m_document->Modified();
}

void TChild::SetFileName(const QString &path)
{
    m_fileName = path;
    UpdateCaption();
}

void TChild::UpdateCaption()
{
    // Qt replaces "[*]" with a modified mark only while windowModified is true; an empty file name
    // leaves the title as that mark alone.
    setWindowTitle(QFileInfo(m_fileName).fileName() + QStringLiteral("[*]"));
    setWindowModified(m_document->Modified());
}

void TChild::MarkModified()
{
    // Changes are flagged on the active design when there is one, and on the document otherwise.
    if (TEinzelEtikett *design = ActiveDesign())
        design->SetModified();
    else
        m_document->SetModified();
}

void TChild::ApplyStock(const TEtikett &stock)
{
    // After the stock is copied in, the view is refitted and repainted, since the page size may
    // have changed.
    m_document->Stock().Assign(stock);
    StockChanged();
    m_view->FitPage();
    FollowViewChange();
    Repaint();
}

void TChild::StockChanged()
{
    m_view->SetTemplateWidth(m_document->DesignWidth());
    m_view->SetTemplateHeight(m_document->DesignHeight());
    RebuildBottomBar();
    UpdateDesignButtons();
    UpdatePrinterGaps();
    m_frame.RequestRefresh();
}

void TChild::ApplyLoadedDocument(std::unique_ptr<LabelDocument> document)
{
    // A null document or one without designs is ignored, and the window keeps its current
    // document.
    if (!document || document->DesignCount() == 0)
        return;
    // The old document is detached first; the move assignment then destroys it.
    m_document->SetView(nullptr);
    m_document = std::move(document);
    m_document->SetView(this);
    // Without a current design the first one becomes active, so tabs and painting have a design to
    // show.
    if (!m_document->CurrentDesign())
        m_document->SetCurrentIndex(0);
    // Marked clean so the freshly loaded document does not count as modified.
    m_document->MarkClean();
    RebuildTabs();
    StockChanged();
    m_view->FitPage();
    FollowViewChange();
    UpdateCaption();
    Repaint();
    Q_EMIT ActiveDesignChanged();
}

// --- designs ----------------------------------------------------------------

void TChild::RebuildTabs()
{
    // The guard stays set while tabs are removed and re-added, because each removal and the final
    // setCurrentIndex emit currentChanged.
    m_updatingTabs = true;
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    for (int i = 0; i < m_document->DesignCount(); ++i)
        m_tabs->addTab(m_document->DesignName(i));
    m_tabs->setCurrentIndex(m_document->CurrentIndex());
    m_updatingTabs = false;
    UpdateDesignButtons();
}

void TChild::UpdateDesignButtons()
{
    m_newButton->setEnabled(m_document->CanAddDesign());
    m_deleteButton->setEnabled(m_document->CanRemoveDesign());
}

void TChild::SelectDesign(int index)
{
    // Out-of-range indices are ignored. The previous design's selection is cleared, except while
    // closing, when closeEvent has already cleared it.
    if (index < 0 || index >= m_document->DesignCount())
        return;
    if (TEinzelEtikett *previous = ActiveDesign(); previous && !m_closing)
        previous->ClearSelection();
    m_document->SetCurrentIndex(index);
    // Keeps the tab bar in step when the selection comes from code rather than a click.
    if (m_tabs->currentIndex() != index) {
        m_updatingTabs = true;
        m_tabs->setCurrentIndex(index);
        m_updatingTabs = false;
    }
    Repaint();
    m_frame.RequestRefresh();
    Q_EMIT ActiveDesignChanged();
}

void TChild::NewDesign()
{
    if (!m_document->CanAddDesign())
        return;
    TEinzelEtikett *previous = ActiveDesign();
    // The copy question is asked only when the previous design has figures; otherwise the
    // short-circuit skips it and the new design starts empty.
    const bool copy = previous && previous->FigureCount() > 0
        && AskQuestion(GetText(QStringLiteral("IDS_CHILDMSG6")), QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    if (previous)
        previous->ClearSelection();
    TEinzelEtikett *added = m_document->AddDesign();
    if (!added)
        return;
    if (copy)
        added->CopyFiguresFrom(*previous);
    // Adding the first design to a designless document does not mark the document as modified.
    if (m_document->DesignCount() > 1)
        MarkModified();
    RebuildTabs();
    SelectDesign(m_document->CurrentIndex());
}

void TChild::DeleteDesign()
{
    if (!m_document->CanRemoveDesign())
        return;
    const int index = m_document->CurrentIndex();
    const QString question = FormatText(QStringLiteral("IDS_CHILDMSG2"), { m_document->DesignName(index) });
    if (AskQuestion(question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_document->RemoveDesign(index);
    // The tab to the left becomes current, e.g. deleting index 2 selects 1. Deleting index 0 keeps
    // 0, which is now the former second design.
    m_document->SetCurrentIndex(std::max(0, index - 1));
    RebuildTabs();
    SelectDesign(m_document->CurrentIndex());
}

void TChild::RenameDesign()
{
    // Renaming is offered only for stocks that allow more than one design.
    if (m_document->MaxDesigns() <= 1)
        return;
    bool ok = false;
    const QString name = AskText(GetText(QStringLiteral("IDS_CHILDMSG4")),
        GetText(QStringLiteral("IDS_CHILDMSG5")), m_document->DesignName(m_document->CurrentIndex()), &ok);
    if (ok)
        SetActiveDesignName(name);
}

void TChild::SetActiveDesignName(const QString &name)
{
    const int index = m_document->CurrentIndex();
    if (index < 0)
        return;
    // The name is trimmed, then cut to MaxDesignNameLength characters, e.g. "  Front  " is stored
    // as "Front".
    m_document->SetDesignName(index, name.trimmed().left(MaxDesignNameLength));
    m_tabs->setTabText(index, m_document->DesignName(index));
    MarkModified();
}

void TChild::MoveDesignTab(int delta)
{
    const int from = m_document->CurrentIndex();
    const int to = from + delta;
    // Moves past either end are ignored, e.g. delta -1 from index 0 gives to = -1.
    if (from < 0 || to < 0 || to >= m_document->DesignCount())
        return;
    m_document->MoveDesign(from, to);
    RebuildTabs();
    MarkModified();
}

void TChild::OpenTabMenu(int index, const QPoint &globalPosition)
{
    // The menu acts on the current design, not on the tab that was clicked.
    Q_UNUSED(index);
    const int current = m_document->CurrentIndex();
    m_tabMenuRename->setVisible(m_document->MaxDesigns() > 1);
    m_tabMenuLeft->setEnabled(current > 0);
    // Move-right is disabled on the last tab and move-left on the first.
    m_tabMenuRight->setEnabled(current < m_document->DesignCount() - 1);
    m_tabMenu->popup(globalPosition);
}

// --- bottom bar -------------------------------------------------------------

void TChild::RebuildBottomBar()
{
    const TEtikett &stock = m_document->Stock();
    // One-label stocks replace the tabs and buttons with the zoom bar; other stocks hide the zoom
    // bar and leave m_zoomBoxes empty.
    const bool oneLabel = m_document->MaxDesigns() == 1;
    m_tabs->setVisible(!oneLabel);
    m_newButton->setVisible(!oneLabel);
    m_deleteButton->setVisible(!oneLabel);
    m_zoomBoxes.clear();
    if (!oneLabel) {
        m_zoomBar->hide();
        return;
    }
    const TPYRgnList &outlines = stock.Outlines();
    // Outlines marked as zoom targets take precedence over the stock's own zoom buttons.
    if (outlines.HasZoomTargets()) {
        for (int i = 0; i < outlines.Count(); ++i) {
            const TPYRgn &outline = outlines.Items(i);
            if (outline.IsZoomTarget())
                m_zoomBoxes << StockZoomButton { outline.Name,
                    QRectF(QPointF(outline.Left, outline.Top), QPointF(outline.Right, outline.Bottom)) };
        }
    } else {
        m_zoomBoxes = stock.ZoomButtons();
    }
    QStringList captions;
    for (const StockZoomButton &button : std::as_const(m_zoomBoxes))
        captions << button.caption;
    m_zoomBar->SetTargets(captions);
    // The page button and the caption count as entries too.
    const bool tooFew = outlines.HasZoomTargets() && m_zoomBoxes.size() + 1 < 3;
    m_zoomBar->setVisible(!tooFew);
}

// --- saving and closing -----------------------------------------------------

bool TChild::Save()
{
    // Unnamed documents and files on read-only disc media go through SaveAs to get a new path.
    if (!m_named || m_frame.IsOnCdRom(m_fileName))
        return SaveAs();
    return WriteAndFinish();
}

bool TChild::WriteAndFinish()
{
    if (!WriteDocument(m_fileName))
        return false;
    m_document->MarkClean();
    UpdateCaption();
    m_frame.AddRecentFile(m_fileName);
    m_frame.RequestRefresh();
    return true;
}

bool TChild::SaveAs()
{
    // Reset here so callers can tell a cancelled dialog from a failed write.
    m_saveCancelled = false;
    const QString extension = QStringLiteral("rdk");
    const QString filter = FormatText(QStringLiteral("IDS_FILEFILTER"), { extension });
    QString directory = QFileInfo(m_fileName).absolutePath();
    // Without a usable folder of the current file, the save dialog starts in the default document
    // folder.
    if (m_fileName.isEmpty() || m_frame.IsOnCdRom(m_fileName) || !QFileInfo(directory).isDir())
        directory = DefaultDocumentFolder();
    const QString start = directory + QLatin1Char('/') + QFileInfo(m_fileName).fileName();
    // The AskSaveFileName hook, when set, replaces the save dialog.
    const QString chosen = AskSaveFileName
        ? AskSaveFileName(GetText(QStringLiteral("IDS_CHILDSAVE1")), start, filter)
        : DefaultSaveFileName(start, filter);
    if (chosen.isEmpty()) {
        m_saveCancelled = true;
        return false;
    }
    // Name and named flag are taken before writing, so they stay set even if the write below
    // fails.
    m_fileName = chosen;
    m_named = true;
    UpdateCaption();
    Settings().WriteString(kGeneralSection, QStringLiteral("SaveDir"), QFileInfo(chosen).absolutePath());
    // Written at once even when the chosen place is read-only media again:
    // the writer reports that, where going through Save would ask forever.
    return WriteAndFinish();
}

bool TChild::CanClose()
{
    // An unmodified document closes without asking.
    if (!m_document->Modified())
        return true;
    // The window is brought to the front so the user can see which document the question is about.
    if (QWidget *sub = parentWidget()) {
        sub->raise();
        sub->activateWindow();
    }
    const QString question = FormatText(QStringLiteral("IDS_CHILDSAVE3"), { m_fileName });
    switch (AskQuestion(question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        // Yes closes only if the save succeeds; a cancelled save dialog keeps the window open.
        return Save();
    case QMessageBox::No:
        // No discards the changes, so later checks do not ask again.
        m_document->MarkClean();
        return true;
    default:
        return false;
    }
}

// The printer may have changed while another window was active.
void TChild::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The state handler is connected once per sub-window; m_watchedSubWindow keeps repeated show
    // events from connecting it again.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub || sub == m_watchedSubWindow)
        return;
    m_watchedSubWindow = sub;
    connect(
        sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            // Only the change from inactive to active refreshes the gaps.
            if ((now & Qt::WindowActive) && !(before & Qt::WindowActive)) {
                UpdatePrinterGaps();
                Repaint();
            }
        });
}

void TChild::closeEvent(QCloseEvent *event)
{
    if (!CanClose()) {
        event->ignore();
        return;
    }
    // m_closing stops SelectDesign from clearing selections again during teardown.
    m_closing = true;
    if (TEinzelEtikett *design = ActiveDesign())
        design->ClearSelection();
    event->accept();
}

// --- DocumentView -----------------------------------------------------------

TPYWindow *TChild::View() const
{
    return m_view;
}

void TChild::RefreshTools()
{
    m_frame.RequestRefresh();
}

void TChild::SelectArrowTool()
{
    // Choosing the tool that is already active sends no notifications.
    if (m_tool == ToolSelect)
        return;
    m_tool = ToolSelect;
    UpdateCursor(QApplication::keyboardModifiers());
    m_frame.ToolChanged(m_tool);
}

void TChild::DocumentModified()
{
    // The caption's modified mark follows the document's state.
    UpdateCaption();
    m_frame.RequestRefresh();
}

void TChild::FieldListChanged()
{
    Q_EMIT ActiveDesignChanged();
}

const TFillData &TChild::CurrentFill() const
{
    return m_frame.CurrentFill();
}

TColor TChild::CurrentPenColor() const
{
    return m_frame.Defaults().penColor;
}
