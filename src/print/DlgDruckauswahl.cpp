/*
 * Builds and drives a four-page print wizard for sheets that hold several labels. A QStackedWidget
 * holds the printer, design, count and missing-label pages, and Next, Back and GoToPage move
 * between them, skipping the design page when the list holds exactly one design. A new index in
 * the printer box goes straight to the shared TPrinterSupport through ChoosePrinterFromList, and
 * ShowPrinter then reloads the caption, the calibration and the row-by-row option. Print stores
 * the row-by-row option and accepts the dialog, after which the caller reads the answers through
 * Choice.
 */
#include "print/DlgDruckauswahl.h"

#include "core/fill/RowByRowPrinting.h"
#include "core/localisation/Localizer.h"
#include "core/localisation/PlatformTexts.h"
#include "platform/LocalizedError.h"
#include "platform/Settings.h"
#include "print/DialogWidgets.h"
#include "print/DlgDruckPosition2.h"
#include "print/PrinterListWidget.h"
#include "print/PrinterOptions.h"
#include "print/PrinterSupport.h"
#include "print/SheetPreview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Whole numbers only; far more than any print run needs.
constexpr int MaxCount = 9999;

// Bold, word-wrapped heading for the design, count and missing-label pages, so a long translated
// question breaks into lines.
QLabel *pageTitle(QWidget *page, const char *name, const QString &text)
{
    auto *title = NamedWidget<QLabel>(page, name, text);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    title->setWordWrap(true);
    return title;
}

// The range starts at 0, so a count of zero can reach Choice unchanged. Each entry starts at 1.
QSpinBox *countEntry(QWidget *page, const char *name)
{
    auto *entry = NamedControl<QSpinBox>(page, name);
    entry->setRange(0, MaxCount);
    entry->setValue(1);
    return entry;
}

} // namespace

TDlgDruckauswahl::TDlgDruckauswahl(TPrinterSupport &printerSupport, QWidget *parent)
    : TLocalizerForm(parent)
    , m_printerSupport(printerSupport)
    , m_pages(new QStackedWidget(this))
{
    // Only until ShowPrinter below sets the translated caption with the printer's name.
    setWindowTitle(QStringLiteral("Drucken"));
    // Pages are added in the order of the Page enum, so a stack index equals its enum value. Next,
    // Back and GoToPage rely on this, so reordering these calls breaks them.
    m_pages->addWidget(CreatePrinterPage());
    m_pages->addWidget(CreateDesignPage());
    m_pages->addWidget(CreateCountPage());
    m_pages->addWidget(CreateMissingPage());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    // CreateButtons appends its row through layout(), so the QVBoxLayout must already be installed
    // on the dialog.
    CreateButtons();
    // The dialog always takes its size hint, so switching pages resizes it to fit the page.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The combo box must be filled before ShowPrinter reads the current printer. The wizard opens
    // on the design-count option with page 0's buttons set.
    FillPrinterList();
    ShowPrinter();
    ChooseCount(true);
    GoToPage(PrinterPage);
}

TDlgDruckauswahl::~TDlgDruckauswahl() = default;

