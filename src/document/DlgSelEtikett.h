#pragma once

#include "core/localisation/LocalizerForm.h"
#include "document/StockList.h"
#include "platform/Settings.h"

#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class StockPreview;

// What the stock chooser answered: a stock (a copy, with the orientation
// chosen), nothing, or the wish to open a file instead.
struct StockChoice
{
    enum class Outcome { Chosen, Cancelled, OpenRequested };

    Outcome outcome = Outcome::Cancelled;
    // Meaningful when outcome is Chosen.
    TEtikett stock;
};

// "Select template": the built-in stocks followed by the user's own, a
// preview of the selected sheet, portrait or landscape, and New, Modify and
// Delete for the user's stocks (through TDlgDefEtikett). User stocks are
// written to the settings at once, also when the dialog is then cancelled.
// OK remembers the selected entry's index ("Allgemein"/"DefVorlage") for the
// next time.
//
// The main window opens it for a new document, offering "Open..." as well;
// the design window opens it on the document's stock:
//
//   const StockChoice choice = TDlgSelEtikett::Choose(this, &document.Stock(), false);
//   if (choice.outcome == StockChoice::Outcome::Chosen)
//       document.Stock().Assign(choice.stock);
class TDlgSelEtikett : public TLocalizerForm
{
    Q_OBJECT

public:
    // The modal result of "Open...".
    static constexpr int OpenResult = 20;
    static inline const QString SettingsSection = QStringLiteral("Allgemein");
    static inline const QString RememberedKey = QStringLiteral("DefVorlage");

    // Runs the definition dialog on a stock's values (the defaults when
    // empty); the accepted definition or nothing.
    using DefinitionEditor = std::function<std::optional<UserStockDefinition>(
        QWidget *parent, const std::optional<UserStockDefinition> &start)>;
    // Asks a yes/no question; true on yes.
    using Confirmation = std::function<bool(const QString &question)>;

    // Lists the stocks of |catalogue| and |settings| and selects the
    // remembered entry.
    explicit TDlgSelEtikett(QWidget *parent = nullptr, TNZRegIniFile &settings = Settings(),
        const StockCatalogue &catalogue = StockCatalogue::builtIn());

    // Runs the dialog modally. With |current| its entry is selected and its
    // orientation shown; |offerOpen| shows "Open...".
    static StockChoice Choose(QWidget *parent, const TEtikett *current, bool offerOpen);

    // Shows or hides "Open..." (hidden unless asked for).
    void SetOpenOffered(bool offered);
    // Selects the first entry holding |stock| (the first entry when none
    // does) and applies the selection: portrait, the preview, the buttons.
    void PresetStock(const TEtikett &stock);
    // Portrait 0 or landscape 1; a stock locked to portrait stays portrait.
    void SetOrientation(int landscape);
    int Orientation() const;

    int SelectedIndex() const;
    // The selected entry's stock, owned by the dialog; null when the list
    // is empty. Copy it before the dialog goes.
    const TEtikett *SelectedStock() const;
    bool OpenRequested() const { return result() == OpenResult; }
    const StockList &Stocks() const { return m_stocks; }

    void SetDefinitionEditor(DefinitionEditor editor) { m_editDefinition = std::move(editor); }
    void SetConfirmation(Confirmation confirm) { m_confirm = std::move(confirm); }

    void accept() override;
    void AfterTranslate() override;

    QLabel *lblEtikett = nullptr;
    QListWidget *lbEtikett = nullptr;
    StockPreview *pbVorschau = nullptr;
    QGroupBox *rgAusrichtung = nullptr;
    QRadioButton *rbHochformat = nullptr;
    QRadioButton *rbQuerformat = nullptr;
    QPushButton *BtnOeffnen = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnAbbrechen = nullptr;
    QPushButton *cmdNeu = nullptr;
    QPushButton *cmdAendern = nullptr;
    QPushButton *cmdLoeschen = nullptr;

private:
    void buildControls();
    void createList();
    void createOrientation();
    void arrangeControls();
    void fillList();
    void showEntry(int index);
    void selectEntry(int index);
    void applySelection(int index);
    void syncOrientation();
    void orientationClicked(int landscape);
    void newStock();
    void modifyStock();
    void deleteStock();

    TNZRegIniFile &m_settings;
    StockList m_stocks;
    QButtonGroup *m_orientation = nullptr;
    DefinitionEditor m_editDefinition;
    Confirmation m_confirm;
};
