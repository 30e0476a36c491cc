/*
 * Builds the gallery print dialogs and runs a gallery print from start to end. GalleryPrinter()
 * decides which printer object is used: the choice installed by the innermost live
 * GalleryPrinterInstallation, or else a built-in one made on first use. TDlgGalerieDruck fills its
 * widgets from a GallerySettings, and Settings() reads them back. Picking a printer selects it on
 * the device at once, and done() rolls the device back to the state captured at construction
 * unless the dialog was accepted. PrintGallery chains the settings dialog, output preparation,
 * entry collection and a GalleryPrint whose callbacks drive the progress dialog.
 */
#include "imaging/DlgGalerieDruck.h"

#include "core/localisation/Localizer.h"
#include "imaging/ThumbList.h"
#include "platform/Settings.h"
#include "platform/printing/PrinterCatalog.h"
#include "platform/printing/PrinterDevice.h"
#include "platform/printing/PrinterPropertiesDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Gives the widget its object name, the key that ExcludeFromDump also uses, and returns the widget
// so it can be made and named in one expression.
template<typename Widget> Widget *Named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Radio buttons get ids 0, 1, 2… in list order, so the checked id is the stored setting value: for
// rgStyle, 0 is plain, 1 is frame and 2 is frame with shadow. The QButtonGroup is parented to the
// box and handed out through |group|.
QGroupBox *RadioGroup(QWidget *parent, const char *name, const QString &title,
    std::initializer_list<std::pair<const char *, QString>> buttons, QButtonGroup *&group)
{
    auto *box = Named(new QGroupBox(title, parent), name);
    auto *layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    int id = 0;
    for (const auto &[buttonName, text] : buttons) {
        auto *button = Named(new QRadioButton(text, box), buttonName);
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    return box;
}

// The setting is in millimetres and the field is in centimetres with one decimal, so 25 mm shows
// as 2.5. The range is 0 to 5 cm, so a stored 80 mm is clamped to 5.0 by setValue. The display
// locale decides the decimal separator.
QDoubleSpinBox *MarginField(QWidget *parent, const char *name, int millimetres)
{
    auto *field = Named(new QDoubleSpinBox(parent), name);
    field->setRange(0, 5);
    field->setDecimals(1);
    field->setSingleStep(0.1);
    field->setLocale(TNZRegIniFile::displayLocale());
    field->setValue(millimetres / 10.0);
    return field;
}

// The gallery's own printer where the program installed none: the system's
// printers under their queue names, "Print to PDF" into the file last used
// or one in the home folder.
class OwnGalleryPrinter : public GalleryPrinterChoice
{
public:
    PrinterDevice &Device() override { return m_device; }
    QStringList PrinterNames() const override { return PrinterCatalog::printerNames(); }
    QString DisplayName(const QString &deviceName) const override { return deviceName; }
    bool Select(const QString &deviceName) override { return m_device.select(deviceName); }
    void ShowProperties(QWidget *owner) override { PrinterPropertiesDialog::exec(m_device, owner); }
    // Never refuses. A PDF writer with no file name yet writes to gallery.pdf in the home folder,
    // so printing always goes on.
    bool PrepareOutput(QWidget *) override
    {
        if (m_device.isPdfWriter() && m_device.outputFileName().isEmpty())
            m_device.setOutputFileName(QDir::home().filePath(QStringLiteral("gallery.pdf")));
        return true;
    }

private:
    PrinterDevice m_device;
};

// The choice of the innermost live GalleryPrinterInstallation; null while none is alive.
GalleryPrinterChoice *g_installedPrinter = nullptr;

} // namespace

// An installed choice wins. Otherwise one OwnGalleryPrinter is created on the first call and
// returned by every later call.
GalleryPrinterChoice &GalleryPrinter()
{
    if (g_installedPrinter)
        return *g_installedPrinter;
    static std::unique_ptr<OwnGalleryPrinter> own;
    if (!own) {
        own = std::make_unique<OwnGalleryPrinter>();
        // A QPrinter must not outlive the application object.
        qAddPostRoutine([] { own.reset(); });
    }
    return *own;
}

