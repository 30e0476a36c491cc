/*
 * Builds the main window's menu bar from static tables, where each table becomes one menu and each
 * entry becomes a disabled QAction owned by the window, carrying its object name and shortcuts.
 * Create adds the menus in bar order, appends four hidden recent-file slots behind a hidden
 * separator in the file menu, and nests the zoom submenu in the view menu. It finally hides and
 * makes checkable the actions listed by name. It finds those actions with findChild, so every name
 * in those lists must match a table entry. AlwaysHiddenItems and RunTimeTextItems derive their
 * name lists from the same tables and slot pattern.
 */
#include "app/MasterMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// One entry of a menu as designed: object name, German caption, shortcut.
// An empty name makes a separator. Where the desktop has a standard key for
// the command (QKeySequence::StandardKey), that comes first and the designed
// shortcut, if it differs, works as well.
struct MenuEntry
{
    // The action's object name, used by findChild in Create and by the hidden and checkable name
    // lists.
    const char *name;
    const char *caption;
    // Left empty when no shortcut is designed; shortcutsOf then adds nothing for it.
    QKeySequence shortcut = {};
    // UnknownKey means the entry has no desktop standard key.
    QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
};

using Key = QKeyCombination;
using Std = QKeySequence::StandardKey;

// An entry with an empty caption becomes a separator. "mnuExportTrenn" is one that keeps a name,
// so hiddenItems can hide it together with "mnuExport".
const MenuEntry fileMenu[] = {
    { "mnuNeu", "&Neu...", Key(Qt::CTRL, Qt::Key_N), Std::New },
    { "mnuOeffnen", "Ö&ffnen...", Key(Qt::CTRL, Qt::Key_O), Std::Open },
    { "mnuSpeichern", "&Speichern", Key(Qt::CTRL, Qt::Key_S), Std::Save },
    { "mnuSpeichernUnter", "Speichern &unter...", Key(Qt::SHIFT | Qt::CTRL, Qt::Key_S), Std::SaveAs },
    { "mnuSchliessen", "S&chließen", Key(Qt::CTRL, Qt::Key_W), Std::Close },
    { "", "" },
    { "mnuExport", "E&xportieren..." },
    { "mnuExportTrenn", "" },
    { "mnuAuswahlExportieren", "&Auswahl exportieren..." },
    { "", "" },
    { "mnuDrucken", "&Drucken...", Key(Qt::CTRL, Qt::Key_P), Std::Print },
    { "mnuDruckereinrichtung", "Drucker&eigenschaften..." },
    { "mnuDruckposition", "Druck&position..." },
    { "", "" },
    { "mnuBeenden", "&Beenden", Key(Qt::CTRL, Qt::Key_Q), Std::Quit },
};

// Redo gets both Ctrl+Y and Shift+Ctrl+Z from shortcutsOf. Alignment uses Shift+Ctrl+A so it does
// not clash with Ctrl+A for select all.
const MenuEntry editMenu[] = {
    { "mnuRueckgaengig", "&Rückgängig", Key(Qt::CTRL, Qt::Key_Z), Std::Undo },
    { "mnuWiederherstellen", "Wie&derherstellen", Key(Qt::CTRL, Qt::Key_Y), Std::Redo },
    { "", "" },
    { "mnuAusschneiden", "&Ausschneiden", Key(Qt::CTRL, Qt::Key_X), Std::Cut },
    { "mnuKopieren", "&Kopieren", Key(Qt::CTRL, Qt::Key_C), Std::Copy },
    { "mnuEinfuegen", "&Einfügen", Key(Qt::CTRL, Qt::Key_V), Std::Paste },
    { "mnuClipartEinfuegen", "&ClipArt einfügen..." },
    { "mnuLoeschen", "&Löschen", QKeySequence(Qt::Key_Delete), Std::Delete },
    { "", "" },
    { "mnuAusrichten", "Elemente a&usrichten...", Key(Qt::SHIFT | Qt::CTRL, Qt::Key_A) },
    { "mnuAllesAuswaehlen", "Alles aus&wählen", Key(Qt::CTRL, Qt::Key_A), Std::SelectAll },
    { "mnuNeuZeichnen", "Bildschirm a&ktualisieren", QKeySequence(Qt::Key_F5), Std::Refresh },
    { "", "" },
    { "mnuEinsNachVorne", "Eine Ebene nach &vorne", Key(Qt::CTRL, Qt::Key_PageUp) },
    { "mnuNachVorne", "In den V&ordergrund", Key(Qt::SHIFT, Qt::Key_PageUp) },
    { "mnuEinsNachHinten", "Eine Ebene nach &hinten", Key(Qt::CTRL, Qt::Key_PageDown) },
    { "mnuNachHinten", "In den &Hintergrund", Key(Qt::SHIFT, Qt::Key_PageDown) },
    { "", "" },
    { "mnuDesignUmbenennen", "Design &umbenennen...", Key(Qt::CTRL, Qt::Key_E) },
    { "mnuGruppieren", "&Gruppieren", Key(Qt::CTRL, Qt::Key_G) },
    { "mnuUnGroup", "Gruppierung auf&heben", Key(Qt::CTRL, Qt::Key_U) },
};

