/*
 * Runs the dialog that picks a label stock. It offers a list of built-in and user-defined stocks
 * and, when a template library is given, a searchable tree of label products. The two sources
 * exclude each other: a list row clears the product (ApplySelection), and a product clears the
 * list row (SelectProduct). SelectedStock returns the product copy in m_product if there is one,
 * otherwise the list entry. The radio group holds the orientation, which accept writes to the
 * chosen stock. New, Modify and Delete edit user stocks; import rebuilds the tree.
 */
#include "document/DlgSelEtikett.h"

#include "core/localisation/Localizer.h"
#include "core/localisation/PlatformTexts.h"
#include "document/DlgDefEtikett.h"
#include "document/StockPreview.h"
#include "document/TemplateLibrary.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Rows are never lower than this, even with a small font.
constexpr int RowHeight = 16; // pixels, at least
constexpr int TextInset = 3;
// In the list, SizeRole holds the size text; in the tree, ProductRole holds a product's index and
// ProductRole + 1 holds a group's category.
constexpr int SizeRole = Qt::UserRole;
constexpr int ProductRole = Qt::UserRole + 1;

// A list row: the stock's caption in the first three quarters, its label
// size in the last quarter.
class StockRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The height is the larger of RowHeight and the font height plus one.
        return QSize(size.width(), qMax(RowHeight, option.fontMetrics.height() + 1));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group
            = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        painter->fillRect(
            option.rect, option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);

        const QRect row = option.rect;
        // For a row from x 0 to 399, split is 300: the name is drawn from 3 to 299 and the size
        // from 303 to the right edge.
        const int split = row.left() + row.width() * 3 / 4;
        const QRect nameBox(QPoint(row.left() + TextInset, row.top() + 1), QPoint(split - 1, row.bottom()));
        const QRect sizeBox(QPoint(split + TextInset, row.top() + 1), row.bottomRight());
        const QString name = index.data(Qt::DisplayRole).toString();
        painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignTop,
            option.fontMetrics.elidedText(name, Qt::ElideRight, nameBox.width()));
        painter->drawText(sizeBox, Qt::AlignLeft | Qt::AlignTop, index.data(SizeRole).toString());

        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // The base option's state, rectangle and palette are copied into the focus option
            // before its background is set.
            focus.QStyleOption::operator=(option);
            focus.backgroundColor
                = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            const QWidget *widget = option.widget;
            QStyle *style = widget ? widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
    }
};

// "70.0 x 50.8mm": the label size with one decimal and the user's decimal
// separator.
QString sizeText(const TEtikett &stock)
{
    // The default locale is used here, not the display locale from the settings that NumberField
    // uses.
    const QLocale locale;
    return locale.toString(double(stock.LabelWidth()), 'f', 1) + QStringLiteral(" x ")
        + locale.toString(double(stock.LabelHeight()), 'f', 1) + QStringLiteral("mm");
}

QString askTemplateFile(QWidget *parent)
{
    // Cancelling gives an empty path, which ImportTemplateFile treats as no file.
    return QFileDialog::getOpenFileName(parent, GetText(QStringLiteral("IDS_GLABELS_IMPORTCAPTION")), QString(),
        GetText(QStringLiteral("IDS_GLABELS_IMPORTFILTER")) + QStringLiteral(" (*.xml);;")
            + GetText(QStringLiteral("IDS_GLABELS_ALLFILES")) + QStringLiteral(" (*)"));
}

} // namespace

