// The commands of the design window, one table entry each with its menu
// and context-menu items, its action and its state; the tool bar's values
// applied to the selection and the context menus.
#include "app/Child.h"
#include "core/localisation/Localizer.h"
#include "core/view/PYWindow.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "document/ModalDesignDialogs.h"
#include "figures/Figure.h"
#include "figures/FigureGroup.h"

#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>

namespace {

// One row of a context-menu table: its object name, which is also the name looked up in the
// command table, and its German caption. A row whose name is null becomes a separator in
// BuildContextMenus.
struct PopupItem
{
    const char *name;
    const char *germanCaption;
    // Items that only say something about the figures they edit go when the
    // selection has nothing to edit with them; the others show greyed.
    bool hiddenWhenDisabled = false;
};

// The context menu as designed (German captions; the language tables
// translate them).
constexpr PopupItem kSelectionItems[] = {
    { "mnuGroesse", "&Größe und Position...", true },
    { "mnuStiftfarbe", "Stift&farbe...", true },
    { "mnuStiftdicke", "Stift&dicke...", true },
    { "mnuPinsel", "F&üllung...", true },
    { "mnuText", "&Text...", true },
    { "mnuFont", "&Schrift...", true },
    { "mnuAusrichtung", "&Ausrichtung...", true },
    { "mnuFeld", "F&eld...", true },
    { "mnuEigenschaften", "&Eigenschaften...", true },
    { nullptr, nullptr },
    { "mnuAusschneiden", "&Ausschneiden" },
    { "mnuKopieren", "&Kopieren" },
    { "mnuExportAuswahl", "Auswahl e&xportieren..." },
    { "mnuEinfuegen", "&Einfügen" },
    { "mnuLoeschen", "&Löschen" },
    { nullptr, nullptr },
    { "mnuEinsNachVorne", "Eine Ebene nach &vorne" },
    { "mnuNachVorne", "In den V&ordergrund" },
    { "mnuEinsNachHinten", "Eine Ebene nach &hinten" },
    { "mnuNachHinten", "In den &Hintergrund" },
    { "mnuGruppieren", "&Gruppieren" },
    { "mnuUnGroup", "Gruppierung auf&heben" },
    { nullptr, nullptr },
    { "mnu90Clockwise", "90° im &Uhrzeigersinn drehen", true },
    { "mnu90CounterClockwise", "90° gegen den Uhrzeigersinn &drehen", true },
    { "mnu180drehen", "180° d&rehen", true },
    { "mnuZwZentrieren", "&Zentrieren" },
    { "mnuZentrierenOben", "Auf oberen Ring zentrieren" },
    { "mnuZentrierenMitte", "Auf mittleren Ring zentrieren" },
    { "mnuZentrierenUnten", "Auf unteren Ring zentrieren" },
};

// Scans the whole selection table, so a name counts only when a row of kSelectionItems flags it.
// For example "mnuFont" is hidden when disabled, "mnuKopieren" is shown greyed, and the ring, zoom
// and tab items never match.
bool hiddenWhenDisabled(const QString &name)
{
    return std::any_of(std::begin(kSelectionItems), std::end(kSelectionItems),
        [&name](const PopupItem &item) { return item.hiddenWhenDisabled && name == QLatin1String(item.name); });
}

// Each name here is registered in InitZoomCommands as the second name of a zoom command, so
// "mnuZoom050" runs the same entry as "mnuAnsicht050".
constexpr PopupItem kZoomItems[] = {
    { "mnuZoom050", "50 %" },
    { "mnuZoom100", "100 %" },
    { "mnuZoom200", "200 %" },
    { "mnuGanz", "&Ganze Vorlage" },
    { "mnuZoomBreite", "Vorlagen&breite" },
};

const char *const kFormatCommands[] = { "mnuFormatGroesse", "mnuFormatStiftfarbe", "mnuFormatStiftdicke",
    "mnuFormatPinsel", "mnuFormatText", "mnuFormatFont", "mnuFormatAusrichtung", "mnuFormatEigenschaften" };

} // namespace

