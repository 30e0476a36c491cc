// The commands of the design window by menu item name, their states, the
// tool bar's values applied to the selection and the context menus.
#include "app/Child.h"
#include "core/localisation/Localizer.h"
#include "core/view/PYWindow.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Figure.h"
#include "figures/FigureGroup.h"
#include "figures/FigureKind.h"

#include <QMdiSubWindow>
#include <QMenu>

namespace {

struct PopupItem
{
    const char *name;
    const char *germanCaption;
};

// The context menu as designed (German captions; the language tables
// translate them).
constexpr PopupItem kSelectionItems[] = {
    { "mnuGroesse", "&Größe und Position..." },
    { "mnuStiftfarbe", "Stift&farbe..." },
    { "mnuStiftdicke", "Stift&dicke..." },
    { "mnuPinsel", "F&üllung..." },
    { "mnuText", "&Text..." },
    { "mnuFont", "&Schrift..." },
    { "mnuAusrichtung", "&Ausrichtung..." },
    { "mnuFeld", "F&eld..." },
    { "mnuEigenschaften", "&Eigenschaften..." },
    { nullptr, nullptr },
    { "mnuAusschneiden", "&Ausschneiden" },
    { "mnuKopieren", "&Kopieren" },
    { "mnuEinfuegen", "&Einfügen" },
    { "mnuLoeschen", "&Löschen" },
    { nullptr, nullptr },
    { "mnuEinsNachVorne", "Eins nach &vorne" },
    { "mnuNachVorne", "Ganz nach v&orne" },
    { "mnuEinsNachHinten", "Eins nach &hinten" },
    { "mnuNachHinten", "Ganz nach h&inten" },
    { "mnuGruppieren", "&Gruppieren" },
    { "mnuUnGroup", "Gruppierung auf&heben" },
    { nullptr, nullptr },
    { "mnu90Clockwise", "90° im &Uhrzeigersinn" },
    { "mnu90CounterClockwise", "90° gegen den U&hrzeigersinn" },
    { "mnu180drehen", "180° &drehen" },
    { "mnuZwZentrieren", "&Zentrieren" },
    { "mnuZentrierenOben", "Auf oberen Ring zentrieren" },
    { "mnuZentrierenMitte", "Auf mittleren Ring zentrieren" },
    { "mnuZentrierenUnten", "Auf unteren Ring zentrieren" },
};

constexpr PopupItem kZoomItems[] = {
    { "mnuZoom050", "50 %" },
    { "mnuZoom100", "100 %" },
    { "mnuZoom200", "200 %" },
    { "mnuGanz", "Ganze Vorlage" },
    { "mnuZoomBreite", "Vorlagenbreite" },
};

const char *const kFormatCommands[] = { "mnuFormatGroesse", "mnuFormatStiftfarbe", "mnuFormatStiftdicke",
    "mnuFormatPinsel", "mnuFormatText", "mnuFormatFont", "mnuFormatAusrichtung", "mnuFormatEigenschaften" };

} // namespace

// --- running commands -------------------------------------------------------

bool TChild::RunCommand(const QString &menuItemName)
{
    const auto found = m_commands.find(menuItemName);
    if (found == m_commands.end())
        return false;
    RunWithRefresh(found->second);
    return true;
}

void TChild::RunWithRefresh(const std::function<void()> &action)
{
    action();
    m_frame.RequestRefresh();
}