TDlgSelEtikett::TDlgSelEtikett(
    QWidget *parent, TNZRegIniFile &settings, const StockCatalogue &catalogue, TemplateLibrary *library)
    : TLocalizerForm(parent)
    , m_settings(settings)
    , m_stocks(catalogue, settings)
    , m_editDefinition(&TDlgDefEtikett::Ask)
    , m_confirm([this](const QString &question) { return AskYesNo(this, question, QString(), QMessageBox::No); })
    , m_askFile(&askTemplateFile)
    , m_notice([this](const QString &message) {
        QMessageBox::warning(this, MessageBoxCaption(QMessageBox::Warning), message);
    })
    , m_library(library)
{
    // The main window's status-bar font.
    setFont(QApplication::font("QStatusBar"));
    // Built-in texts are German; the language files replace them.
    setWindowTitle(QStringLiteral("Vorlage auswählen"));
    BuildControls();
    FillList();
    FillProducts();
    // The width comes from the layout; the height is at least 560 pixels with the product tree and
    // 340 without it.
    resize(sizeHint().expandedTo(QSize(0, m_library ? 560 : 340)));
    const int remembered = m_settings.ReadInteger(SettingsSection, RememberedKey, 0);
    // A remembered index that is no longer valid, such as one past the end after stocks were
    // removed, falls back to the first entry.
    SelectEntry(m_stocks.IsValidIndex(remembered) ? remembered : 0);
}

void TDlgSelEtikett::BuildControls()
{
    CreateList();
    CreateOrientation();
    BtnOeffnen = CreateButton("BtnOeffnen", QStringLiteral("&Öffnen..."));
    // The open button stays hidden unless SetOpenOffered shows it.
    BtnOeffnen->hide();
    BtnOK = CreateButton("BtnOK", QStringLiteral("OK"));
    BtnOK->setDefault(true);
    BtnAbbrechen = CreateButton("BtnAbbrechen", QStringLiteral("Abbrechen"));
    cmdNeu = CreateButton("cmdNeu", QStringLiteral("&Neu..."));
    cmdAendern = CreateButton("cmdAendern", QStringLiteral("&Ändern..."));
    cmdLoeschen = CreateButton("cmdLoeschen", QStringLiteral("&Löschen"));
    cmdAendern->setEnabled(false);
    // ApplySelection enables both buttons only for user-defined stocks.
    cmdLoeschen->setEnabled(false);
    pbVorschau = new StockPreview(this);
    pbVorschau->setObjectName(QStringLiteral("pbVorschau"));
    CreateProducts();
    ArrangeControls();

    connect(BtnOK, &QPushButton::clicked, this, &TDlgSelEtikett::accept);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TDlgSelEtikett::reject);
    // OpenResult is a result of its own, which Choose checks before Accepted.
    connect(BtnOeffnen, &QPushButton::clicked, this, [this] { done(OpenResult); });
    connect(cmdNeu, &QPushButton::clicked, this, &TDlgSelEtikett::NewStock);
    connect(cmdAendern, &QPushButton::clicked, this, &TDlgSelEtikett::ModifyStock);
    connect(cmdLoeschen, &QPushButton::clicked, this, &TDlgSelEtikett::DeleteStock);
}

void TDlgSelEtikett::CreateList()
{
    lbEtikett = new QListWidget(this);
    lbEtikett->setObjectName(QStringLiteral("lbEtikett"));
    lbEtikett->setItemDelegate(new StockRowDelegate(lbEtikett));
    lbEtikett->setUniformItemSizes(true);
    // The last quarter of a row must hold the widest size, "210.0 x 297.0mm".
    const int sizeWidth = lbEtikett->fontMetrics().horizontalAdvance(QStringLiteral("000.0 x 000.0mm"));
    // The size takes a quarter of the row, so the list needs four times its width, plus the scroll
    // bar and the frame.
    lbEtikett->setMinimumWidth(4 * (sizeWidth + 2 * TextInset)
        + lbEtikett->verticalScrollBar()->sizeHint().width() + 2 * lbEtikett->frameWidth());
    // The entries are stock captions and user texts, not texts of this form.
    Localizer().ExcludeFromDump(sectionName(), lbEtikett->objectName());
    lblEtikett = new QLabel(QStringLiteral("&Vorlagen:"), this);
    lblEtikett->setObjectName(QStringLiteral("lblEtikett"));
    lblEtikett->setBuddy(lbEtikett);

    // currentRowChanged also fires with -1 when the list is emptied.
    connect(lbEtikett, &QListWidget::currentRowChanged, this, &TDlgSelEtikett::ApplySelection);
    connect(lbEtikett, &QListWidget::itemDoubleClicked, this, &TDlgSelEtikett::accept);
}

