// The commands of the design window by menu item name, their states, the
// tool bar's values applied to the selection and the context menus.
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
    { "mnuEinsNachVorne", "Eine Ebene nach &vorne" },
    { "mnuNachVorne", "In den V&ordergrund" },
    { "mnuEinsNachHinten", "Eine Ebene nach &hinten" },
    { "mnuNachHinten", "In den &Hintergrund" },
    { "mnuGruppieren", "&Gruppieren" },
    { "mnuUnGroup", "Gruppierung auf&heben" },
    { nullptr, nullptr },
    { "mnu90Clockwise", "90° im &Uhrzeigersinn drehen" },
    { "mnu90CounterClockwise", "90° gegen den Uhrzeigersinn &drehen" },
    { "mnu180drehen", "180° d&rehen" },
    { "mnuZwZentrieren", "&Zentrieren" },
    { "mnuZentrierenOben", "Auf oberen Ring zentrieren" },
    { "mnuZentrierenMitte", "Auf mittleren Ring zentrieren" },
    { "mnuZentrierenUnten", "Auf unteren Ring zentrieren" },
};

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
    InitFileCommands();
}

void TChild::InitZoomCommands()
{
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
    for (const auto &[name, factor] : std::initializer_list<std::pair<const char *, float>> {
             { "mnuAnsichtOriginal", 1 }, { "mnuZoom100", 1 }, { "mnuZoom050", 0.5f }, { "mnuZoom200", 2 },
             { "mnuAnsicht050", 0.5f }, { "mnuAnsicht075", 0.75f }, { "mnuAnsicht100", 1 },
             { "mnuAnsicht150", 1.5f }, { "mnuAnsicht200", 2 }, { "mnuAnsicht400", 4 } })
        m_commands[QString::fromLatin1(name)] = zoom(factor);
    m_commands[QStringLiteral("mnuAnsichtGanz")] = fit(Fit::Page);
    m_commands[QStringLiteral("mnuGanz")] = fit(Fit::Page);
    m_commands[QStringLiteral("mnuAnsichtEtikettenbreite")] = fit(Fit::Width);
    m_commands[QStringLiteral("mnuZoomBreite")] = fit(Fit::Width);
    m_commands[QStringLiteral("mnuAnsichtEtikettenHoehe")] = fit(Fit::Height);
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
    const auto on = [this](std::function<void(TEinzelEtikett &)> action) {
        return [this, action] {
            WithDesign(action);
        };
    };
    const auto both = [this](const char *menu, const char *popup, std::function<void()> action) {
        m_commands[QString::fromLatin1(menu)] = action;
        if (popup)
            m_commands[QString::fromLatin1(popup)] = std::move(action);
    };
    DesignDialogs &dialogs = *m_dialogs;
    both("mnuFormatGroesse", "mnuGroesse",
        on([&dialogs](TEinzelEtikett &d) { d.EditSelectionPosition(dialogs); }));
    both("mnuFormatStiftfarbe", "mnuStiftfarbe",
        on([&dialogs](TEinzelEtikett &d) { d.EditSelectionPenColor(dialogs); }));
    both("mnuFormatStiftdicke", "mnuStiftdicke",
        on([&dialogs](TEinzelEtikett &d) { d.EditSelectionPenWidth(dialogs); }));
    both("mnuFormatPinsel", "mnuPinsel", on([&dialogs](TEinzelEtikett &d) { d.EditSelectionFill(dialogs); }));
    both("mnuFormatText", "mnuText", on([&dialogs](TEinzelEtikett &d) { d.EditSelectionText(dialogs); }));
    both("mnuFormatFont", "mnuFont", on([&dialogs](TEinzelEtikett &d) { d.EditSelectionFont(dialogs); }));
    both("mnuFormatAusrichtung", "mnuAusrichtung",
        on([&dialogs](TEinzelEtikett &d) { d.EditSelectionTextAlign(dialogs); }));
    both("mnuFormatEigenschaften", "mnuEigenschaften",
        on([&dialogs](TEinzelEtikett &d) { d.EditSelectionProperties(dialogs); }));
    both("mnuFormatFeld", "mnuFeld", on([&dialogs](TEinzelEtikett &d) { d.EditSelectionField(dialogs); }));
    both("mnuAusrichten", nullptr, on([&dialogs](TEinzelEtikett &d) { d.EditSelectionAlignment(dialogs); }));
    both("mnuFelderBearbeiten", nullptr, on([&dialogs](TEinzelEtikett &d) { d.EditFieldList(dialogs); }));

    both("mnuLoeschen", nullptr, on([](TEinzelEtikett &d) { d.DeleteSelection(); }));
    both("mnuDuplizieren", nullptr, on([](TEinzelEtikett &d) { d.DuplicateSelection(); }));
    both("mnuEinsNachVorne", nullptr, on([](TEinzelEtikett &d) { d.SelectionOneUp(); }));
    both("mnuNachVorne", nullptr, on([](TEinzelEtikett &d) { d.SelectionToFront(); }));
    both("mnuEinsNachHinten", nullptr, on([](TEinzelEtikett &d) { d.SelectionOneDown(); }));
    both("mnuNachHinten", nullptr, on([](TEinzelEtikett &d) { d.SelectionToBack(); }));
    both("mnuGruppieren", nullptr, on([](TEinzelEtikett &d) { d.GroupSelection(); }));
    both("mnuUnGroup", nullptr, on([](TEinzelEtikett &d) { d.UngroupSelection(); }));
    both("mnu90Clockwise", nullptr, on([](TEinzelEtikett &d) { d.RotateSelection(90); }));
    both("mnu90CounterClockwise", nullptr, on([](TEinzelEtikett &d) { d.RotateSelection(-90); }));
    both("mnu180drehen", nullptr, on([](TEinzelEtikett &d) { d.RotateSelection(180); }));
    both("mnuZwZentrieren", nullptr, on([](TEinzelEtikett &d) { d.CentreSelectionOnLabel(); }));
    both("mnuZentrierenOben", nullptr, on([](TEinzelEtikett &d) { d.CentreSelectionOnRing(0); }));
    both("mnuZentrierenMitte", nullptr, on([](TEinzelEtikett &d) { d.CentreSelectionOnRing(1); }));
    both("mnuZentrierenUnten", nullptr, on([](TEinzelEtikett &d) { d.CentreSelectionOnRing(2); }));
    for (int i = 0; i < 3; ++i) {
        m_commands[QStringLiteral("mnuRingK%1").arg(i + 1)]
            = on([i](TEinzelEtikett &d) { d.CopySelectionToRing(i); });
        m_commands[QStringLiteral("mnuRingV%1").arg(i + 1)]
            = on([i](TEinzelEtikett &d) { d.MoveSelectionToRing(i); });
    }
}