QWidget *TDlgDruckauswahl::CreatePrinterPage()
{
    auto *page = NamedControl<QWidget>(this, "tsDrucker");
    auto *lblDrucker = NamedWidget<QLabel>(page, "lblDrucker", QStringLiteral("&Drucker:"));
    cbDrucker = NamedControl<QComboBox>(page, "cbDrucker");
    cbDrucker->setMinimumContentsLength(24);
    lblDrucker->setBuddy(cbDrucker);
    // Printer names and offset texts come from the system and the settings rather than the
    // program's texts, so they stay out of the localizer's dump.
    Localizer().ExcludeFromDump(sectionName(), cbDrucker->objectName());
    auto *BtnEigenschaften
        = NamedWidget<QPushButton>(page, "BtnEigenschaften", QStringLiteral("&Eigenschaften..."));
    cbScanlines = NamedWidget<QCheckBox>(page, "cbScanlines", QStringLiteral("&Bitmaps zeilenweise drucken"));
    auto *lblScanlines
        = NamedWidget<QLabel>(page, "lblScanlinesHinweis", QStringLiteral("(bei Druckproblemen verwenden)"));
    IndentLikeCheckBoxText(lblScanlines);

    auto *gbPosition = NamedWidget<QGroupBox>(page, "gbDruckposition", QStringLiteral("Druckposition"));
    auto *lblHorizontal = NamedWidget<QLabel>(gbPosition, "lblHorizontal", QStringLiteral("Horizontal:"));
    auto *lblVertikal = NamedWidget<QLabel>(gbPosition, "lblVertikal", QStringLiteral("Vertikal:"));
    // No text here; ShowCalibration fills both labels.
    lblOffsetX = NamedControl<QLabel>(gbPosition, "lblOffsetX");
    lblOffsetY = NamedControl<QLabel>(gbPosition, "lblOffsetY");
    Localizer().ExcludeFromDump(sectionName(), lblOffsetX->objectName());
    Localizer().ExcludeFromDump(sectionName(), lblOffsetY->objectName());
    auto *BtnAendern = NamedWidget<QPushButton>(gbPosition, "BtnAendern", QStringLiteral("Ä&ndern..."));
    auto *position = new QGridLayout(gbPosition);
    position->addWidget(lblHorizontal, 0, 0);
    position->addWidget(lblOffsetX, 0, 1);
    position->addWidget(lblVertikal, 1, 0);
    position->addWidget(lblOffsetY, 1, 1);
    // The change button spans both offset rows, centred between them.
    position->addWidget(BtnAendern, 0, 2, 2, 1, Qt::AlignVCenter);
    position->setColumnStretch(1, 1);

    auto *layout = new QGridLayout(page);
    layout->addWidget(lblDrucker, 0, 0, 1, 2);
    layout->addWidget(cbDrucker, 1, 0);
    layout->addWidget(BtnEigenschaften, 1, 1);
    layout->addWidget(cbScanlines, 2, 0, 1, 2);
    layout->addWidget(lblScanlines, 3, 0, 1, 2);
    layout->addWidget(gbPosition, 4, 0, 1, 2);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(0, 1);

    connect(cbDrucker, &QComboBox::currentIndexChanged, this, &TDlgDruckauswahl::ChoosePrinter);
    connect(BtnEigenschaften, &QPushButton::clicked, this, &TDlgDruckauswahl::ShowProperties);
    // clicked fires only on a user click, not on setChecked, so ShowPrinter applies the loaded
    // value itself. The choice takes effect at once, but it is saved only by Print.
    connect(cbScanlines, &QCheckBox::clicked, this, [](bool on) { SetUseBMPScanlines(on); });
    connect(BtnAendern, &QPushButton::clicked, this, &TDlgDruckauswahl::ChangeCalibration);
    return page;
}

QWidget *TDlgDruckauswahl::CreateDesignPage()
{
    auto *page = NamedControl<QWidget>(this, "tsDesigns");
    auto *title = pageTitle(page, "lblDesigns", QStringLiteral("Welche Designs wollen Sie drucken?"));
    lbDesigns = NamedControl<QListWidget>(page, "lbDesigns");
    // Each click toggles one entry without a modifier key.
    lbDesigns->setSelectionMode(QAbstractItemView::MultiSelection);
    Localizer().ExcludeFromDump(sectionName(), lbDesigns->objectName());
    auto *BtnAlle = NamedWidget<QPushButton>(page, "BtnAlle", QStringLiteral("&Alle"));
    auto *layout = new QGridLayout(page);
    layout->addWidget(title, 0, 0, 1, 2);
    layout->addWidget(lbDesigns, 1, 0);
    layout->addWidget(BtnAlle, 1, 1, Qt::AlignTop);
    connect(BtnAlle, &QPushButton::clicked, lbDesigns, &QListWidget::selectAll);
    return page;
}

