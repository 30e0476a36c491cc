#pragma once

#include "core/localisation/LocalizerForm.h"
#include "document/StockList.h"
#include "platform/Settings.h"

#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class StockPreview;
class TemplateLibrary;

// What the stock chooser answered: a stock (a copy, with the orientation
// chosen), nothing, or the wish to open a file instead.
struct StockChoice
{
    enum class Outcome { Chosen, Cancelled, OpenRequested };

    Outcome outcome = Outcome::Cancelled;
    // Meaningful when outcome is Chosen.
    TEtikett stock;
};

// "Select template": the built-in stocks followed by the user's own, then
// the label products of the template database grouped by brand and group,
// with a search field and "Import template file..."; a preview of the
// selected sheet, portrait or landscape, and New, Modify and Delete for the
// user's stocks (through TDlgDefEtikett). A product is chosen as a copy of
// its stock, which the document keeps in its own file. User stocks are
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
    // Asks for a template file to import; empty when cancelled.
    using FileQuestion = std::function<QString(QWidget *parent)>;
    // Tells the user something went wrong.
    using Notice = std::function<void(const QString &message)>;

    // Lists the stocks of |catalogue| and |settings| and the products of
    // |library| (none without one) and selects the remembered entry.
    explicit TDlgSelEtikett(QWidget *parent = nullptr, TNZRegIniFile &settings = Settings(),
        const StockCatalogue &catalogue = StockCatalogue::builtIn(), TemplateLibrary *library = nullptr);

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

    // The selected entry of the stock list; -1 while a product is selected.
    int SelectedIndex() const;
    // The selected product's index in the library; -1 when none is.
    int SelectedProduct() const { return m_productIndex; }
    // Selects a product of the library and applies the selection; false for
    // one that is not usable or not listed.
    bool SelectProduct(int productIndex);
    // Shows only the products |text| finds, as typing it into the search
    // field does.
    void SetSearchText(const QString &text);
    // The product rows the search left visible.
    int VisibleProductCount() const;
    // The selected entry's or product's stock, owned by the dialog; null
    // when nothing is selected. Copy it before the dialog goes.
    const TEtikett *SelectedStock() const;
    bool OpenRequested() const { return result() == OpenResult; }
    const StockList &Stocks() const { return m_stocks; }

    void SetDefinitionEditor(DefinitionEditor editor) { m_editDefinition = std::move(editor); }
    void SetConfirmation(Confirmation confirm) { m_confirm = std::move(confirm); }
    void SetFileQuestion(FileQuestion ask) { m_askFile = std::move(ask); }
    void SetNotice(Notice notice) { m_notice = std::move(notice); }
    // Runs "Import template file...".
    void ImportTemplateFile();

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
    QLabel *lblProdukte = nullptr;
    QLineEdit *edSuche = nullptr;
    QTreeWidget *tvProdukte = nullptr;
    QPushButton *cmdImport = nullptr;

private:
    void CreateProducts();
    void FillProducts();
    void ShowProductTexts();
    void ProductClicked(QTreeWidgetItem *item);
    void FilterProducts(const QString &text);
    void ClearProduct();
    void BuildControls();
    void CreateList();
    void CreateOrientation();
    void ArrangeControls();
    void FillList();
    void ShowEntry(int index);
    void SelectEntry(int index);
    void ApplySelection(int index);
    void SyncOrientation();
    void OrientationClicked(int landscape);
    void NewStock();
    void ModifyStock();
    void DeleteStock();

    TNZRegIniFile &m_settings;
    StockList m_stocks;
    QButtonGroup *m_orientation = nullptr;
    DefinitionEditor m_editDefinition;
    Confirmation m_confirm;
    FileQuestion m_askFile;
    Notice m_notice;
    TemplateLibrary *m_library;
    int m_productIndex = -1;
    std::optional<TEtikett> m_product;
    std::vector<QTreeWidgetItem *> m_productItems;
};