void TDlgSelEtikett::CreateOrientation()
{
    rgAusrichtung = new QGroupBox(QStringLiteral("Ausrichtung"), this);
    rgAusrichtung->setObjectName(QStringLiteral("rgAusrichtung"));
    rbHochformat = new QRadioButton(QStringLiteral("&Hochformat"), rgAusrichtung);
    rbHochformat->setObjectName(QStringLiteral("rbHochformat"));
    rbQuerformat = new QRadioButton(QStringLiteral("&Querformat"), rgAusrichtung);
    rbQuerformat->setObjectName(QStringLiteral("rbQuerformat"));
    m_orientation = new QButtonGroup(this);
    // The button ids double as the landscape flag: 0 is portrait and 1 is landscape.
    m_orientation->addButton(rbHochformat, 0);
    m_orientation->addButton(rbQuerformat, 1);
    auto *radios = new QVBoxLayout(rgAusrichtung);
    radios->addWidget(rbHochformat);
    radios->addWidget(rbQuerformat);

    // idClicked fires only on the user's clicks, so setChecked calls elsewhere do not reach
    // OrientationClicked.
    connect(m_orientation, &QButtonGroup::idClicked, this, &TDlgSelEtikett::OrientationClicked);
}

// The list on the left; preview and orientation on the right; the buttons
// for the user's stocks and the closing buttons in one row below.
void TDlgSelEtikett::ArrangeControls()
{
    auto *side = new QVBoxLayout;
    side->addWidget(pbVorschau);
    side->addWidget(rgAusrichtung);
    side->addStretch();

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : { cmdNeu, cmdAendern, cmdLoeschen })
        buttons->addWidget(button);
    buttons->addStretch();
    for (QPushButton *button : { BtnOeffnen, BtnOK, BtnAbbrechen })
        buttons->addWidget(button);

    auto *list = new QVBoxLayout;
    list->addWidget(lblEtikett);
    list->addWidget(lbEtikett, 2);
    auto *productHead = new QHBoxLayout;
    productHead->addWidget(lblProdukte);
    productHead->addWidget(edSuche, 1);
    list->addLayout(productHead);
    list->addWidget(tvProdukte, 3);
    auto *importRow = new QHBoxLayout;
    importRow->addWidget(cmdImport);
    importRow->addStretch();
    list->addLayout(importRow);

    auto *grid = new QGridLayout(this);
    grid->addLayout(list, 0, 0);
    grid->addLayout(side, 0, 1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
}

void TDlgSelEtikett::FillList()
{
    lbEtikett->clear();
    for (int i = 0; i < m_stocks.Count(); ++i) {
        // Each row is created empty and then filled by ShowEntry, the same code that refreshes
        // rows after a translation.
        new QListWidgetItem(lbEtikett);
        ShowEntry(i);
    }
}

void TDlgSelEtikett::ShowEntry(int index)
{
    QListWidgetItem *item = lbEtikett->item(index);
    // A translation may come before the rows are filled.
    if (!item)
        return;
    const TEtikett &stock = m_stocks.Stock(index);
    item->setText(stock.Name());
    item->setData(SizeRole, sizeText(stock));
}

// Selects the entry and applies the selection also when it was selected
// already.
void TDlgSelEtikett::SelectEntry(int index)
{
    // setCurrentRow signals only a change of row, so the same row is applied directly.
    if (lbEtikett->currentRow() == index)
        ApplySelection(index);
    else
        lbEtikett->setCurrentRow(index);
}

void TDlgSelEtikett::ApplySelection(int index)
{
    // Only a real row clears the product choice; the -1 of an emptied list keeps it.
    if (index >= 0)
        ClearProduct();
    // Every new selection starts in portrait, and the stock's own landscape flag is reset to
    // match.
    m_orientation->button(0)->setChecked(true);
    if (m_stocks.IsValidIndex(index))
        m_stocks.Stock(index).SetLandscape(0);
    pbVorschau->SetStock(SelectedStock());
    SyncOrientation();
    cmdAendern->setEnabled(m_stocks.IsUserDefined(index));
    cmdLoeschen->setEnabled(m_stocks.IsUserDefined(index));
}

