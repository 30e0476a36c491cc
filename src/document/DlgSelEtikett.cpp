#include "document/DlgSelEtikett.h"

#include "core/localisation/Localizer.h"
#include "core/localisation/PlatformTexts.h"
#include "document/DlgDefEtikett.h"
#include "document/StockPreview.h"

#include <QApplication>
#include <QButtonGroup>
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

constexpr int RowHeight = 16; // pixels, at least
constexpr int TextInset = 3;
constexpr int SizeRole = Qt::UserRole;

// A list row: the stock's caption in the first three quarters, its label
// size in the last quarter.
class StockRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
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
        const int split = row.left() + row.width() * 3 / 4;
        const QRect nameBox(QPoint(row.left() + TextInset, row.top() + 1), QPoint(split - 1, row.bottom()));
        const QRect sizeBox(QPoint(split + TextInset, row.top() + 1), row.bottomRight());
        const QString name = index.data(Qt::DisplayRole).toString();
        painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignTop,
            option.fontMetrics.elidedText(name, Qt::ElideRight, nameBox.width()));
        painter->drawText(sizeBox, Qt::AlignLeft | Qt::AlignTop, index.data(SizeRole).toString());

        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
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
    const QLocale locale;
    return locale.toString(double(stock.LabelWidth()), 'f', 1) + QStringLiteral(" x ")
        + locale.toString(double(stock.LabelHeight()), 'f', 1) + QStringLiteral("mm");
}

QPushButton *makeButton(QWidget *parent, const char *objectName, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    return button;
}