void TChild::InitCommands()
{
    const auto add = [this](const char *name, std::function<void()> action) {
        m_commands[QString::fromLatin1(name)] = std::move(action);
    };
    add("mnuNeu", [this] { m_frame.NewDocument(); });
    add("mnuOeffnen", [this] { m_frame.OpenDocumentDialog(); });
    add("mnuSpeichern", [this] { Save(); });
    add("mnuSpeichernUnter", [this] { SaveAs(); });
    add("mnuSchliessen", [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    add("mnuAllesAuswaehlen", [this] { WithDesign([](TEinzelEtikett &d) { d.SelectAll(); }); });
    add("mnuRueckgaengig", [this] { WithDesign([](TEinzelEtikett &d) { d.Undo(); }); });
    add("mnuNeuZeichnen", [this] { Repaint(); });
    InitZoomCommands();
    InitDesignCommands();
    InitSelectionCommands();
}

void TChild::InitZoomCommands()
{
    const auto zoom = [this](float factor) {
        return [this, factor] {
            m_view->SetZoom(factor);
            AfterZoom();
        };
    };
    const auto fit = [this](void (TPYWindow::*how)()) {
        return [this, how] {
            (m_view->*how)();
            AfterZoom();
        };
    };
    for (const auto &[name, factor] : std::initializer_list<std::pair<const char *, float>> {
             { "mnuAnsichtOriginal", 1 }, { "mnuZoom100", 1 }, { "mnuZoom050", 0.5f }, { "mnuZoom200", 2 },
             { "mnuAnsicht050", 0.5f }, { "mnuAnsicht075", 0.75f }, { "mnuAnsicht100", 1 },
             { "mnuAnsicht150", 1.5f }, { "mnuAnsicht200", 2 }, { "mnuAnsicht400", 4 } })
        m_commands[QString::fromLatin1(name)] = zoom(factor);
    m_commands[QStringLiteral("mnuAnsichtGanz")] = fit(&TPYWindow::FitPage);
    m_commands[QStringLiteral("mnuGanz")] = fit(&TPYWindow::FitPage);
    m_commands[QStringLiteral("mnuAnsichtEtikettenbreite")] = fit(&TPYWindow::FitWidth);
    m_commands[QStringLiteral("mnuZoomBreite")] = fit(&TPYWindow::FitWidth);
    m_commands[QStringLiteral("mnuAnsichtEtikettenHoehe")] = fit(&TPYWindow::FitHeight);
    m_commands[QStringLiteral("mnuAnsichtZoomAlleObjekte")] = [this] {
        ZoomToFigures(false);
    };
    m_commands[QStringLiteral("mnuAnsichtZoomAuswahl")] = [this] {
        ZoomToFigures(true);
    };
    // The two displays are the main window's options; the view follows.
    m_commands[QStringLiteral("mnuAnsichtDruckrand")] = [this] {
        Repaint();
    };
    m_commands[QStringLiteral("mnuAnsichtGitter")] = [this] {
        Repaint();
    };
}

void TChild::InitDesignCommands()
{
    m_commands[QStringLiteral("mnuClipRing")] = [this] {
        m_markOffLabels = !m_markOffLabels;
        Repaint();
    };
    m_commands[QStringLiteral("mnuBogenRueckseite")] = [this] {
        ToggleViewFlag(true);
    };
    m_commands[QStringLiteral("mnuBogenGedreht")] = [this] {
        ToggleViewFlag(false);
    };
    m_commands[QStringLiteral("mnuEtikettUmbenennen")] = [this] {
        RenameDesign();
    };
    m_commands[QStringLiteral("mnuDesignUmbenennen")] = [this] {
        RenameDesign();
    };
    m_commands[QStringLiteral("mnuDesignNachLinks")] = [this] {
        MoveDesignTab(-1);
    };
    m_commands[QStringLiteral("mnuDesignNachRechts")] = [this] {
        MoveDesignTab(+1);
    };
}

void TChild::InitSelectionCommands()
{
    const auto rotate = [this](double degrees) {
        return [this, degrees] {
            ChangeSelection(GetText(QStringLiteral("IDS_UNDOANGLE")), [degrees](TFigure &f) {
                f.RotateBy(degrees);
                return true;
            });
        };
    };
    m_commands[QStringLiteral("mnu90Clockwise")] = rotate(90);
    m_commands[QStringLiteral("mnu90CounterClockwise")] = rotate(-90);
    m_commands[QStringLiteral("mnu180drehen")] = rotate(180);
    const auto position = [this] {
        TEinzelEtikett *design = ActiveDesign();
        if (design && design->SelectionCount() == 1 && design->Selection().front()->EditPosition()) {
            MarkModified();
            Repaint();
        }
    };
    m_commands[QStringLiteral("mnuFormatGroesse")] = position;
    m_commands[QStringLiteral("mnuGroesse")] = position;
    m_commands[QStringLiteral("mnuZwZentrieren")] = [this] {
        const TEtikett &stock = m_document->Stock();
        QPointF centre(stock.LabelWidth() / 2.0, stock.LabelHeight() / 2.0);
        if (stock.Turned())
            centre = centre.transposed();
        CentreSelectionOn(centre);
    };
    const auto ring = [this](int index) {
        return [this, index] {
            const QList<QPointF> centres = m_document->Stock().RingCentres();
            if (index < centres.size())
                CentreSelectionOn(centres.at(index));
        };
    };
    m_commands[QStringLiteral("mnuZentrierenOben")] = ring(0);
    m_commands[QStringLiteral("mnuZentrierenMitte")] = ring(1);
    m_commands[QStringLiteral("mnuZentrierenUnten")] = ring(2);
    for (int i = 0; i < 3; ++i)
        m_commands[QStringLiteral("mnuRingV%1").arg(i + 1)] = [this, i] {
            MoveSelectionToRing(i);
        };
}

void TChild::WithDesign(const std::function<void(TEinzelEtikett &)> &action)
{
    if (TEinzelEtikett *design = ActiveDesign()) {
        action(*design);
        Repaint();
    }
}

// One undo step over the selection, dropped again when no figure took the
// change.
bool TChild::ChangeSelection(const QString &caption, const std::function<bool(TFigure &)> &change)
{
    TEinzelEtikett *design = ActiveDesign();
    if (!design || design->SelectionCount() == 0)
        return false;
    design->PushUndoProperty(caption);
    bool changed = false;
    for (TFigure *figure : design->Selection())
        changed = change(*figure) || changed;
    if (!changed) {
        design->UndoStack().DropTop();
        return false;
    }
    MarkModified();
    Repaint();
    m_frame.RequestRefresh();
    return true;
}

void TChild::CentreSelectionOn(QPointF centre)
{
    TEinzelEtikett *design = ActiveDesign();
    if (!design || design->SelectionCount() == 0)
        return;
    const QPointF offset = centre - design->SelectionExtentMM().center();
    ChangeSelection(GetText(QStringLiteral("IDS_UNDOPOSITION")), [offset](TFigure &f) {
        f.MoveBy(offset.x(), offset.y());
        return true;
    });
}

void TChild::MoveSelectionToRing(int ring)
{
    TEinzelEtikett *design = ActiveDesign();
    if (!design || design->SelectionCount() == 0)
        return;
    const TEtikett &stock = m_document->Stock();
    const QPointF offset = stock.RingOffset(stock.NearestRing(design->SelectionExtentMM().center()), ring);
    if (offset.isNull())
        return;
    ChangeSelection(GetText(QStringLiteral("IDS_UNDOPOSITION")), [offset](TFigure &f) {
        f.MoveBy(offset.x(), offset.y());
        return true;
    });
}

void TChild::ToggleViewFlag(bool back)
{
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
    ChangeSelection(
        GetText(QStringLiteral("IDS_UNDOPENCOLOR")), [color](TFigure &f) { return f.SetPenColor(color); });
}

void TChild::ApplyPenWidth(float mm)
{
    ChangeSelection(
        GetText(QStringLiteral("IDS_UNDOPENWIDTH")), [mm](TFigure &f) { return f.SetPenWidth(mm); });
}

void TChild::ApplyFillColor(TColor color)
{
    ChangeSelection(
        GetText(QStringLiteral("IDS_UNDOFILLCOLOR")), [color](TFigure &f) { return f.SetFillColor(color); });
}

void TChild::ApplyFill(const TFillData &fill)
{
    ChangeSelection(GetText(QStringLiteral("IDS_UNDOFILL")), [&fill](TFigure &f) { return f.SetFill(fill); });
}

void TChild::ApplyFontName(const QString &name)
{
    ChangeSelection(
        GetText(QStringLiteral("IDS_UNDOFONTNAME")), [&name](TFigure &f) { return f.SetFontName(name); });
}

void TChild::ApplyFontSize(int points)
{
    ChangeSelection(
        GetText(QStringLiteral("IDS_UNDOFONTSIZE")), [points](TFigure &f) { return f.SetFontSize(points); });
}

void TChild::ApplyFontStyle(int set, int changed)
{
    // Only the toggled style changes; the others keep each figure's own.
    Q_UNUSED(changed);
    ChangeSelection(
        GetText(QStringLiteral("IDS_UNDOFONTSTYLE")), [set](TFigure &f) { return f.SetFontStyle(set); });
}

void TChild::ApplyFontColor(TColor color)
{
    ChangeSelection(
        GetText(QStringLiteral("IDS_UNDOFONTCOLOR")), [color](TFigure &f) { return f.SetFontColor(color); });
}

void TChild::ApplyTextAlign(int horizontal, int vertical)
{
    ChangeSelection(GetText(QStringLiteral("IDS_UNDOTEXTALIGN")),
        [horizontal, vertical](TFigure &f) { return f.SetTextAlign(horizontal, vertical); });
}

// --- command states -----------------------------------------------------------

bool TChild::MarkOffVisible() const
{
    QList<Region> regions;
    m_document->Stock().BuildClipRegions(m_view->Scaler(), regions);
    return !regions.isEmpty();
}

bool TChild::LabelClipActive() const
{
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
    CommandState state;
    const TEinzelEtikett *design = ActiveDesign();
    const int selected = design ? design->SelectionCount() : 0;
    const int figures = design ? design->FigureCount() : 0;
    const TEtikett &stock = m_document->Stock();
    const auto is = [&name](std::initializer_list<const char *> names) {
        return std::any_of(
            names.begin(), names.end(), [&name](const char *n) { return name == QLatin1String(n); });
    };
    if (!m_commands.count(name) && !is({ "mnuLoeschen", "mnuAusschneiden", "mnuKopieren" })) {
        state.enabled = false;
        return state;
    }
    state.enabled = true;
    if (is({ "mnuAusschneiden", "mnuKopieren", "mnuLoeschen", "mnuAusrichten", "mnuAnsichtZoomAuswahl",
            "mnuZwZentrieren", "mnuZentrierenOben", "mnuZentrierenMitte", "mnuZentrierenUnten" }))
        state.enabled = selected > 0;
    else if (is({ "mnuEinsNachVorne", "mnuNachVorne", "mnuEinsNachHinten", "mnuNachHinten" }))
        state.enabled = selected > 0 && figures > 1;
    else if (is({ "mnuAllesAuswaehlen" }))
        state.enabled = figures > 0;
    else if (is({ "mnuRueckgaengig" })) {
        state.enabled = design && design->CanUndo();
        state.text = design ? design->UndoMenuCaption() : QString();
    } else if (is({ "mnuEtikettUmbenennen", "mnuDesignUmbenennen" }))
        state.visible = state.enabled = m_document->MaxDesigns() > 1;
    else if (is({ "mnuGruppieren" }))
        state.enabled = selected > 1;
    else if (is({ "mnuUnGroup" }))
        state.enabled = selected == 1 && design->Selection().front()->Kind() == fkFigureGroup;
    else if (is({ "mnuClipRing" })) {
        state.visible = MarkOffVisible();
        state.checked = m_markOffLabels;
    } else if (is({ "mnuBogenRueckseite" })) {
        state.visible = stock.Capabilities() & TEtikett::BackSideAllowed;
        state.checked = stock.BackSide();
    } else if (is({ "mnuBogenGedreht" })) {
        state.visible = stock.Capabilities() & TEtikett::TurnAllowed;
        state.checked = stock.Turned();
    } else if (is({ "mnuFormatGroesse", "mnuGroesse", "mnu90Clockwise", "mnu90CounterClockwise",
                   "mnu180drehen" }))
        state.enabled = selected == 1;
    else if (is({ "mnuDesignNachLinks" }))
        state.enabled = m_document->CurrentIndex() > 0;
    else if (is({ "mnuDesignNachRechts" }))
        state.enabled = m_document->CurrentIndex() < m_document->DesignCount() - 1;
    else if (name.startsWith(QLatin1String("mnuRingV")))
        state.enabled = selected > 0 && !stock.RingCentres().isEmpty();
    if (is({ "mnuZentrierenOben", "mnuZentrierenMitte", "mnuZentrierenUnten", "mnuRingV1", "mnuRingV2",
            "mnuRingV3", "mnuRingK1", "mnuRingK2", "mnuRingK3", "mnuAuswahlkopieren",
            "mnuAuswahlverschieben" }))
        state.visible = !stock.RingCentres().isEmpty();
    return state;
}

// --- context menus ------------------------------------------------------------

void TChild::BuildContextMenus()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnuPopUp"));
    const auto addItem = [this](QMenu &menu, const PopupItem &item) {
        if (!item.name) {
            menu.addSeparator();
            return;
        }
        QAction *action = menu.addAction(QString::fromUtf8(item.germanCaption));
        action->setObjectName(QString::fromLatin1(item.name));
        const QString name = action->objectName();
        connect(action, &QAction::triggered, this, [this, name] { RunCommand(name); });
    };
    for (const PopupItem &item : kSelectionItems)
        addItem(*m_popup, item);
    m_ringCopyMenu = m_popup->addMenu(QStringLiteral("Auswahl &kopieren nach"));
    m_ringCopyMenu->setObjectName(QStringLiteral("mnuAuswahlkopieren"));
    m_ringMoveMenu = m_popup->addMenu(QStringLiteral("Auswahl &verschieben nach"));
    m_ringMoveMenu->setObjectName(QStringLiteral("mnuAuswahlverschieben"));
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
    addItem(*m_tabMenu, { "mnuEtikettUmbenennen", "Design &umbenennen..." });
    addItem(*m_tabMenu, { "mnuDesignNachLinks", "Reiter nach &links" });
    addItem(*m_tabMenu, { "mnuDesignNachRechts", "Reiter nach &rechts" });
    const QList<QAction *> tabActions = m_tabMenu->actions();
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
    for (QAction *action : m_popup->actions()) {
        if (action->menu() == m_zoomMenu) {
            action->setVisible(true);
            continue;
        }
        if (action->isSeparator()) {
            action->setVisible(any);
            continue;
        }
        const QString name = action->menu() ? action->menu()->objectName() : action->objectName();
        const CommandState state = StateOf(name);
        bool known = m_commands.count(name) > 0;
        if (QMenu *sub = action->menu())
            known = std::any_of(sub->actions().begin(), sub->actions().end(),
                [this](const QAction *item) { return m_commands.count(item->objectName()) > 0; });
        action->setVisible(any && state.visible && known);
        action->setEnabled(state.enabled);
    }
    for (QMenu *menu : { m_ringCopyMenu, m_ringMoveMenu })
        for (QAction *action : menu->actions())
            action->setEnabled(StateOf(action->objectName()).enabled);
}