// The radio can only leave portrait for a stock whose orientation is free.
void TDlgSelEtikett::SyncOrientation()
{
    const TEtikett *stock = SelectedStock();
    // Having no stock at all counts as locked.
    const bool locked = !stock || (stock->Capabilities() & TEtikett::LockedPortrait);
    if (locked)
        m_orientation->button(0)->setChecked(true);
    rgAusrichtung->setEnabled(!locked);
    pbVorschau->update();
}

void TDlgSelEtikett::OrientationClicked(int landscape)
{
    const int index = SelectedIndex();
    // The orientation goes to the product copy when there is one, otherwise to the list stock.
    if (m_product)
        m_product->SetLandscape(quint8(landscape));
    else if (m_stocks.IsValidIndex(index))
        m_stocks.Stock(index).SetLandscape(quint8(landscape));
    pbVorschau->update();
}

void TDlgSelEtikett::SetOpenOffered(bool offered)
{
    BtnOeffnen->setVisible(offered);
}

void TDlgSelEtikett::PresetStock(const TEtikett &stock)
{
    // A product is looked up in the library first; if it is not found there or is unusable, the
    // list is searched, and a stock in neither lands on the first entry.
    if (m_library && stock.IsProduct() && SelectProduct(m_library->IndexOfStock(stock)))
        return;
    const int index = m_stocks.IndexOf(stock);
    SelectEntry(index >= 0 ? index : 0);
}

void TDlgSelEtikett::SetOrientation(int landscape)
{
    const TEtikett *stock = SelectedStock();
    const bool locked = !stock || (stock->Capabilities() & TEtikett::LockedPortrait);
    // Landscape holds only for a stock whose orientation is free; every other value, or a locked
    // stock, gives portrait.
    const int id = landscape == 1 && !locked ? 1 : 0;
    m_orientation->button(id)->setChecked(true);
    // Called directly, because setChecked does not emit idClicked.
    OrientationClicked(id);
}

int TDlgSelEtikett::Orientation() const
{
    // checkedId is -1 when no button is checked, which reads as portrait.
    return qMax(0, m_orientation->checkedId());
}

int TDlgSelEtikett::SelectedIndex() const
{
    return lbEtikett->currentRow();
}

const TEtikett *TDlgSelEtikett::SelectedStock() const
{
    if (m_product)
        return &*m_product;
    const int index = SelectedIndex();
    return m_stocks.IsValidIndex(index) ? &m_stocks.Stock(index) : nullptr;
}

void TDlgSelEtikett::accept()
{
    const int index = SelectedIndex();
    if (m_product) {
        // Only a list index is remembered in the settings; a chosen product is not.
        m_product->SetLandscape(quint8(Orientation()));
    } else if (m_stocks.IsValidIndex(index)) {
        m_stocks.Stock(index).SetLandscape(quint8(Orientation()));
        m_settings.WriteInteger(SettingsSection, RememberedKey, index);
    }
    TLocalizerForm::accept();
}

void TDlgSelEtikett::AfterTranslate()
{
    // The stock names are translated again before the rows and the product texts are refreshed.
    m_stocks.Retranslate();
    for (int i = 0; i < m_stocks.Count(); ++i)
        ShowEntry(i);
    edSuche->setPlaceholderText(GetText(QStringLiteral("IDS_GLABELS_SEARCHHINT")));
    ShowProductTexts();
}

void TDlgSelEtikett::NewStock()
{
    const std::optional<UserStockDefinition> definition = m_editDefinition(this, std::nullopt);
    if (!definition)
        return;
    const int index = m_stocks.Add(*definition, m_settings);
    new QListWidgetItem(lbEtikett);
    ShowEntry(index);
    // SelectEntry applies the new row like a click, which enables Modify and Delete for it.
    SelectEntry(index);
}