QWidget *TDlgDruckauswahl::CreateCountPage()
{
    auto *page = NamedControl<QWidget>(this, "tsAnzahl");
    auto *title = pageTitle(page, "lblAnzahl", QStringLiteral("Wie viele Designs wollen Sie drucken?"));
    rbDesignAnzahl = NamedWidget<QRadioButton>(page, "rbDesignAnzahl", QStringLiteral("&Designanzahl"));
    rbSeitenAnzahl = NamedWidget<QRadioButton>(page, "rbSeitenAnzahl", QStringLiteral("&Seitenanzahl"));
    edDesignAnzahl = countEntry(page, "edDesignAnzahl");
    edSeitenAnzahl = countEntry(page, "edSeitenAnzahl");
    lblDesignAnzahl = NamedWidget<QLabel>(page, "lblDesignAnzahl", QStringLiteral("Designs werden gedruckt"));
    lblSeitenAnzahl = NamedWidget<QLabel>(page, "lblSeitenAnzahl", QStringLiteral("Seiten werden gedruckt"));
    cbSammeln = NamedWidget<QCheckBox>(page, "cbSammeln", QStringLiteral("&Gleiche Designs zusammenfassen"));
    cbSammeln->setChecked(true);
    auto *group = new QButtonGroup(page);
    group->addButton(rbDesignAnzahl);
    group->addButton(rbSeitenAnzahl);

    auto *layout = new QGridLayout(page);
    layout->addWidget(title, 0, 0, 1, 3);
    layout->addWidget(rbDesignAnzahl, 1, 0);
    layout->addWidget(edDesignAnzahl, 1, 1);
    layout->addWidget(lblDesignAnzahl, 1, 2);
    layout->addWidget(rbSeitenAnzahl, 2, 0);
    layout->addWidget(edSeitenAnzahl, 2, 1);
    layout->addWidget(lblSeitenAnzahl, 2, 2);
    layout->addWidget(cbSammeln, 3, 0, 1, 3);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(2, 1);

    connect(rbDesignAnzahl, &QRadioButton::clicked, this, [this] { ChooseCount(true); });
    connect(rbSeitenAnzahl, &QRadioButton::clicked, this, [this] { ChooseCount(false); });
    edDesignAnzahl->installEventFilter(this);
    edSeitenAnzahl->installEventFilter(this);
    return page;
}

QWidget *TDlgDruckauswahl::CreateMissingPage()
{
    auto *page = NamedControl<QWidget>(this, "tsFehlend");
    auto *title
        = pageTitle(page, "lblFehlend", QStringLiteral("Welche Etiketten fehlen auf der ersten Seite?"));
    // The two buttons below set every label of the preview one way or the other. Choice reads the
    // result as the mask text.
    m_preview = new SheetPreview(page);
    auto *BtnKeine
        = NamedWidget<QPushButton>(page, "BtnKeineFehlen", QStringLiteral("&Keine fehlenden Etiketten"));
    auto *BtnAlleFehlen = NamedWidget<QPushButton>(page, "BtnAlleFehlen", QStringLiteral("Alle &fehlen"));
    auto *layout = new QGridLayout(page);
    layout->addWidget(title, 0, 0, 1, 2);
    layout->addWidget(m_preview, 1, 0, 3, 1);
    layout->addWidget(BtnKeine, 1, 1);
    layout->addWidget(BtnAlleFehlen, 2, 1);
    layout->setRowStretch(3, 1);
    connect(BtnKeine, &QPushButton::clicked, this, [this] { m_preview->SetAll(true); });
    connect(BtnAlleFehlen, &QPushButton::clicked, this, [this] { m_preview->SetAll(false); });
    return page;
}