bool askYesNo(QWidget *parent, const QString &question)
{
    return QMessageBox::question(parent, MessageBoxCaption(QMessageBox::Question), question,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

TDlgSelEtikett::TDlgSelEtikett(QWidget *parent, TNZRegIniFile &settings, const StockCatalogue &catalogue)
    : TLocalizerForm(parent)
    , m_settings(settings)
    , m_stocks(catalogue, settings)
    , m_editDefinition(&TDlgDefEtikett::Ask)
    , m_confirm([this](const QString &question) { return askYesNo(this, question); })
{
    // The main window's status-bar font.
    setFont(QApplication::font("QStatusBar"));
    // Built-in texts are German; the language files replace them.
    setWindowTitle(QStringLiteral("Vorlage auswählen"));
    buildControls();
    fillList();
    resize(sizeHint().expandedTo(QSize(0, 340)));
    const int remembered = m_settings.ReadInteger(SettingsSection, RememberedKey, 0);
    selectEntry(m_stocks.IsValidIndex(remembered) ? remembered : 0);
}

void TDlgSelEtikett::buildControls()
{
    createList();
    createOrientation();
    BtnOeffnen = makeButton(this, "BtnOeffnen", QStringLiteral("&Öffnen..."));
    BtnOeffnen->hide();
    BtnOK = makeButton(this, "BtnOK", QStringLiteral("OK"));
    BtnOK->setDefault(true);
    BtnAbbrechen = makeButton(this, "BtnAbbrechen", QStringLiteral("Abbrechen"));
    cmdNeu = makeButton(this, "cmdNeu", QStringLiteral("&Neu..."));
    cmdAendern = makeButton(this, "cmdAendern", QStringLiteral("&Ändern..."));
    cmdLoeschen = makeButton(this, "cmdLoeschen", QStringLiteral("&Löschen"));
    cmdAendern->setEnabled(false);
    cmdLoeschen->setEnabled(false);
    pbVorschau = new StockPreview(this);
    pbVorschau->setObjectName(QStringLiteral("pbVorschau"));
    arrangeControls();

    connect(BtnOK, &QPushButton::clicked, this, &TDlgSelEtikett::accept);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &TDlgSelEtikett::reject);
    connect(BtnOeffnen, &QPushButton::clicked, this, [this] { done(OpenResult); });
    connect(cmdNeu, &QPushButton::clicked, this, &TDlgSelEtikett::newStock);
    connect(cmdAendern, &QPushButton::clicked, this, &TDlgSelEtikett::modifyStock);
    connect(cmdLoeschen, &QPushButton::clicked, this, &TDlgSelEtikett::deleteStock);
}

void TDlgSelEtikett::createList()
{
    lbEtikett = new QListWidget(this);
    lbEtikett->setObjectName(QStringLiteral("lbEtikett"));
    lbEtikett->setItemDelegate(new StockRowDelegate(lbEtikett));
    lbEtikett->setUniformItemSizes(true);
    // The last quarter of a row must hold the widest size, "210.0 x 297.0mm".
    const int sizeWidth = lbEtikett->fontMetrics().horizontalAdvance(QStringLiteral("000.0 x 000.0mm"));
    lbEtikett->setMinimumWidth(4 * (sizeWidth + 2 * TextInset)
        + lbEtikett->verticalScrollBar()->sizeHint().width() + 2 * lbEtikett->frameWidth());
    // The entries are stock captions and user texts, not texts of this form.
    Localizer().ExcludeFromDump(sectionName(), lbEtikett->objectName());
    lblEtikett = new QLabel(QStringLiteral("&Vorlagen:"), this);
    lblEtikett->setObjectName(QStringLiteral("lblEtikett"));
    lblEtikett->setBuddy(lbEtikett);

    connect(lbEtikett, &QListWidget::currentRowChanged, this, &TDlgSelEtikett::applySelection);
    connect(lbEtikett, &QListWidget::itemDoubleClicked, this, &TDlgSelEtikett::accept);
}

void TDlgSelEtikett::createOrientation()
{
    rgAusrichtung = new QGroupBox(QStringLiteral("Ausrichtung"), this);
    rgAusrichtung->setObjectName(QStringLiteral("rgAusrichtung"));
    rbHochformat = new QRadioButton(QStringLiteral("&Hochformat"), rgAusrichtung);
    rbHochformat->setObjectName(QStringLiteral("rbHochformat"));
    rbQuerformat = new QRadioButton(QStringLiteral("&Querformat"), rgAusrichtung);
    rbQuerformat->setObjectName(QStringLiteral("rbQuerformat"));
    m_orientation = new QButtonGroup(this);
    m_orientation->addButton(rbHochformat, 0);
    m_orientation->addButton(rbQuerformat, 1);
    auto *radios = new QVBoxLayout(rgAusrichtung);
    radios->addWidget(rbHochformat);
    radios->addWidget(rbQuerformat);

    connect(m_orientation, &QButtonGroup::idClicked, this, &TDlgSelEtikett::orientationClicked);
}

// The list on the left; preview and orientation on the right; the buttons
// for the user's stocks and the closing buttons in one row below.
void TDlgSelEtikett::arrangeControls()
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

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblEtikett, 0, 0);
    grid->addWidget(lbEtikett, 1, 0);
    grid->addLayout(side, 1, 1);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
}

void TDlgSelEtikett::fillList()
{
    lbEtikett->clear();
    for (int i = 0; i < m_stocks.Count(); ++i) {
        new QListWidgetItem(lbEtikett);
        showEntry(i);
    }
}

void TDlgSelEtikett::showEntry(int index)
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
void TDlgSelEtikett::selectEntry(int index)
{
    if (lbEtikett->currentRow() == index)
        applySelection(index);
    else
        lbEtikett->setCurrentRow(index);
}

void TDlgSelEtikett::applySelection(int index)
{
    m_orientation->button(0)->setChecked(true);
    if (m_stocks.IsValidIndex(index))
        m_stocks.Stock(index).SetLandscape(0);
    pbVorschau->SetStock(SelectedStock());
    syncOrientation();
    cmdAendern->setEnabled(m_stocks.IsUserDefined(index));
    cmdLoeschen->setEnabled(m_stocks.IsUserDefined(index));
}

// The radio can only leave portrait for a stock whose orientation is free.
void TDlgSelEtikett::syncOrientation()
{
    const TEtikett *stock = SelectedStock();
    const bool locked = !stock || (stock->Capabilities() & TEtikett::LockedPortrait);
    if (locked)
        m_orientation->button(0)->setChecked(true);
    rgAusrichtung->setEnabled(!locked);
    pbVorschau->update();
}

