#include "app/BatchExport.h"
#include "app/ChildWindow.h"
#include "app/CommandLine.h"
#include "app/DesignThumbnailCommand.h"
#include "app/DesktopIntegration.h"
#include "app/Master.h"
#include "app/RondiscApplication.h"
#include "app/Startbild.h"
#include "barcode/NZBarcode.h"
#include "core/localisation/Localizer.h"
#include "document/TemplateLibrary.h"
#include "imaging/ThumbManager.h"
#include "io/ThumbCacheFile.h"
#include "platform/FontLookup.h"
#include "platform/Settings.h"
#include "platform/SettingsReadOnly.h"
#include "print/GalleryPrinterDialogs.h"
#include "print/PrinterSupport.h"

#include <QIcon>
#include <QTextStream>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    // Answer --help and --version before Qt looks for a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = CommandLine::Parse(arguments);
    switch (commandLine.action) {
    case CommandLine::Action::ShowHelp:
        std::fputs(qPrintable(CommandLine::HelpText()), stdout);
        return 0;
    case CommandLine::Action::ShowVersion:
        std::fputs(qPrintable(CommandLine::VersionText()), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "rondisc: %s\n", qPrintable(commandLine.error));
        return 2;
    case CommandLine::Action::Run:
    case CommandLine::Action::Thumbnail:
    case CommandLine::Action::Export:
    case CommandLine::Action::Print:
        break;
    }

    // A batch export or print draws off screen and needs no display.
    const bool exporting = commandLine.action == CommandLine::Action::Export
        || commandLine.action == CommandLine::Action::Thumbnail;
    const bool printing = commandLine.action == CommandLine::Action::Print;
    if ((exporting || printing) && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RondiscApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvalind"));
    QCoreApplication::setApplicationName(QStringLiteral("Rondisc"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RONDISC_VERSION_STRING));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/desktop/rondisc.svg")));

    // The splash shows while everything else starts.
    std::unique_ptr<TStartbild> splash;
    if (!exporting && !printing && commandLine.showSplash
        && qEnvironmentVariableIsEmpty("RONDISC_NO_SPLASH")) {
        splash = std::make_unique<TStartbild>();
        splash->show();
        splash->repaint();
        QCoreApplication::processEvents();
    }

    // Wine's Wingdings, Webdings, Symbol and Tahoma stand in for the Windows
    // faces designs name; the font boxes list them from the start.
    FontLookup::addBundledFonts();

    // The settings store and the localiser live as long as the program and
    // are handed to whoever needs them; Settings() and GetText() reach them
    // from code without a window.
    // Batch commands read the user's settings and never write them.
    const SettingsReadOnlyScope batchReadsOnly(exporting || printing);
    TNZRegIniFile settings(TNZRegIniFile::userFileName());
    const SettingsInstallation settingsInstalled(settings);
    settings.WriteString(QString(), QStringLiteral("InstallDir"), QCoreApplication::applicationDirPath());

    // In dump mode the localiser writes every collected text when it ends.
    TLocalizer localizer(commandLine.dumpTexts);
    const LocalizerInstallation localizerInstalled(localizer);
    localizer.ChooseStartLanguage(settings);

    if (commandLine.action == CommandLine::Action::Thumbnail) {
        QTextStream errors(stderr);
        return WriteDesignThumbnailFile(commandLine.thumbnail, errors);
    }
    if (exporting) {
        QTextStream errors(stderr);
        return BatchExport::Run(commandLine.exportRequest, errors);
    }

    // The printer the whole program prints on, shared by the print dialogs.
    // "Print to PDF" is always there, so the program never lacks a printer.
    TPrinterSupport printerSupport;
    const PrinterSupportInstallation printerSupportInstalled(printerSupport);
    // Barcodes on the screen count their bars in this printer's dots.
    SetBarcodePrinterResolution([&printerSupport] { return printerSupport.LogPixelsX(); });
    const struct BarcodeResolutionReset
    {
        ~BarcodeResolutionReset() { SetBarcodePrinterResolution(nullptr); }
    } barcodeResolutionReset;

    if (printing) {
        QTextStream errors(stderr);
        return BatchPrint(commandLine.print).Run(printerSupport, errors);
    }

    // The picture browser's gallery prints on the same printer.
    SharedGalleryPrinter galleryPrinter(printerSupport);
    const GalleryPrinterInstallation galleryPrinterInstalled(galleryPrinter);

    // Thumbnails of pictures and design files, kept in the data folder.
    TThumbManager thumbCache(std::make_unique<CompoundThumbStore>(ThumbCacheFileName()));
    const ThumbCacheInstallation thumbCacheInstalled(thumbCache);

    // The label products of the template database are read while the
    // windows come up; the stock chooser waits for them only if it opens
    // before they are read.
    TemplateLibrary::Installed().StartLoading();

    TMaster window(settings, CreateChildWindow);
    // Any failure (a read-only data folder) only costs the file association.
    DesktopIntegration::ForCurrentUser().Register();
    window.show();
    if (splash) {
        // Without a window manager "stays on top" means nothing.
        splash->raise();
        window.setEnabled(false);
        splash->WaitForMinimumTime();
        window.setEnabled(true);
        splash.reset();
    }
    window.Start(commandLine.fileToOpen);
    return app.exec();
}