void TDlgDruckauswahl::CreateButtons()
{
    BtnZurueck = NamedWidget<QPushButton>(this, "BtnZurueck", QStringLiteral("< &Zurück"));
    BtnWeiter = NamedWidget<QPushButton>(this, "BtnWeiter", QStringLiteral("&Weiter >"));
    BtnDrucken = NamedWidget<QPushButton>(this, "BtnDrucken", QStringLiteral("&Drucken"));
    auto *BtnAbbrechen = NamedWidget<QPushButton>(this, "BtnAbbrechen", QStringLiteral("Abbrechen"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(BtnZurueck);
    row->addWidget(BtnWeiter);
    row->addWidget(BtnDrucken);
    row->addWidget(BtnAbbrechen);
    // This cast is valid because the constructor installed a QVBoxLayout before calling this
    // method.
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
    connect(BtnZurueck, &QPushButton::clicked, this, &TDlgDruckauswahl::Back);
    connect(BtnWeiter, &QPushButton::clicked, this, &TDlgDruckauswahl::Next);
    connect(BtnDrucken, &QPushButton::clicked, this, &TDlgDruckauswahl::Print);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgDruckauswahl::SetDesigns(const QStringList &names)
{
    // Every entry starts selected. With a single design, the design page is skipped and that
    // design stays chosen.
    lbDesigns->clear();
    lbDesigns->addItems(names);
    lbDesigns->selectAll();
}

void TDlgDruckauswahl::SetStock(const TEtikett &stock)
{
    // The dialog keeps its own copy for the calibration dialog, and the preview receives only the
    // sheet geometry.
    m_stock.Assign(stock);
    m_preview->SetLayout({ stock.LabelWidth(), stock.LabelHeight(), stock.MarginLeft(), stock.MarginTop(),
        stock.GapX(), stock.GapY(), stock.Columns(), stock.Rows() });
}

void TDlgDruckauswahl::Restart()
{
    {
        // The blocker keeps this move from reaching ChoosePrinter, so the printer is not selected
        // again; ShowPrinter is called directly instead. If the device is missing from the list,
        // findData gives -1 and the box shows no entry.
        const QSignalBlocker blocker(cbDrucker);
        cbDrucker->setCurrentIndex(cbDrucker->findData(m_printerSupport.DeviceName()));
    }
    ShowPrinter();
    GoToPage(PrinterPage);
}

int TDlgDruckauswahl::CurrentPage() const
{
    return m_pages->currentIndex();
}

void TDlgDruckauswahl::Next()
{
    // From the printer page with one design, the wizard jumps from 0 to CountPage (0 + 2);
    // otherwise it moves one page. Past MissingPage nothing happens.
    const int page = CurrentPage();
    if (page == MissingPage)
        return;
    const bool skipDesigns = page == PrinterPage && lbDesigns->count() == 1;
    GoToPage(page + (skipDesigns ? 2 : 1));
}

void TDlgDruckauswahl::Back()
{
    const int page = CurrentPage();
    if (page == PrinterPage)
        return;
    // Mirrors Next: from CountPage with one design, it goes back 2 to the printer page.
    const bool skipDesigns = page == CountPage && lbDesigns->count() == 1;
    GoToPage(page - (skipDesigns ? 2 : 1));
}

void TDlgDruckauswahl::GoToPage(int page)
{
    // On the last page, "Print" replaces "Next". Whichever button is visible becomes the default,
    // so Enter either advances or prints.
    m_pages->setCurrentIndex(page);
    BtnZurueck->setEnabled(page != PrinterPage);
    BtnWeiter->setVisible(page != MissingPage);
    BtnDrucken->setVisible(page == MissingPage);
    (page == MissingPage ? BtnDrucken : BtnWeiter)->setDefault(true);
}

void TDlgDruckauswahl::ChooseCount(bool byDesignCount)
{
    // Both radio buttons are set explicitly so the key filter can switch options too. The entry
    // and label of the option not chosen are disabled.
    rbDesignAnzahl->setChecked(byDesignCount);
    rbSeitenAnzahl->setChecked(!byDesignCount);
    edDesignAnzahl->setEnabled(byDesignCount);
    lblDesignAnzahl->setEnabled(byDesignCount);
    edSeitenAnzahl->setEnabled(!byDesignCount);
    lblSeitenAnzahl->setEnabled(!byDesignCount);
}

// A key pressed in an entry chooses the entry's option (a disabled entry
// gets no keys, so this matters once focus reaches it by the mouse).
bool TDlgDruckauswahl::eventFilter(QObject *watched, QEvent *event)
{
    // Only watches the two count entries. The event still passes on to the base filter, so the key
    // reaches the entry.
    if (event->type() == QEvent::KeyPress) {
        if (watched == edDesignAnzahl)
            ChooseCount(true);
        else if (watched == edSeitenAnzahl)
            ChooseCount(false);
    }
    return TLocalizerForm::eventFilter(watched, event);
}

// The qualified call reaches the free function of the same name rather than recursing into this
// member.
void TDlgDruckauswahl::FillPrinterList()
{
    ::FillPrinterList(*cbDrucker, m_printerSupport);
}

void TDlgDruckauswahl::ChoosePrinter(int index)
{
    // The dialog refreshes only when the list helper reports that it switched printers.
    if (ChoosePrinterFromList(*cbDrucker, m_printerSupport, index))
        ShowPrinter();
}

// Caption, calibration and row-by-row box for the current printer.
void TDlgDruckauswahl::ShowPrinter()
{
    ShowCaption();
    // The offsets are read from the settings again because another dialog may have saved new ones.
    m_calibration.Load();
    ShowCalibration();
    // Loaded for the current printer and applied at once, because setChecked does not emit
    // clicked.
    const bool rowByRow = PrinterOptions::Load(m_printerSupport).UseBMPScanlines;
    cbScanlines->setChecked(rowByRow);
    SetUseBMPScanlines(rowByRow);
}

void TDlgDruckauswahl::ShowCalibration()
{
    lblOffsetX->setText(m_calibration.DescribeX());
    lblOffsetY->setText(m_calibration.DescribeY());
}

void TDlgDruckauswahl::ShowCaption()
{
    // The caption is built from the translated caption text and the current printer's display
    // name.
    setWindowTitle(GetText(QStringLiteral("IDS_DLGDRUCKENCAPTION")) + QStringLiteral(": ")
        + TPrinterSupport::DisplayName(m_printerSupport.DeviceName()));
}

void TDlgDruckauswahl::AfterTranslate()
{
    // Both texts depend on the language and the printer, so they are rebuilt after each
    // translation.
    ShowCaption();
    ShowCalibration();
}

void TDlgDruckauswahl::ShowProperties()
{
    // A LocalizedError becomes an error box and the wizard stays open. Any other exception
    // propagates to the caller.
    try {
        m_printerSupport.ShowProperties(this);
    } catch (const LocalizedError &error) {
        QMessageBox::critical(this, MessageBoxCaption(QMessageBox::Critical), error.text());
    }
}

void TDlgDruckauswahl::ChangeCalibration()
{
    // The calibration dialog works on a copy of the stock and uses the default print dialog.
    TDlgDruckPosition2 dialog(m_stock, m_printerSupport, this);
    dialog.exec();
    // The offsets are reloaded whatever the dialog returned, so the labels show what is now
    // stored.
    m_calibration.Load();
    ShowCalibration();
}

void TDlgDruckauswahl::Print()
{
    // Loads the saved options of the current printer, replaces only the row-by-row flag and saves
    // them. accept then closes the wizard as accepted.
    PrinterOptions options = PrinterOptions::Load(m_printerSupport);
    options.UseBMPScanlines = cbScanlines->isChecked();
    options.SaveScanlines(m_printerSupport, Settings());
    accept();
}

LabelPrintChoice TDlgDruckauswahl::Choice() const
{
    LabelPrintChoice choice;
    // The designs are list rows in order. RunPrintSelection in TEtikettPrinter matches them
    // against each design's tab index, so a row means design N only if SetDesigns got the names in
    // document order.
    for (int row = 0; row < lbDesigns->count(); ++row) {
        if (lbDesigns->item(row)->isSelected())
            choice.designs.push_back(row);
    }
    // Both counts are returned, and byDesignCount decides which one the printer uses.
    choice.byDesignCount = rbDesignAnzahl->isChecked();
    choice.designCount = edDesignAnzahl->value();
    choice.pageCount = edSeitenAnzahl->value();
    choice.mask = m_preview->Mask().Text();
    choice.collect = cbSammeln->isChecked();
    return choice;
}
