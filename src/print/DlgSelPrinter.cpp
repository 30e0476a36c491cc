/*
 * Lists the installed printers by display name, keeping each raw device name in the entry's user
 * data, and marks the current printer's entry. A change of current row selects that device in the
 * shared TPrinterSupport and resets its device mode when the selection succeeds. The properties
 * button opens the driver's dialog under a wait cursor and turns a LocalizedError into an error
 * box.
 */
#include "print/DlgSelPrinter.h"

#include "core/localisation/Localizer.h"
#include "core/localisation/PlatformTexts.h"
#include "platform/LocalizedError.h"
#include "print/PrinterSupport.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The hourglass while a driver dialog is open, removed on every way out.
class WaitCursor
{
public:
    // Override cursors stack, so each object pushes one and its destructor pops exactly that one,
    // also when an exception leaves the scope.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

TDlgSelPrinter::TDlgSelPrinter(TPrinterSupport &printerSupport, QWidget *parent)
    : TLocalizerForm(parent)
    , m_printerSupport(printerSupport)
    , lbDrucker(new QListWidget(this))
    , BtnEigenschaften(new QPushButton(QStringLiteral("&Eigenschaften..."), this))
{
    setWindowTitle(QStringLiteral("Drucker auswählen"));
    auto *lblDrucker = new QLabel(QStringLiteral("&Drucker:"), this);
    lblDrucker->setObjectName(QStringLiteral("lblDrucker"));
    lblDrucker->setBuddy(lbDrucker);
    lbDrucker->setObjectName(QStringLiteral("lbDrucker"));
    BtnEigenschaften->setObjectName(QStringLiteral("BtnEigenschaften"));
    // The entries are printer names, not texts of the program.
    Localizer().ExcludeFromDump(sectionName(), lbDrucker->objectName());

    auto *buttons = new QDialogButtonBox(Qt::Vertical, this);
    auto *BtnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    auto *BtnAbbrechen = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(lblDrucker, 0, 0);
    layout->addWidget(lbDrucker, 1, 0, 2, 1);
    layout->addWidget(buttons, 1, 1, Qt::AlignTop);
    layout->addWidget(BtnEigenschaften, 2, 1, Qt::AlignBottom);
    layout->setRowStretch(1, 1);
    resize(420, 260);

    // The list is filled before the signal is connected, so marking the current printer does not
    // select it again or reset its device mode.
    FillPrinterList();
    connect(lbDrucker, &QListWidget::currentRowChanged, this, &TDlgSelPrinter::ChoosePrinter);
    connect(BtnEigenschaften, &QPushButton::clicked, this, &TDlgSelPrinter::ShowProperties);
}

void TDlgSelPrinter::FillPrinterList()
{
    const QString current = m_printerSupport.DeviceName();
    for (const QString &name : m_printerSupport.PrinterNames()) {
        auto *item = new QListWidgetItem(TPrinterSupport::DisplayName(name), lbDrucker);
        // The raw device name is what SelectPrinter needs; the display text is only for the user.
        item->setData(Qt::UserRole, name);
        if (name == current)
            lbDrucker->setCurrentItem(item);
    }
}

void TDlgSelPrinter::ChoosePrinter(int row)
{
    const QListWidgetItem *item = lbDrucker->item(row);
    // currentRowChanged reports -1 when no row is current, and then item is null.
    if (!item)
        return;
    // Only a successful switch resets the device mode to the new driver's defaults.
    if (m_printerSupport.SelectPrinter(item->data(Qt::UserRole).toString()))
        m_printerSupport.ResetDeviceMode();
}

void TDlgSelPrinter::ShowProperties()
{
    // The cursor lives until the function returns, so it also covers the error box.
    const WaitCursor hourglass;
    try {
        m_printerSupport.ShowProperties(this);
    } catch (const LocalizedError &error) {
        // The generic error line comes first, followed by the exception's own text.
        QMessageBox::critical(this, MessageBoxCaption(QMessageBox::Critical),
            GetText(QStringLiteral("IDS_ERROR")) + u'\n' + error.text());
    }
}