// Create adds the zoom submenu, an unnamed separator and viewSwitches to the same menu after these
// entries.
const MenuEntry viewMenu[] = {
    { "mnuAnsichtOriginal", "&Originalgröße" },
    { "mnuAnsichtEtikettenbreite", "Vorlagen&breite" },
    { "mnuAnsichtEtikettenHoehe", "Vorlagen&höhe" },
    { "mnuAnsichtGanz", "&Ganze Vorlage", Key(Qt::SHIFT, Qt::Key_F4) },
    { "mnuAnsichtZoomAlleObjekte", "Zoom auf alle &Objekte", QKeySequence(Qt::Key_F4) },
    { "mnuAnsichtZoomAuswahl", "Zoom auf &Auswahl", Key(Qt::SHIFT, Qt::Key_F2) },
};

// RunTimeTextItems lists these names, so their fixed percentage captions are kept out of the text
// tables.
const MenuEntry zoomMenu[] = {
    { "mnuAnsicht050", "50 %" },
    { "mnuAnsicht075", "75 %" },
    { "mnuAnsicht100", "100 %" },
    { "mnuAnsicht150", "150 %" },
    { "mnuAnsicht200", "200 %" },
    { "mnuAnsicht400", "400 %" },
};

// Every non-separator entry here also appears in checkableItems, so each one becomes a checkable
// switch.
const MenuEntry viewSwitches[] = {
    { "mnuAnsichtDruckrand", "&Druckerränder" },
    { "mnuAnsichtGitter", "&Gitter" },
    { "mnuAnsichtFeldnamen", "&Feldnamen anzeigen" },
    { "mnuClipRing", "Etiketten a&bgrenzen" },
    { "mnuBogenRueckseite", "&Rückseite anzeigen" },
    { "mnuBogenGedreht", "Ge&dreht anzeigen" },
    { "", "" },
    { "mnuOffscreenBMP", "Im &Hintergrund zeichnen" },
    { "mnuGlattZeichnen", "G&latt zeichnen" },
};

// "mnuFormatFeld" is created here but is listed in both alwaysHidden and hiddenItems, so it never
// shows after Create.
const MenuEntry formatMenu[] = {
    { "mnuFormatGroesse", "&Größe und Position..." },
    { "mnuFormatStiftfarbe", "Stift&farbe..." },
    { "mnuFormatStiftdicke", "Stift&dicke..." },
    { "mnuFormatPinsel", "F&üllung..." },
    { "mnuFormatText", "&Text...", Key(Qt::CTRL, Qt::Key_T) },
    { "mnuFormatFont", "&Schrift...", Key(Qt::CTRL, Qt::Key_F) },
    { "mnuFormatAusrichtung", "&Ausrichtung..." },
    { "mnuFormatFeld", "F&eld..." },
    { "mnuFormatEigenschaften", "&Eigenschaften...", Key(Qt::ALT, Qt::Key_Return) },
    { "", "" },
    { "mnuEtikettentyp", "&Vorlage...", Key(Qt::SHIFT | Qt::CTRL, Qt::Key_T) },
};

const MenuEntry windowMenu[] = {
    { "mnuUntereinander", "&Untereinander anordnen" },
    { "mnuNebeneinander", "&Nebeneinander anordnen" },
    { "mnuUeberlappend", "Ü&berlappend" },
    { "mnuSymboleAnordnen", "&Symbole anordnen" },
};

const MenuEntry helpMenu[] = {
    { "mnuHandbuch", "&Handbuch" },
    { "mnuInfo", "&Info..." },
};

// Items the program no longer offers; they exist so that the commands keep
// their names.
const char *const alwaysHidden[] = { "mnuExport", "mnuExportTrenn", "mnuFormatFeld" };
// Items that only show for stocks needing them; the design window says when.
const char *const hiddenItems[] = { "mnuExport", "mnuExportTrenn", "mnuFormatFeld", "mnuClipRing",
    "mnuBogenRueckseite", "mnuBogenGedreht" };
// Create calls through the findChild result for each name here and in hiddenItems, so each name
// must belong to an entry of the tables above.
const char *const checkableItems[] = { "mnuAnsichtDruckrand", "mnuAnsichtGitter", "mnuAnsichtFeldnamen", "mnuClipRing",
    "mnuBogenRueckseite", "mnuBogenGedreht", "mnuOffscreenBMP", "mnuGlattZeichnen" };