// --- running commands -------------------------------------------------------

bool TChild::RunCommand(const QString &menuItemName)
{
    // The table indexes both item names, so a context-menu item's name finds the same entry as its
    // menu item. An unknown name runs nothing and returns false.
    const ChildCommand *command = m_commands.Find(menuItemName);
    if (!command)
        return false;
    RunWithRefresh(command->run);
    return true;
}

// The main window's refresh is requested only after the action has run, so it sees the state the
// action left.
void TChild::RunWithRefresh(const std::function<void()> &action)
{
    action();
    m_frame.RequestRefresh();
}

void TChild::AddCommand(
    const char *menuItem, const char *popupItem, std::function<void()> run, std::function<CommandState()> state)
{
    // A null popup item becomes an empty string, which the table leaves out of its index. A second
    // registration with the same menu item replaces the first entry rather than adding one.
    m_commands.Add({ QLatin1String(menuItem), popupItem ? QString::fromLatin1(popupItem) : QString(),
        std::move(run), std::move(state) });
}

// With no active design the count is 0.
int TChild::SelectedCount() const
{
    const TEinzelEtikett *design = ActiveDesign();
    return design ? design->SelectionCount() : 0;
}

// The returned state checks ActiveDesign on every call, so it follows whichever design is active
// when the menus ask. Without a design it is disabled and the rule is not called. Only enabled is
// set; the other fields keep CommandState's defaults.
std::function<CommandState()> TChild::EnabledWhen(std::function<bool(const TEinzelEtikett &)> rule) const
{
    return [this, rule = std::move(rule)] {
        CommandState state;
        const TEinzelEtikett *design = ActiveDesign();
        state.enabled = design && rule(*design);
        return state;
    };
}