// Installs |choice| for this object's lifetime and remembers the previous one, so nested
// installations unwind in reverse order.
GalleryPrinterInstallation::GalleryPrinterInstallation(GalleryPrinterChoice &choice)
    : m_previous(g_installedPrinter)
{
    g_installedPrinter = &choice;
}

// Puts back the choice that was installed before this one.
GalleryPrinterInstallation::~GalleryPrinterInstallation()
{
    g_installedPrinter = m_previous;
}

// The device state is captured before anything can change it, so done() can undo a printer picked
// or set up in this dialog.
TDlgGalerieDruck::TDlgGalerieDruck(GalleryPrinterChoice &printer, const GallerySettings &settings, QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
    , m_printer(printer)
    , m_before(printer.Device().state())
{
    setObjectName(QStringLiteral("DlgGalerieDruck"));
    setWindowTitle(QStringLiteral("Drucken"));

    cbPrinter = Named(new QComboBox(this), "cbPrinter");
    cbPrinter->setMinimumContentsLength(24);
    // Printer names are no texts of the program.
    Localizer().ExcludeFromDump(sectionName(), cbPrinter->objectName());
    // The current printer is preselected. Each item shows the display name and carries the device
    // name as data, which ChoosePrinter selects.
    const QString current = printer.Device().printerName();
    for (const QString &name : printer.PrinterNames()) {
        cbPrinter->addItem(printer.DisplayName(name), name);
        if (name == current)
            cbPrinter->setCurrentIndex(cbPrinter->count() - 1);
    }
    // Connected only after the list is filled, so adding items and preselecting one select no
    // printer.
    connect(cbPrinter, &QComboBox::currentIndexChanged, this, &TDlgGalerieDruck::ChoosePrinter);
    auto *setup = Named(new QPushButton(QStringLiteral("Einrichten..."), this), "BtnEinrichten");
    setup->setAutoDefault(false);
    // The properties dialog edits the device that is current at that moment, which is the one last
    // picked in the combo box.
    connect(setup, &QPushButton::clicked, this, [this] { m_printer.ShowProperties(this); });
    auto *printerBox = Named(new QGroupBox(QStringLiteral("Drucker"), this), "gbPrinter");
    auto *printerRow = new QHBoxLayout(printerBox);
    printerRow->addWidget(cbPrinter, 1);
    printerRow->addWidget(setup);

    edPerRow = Named(new QSpinBox(this), "edPerRow");
    edPerRow->setRange(1, 30);
    edPerRow->setValue(settings.PerRow);
    auto *perRowLabel = Named(new QLabel(QStringLiteral("Anzahl Bilder pro Zeile:"), this), "lblPerRow");
    perRowLabel->setBuddy(edPerRow);
    cbFileNames = Named(new QCheckBox(QStringLiteral(" Dateinamen mitdrucken"), this), "cbFileNames");
    cbFileNames->setChecked(settings.FileNames);
    cbSubDirs = Named(new QCheckBox(QStringLiteral(" Unterverzeichnisse einschließen"), this), "cbSubDirs");
    cbSubDirs->setChecked(settings.SubDirs);

    auto *style = RadioGroup(this, "rgStyle", QStringLiteral("Darstellung"),
        { { "rbPlain", QStringLiteral("einfach") }, { "rbFrame", QStringLiteral("mit Rahmen") },
            { "rbShadow", QStringLiteral("mit Rahmen und Schatten") } },
        rgStyle);
    // A stored value outside 0..2 is clamped so an existing button is always checked; for example,
    // 5 checks "mit Rahmen und Schatten".
    rgStyle->button(std::clamp(settings.DrawStyle, 0, 2))->setChecked(true);

    auto *margins = Named(new QGroupBox(QStringLiteral("Seitenränder in cm"), this), "gbMargins");
    auto *marginGrid = new QGridLayout(margins);
    edLeft = MarginField(margins, "edLeft", settings.MarginLeft);
    edRight = MarginField(margins, "edRight", settings.MarginRight);
    edTop = MarginField(margins, "edTop", settings.MarginTop);
    edBottom = MarginField(margins, "edBottom", settings.MarginBottom);
    const std::tuple<const char *, QString, QDoubleSpinBox *> marginRows[] = {
        { "lblLeft", QStringLiteral("links:"), edLeft },
        { "lblRight", QStringLiteral("rechts:"), edRight },
        { "lblTop", QStringLiteral("oben:"), edTop },
        { "lblBottom", QStringLiteral("unten:"), edBottom },
    };
    // Two margins per grid row, each taking a label and a field column. Left goes to row 0,
    // columns 0 and 1; right to row 0, columns 2 and 3; top to row 1, columns 0 and 1; bottom to
    // row 1, columns 2 and 3.
    int index = 0;
    for (const auto &[name, text, field] : marginRows) {
        auto *label = Named(new QLabel(text, margins), name);
        label->setBuddy(field);
        marginGrid->addWidget(label, index / 2, (index % 2) * 2);
        marginGrid->addWidget(field, index / 2, (index % 2) * 2 + 1);
        ++index;
    }

    auto *resolution = RadioGroup(this, "rgResolution", QStringLiteral("Auflösung"),
        { { "rbLow", QStringLiteral("niedrig (schnell)") }, { "rbMedium", QStringLiteral("mittel (langsam)") },
            { "rbHigh", QStringLiteral("hoch (sehr langsam, viel Speicher)") } },
        rgResolution);
    rgResolution->button(std::clamp(settings.Resolution, 0, 2))->setChecked(true);

    cbSinglePage = Named(new QCheckBox(
                             QStringLiteral("Jede Seite als eigenen Druckjob generieren (bei Spool Problemen)"), this),
        "cbSinglePage");
    cbSinglePage->setChecked(settings.SinglePage);
    cbAskForPage = Named(new QCheckBox(QStringLiteral(
                                           "Druckstart jeder Seite erfragen (bei Festplattenspeicherplatzproblemen)"),
                             this),
        "cbAskForPage");
    cbAskForPage->setChecked(settings.AskForPage);

    auto *perRow = new QHBoxLayout;
    perRow->addWidget(perRowLabel);
    perRow->addWidget(edPerRow);
    perRow->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addWidget(style);
    columns->addWidget(resolution);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addLayout(perRow);
    layout->addWidget(cbFileNames);
    layout->addWidget(cbSubDirs);
    layout->addLayout(columns);
    layout->addWidget(margins);
    layout->addWidget(cbSinglePage);
    layout->addWidget(cbAskForPage);
    layout->addLayout(createOkCancelRow());
}

// checkedId() is -1 when no button is checked, which max turns into 0. Margins go back to
// millimetres, so 2.5 cm becomes 25.
GallerySettings TDlgGalerieDruck::Settings() const
{
    GallerySettings s;
    s.PerRow = edPerRow->value();
    s.FileNames = cbFileNames->isChecked();
    s.SubDirs = cbSubDirs->isChecked();
    s.DrawStyle = std::max(0, rgStyle->checkedId());
    s.MarginLeft = qRound(edLeft->value() * 10);
    s.MarginRight = qRound(edRight->value() * 10);
    s.MarginTop = qRound(edTop->value() * 10);
    s.MarginBottom = qRound(edBottom->value() * 10);
    s.Resolution = std::max(0, rgResolution->checkedId());
    s.SinglePage = cbSinglePage->isChecked();
    s.AskForPage = cbAskForPage->isChecked();
    return s;
}

// The index is -1 when the combo box has no current item, which selects nothing. The result of
// Select is not checked.
void TDlgGalerieDruck::ChoosePrinter(int index)
{
    if (index >= 0)
        m_printer.Select(cbPrinter->itemData(index).toString());
}

// Any result other than Accepted, such as Cancel, Escape or closing the window, restores the
// device state from construction.
void TDlgGalerieDruck::done(int result)
{
    if (result != QDialog::Accepted)
        m_printer.Device().restore(m_before);
    TLocalizerForm::done(result);
}

// Cancel only sets a flag. The print polls it through Cancelled(), so it stops at the print's next
// check and not at once.
TDlgGalerieFortschritt::TDlgGalerieFortschritt(QWidget *parent)
    : TLocalizerForm(parent, QString::fromLatin1(Section))
{
    setObjectName(QStringLiteral("DlgGalerieFortschritt"));
    setWindowTitle(QStringLiteral("Grafiken drucken"));
    lblPicture = Named(new QLabel(this), "lblPicture");
    lblPage = Named(new QLabel(this), "lblPage");
    pbGauge = Named(new QProgressBar(this), "pbGauge");
    pbGauge->setRange(0, 100);
    auto *cancel = Named(new QPushButton(QStringLiteral("Abbrechen"), this), "BtnCancel");
    connect(cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPicture);
    layout->addWidget(lblPage);
    layout->addWidget(pbGauge);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel);
    layout->addLayout(row);
    setMinimumWidth(320);
}

