// A whole print job into a PDF: 100 sheets of 10 labels, each label a
// gradient-filled rectangle, two lines and a group of twenty rectangles.
// Reports pages per second of process time (the machine may be shared, so
// wall time varies more) and the size of the PDF written.
#include "core/fill/FillData.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/FigureGroup.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "platform/Settings.h"
#include "platform/printing/PrinterCatalog.h"
#include "print/EtikettPrinter.h"
#include "print/FixedPrintChoices.h"
#include "print/PrinterSupport.h"

#include <QFileInfo>
#include <QPageSize>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// This is the number of sheets per job and also the count behind the pages/s rate.
constexpr int Sheets = 100;

// The figure is returned without being added, so the caller can adjust it before handing it to a
// design.
template<typename Figure>
std::unique_ptr<Figure> Placed(FigureHost *host, double x, double y, double w, double h)
{
    auto figure = std::make_unique<Figure>(host);
    figure->SetWidth(w);
    figure->SetHeight(h);
    figure->SetLeft(x);
    figure->SetTop(y);
    return figure;
}

// One 90 x 50 mm label.
void FillDesign(TEinzelEtikett &design)
{
    // A 2 mm inset leaves an 86 by 46 rectangle inside the 90 by 50 label.
    auto gradient = Placed<TRechteck>(&design, 2, 2, 86, 46);
    TFillData &fill = gradient->Fill();
    fill.SetKind(fkGradient);
    fill.SetGradientTyp(gtLinear);
    fill.SetWinkel(30);
    fill.Palette().AddEntry(40, 0x0000FF);
    design.AddFigure(std::move(gradient), false);

    design.AddFigure(Placed<TLinie>(&design, 4, 4, 82, 0.1), false);
    auto diagonal = Placed<TLinie>(&design, 4, 6, 82, 40);
    diagonal->Falling = true;
    design.AddFigure(std::move(diagonal), false);

    auto group = Placed<TFigureGroup>(&design, 10, 10, 70, 30);
    for (int i = 0; i < 20; ++i) {
        // Twenty boxes sit in two rows of ten, 7 apart across and 15 down; box 13 is placed at 31,
        // 25.
        auto box = Placed<TRechteck>(&design, 10 + (i % 10) * 7, 10 + (i / 10) * 15, 6, 14);
        box->SetFillColor(0x00A0FF);
        group->Children.Add(std::move(box), QString::number(i));
    }
    design.AddFigure(std::move(group), false);
}

void PrintHundredSheets(benchmark::State &state)
{
    QTemporaryDir dir;
    // Settings live in an ini file inside the temporary folder and stay installed while installed
    // is in scope.
    TNZRegIniFile settings(dir.filePath(QStringLiteral("Rondisc.ini")));
    const SettingsInstallation installed(settings);
    TPrinterSupport support;
    // The job goes to the PDF printer on A4 and is written to bench.pdf in the temporary folder.
    support.SelectPrinter(PrinterCatalog::PdfPrinterName);
    support.Device().setPageSize(QPageSize(QPageSize::A4));
    support.Device().setOutputFileName(dir.filePath(QStringLiteral("bench.pdf")));

    TEtikett stock;
    stock.SetLabelWidth(90);
    stock.SetLabelHeight(50);
    stock.SetMarginLeft(10);
    stock.SetMarginTop(15);
    stock.SetGapX(10);
    stock.SetGapY(5);
    // Two columns by five rows give ten labels per sheet, spanning 10 + 90 + 10 + 90 = 200 mm
    // across and 15 + 5×50 + 4×5 = 285 mm down, which fits within A4.
    stock.SetColumns(2);
    stock.SetRows(5);
    LabelDocument document(stock);
    FillDesign(*document.AddDesign());

    FixedPrintChoices choices;
    choices.labels = LabelPrintChoice {};
    choices.labels->designs = { 0 };
    choices.labels->byDesignCount = false;
    // With byDesignCount off, the job asks for Sheets pages of design 0.
    choices.labels->pageCount = Sheets;
    for (auto _ : state) {
        // A new job is made each iteration on the same document and device, and any outcome other
        // than Printed is reported as an error.
        TEtikettPrinter job(document, false, choices, support);
        if (job.Execute() != PrintOutcome::Printed)
            state.SkipWithError("the PDF writer refused the job");
    }
    // This is the size in megabytes of the file left by the last iteration.
    state.counters["PDF MB"] = QFileInfo(dir.filePath(QStringLiteral("bench.pdf"))).size() / 1e6;
    state.counters["pages/s"]
        = benchmark::Counter(double(Sheets), benchmark::Counter::kIsIterationInvariantRate);
}
// Each repetition runs one iteration, over three repetitions, and only the aggregate statistics
// are reported.
BENCHMARK(PrintHundredSheets)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