void TDlgSelEtikett::ModifyStock()
{
    const int index = SelectedIndex();
    // This also refuses -1 and built-in stocks.
    if (!m_stocks.IsUserDefined(index))
        return;
    const std::optional<UserStockDefinition> definition
        = m_editDefinition(this, StockList::DefinitionOf(m_stocks.Stock(index)));
    if (!definition)
        return;
    m_stocks.Modify(index, *definition, m_settings);
    ShowEntry(index);
    // The locked state is read again from the edited stock.
    SyncOrientation();
}

void TDlgSelEtikett::DeleteStock()
{
    const int index = SelectedIndex();
    // Only user-defined stocks are deleted, and only after a yes to a question that defaults to
    // No.
    if (!m_stocks.IsUserDefined(index) || !m_confirm(GetText(QStringLiteral("IDS_DLGSELETIKETTMSG1"))))
        return;
    // The entry leaves the model before its row, so the selection that
    // moves on meanwhile finds both in step.
    m_stocks.Remove(index, m_settings);
    delete lbEtikett->takeItem(index);
    SelectEntry(0);
}

StockChoice TDlgSelEtikett::Choose(QWidget *parent, const TEtikett *current, bool offerOpen)
{
    // The installed library is always passed here, so the product tree is offered.
    TDlgSelEtikett dialog(parent, Settings(), StockCatalogue::builtIn(), &TemplateLibrary::Installed());
    dialog.SetOpenOffered(offerOpen);
    if (current) {
        dialog.PresetStock(*current);
        // This must follow PresetStock, because SetOrientation checks whether the selected stock's
        // orientation is locked.
        dialog.SetOrientation(current->Landscape());
    }
    const int result = dialog.exec();
    StockChoice choice;
    // Open takes precedence; a result that is neither Open nor Accepted with a stock leaves the
    // default choice.
    if (result == OpenResult)
        choice.outcome = StockChoice::Outcome::OpenRequested;
    else if (result == QDialog::Accepted && dialog.SelectedStock()) {
        choice.outcome = StockChoice::Outcome::Chosen;
        // The copy carries the orientation that accept has just written.
        choice.stock = *dialog.SelectedStock();
    }
    return choice;
}

// --- label products ---------------------------------------------------------

void TDlgSelEtikett::CreateProducts()
{
    lblProdukte = new QLabel(QStringLiteral("&Etikettenprodukte:"), this);
    lblProdukte->setObjectName(QStringLiteral("lblProdukte"));
    edSuche = new QLineEdit(this);
    edSuche->setObjectName(QStringLiteral("edSuche"));
    edSuche->setClearButtonEnabled(true);
    edSuche->setPlaceholderText(QStringLiteral("Suchen: Artikelnummer oder Beschreibung"));
    lblProdukte->setBuddy(edSuche);
    tvProdukte = new QTreeWidget(this);
    tvProdukte->setObjectName(QStringLiteral("tvProdukte"));
    tvProdukte->setColumnCount(2);
    tvProdukte->setHeaderHidden(true);
    tvProdukte->setUniformRowHeights(true);
    tvProdukte->header()->setStretchLastSection(false);
    // The description column stretches, and the size column takes the width its texts need.
    tvProdukte->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tvProdukte->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Product names and descriptions are the makers' texts.
    Localizer().ExcludeFromDump(sectionName(), tvProdukte->objectName());
    cmdImport = CreateButton("cmdImport", QStringLiteral("Vorlagendatei &importieren..."));
    const bool offered = m_library != nullptr;
    for (QWidget *w : std::initializer_list<QWidget *> { lblProdukte, edSuche, tvProdukte, cmdImport })
        w->setVisible(offered);

    connect(tvProdukte, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item) { ProductClicked(item); });
    connect(tvProdukte, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Only a product row whose selection produced a stock accepts; a brand or group row, or an
        // unusable product, does nothing.
        if (item && item->data(0, ProductRole).isValid() && m_product)
            accept();
    });
    connect(edSuche, &QLineEdit::textChanged, this, &TDlgSelEtikett::FilterProducts);
    connect(cmdImport, &QPushButton::clicked, this, &TDlgSelEtikett::ImportTemplateFile);
}