// Collects the keys of one entry. The desktop's bindings for the standard key come first in Qt's
// order, and the designed shortcut is appended only if it is not already among them. For example,
// "mnuAusrichten" has no standard key and yields just Shift+Ctrl+A, while an entry with neither
// key yields an empty list.
QList<QKeySequence> shortcutsOf(const MenuEntry &entry)
{
    QList<QKeySequence> keys;
    // For UnknownKey the list starts empty, so only the designed shortcut can enter.
    if (entry.standard != QKeySequence::UnknownKey)
        keys = QKeySequence::keyBindings(entry.standard);
    // The contains check keeps a designed key that equals a desktop binding from being listed
    // twice.
    if (!entry.shortcut.isEmpty() && !keys.contains(entry.shortcut))
        keys << entry.shortcut;
    // Redo answers both of the desktops' keys wherever it runs.
    if (entry.standard == QKeySequence::Redo) {
        // Each of the two Redo keys is added only when the desktop bindings and the designed key
        // lack it, so the list never holds duplicates.
        for (const QKeySequence &redo : { QKeySequence(Key(Qt::CTRL, Qt::Key_Y)),
                 QKeySequence(Key(Qt::SHIFT | Qt::CTRL, Qt::Key_Z)) }) {
            if (!keys.contains(redo))
                keys << redo;
        }
    }
    return keys;
}

// The menu is parented to the window and given its object name, so Create can find it later with
// findChild. Captions are read as UTF-8 because they hold umlauts.
QMenu *addMenu(QWidget *parent, QMenuBar *bar, const char *name, const char *caption)
{
    auto *menu = new QMenu(QString::fromUtf8(caption), parent);
    menu->setObjectName(QLatin1String(name));
    bar->addMenu(menu);
    return menu;
}

// Adds the entries to |menu|; the actions belong to |owner|, disabled until
// the commands behind them exist.
template<std::size_t N> void addEntries(QObject *owner, QMenu *menu, const MenuEntry (&entries)[N])
{
    // Separator entries also get an object name, an empty shortcut list and the disabled state,
    // exactly like commands.
    for (const MenuEntry &entry : entries) {
        auto *action = new QAction(QString::fromUtf8(entry.caption), owner);
        // The caption decides whether an entry is a separator, not the name, so a named entry with
        // an empty caption still becomes a separator.
        if (*entry.caption == '\0')
            action->setSeparator(true);
        action->setObjectName(QLatin1String(entry.name));
        action->setShortcuts(shortcutsOf(entry));
        action->setEnabled(false);
        menu->addAction(action);
    }
}

} // namespace

// All actions end up owned by the window, including those of the zoom submenu, which is why the
// window-wide findChild lookups at the end reach every entry.
void MasterMenus::Create(QMainWindow &window)
{
    QMenuBar *bar = window.menuBar();
    addEntries(&window, addMenu(&window, bar, "mnuDatei", "&Datei"), fileMenu);
    // addMenu's result went straight into addEntries, so the file menu is looked up again by its
    // object name.
    QMenu *file = window.findChild<QMenu *>(QStringLiteral("mnuDatei"));
    auto *recentSeparator = file->addSeparator();
    recentSeparator->setObjectName(QStringLiteral("mnuSepLD"));
    recentSeparator->setVisible(false);
    // Adds the slots "mnuLD1" to "mnuLD4" after "mnuBeenden", each with an empty caption and
    // hidden. RunTimeTextItems rebuilds the same four names, so both loops must use the same
    // count.
    for (int i = 1; i <= 4; ++i) {
        QAction *recent = file->addAction(QString());
        recent->setObjectName(QStringLiteral("mnuLD%1").arg(i));
        recent->setVisible(false);
    }

    addEntries(&window, addMenu(&window, bar, "mnuBearbeiten", "&Bearbeiten"), editMenu);

    QMenu *view = addMenu(&window, bar, "mnuAnsicht", "&Ansicht");
    addEntries(&window, view, viewMenu);
    // The submenu is a child of the view menu, but its actions still belong to the window through
    // addEntries.
    auto *zoom = new QMenu(QStringLiteral("&Zoom"), view);
    zoom->setObjectName(QStringLiteral("mnuAnsichtZoom"));
    view->addMenu(zoom);
    addEntries(&window, zoom, zoomMenu);
    view->addSeparator();
    addEntries(&window, view, viewSwitches);

    addEntries(&window, addMenu(&window, bar, "mnuFormat", "F&ormat"), formatMenu);
    addEntries(&window, addMenu(&window, bar, "mnuFenster", "&Fenster"), windowMenu);
    addEntries(&window, addMenu(&window, bar, "mnuHilfe", "&Hilfe"), helpMenu);

    // Hides the permanently unused items and the stock-dependent ones alike; callers show the
    // latter again when they apply.
    for (const char *name : hiddenItems)
        window.findChild<QAction *>(QLatin1String(name))->setVisible(false);
    for (const char *name : checkableItems)
        window.findChild<QAction *>(QLatin1String(name))->setCheckable(true);
}

// These names are a subset of hiddenItems, so Create has already hidden each of them.
QStringList MasterMenus::AlwaysHiddenItems()
{
    QStringList names;
    for (const char *name : alwaysHidden)
        names << QLatin1String(name);
    return names;
}

// Returns ten names in order: the four recent-file slots, then the six zoom entries.
QStringList MasterMenus::RunTimeTextItems()
{
    QStringList names;
    for (int i = 1; i <= 4; ++i)
        names << QStringLiteral("mnuLD%1").arg(i);
    for (const MenuEntry &entry : zoomMenu)
        names << QLatin1String(entry.name);
    return names;
}