void TChild::WithDesign(const std::function<void(TEinzelEtikett &)> &action)
{
    if (TEinzelEtikett *design = ActiveDesign()) {
        action(*design);
        Repaint();
    }
}

void TChild::SetDesignDialogs(std::unique_ptr<DesignDialogs> dialogs)
{
    if (!dialogs)
        return;
    m_dialogs = std::move(dialogs);
    InitSelectionCommands();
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
    if (!m_commands.count(name)) {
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
        state.enabled = design && design->CanGroup();
    else if (is({ "mnuUnGroup" }))
        state.enabled = design && design->CanUngroup();
    else if (is({ "mnuFormatStiftfarbe", "mnuStiftfarbe", "mnuFormatStiftdicke", "mnuStiftdicke" }))
        state.enabled = design && design->HasPen();
    else if (is({ "mnuFormatPinsel", "mnuPinsel" }))
        state.enabled = design && design->CanFill();
    else if (is({ "mnuFormatFont", "mnuFont" }))
        state.enabled = design && design->HasFont();
    else if (is({ "mnuFormatAusrichtung", "mnuAusrichtung" }))
        state.enabled = design && design->HasTextAlign();
    else if (is({ "mnuFormatText", "mnuText" }))
        state.enabled = design && design->HasEditableText();
    else if (is({ "mnuFormatEigenschaften", "mnuEigenschaften" }))
        state.enabled = design && design->HasPropertiesDialog();
    else if (is({ "mnuFeld", "mnuFormatFeld" })) {
        state.enabled = design && design->HasSingleFieldText();
        state.visible = state.enabled || name != QLatin1String("mnuFeld");
    } else if (is({ "mnuAnsichtGitter" })) {
        state.checked = m_frame.ShowGrid();
    } else if (is({ "mnuAnsichtDruckrand" })) {
        state.checked = m_frame.ShowPrinterMargins();
    } else if (is({ "mnuClipRing" })) {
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
    else if (name.startsWith(QLatin1String("mnuRing")))
        state.enabled = selected > 0 && !stock.RingCentres().isEmpty();
    else if (is({ "mnuEinfuegen" }))
        state.enabled = CanPaste();
    else if (is({ "mnuDuplizieren" }))
        state.enabled = selected > 0;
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
    m_fieldTypeMenu = new QMenu(QStringLiteral("Feldtyp &wechseln"), m_popup);
    m_fieldTypeMenu->setObjectName(QStringLiteral("mnuFeldtyp"));
    m_popup->insertMenu(m_popup->actions().at(8), m_fieldTypeMenu);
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
        if (action->menu() == m_fieldTypeMenu) {
            action->setVisible(FillFieldTypeMenu());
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

// The field names of the design, the single selected field text's choices;
// false when the selection is no single field text.
bool TChild::FillFieldTypeMenu()
{
    m_fieldTypeMenu->clear();
    TEinzelEtikett *design = ActiveDesign();
    if (!design || !design->HasSingleFieldText())
        return false;
    const QStringList names = design->FieldTypeNames();
    for (int i = 0; i < names.size(); ++i) {
        QAction *action = m_fieldTypeMenu->addAction(names.at(i));
        connect(action, &QAction::triggered, this, [this, i] {
            RunWithRefresh([this, i] { WithDesign([i](TEinzelEtikett &d) { d.ChangeFieldType(i); }); });
        });
    }
    return !names.isEmpty();
}