// Brand, then group, then the products: a branch is made where the brand or
// the group changes in the library's order.
void TDlgSelEtikett::FillProducts()
{
    // Blocked so that clearing and refilling the tree does not run ProductClicked.
    const QSignalBlocker blocker(tvProdukte);
    tvProdukte->clear();
    m_productItems.clear();
    if (!m_library)
        return;
    const std::vector<TemplateProduct> &products = m_library->Products();
    QTreeWidgetItem *brand = nullptr;
    QTreeWidgetItem *group = nullptr;
    for (size_t i = 0; i < products.size(); ++i) {
        const TemplateProduct &p = products[i];
        // Makers are spelt differently from file to file ("APLI", "Apli").
        if (!brand || brand->text(0).compare(p.brand, Qt::CaseInsensitive) != 0) {
            brand = new QTreeWidgetItem(tvProdukte, { p.brand });
            group = nullptr;
        }
        // Categories are compared exactly, and only against the last group, so a category that
        // comes back after another one within a brand gets a second group.
        if (!group || group->data(0, ProductRole + 1).toString() != p.category) {
            group = new QTreeWidgetItem(brand);
            group->setData(0, ProductRole + 1, p.category);
        }
        auto *item = new QTreeWidgetItem(group);
        // One item is pushed for each product in order, so m_productItems[i] belongs to product i;
        // SelectProduct and FilterProducts rely on that.
        item->setData(0, ProductRole, int(i));
        if (!p.mapping.Usable())
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        m_productItems.push_back(item);
    }
    ShowProductTexts();
}

void TDlgSelEtikett::ShowProductTexts()
{
    if (!m_library)
        return;
    const std::vector<TemplateProduct> &products = m_library->Products();
    for (int b = 0; b < tvProdukte->topLevelItemCount(); ++b) {
        QTreeWidgetItem *brand = tvProdukte->topLevelItem(b);
        for (int g = 0; g < brand->childCount(); ++g) {
            QTreeWidgetItem *group = brand->child(g);
            // Group captions are translated from the category each time the language changes.
            group->setText(
                0, GetText(TemplateLibrary::CategoryTextKey(group->data(0, ProductRole + 1).toString())));
        }
    }
    for (QTreeWidgetItem *item : m_productItems) {
        const TemplateProduct &p = products.at(size_t(item->data(0, ProductRole).toInt()));
        // For example, "1234 – Address labels", or just the part number when there is no
        // description.
        const QString caption = p.description.isEmpty() ? p.part : p.part + QStringLiteral(" \u2013 ") + p.description;
        item->setText(0, caption);
        if (p.mapping.Usable()) {
            item->setText(1, sizeText(p.Stock()));
            // The tooltip shows the full name and, when there are any, the aliases separated by
            // commas.
            item->setToolTip(0, p.aliases.isEmpty() ? p.Name() : p.Name() + QLatin1Char('\n') + p.aliases.join(QStringLiteral(", ")));
        } else {
            const QString reason = p.mapping.Reason();
            item->setText(1, GetText(QStringLiteral("IDS_GLABELS_NOTUSABLE")));
            item->setToolTip(0, reason);
            item->setToolTip(1, reason);
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
            item->setForeground(1, palette().brush(QPalette::Disabled, QPalette::Text));
        }
    }
}

void TDlgSelEtikett::ClearProduct()
{
    m_product.reset();
    m_productIndex = -1;
    // Blocked so that the cleared tree does not report a change of item.
    const QSignalBlocker blocker(tvProdukte);
    tvProdukte->setCurrentItem(nullptr);
    tvProdukte->clearSelection();
}

void TDlgSelEtikett::ProductClicked(QTreeWidgetItem *item)
{
    if (!item || !m_library || !item->data(0, ProductRole).isValid())
        return;
    SelectProduct(item->data(0, ProductRole).toInt());
}