void TDlgSelEtikett::orientationClicked(int landscape)
{
    const int index = SelectedIndex();
    if (m_stocks.IsValidIndex(index))
        m_stocks.Stock(index).SetLandscape(quint8(landscape));
    pbVorschau->update();
}

void TDlgSelEtikett::SetOpenOffered(bool offered)
{
    BtnOeffnen->setVisible(offered);
}

void TDlgSelEtikett::PresetStock(const TEtikett &stock)
{
    const int index = m_stocks.IndexOf(stock);
    selectEntry(index >= 0 ? index : 0);
}

void TDlgSelEtikett::SetOrientation(int landscape)
{
    const TEtikett *stock = SelectedStock();
    const bool locked = !stock || (stock->Capabilities() & TEtikett::LockedPortrait);
    const int id = landscape == 1 && !locked ? 1 : 0;
    m_orientation->button(id)->setChecked(true);
    orientationClicked(id);
}

int TDlgSelEtikett::Orientation() const
{
    return qMax(0, m_orientation->checkedId());
}

int TDlgSelEtikett::SelectedIndex() const
{
    return lbEtikett->currentRow();
}

const TEtikett *TDlgSelEtikett::SelectedStock() const
{
    const int index = SelectedIndex();
    return m_stocks.IsValidIndex(index) ? &m_stocks.Stock(index) : nullptr;
}

void TDlgSelEtikett::accept()
{
    const int index = SelectedIndex();
    if (m_stocks.IsValidIndex(index)) {
        m_stocks.Stock(index).SetLandscape(quint8(Orientation()));
        m_settings.WriteInteger(SettingsSection, RememberedKey, index);
    }
    TLocalizerForm::accept();
}

void TDlgSelEtikett::AfterTranslate()
{
    m_stocks.Retranslate();
    for (int i = 0; i < m_stocks.Count(); ++i)
        showEntry(i);
}

void TDlgSelEtikett::newStock()
{
    const std::optional<UserStockDefinition> definition = m_editDefinition(this, std::nullopt);
    if (!definition)
        return;
    const int index = m_stocks.Add(*definition, m_settings);
    new QListWidgetItem(lbEtikett);
    showEntry(index);
    selectEntry(index);
}

void TDlgSelEtikett::modifyStock()
{
    const int index = SelectedIndex();
    if (!m_stocks.IsUserDefined(index))
        return;
    const std::optional<UserStockDefinition> definition
        = m_editDefinition(this, StockList::DefinitionOf(m_stocks.Stock(index)));
    if (!definition)
        return;
    m_stocks.Modify(index, *definition, m_settings);
    showEntry(index);
    syncOrientation();
}

void TDlgSelEtikett::deleteStock()
{
    const int index = SelectedIndex();
    if (!m_stocks.IsUserDefined(index) || !m_confirm(GetText(QStringLiteral("IDS_DLGSELETIKETTMSG1"))))
        return;
    // The entry leaves the model before its row, so the selection that
    // moves on meanwhile finds both in step.
    m_stocks.Remove(index, m_settings);
    delete lbEtikett->takeItem(index);
    selectEntry(0);
}

StockChoice TDlgSelEtikett::Choose(QWidget *parent, const TEtikett *current, bool offerOpen)
{
    TDlgSelEtikett dialog(parent);
    dialog.SetOpenOffered(offerOpen);
    if (current) {
        dialog.PresetStock(*current);
        dialog.SetOrientation(current->Landscape());
    }
    const int result = dialog.exec();
    StockChoice choice;
    if (result == OpenResult)
        choice.outcome = StockChoice::Outcome::OpenRequested;
    else if (result == QDialog::Accepted && dialog.SelectedStock()) {
        choice.outcome = StockChoice::Outcome::Chosen;
        choice.stock = *dialog.SelectedStock();
    }
    return choice;
}