// The gauge shows a percentage: picture 3 of 12 gives 25. With no entries it shows 0 and avoids
// dividing by zero.
void TDlgGalerieFortschritt::Show(int entry, int entries, int page, int pages)
{
    lblPicture->setText(FormatText(QStringLiteral("IDS_GALLERYPICTURE"), { entry, entries }));
    lblPage->setText(FormatText(QStringLiteral("IDS_GALLERYPAGE"), { page, pages }));
    pbGauge->setValue(entries > 0 ? entry * 100 / entries : 0);
}

// The settings shown are those stored in the program's settings, and the chosen ones are written
// back before printing starts.
void PrintGallery(QWidget *parent, GalleryPrinterChoice &choice, const QString &folder)
{
    TNZRegIniFile &settings = ::Settings();
    TDlgGalerieDruck dialog(choice, GallerySettings::Read(settings), parent);
    // Nothing happens when the dialog is cancelled or the printer choice refuses to prepare its
    // output.
    if (dialog.exec() != QDialog::Accepted || !choice.PrepareOutput(parent))
        return;
    PrinterDevice &printer = choice.Device();
    const GallerySettings chosen = dialog.Settings();
    // The settings are stored even when the folder then yields no pictures.
    chosen.Write(settings);
    const std::vector<GalleryEntry> entries = CollectGalleryEntries(folder, chosen.SubDirs, GifPicturesListed());
    // An empty folder ends the print quietly, with no message.
    if (entries.empty())
        return;

    // The parent is disabled so the main window cannot be used while processEvents runs during
    // printing.
    if (parent)
        parent->setEnabled(false);
    TDlgGalerieFortschritt progress(parent);
    // Explicitly enabled so its Cancel button works even under the disabled parent.
    progress.setEnabled(true);
    progress.show();
    GalleryPrint print;
    print.OnProgress = [&progress](int entry, int entries, int page, int pages) {
        progress.Show(entry, entries, page, pages);
        // Lets Cancel clicks and repaints through between progress reports.
        QApplication::processEvents();
    };
    print.Cancelled = [&progress] { return progress.Cancelled(); };
    // The page number is ignored, and only Yes lets the next page start.
    print.AskNextPage = [&progress](int) {
        return QMessageBox::question(&progress, QString(), GetText(QStringLiteral("IDS_DLGSELGRAFIK32")))
            == QMessageBox::Yes;
    };
    const QString title = QApplication::applicationDisplayName();
    // The application's display name and today's date in the locale's short format are passed to
    // the print. The same name is the title of the final message.
    const bool done = print.Print(printer, folder, entries, chosen, title,
        QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    progress.hide();
    if (parent)
        parent->setEnabled(true);
    // The closing message appears only when Print reports success.
    if (done)
        QMessageBox::information(parent, title, GetText(QStringLiteral("IDS_DLGSELGRAFIK33")));
}