bool TDlgSelEtikett::SelectProduct(int productIndex)
{
    // The index must name an existing item, since it is used with m_productItems below.
    if (!m_library || productIndex < 0 || size_t(productIndex) >= m_productItems.size())
        return false;
    const TemplateProduct &p = m_library->Products().at(size_t(productIndex));
    if (!p.mapping.Usable())
        return false;
    // A copy of the product's stock: orientation changes touch only this copy, not the library.
    m_product = p.Stock();
    m_productIndex = productIndex;
    {
        // With the signals blocked, the list's reset does not run ApplySelection, which would
        // clear the product just chosen, and the tree does not re-enter ProductClicked.
        const QSignalBlocker listBlocker(lbEtikett);
        lbEtikett->setCurrentRow(-1);
        lbEtikett->clearSelection();
        const QSignalBlocker treeBlocker(tvProdukte);
        QTreeWidgetItem *item = m_productItems[size_t(productIndex)];
        // The item and its branches are shown even if the search hid them, so a preset product is
        // visible.
        item->setHidden(false);
        for (QTreeWidgetItem *up = item->parent(); up; up = up->parent()) {
            up->setHidden(false);
            up->setExpanded(true);
        }
        tvProdukte->setCurrentItem(item);
        tvProdukte->scrollToItem(item);
    }
    m_orientation->button(0)->setChecked(true);
    pbVorschau->SetStock(SelectedStock());
    SyncOrientation();
    cmdAendern->setEnabled(false);
    cmdLoeschen->setEnabled(false);
    return true;
}

void TDlgSelEtikett::SetSearchText(const QString &text)
{
    edSuche->setText(text);
}

int TDlgSelEtikett::VisibleProductCount() const
{
    return int(std::count_if(m_productItems.begin(), m_productItems.end(),
        [](const QTreeWidgetItem *item) { return !item->isHidden(); }));
}

void TDlgSelEtikett::FilterProducts(const QString &text)
{
    if (!m_library)
        return;
    const bool all = text.trimmed().isEmpty();
    // An empty or blank search shows every product; otherwise only the indexes Search returns are
    // shown.
    std::vector<bool> shown(m_productItems.size(), all);
    if (!all) {
        for (int i : m_library->Search(text))
            shown[size_t(i)] = true;
    }
    // Updates stay off while many rows change visibility at once.
    tvProdukte->setUpdatesEnabled(false);
    for (size_t i = 0; i < m_productItems.size(); ++i)
        m_productItems[i]->setHidden(!shown[i]);
    for (int b = 0; b < tvProdukte->topLevelItemCount(); ++b) {
        QTreeWidgetItem *brand = tvProdukte->topLevelItem(b);
        bool brandShown = false;
        for (int g = 0; g < brand->childCount(); ++g) {
            QTreeWidgetItem *group = brand->child(g);
            bool groupShown = false;
            // The inner loop stops at the first visible product of the group.
            for (int k = 0; k < group->childCount() && !groupShown; ++k)
                groupShown = !group->child(k)->isHidden();
            group->setHidden(!groupShown);
            // Branches are expanded only while searching; clearing the search collapses them all.
            group->setExpanded(!all && groupShown);
            brandShown = brandShown || groupShown;
        }
        brand->setHidden(!brandShown);
        brand->setExpanded(!all && brandShown);
    }
    tvProdukte->setUpdatesEnabled(true);
}

void TDlgSelEtikett::ImportTemplateFile()
{
    if (!m_library)
        return;
    const QString path = m_askFile(this);
    if (path.isEmpty())
        return;
    const TemplateLibrary::ImportResult result = m_library->ImportFile(path);
    if (!result.products.isEmpty()) {
        // The indexes moved: the list is made again.
        ClearProduct();
        FillProducts();
        // The new tree is filtered by the current search again.
        FilterProducts(edSuche->text());
        bool selected = false;
        // The first usable imported product is selected; the || stops the loop from trying the
        // later ones.
        for (int index : result.products)
            selected = selected || SelectProduct(index);
        if (!selected)
            SelectEntry(qMax(0, SelectedIndex()));
    }
    // An error is shown even when some products were imported.
    if (!result.error.isEmpty())
        m_notice(result.error);
}
