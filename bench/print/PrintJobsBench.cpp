// Print jobs as a user starts them, into a PDF: the business-card sheet
// (2 x 5 cards of 85 x 54 mm) with a linear-gradient box and a small radial
// one, 100 sheets; the same sheet with a plain box and a line, 100 sheets;
// and a CD sheet with a photograph over a gradient background, 50 copies.
// Each reports wall time, the PDF's size, how many pictures the PDF holds
// and the process's peak memory (a high-water mark: run one job per process,
// as bench/print/print-jobs.sh does, to read it per job).
//
// With RONDISC_BENCH_DESIGNS set to a folder the designs are also saved
// there as card-gradient.rdk, card-plain.rdk and cd-photo.rdk, for timing
// `rondisc --print` on them.
#include "core/fill/FillData.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "imaging/Bild32.h"
#include "io/EtikettFiler.h"
#include "io/FigureKinds.h"
#include "platform/Settings.h"
#include "platform/printing/PrinterCatalog.h"
#include "print/EtikettPrinter.h"
#include "print/FixedPrintChoices.h"
#include "print/PrinterSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>

namespace {

template<typename Figure>
Figure &Place(TEinzelEtikett &design, double x, double y, double w, double h)
{
    auto figure = std::make_unique<Figure>(&design);
    figure->SetWidth(w);
    figure->SetHeight(h);
    figure->SetLeft(x);
    figure->SetTop(y);
    Figure &placed = *figure;
    design.AddFigure(std::move(figure), false);
    return placed;
}

void Gradient(TFillData &fill, TGradienttyp typ, TColor from, TColor to, float angle)
{
    fill.SetKind(fkGradient);
    fill.SetGradientTyp(typ);
    fill.SetWinkel(angle);
    fill.Palette().ClearEntries();
    fill.Palette().AddEntry(0, from);
    fill.Palette().AddEntry(100, to);
}

std::unique_ptr<LabelDocument> CardSheet(bool gradients)
{
    TEtikett stock;
    stock.SetLabelWidth(85);
    stock.SetLabelHeight(54);
    stock.SetMarginLeft(15);
    stock.SetMarginTop(13.5f);
    stock.SetGapX(10);
    stock.SetColumns(2);
    stock.SetRows(5);
    auto document = std::make_unique<LabelDocument>(stock);
    TEinzelEtikett &design = *document->AddDesign();
    TRechteck &box = Place<TRechteck>(design, 3, 3, 79, 48);
    if (gradients) {
        Gradient(box.Fill(), gtLinear, 0x7F3F00, 0xFFE0C0, 30);
        Gradient(Place<TRechteck>(design, 58, 8, 20, 20).Fill(), gtRadial, 0x00FFFF, 0x0000C0, 0);
    } else {
        box.SetFillColor(0xFFE0C0);
        Place<TLinie>(design, 6, 40, 73, 0.1);
    }
    return document;
}

// A made-up photograph: smooth colour fields with grain, as a JPEG file.
QString PhotoFile(const QString &folder)
{
    QImage photo(1600, 1600, QImage::Format_RGB32);
    QRandomGenerator grain(7);
    for (int y = 0; y < photo.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int n = int(grain.bounded(24));
            row[x] = qRgb((x / 7 + n) % 256, (y / 7 + n) % 256, ((x + y) / 13 + n) % 256);
        }
    }
    const QString file = QDir(folder).filePath(QStringLiteral("photo.jpg"));
    photo.save(file, "JPEG", 90);
    return file;
}

std::unique_ptr<LabelDocument> CdSheet(const QString &folder)
{
    const QList<CatalogueRow> &rows = StockCatalogue::builtIn().rows();
    const auto row = std::find_if(rows.begin(), rows.end(),
        [](const CatalogueRow &r) { return r.stockId == QLatin1String("CDRING3"); });
    auto document = std::make_unique<LabelDocument>(TEtikett::FromCatalogue(*row));
    TEinzelEtikett &design = document->DesignCount() > 0 ? document->Design(0) : *document->AddDesign();
    TRechteck &background = Place<TRechteck>(design, 0, 0, 124, 134);
    Gradient(background.Fill(), gtLinear, 0x402000, 0xF0E0FF, 90);
    TBild32 &photo = Place<TBild32>(design, 22, 27, 80, 80);
    photo.LoadFromFile(PhotoFile(folder));
    return document;
}

double PeakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

int PdfPictureCount(const QString &pdf)
{
    QProcess list;
    list.start(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf });
    if (!list.waitForFinished(60000))
        return -1;
    // Two header lines, then one line per picture drawn; pictures stored once
    // share their object number.
    QSet<QByteArray> objects;
    const QList<QByteArray> lines = list.readAllStandardOutput().split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() > 11)
            objects.insert(fields[10]);
    }
    return int(objects.size());
}

void PrintJob(benchmark::State &state, const std::function<std::unique_ptr<LabelDocument>(const QString &)> &make,
    const QString &name, int sheets)
{
    QTemporaryDir dir;
    TNZRegIniFile settings(dir.filePath(QStringLiteral("Rondisc.ini")));
    const SettingsInstallation installed(settings);
    const std::unique_ptr<LabelDocument> document = make(dir.path());
    if (const QByteArray designs = qgetenv("RONDISC_BENCH_DESIGNS"); !designs.isEmpty()) {
        RegisterAllFigureKinds();
        TEtikettFiler().SaveDocument(*document, QDir(QString::fromLocal8Bit(designs)).filePath(name + ".rdk"));
    }
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    TPrinterSupport support;
    support.SelectPrinter(PrinterCatalog::PdfPrinterName);
    const TEtikett &stock = document->Stock();
    support.Device().setPageSize(QPageSize(
        QSizeF(stock.SheetWidth(), stock.SheetHeight()), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    support.Device().setOutputFileName(pdf);

    FixedPrintChoices choices;
    if (stock.Columns() * stock.Rows() == 1) {
        choices.singleLabel = SingleLabelPrintChoice {};
        choices.singleLabel->copies = sheets;
    } else {
        choices.labels = LabelPrintChoice {};
        choices.labels->designs = { 0 };
        choices.labels->byDesignCount = false;
        choices.labels->pageCount = sheets;
    }
    for (auto _ : state) {
        TEtikettPrinter job(*document, true, choices, support);
        if (job.Execute() != PrintOutcome::Printed)
            state.SkipWithError("the PDF writer refused the job");
    }
    state.counters["PDF MB"] = QFileInfo(pdf).size() / 1e6;
    state.counters["pictures"] = PdfPictureCount(pdf);
    state.counters["peak MB"] = PeakMegabytes();
}

void GradientCards(benchmark::State &state)
{
    PrintJob(state, [](const QString &) { return CardSheet(true); }, QStringLiteral("card-gradient"), 100);
}

void PlainCards(benchmark::State &state)
{
    PrintJob(state, [](const QString &) { return CardSheet(false); }, QStringLiteral("card-plain"), 100);
}

void PhotoCds(benchmark::State &state)
{
    PrintJob(state, CdSheet, QStringLiteral("cd-photo"), 50);
}

BENCHMARK(GradientCards)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(PlainCards)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(PhotoCds)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
