// Start-up to a usable main window, without the splash's minimum time: the
// settings, the localiser with its language table, the printer, the main
// window with its tool bar and first document, shown and painted.
#include "app/ChildWindow.h"
#include "app/Master.h"
#include "core/localisation/Localizer.h"
#include "platform/FontLookup.h"
#include "platform/Settings.h"
#include "print/PrinterSupport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_StartUpToUsableWindow(benchmark::State &state)
{
    const QTemporaryDir folder;
    FontLookup::addBundledFonts();
    for (auto _ : state) {
        TNZRegIniFile settings(folder.filePath(QStringLiteral("Rondisc.ini")));
        const SettingsInstallation settingsInstalled(settings);
        settings.WriteInteger(QString(), QStringLiteral("Sprache"), 1);
        TLocalizer localizer;
        const LocalizerInstallation localizerInstalled(localizer);
        localizer.ChooseStartLanguage(settings);
        TPrinterSupport printerSupport;
        const PrinterSupportInstallation printerInstalled(printerSupport);

        TMaster window(settings, CreateChildWindow);
        // The stock dialog would wait for the user.
        window.SetStockChooser(&TMaster::DefaultStock);
        window.show();
        window.Start(QString());
        QApplication::processEvents();
        window.repaint();
        benchmark::DoNotOptimize(window.WindowCount());
    }
}
BENCHMARK(BM_StartUpToUsableWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->UseRealTime();