void TChild::InitCommands()
{
    // Commands registered without a state function are always enabled, because the table's StateOf
    // says so.
    AddCommand("mnuNeu", nullptr, [this] { m_frame.NewDocument(); });
    AddCommand("mnuOeffnen", nullptr, [this] { m_frame.OpenDocumentDialog(); });
    AddCommand("mnuSpeichern", nullptr, [this] { Save(); });
    AddCommand("mnuSpeichernUnter", nullptr, [this] { SaveAs(); });
    AddCommand("mnuSchliessen", nullptr, [this] {
        // Inside an MDI area the sub-window is closed, so the frame goes with it; otherwise the
        // widget closes itself.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    AddCommand("mnuAllesAuswaehlen", nullptr, [this] { WithDesign([](TEinzelEtikett &d) { d.SelectAll(); }); },
        EnabledWhen([](const TEinzelEtikett &d) { return d.FigureCount() > 0; }));
    // Besides enabling, the state supplies the menu caption from the design, and an empty caption
    // when no design is active.
    AddCommand("mnuRueckgaengig", nullptr, [this] { WithDesign([](TEinzelEtikett &d) { d.Undo(); }); },
        [this] {
            CommandState state;
            const TEinzelEtikett *design = ActiveDesign();
            state.enabled = design && design->CanUndo();
            state.text = design ? design->UndoMenuCaption() : QString();
            return state;
        });
    AddCommand("mnuWiederherstellen", nullptr, [this] { WithDesign([](TEinzelEtikett &d) { d.Redo(); }); },
        [this] {
            CommandState state;
            const TEinzelEtikett *design = ActiveDesign();
            state.enabled = design && design->CanRedo();
            state.text = design ? design->RedoMenuCaption() : QString();
            return state;
        });
    AddCommand("mnuNeuZeichnen", nullptr, [this] { Repaint(); });
    // InitSelectionCommands also runs again from SetDesignDialogs; because Add replaces entries by
    // menu item, running it twice leaves no duplicates.
    InitZoomCommands();
    InitDesignCommands();
    InitSelectionCommands();
    InitFileCommands();
}

void TChild::InitZoomCommands()
{
    // Makes one command closure per factor. Each closure sets the view's zoom and then calls
    // AfterZoom.
    const auto zoom = [this](float factor) {
        return [this, factor] {
            m_view->SetZoom(factor);
            AfterZoom();
        };
    };
    enum class Fit { Page, Width, Height };
    const auto fit = [this](Fit how) {
        return [this, how] {
            if (how == Fit::Page)
                m_view->FitPage();
            else if (how == Fit::Width)
                m_view->FitWidth();
            else
                m_view->FitHeight();
            AfterZoom();
        };
    };
    struct ZoomEntry
    {
        const char *menuItem;
        const char *popupItem;
        float factor;
    };
    // Only the entries that have a popup item also answer the Zoom submenu. "mnuAnsichtOriginal"
    // and "mnuAnsicht100" both zoom to 1 but are separate entries, and only the latter has
    // "mnuZoom100".
    for (const ZoomEntry &entry : { ZoomEntry { "mnuAnsichtOriginal", nullptr, 1 },
             ZoomEntry { "mnuAnsicht050", "mnuZoom050", 0.5f }, ZoomEntry { "mnuAnsicht075", nullptr, 0.75f },
             ZoomEntry { "mnuAnsicht100", "mnuZoom100", 1 }, ZoomEntry { "mnuAnsicht150", nullptr, 1.5f },
             ZoomEntry { "mnuAnsicht200", "mnuZoom200", 2 }, ZoomEntry { "mnuAnsicht400", nullptr, 4 } })
        AddCommand(entry.menuItem, entry.popupItem, zoom(entry.factor));
    AddCommand("mnuAnsichtGanz", "mnuGanz", fit(Fit::Page));
    AddCommand("mnuAnsichtEtikettenbreite", "mnuZoomBreite", fit(Fit::Width));
    AddCommand("mnuAnsichtEtikettenHoehe", nullptr, fit(Fit::Height));
    AddCommand("mnuAnsichtZoomAlleObjekte", nullptr, [this] { ZoomToFigures(false); });
    // Zooming to the selection is enabled only while something is selected.
    AddCommand("mnuAnsichtZoomAuswahl", nullptr, [this] { ZoomToFigures(true); },
        EnabledWhen([](const TEinzelEtikett &d) { return d.SelectionCount() > 0; }));
    // The two displays are the main window's options; the view follows.
    AddCommand("mnuAnsichtDruckrand", nullptr, [this] { Repaint(); }, [this] {
        CommandState state;
        state.enabled = true;
        // The command only repaints; the check mark is read from the main window's option each
        // time the state is asked.
        state.checked = m_frame.ShowPrinterMargins();
        return state;
    });
    AddCommand("mnuAnsichtGitter", nullptr, [this] { Repaint(); }, [this] {
        CommandState state;
        state.enabled = true;
        state.checked = m_frame.ShowGrid();
        return state;
    });
}

void TChild::InitDesignCommands()
{
    // These states are always enabled; only visibility and the check mark vary.
    const auto shownWhen = [](bool visible, bool checked) {
        CommandState state;
        state.enabled = true;
        state.visible = visible;
        state.checked = checked;
        return state;
    };
    AddCommand("mnuClipRing", nullptr,
        [this] {
            // The flag also decides LabelClipActive, and so whether printing clips to the labels.
            m_markOffLabels = !m_markOffLabels;
            Repaint();
        },
        [this, shownWhen] { return shownWhen(MarkOffVisible(), m_markOffLabels); });
    AddCommand("mnuBogenRueckseite", nullptr, [this] { ToggleViewFlag(true); }, [this, shownWhen] {
        const TEtikett &stock = m_document->Stock();
        // Visible only when the stock's capabilities include BackSideAllowed; checked while the
        // back side is shown.
        return shownWhen(stock.Capabilities() & TEtikett::BackSideAllowed, stock.BackSide());
    });
    AddCommand("mnuBogenGedreht", nullptr, [this] { ToggleViewFlag(false); }, [this, shownWhen] {
        const TEtikett &stock = m_document->Stock();
        return shownWhen(stock.Capabilities() & TEtikett::TurnAllowed, stock.Turned());
    });
    // The tab menu's rename is the Edit menu's.
    AddCommand("mnuDesignUmbenennen", "mnuEtikettUmbenennen", [this] { RenameDesign(); }, [this] {
        CommandState state;
        // Both visible and enabled only when the document allows more than one design.
        state.visible = state.enabled = m_document->MaxDesigns() > 1;
        return state;
    });
    AddCommand("mnuDesignNachLinks", nullptr, [this] { MoveDesignTab(-1); }, [this] {
        CommandState state;
        state.enabled = m_document->CurrentIndex() > 0;
        return state;
    });
    AddCommand("mnuDesignNachRechts", nullptr, [this] { MoveDesignTab(+1); }, [this] {
        CommandState state;
        // Disabled on the last tab. For example, with 3 designs and index 2, the test 2 < 2 is
        // false.
        state.enabled = m_document->CurrentIndex() < m_document->DesignCount() - 1;
        return state;
    });
}

void TChild::InitSelectionCommands()
{
    // Wraps an action in WithDesign, so it does nothing without an active design and repaints
    // after it runs.
    const auto on = [this](std::function<void(TEinzelEtikett &)> action) {
        return [this, action] {
            WithDesign(action);
        };
    };
    using Rule = std::function<bool(const TEinzelEtikett &)>;
    const Rule anySelected = [](const TEinzelEtikett &d) { return d.SelectionCount() > 0; };
    const Rule oneSelected = [](const TEinzelEtikett &d) { return d.SelectionCount() == 1; };
    // With a single figure the stacking order cannot change, so restacking needs at least two
    // figures as well as a selection.
    const Rule restacks = [](const TEinzelEtikett &d) { return d.SelectionCount() > 0 && d.FigureCount() > 1; };
    const Rule hasPen = [](const TEinzelEtikett &d) { return d.HasPen(); };
    // The closures below hold this reference to the current DesignDialogs object. SetDesignDialogs
    // replaces and frees that object, which is why it registers these commands again.
    DesignDialogs &dialogs = *m_dialogs;

    // The Format menu's dialogs, each with its item in the context menu.
    struct DialogEntry
    {
        const char *menuItem;
        const char *popupItem;
        std::function<void(TEinzelEtikett &, DesignDialogs &)> edit;
        Rule rule;
    };
    // An entry with a null popup item has only its menu item. The last entry's null rule leaves it
    // without a state function, so it is always enabled.
    const DialogEntry dialogEntries[] = {
        { "mnuFormatGroesse", "mnuGroesse", [](auto &d, auto &q) { d.EditSelectionPosition(q); }, oneSelected },
        { "mnuFormatStiftfarbe", "mnuStiftfarbe", [](auto &d, auto &q) { d.EditSelectionPenColor(q); }, hasPen },
        { "mnuFormatStiftdicke", "mnuStiftdicke", [](auto &d, auto &q) { d.EditSelectionPenWidth(q); }, hasPen },
        { "mnuFormatPinsel", "mnuPinsel", [](auto &d, auto &q) { d.EditSelectionFill(q); },
            [](const TEinzelEtikett &d) { return d.CanFill(); } },
        { "mnuFormatText", "mnuText", [](auto &d, auto &q) { d.EditSelectionText(q); },
            [](const TEinzelEtikett &d) { return d.HasEditableText(); } },
        { "mnuFormatFont", "mnuFont", [](auto &d, auto &q) { d.EditSelectionFont(q); },
            [](const TEinzelEtikett &d) { return d.HasFont(); } },
        { "mnuFormatAusrichtung", "mnuAusrichtung", [](auto &d, auto &q) { d.EditSelectionTextAlign(q); },
            [](const TEinzelEtikett &d) { return d.HasTextAlign(); } },
        { "mnuFormatEigenschaften", "mnuEigenschaften", [](auto &d, auto &q) { d.EditSelectionProperties(q); },
            [](const TEinzelEtikett &d) { return d.HasPropertiesDialog(); } },
        { "mnuFormatFeld", "mnuFeld", [](auto &d, auto &q) { d.EditSelectionField(q); },
            [](const TEinzelEtikett &d) { return d.HasSingleFieldText(); } },
        { "mnuAusrichten", nullptr, [](auto &d, auto &q) { d.EditSelectionAlignment(q); }, anySelected },
        { "mnuFelderBearbeiten", nullptr, [](auto &d, auto &q) { d.EditFieldList(q); }, nullptr },
    };
    for (const DialogEntry &entry : dialogEntries) {
        // The callable is copied out because dialogEntries is a local array that is gone when this
        // function returns, while the command's closure must keep working.
        auto edit = entry.edit;
        AddCommand(entry.menuItem, entry.popupItem,
            on([edit, &dialogs](TEinzelEtikett &d) { edit(d, dialogs); }),
            entry.rule ? EnabledWhen(entry.rule) : std::function<CommandState()>());
    }

    struct DesignEntry
    {
        const char *menuItem;
        std::function<void(TEinzelEtikett &)> change;
        Rule rule;
    };
    const DesignEntry designEntries[] = {
        { "mnuLoeschen", [](TEinzelEtikett &d) { d.DeleteSelection(); }, anySelected },
        { "mnuDuplizieren", [](TEinzelEtikett &d) { d.DuplicateSelection(); }, anySelected },
        { "mnuEinsNachVorne", [](TEinzelEtikett &d) { d.SelectionOneUp(); }, restacks },
        { "mnuNachVorne", [](TEinzelEtikett &d) { d.SelectionToFront(); }, restacks },
        { "mnuEinsNachHinten", [](TEinzelEtikett &d) { d.SelectionOneDown(); }, restacks },
        { "mnuNachHinten", [](TEinzelEtikett &d) { d.SelectionToBack(); }, restacks },
        { "mnuGruppieren", [](TEinzelEtikett &d) { d.GroupSelection(); },
            [](const TEinzelEtikett &d) { return d.CanGroup(); } },
        { "mnuUnGroup", [](TEinzelEtikett &d) { d.UngroupSelection(); },
            [](const TEinzelEtikett &d) { return d.CanUngroup(); } },
        { "mnu90Clockwise", [](TEinzelEtikett &d) { d.RotateSelection(90); }, oneSelected },
        { "mnu90CounterClockwise", [](TEinzelEtikett &d) { d.RotateSelection(-90); }, oneSelected },
        { "mnu180drehen", [](TEinzelEtikett &d) { d.RotateSelection(180); }, oneSelected },
        { "mnuZwZentrieren", [](TEinzelEtikett &d) { d.CentreSelectionOnLabel(); }, anySelected },
    };
    // These entries get no popup name. The context menu's rows such as "mnuLoeschen" use the menu
    // item's own name, so Find reaches them directly.
    for (const DesignEntry &entry : designEntries)
        AddCommand(entry.menuItem, nullptr, on(entry.change), EnabledWhen(entry.rule));

    // The ring commands of CD sheets show only where the stock has rings.
    const auto onRings = [this](bool needsRings) {
        // needsRings separates the commands. All ring items are visible only when the stock has
        // ring centres. Centring is enabled with any selection, while copy and move also need
        // rings. On stock without rings, the copy and move items are disabled even with a
        // selection.
        return [this, needsRings] {
            CommandState state;
            const bool rings = !m_document->Stock().RingCentres().isEmpty();
            state.visible = rings;
            state.enabled = SelectedCount() > 0 && (rings || !needsRings);
            return state;
        };
    };
    const char *const centring[] = { "mnuZentrierenOben", "mnuZentrierenMitte", "mnuZentrierenUnten" };
    // Ring index i runs from 0 to 2, but the item names are numbered from 1: "mnuRingK1" copies to
    // ring 0. This matches the 1 to 3 loop in BuildContextMenus.
    for (int i = 0; i < 3; ++i) {
        AddCommand(centring[i], nullptr, on([i](TEinzelEtikett &d) { d.CentreSelectionOnRing(i); }), onRings(false));
        // AddCommand converts the name into a QString during the call, so the temporary byte array
        // only has to outlive that call.
        const QByteArray copy = "mnuRingK" + QByteArray::number(i + 1);
        const QByteArray move = "mnuRingV" + QByteArray::number(i + 1);
        AddCommand(copy.constData(), nullptr, on([i](TEinzelEtikett &d) { d.CopySelectionToRing(i); }), onRings(true));
        AddCommand(move.constData(), nullptr, on([i](TEinzelEtikett &d) { d.MoveSelectionToRing(i); }), onRings(true));
    }
}

void TChild::WithDesign(const std::function<void(TEinzelEtikett &)> &action)
{
    // Without an active design the action is skipped and no repaint happens.
    if (TEinzelEtikett *design = ActiveDesign()) {
        action(*design);
        Repaint();
    }
}

void TChild::SetDesignDialogs(std::unique_ptr<DesignDialogs> dialogs)
{
    // A null set of dialogs is ignored and the current one stays.
    if (!dialogs)
        return;
    m_dialogs = std::move(dialogs);
    InitSelectionCommands();
}

void TChild::ToggleViewFlag(bool back)
{
    // back picks the side flag and false picks the turned flag. Printer gaps are recomputed before
    // the repaint.
    TEtikett &stock = m_document->Stock();
    if (back)
        stock.SetBackSide(!stock.BackSide());
    else
        stock.SetTurned(!stock.Turned());
    UpdatePrinterGaps();
    Repaint();
}

// --- tool bar values ----------------------------------------------------------

void TChild::ApplyPenColor(TColor color)
{
    // The tool bar setters go through WithDesign, so they are ignored without a design. Unlike
    // RunWithRefresh, they request no main-window refresh.
    WithDesign([color](TEinzelEtikett &d) { d.SetSelectionPenColor(color); });
}

void TChild::ApplyPenWidth(float mm)
{
    WithDesign([mm](TEinzelEtikett &d) { d.SetSelectionPenWidth(mm); });
}

void TChild::ApplyFillColor(TColor color)
{
    WithDesign([color](TEinzelEtikett &d) { d.SetSelectionFillColor(color); });
}

void TChild::ApplyFill(const TFillData &fill)
{
    // Capturing by reference is enough here because WithDesign calls the lambda before returning.
    WithDesign([&fill](TEinzelEtikett &d) { d.SetSelectionFill(fill); });
}

void TChild::ApplyFontName(const QString &name)
{
    WithDesign([&name](TEinzelEtikett &d) { d.SetSelectionFontName(name); });
}

void TChild::ApplyFontSize(int points)
{
    WithDesign([points](TEinzelEtikett &d) { d.SetSelectionFontSize(points); });
}

void TChild::ApplyFontStyle(int set, int changed)
{
    // The figures take the whole set; |changed| tells the main window which
    // button was pressed and is not needed here.
    Q_UNUSED(changed);
    WithDesign([set](TEinzelEtikett &d) { d.SetSelectionFontStyle(set); });
}

void TChild::ApplyFontColor(TColor color)
{
    WithDesign([color](TEinzelEtikett &d) { d.SetSelectionFontColor(color); });
}

void TChild::ApplyTextAlign(int horizontal, int vertical)
{
    WithDesign([horizontal, vertical](TEinzelEtikett &d) { d.SetSelectionTextAlign(horizontal, vertical); });
}

// --- command states -----------------------------------------------------------

bool TChild::MarkOffVisible() const
{
    QList<Region> regions;
    // The regions are built at the view's current scale, so the answer can change with the zoom.
    m_document->Stock().BuildClipRegions(m_view->Scaler(), regions);
    return !regions.isEmpty();
}

bool TChild::LabelClipActive() const
{
    // Clipping is in effect only when the user has switched it on and the stock actually has
    // regions to clip to.
    return m_markOffLabels && MarkOffVisible();
}

QList<Region> TChild::ScreenClipRegions() const
{
    QList<Region> regions;
    m_document->Stock().BuildClipRegions(m_view->Scaler(), regions);
    return regions;
}

CommandState TChild::StateOf(const QString &name) const
{
    return m_commands.StateOf(name);
}

// --- context menus ------------------------------------------------------------

void TChild::BuildContextMenus()
{
    // Parented to the window, so Qt deletes the menus together with it.
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnuPopUp"));
    // Hidden items leave no doubled separators behind.
    m_popup->setSeparatorsCollapsible(true);
    // A null name adds a separator. Otherwise the caption is shown untranslated here, and the
    // object name is the command name looked up when the item is triggered.
    const auto addItem = [this](QMenu &menu, const PopupItem &item) {
        if (!item.name) {
            menu.addSeparator();
            return;
        }
        QAction *action = menu.addAction(QString::fromUtf8(item.germanCaption));
        action->setObjectName(QString::fromLatin1(item.name));
        const QString name = action->objectName();
        // Only the main popup's Paste is sent to PasteAt with the point where the menu opened. The
        // registered "mnuEinfuegen" command pastes at a grid offset instead.
        if (&menu == m_popup && name == QLatin1String("mnuEinfuegen")) {
            connect(action, &QAction::triggered, this,
                [this] { RunWithRefresh([this] { PasteAt(m_popupPoint); }); });
            return;
        }
        // An item whose name has no command makes RunCommand return false, and nothing happens.
        connect(action, &QAction::triggered, this, [this, name] { RunCommand(name); });
    };
    for (const PopupItem &item : kSelectionItems)
        addItem(*m_popup, item);
    m_fieldTypeMenu = new QMenu(QStringLiteral("Feldtyp &wechseln"), m_popup);
    m_fieldTypeMenu->setObjectName(QStringLiteral("mnuFeldtyp"));
    // The submenu is placed before the action at index 8, which is "mnuEigenschaften" (just after
    // "mnuFeld"). Reordering kSelectionItems moves it.
    m_popup->insertMenu(m_popup->actions().at(8), m_fieldTypeMenu);
    m_ringCopyMenu = m_popup->addMenu(QStringLiteral("Auswahl &kopieren nach"));
    m_ringCopyMenu->setObjectName(QStringLiteral("mnuAuswahlkopieren"));
    m_ringMoveMenu = m_popup->addMenu(QStringLiteral("Auswahl &verschieben nach"));
    m_ringMoveMenu->setObjectName(QStringLiteral("mnuAuswahlverschieben"));
    // The names "mnuRingK1" to "mnuRingV3" match those registered in InitSelectionCommands as i+1.
    // addItem copies the temporary captions at once.
    for (int i = 1; i <= 3; ++i) {
        const QByteArray copy = "mnuRingK" + QByteArray::number(i);
        const QByteArray move = "mnuRingV" + QByteArray::number(i);
        const QByteArray caption = "Ring " + QByteArray::number(i);
        addItem(*m_ringCopyMenu, { copy.constData(), caption.constData() });
        addItem(*m_ringMoveMenu, { move.constData(), caption.constData() });
    }
    m_popup->addSeparator();
    m_zoomMenu = m_popup->addMenu(QStringLiteral("&Zoom"));
    m_zoomMenu->setObjectName(QStringLiteral("mnuZoom"));
    for (const PopupItem &item : kZoomItems)
        addItem(*m_zoomMenu, item);

    m_tabMenu = new QMenu(this);
    m_tabMenu->setObjectName(QStringLiteral("pmTabset"));
    // The rename item's name is the second name of "mnuDesignUmbenennen", so both run that
    // command.
    addItem(*m_tabMenu, { "mnuEtikettUmbenennen", "Design &umbenennen..." });
    addItem(*m_tabMenu, { "mnuDesignNachLinks", "Reiter nach &links" });
    addItem(*m_tabMenu, { "mnuDesignNachRechts", "Reiter nach &rechts" });
    const QList<QAction *> tabActions = m_tabMenu->actions();
    // The three pointers are taken by position, so they rely on the order of the addItem calls
    // above.
    m_tabMenuRename = tabActions.at(0);
    m_tabMenuLeft = tabActions.at(1);
    m_tabMenuRight = tabActions.at(2);
}

// Shows the items the selection can use; without a selection only the Zoom
// submenu.
void TChild::UpdatePopupItems()
{
    const TEinzelEtikett *design = ActiveDesign();
    const bool any = design && design->SelectionCount() > 0;
    // The ring items are updated first, because the submenu test below reads their visibility.
    for (QMenu *menu : { m_ringCopyMenu, m_ringMoveMenu }) {
        for (QAction *action : menu->actions()) {
            const CommandState state = StateOf(action->objectName());
            action->setVisible(state.visible);
            action->setEnabled(state.enabled);
        }
    }
    for (QAction *action : m_popup->actions()) {
        if (action->menu() == m_zoomMenu) {
            // The Zoom submenu shows always, even without a selection.
            action->setVisible(true);
            continue;
        }
        if (action->isSeparator()) {
            // Separators follow the selection. Runs of them left between hidden items collapse
            // because setSeparatorsCollapsible is on.
            action->setVisible(any);
            continue;
        }
        if (action->menu() == m_fieldTypeMenu) {
            // FillFieldTypeMenu rebuilds the submenu and tells whether it has anything to offer.
            action->setVisible(FillFieldTypeMenu());
            continue;
        }
        if (QMenu *sub = action->menu()) {
            // A submenu shows while one of its commands does.
            const QList<QAction *> items = sub->actions();
            // A submenu is visible with a selection and at least one visible item, and enabled
            // when any item is enabled.
            action->setVisible(any && std::any_of(items.begin(), items.end(), [](const QAction *item) {
                return item->isVisible();
            }));
            action->setEnabled(std::any_of(
                items.begin(), items.end(), [](const QAction *item) { return item->isEnabled(); }));
            continue;
        }
        const QString name = action->objectName();
        const CommandState state = StateOf(name);
        // A plain item shows only with a selection, a visible state and a registered command, and
        // only if it is enabled or not flagged to hide. For example, "mnuFont" with no font in the
        // selection is hidden, while a disabled "mnuKopieren" stays greyed.
        action->setVisible(any && state.visible && m_commands.Contains(name)
            && (state.enabled || !hiddenWhenDisabled(name)));
        action->setEnabled(state.enabled);
    }
}

// The field names of the design, the single selected field text's choices;
// false when the selection is no single field text.
bool TChild::FillFieldTypeMenu()
{
    // Cleared on every call, so the old choices and their connections go even when the menu stays
    // hidden.
    m_fieldTypeMenu->clear();
    TEinzelEtikett *design = ActiveDesign();
    if (!design || !design->HasSingleFieldText())
        return false;
    const QStringList names = design->FieldTypeNames();
    for (int i = 0; i < names.size(); ++i) {
        QAction *action = m_fieldTypeMenu->addAction(names.at(i));
        // i is the name's position in FieldTypeNames and is passed as is to ChangeFieldType.
        connect(action, &QAction::triggered, this, [this, i] {
            RunWithRefresh([this, i] { WithDesign([i](TEinzelEtikett &d) { d.ChangeFieldType(i); }); });
        });
    }
    // A single field text whose design offers no names still hides the submenu.
    return !names.isEmpty();
}
