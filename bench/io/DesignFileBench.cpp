/*
 * Times saving and loading one label document of 20 designs with 500 figures each through
 * TEtikettFiler. MakeDocument builds the document in memory on a 4 by 5 stock of 50 by 50 labels,
 * and MakeFigure cycles through three kinds of figure. The save benchmark writes the same document
 * to one temporary file on every iteration. The load benchmark writes that file once and then
 * reads a new document from it on each iteration. Both benchmarks run five repetitions and report
 * only the aggregates.
 */
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/FigureGroup.h"
#include "figures/Rechteck.h"
#include "io/EtikettFiler.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kDesigns = 20;
constexpr int kFiguresPerDesign = 500; // 10,000 in all

// Lines, filled rectangles and small groups (each group counts as one
// figure), spread over the label.
std::unique_ptr<TFigure> MakeFigure(FigureHost *host, int i)
{
    std::unique_ptr<TFigure> figure;
    // i % 3 chooses the kind: 0 gives a line, 1 a filled rectangle, and 2 a group of one line and
    // one rectangle, so i = 5 makes a group.
    switch (i % 3) {
    case 0:
        figure = std::make_unique<TLinie>(host);
        break;
    case 1: {
        auto box = std::make_unique<TRechteck>(host);
        // Adding i to a fixed base gives each rectangle its own fill colour.
        box->SetFillColor(TColor(0x000080 + i));
        figure = std::move(box);
        break;
    }
    default: {
        auto group = std::make_unique<TFigureGroup>(host);
        group->Children.Add(std::make_unique<TLinie>(host));
        group->Children.Add(std::make_unique<TRechteck>(host));
        figure = std::move(group);
        break;
    }
    }
    // Position and size repeat in cycles of 100, 150, 7 and 5 figures; figure 12 is centred at 22,
    // 22 and is 10 by 5.
    figure->SetCenterX(10 + i % 100);
    figure->SetCenterY(10 + i % 150);
    figure->SetWidth(5 + i % 7);
    figure->SetHeight(3 + i % 5);
    return figure;
}

std::unique_ptr<LabelDocument> MakeDocument()
{
    TEtikett stock;
    stock.SetColumns(4);
    stock.SetRows(5);
    stock.SetLabelWidth(50);
    stock.SetLabelHeight(50);
    auto document = std::make_unique<LabelDocument>(stock);
    for (int d = 0; d < kDesigns; ++d) {
        // The design is owned by the document, and each figure is created with that design as its
        // host.
        TEinzelEtikett &design = *document->AddDesign();
        for (int i = 0; i < kFiguresPerDesign; ++i)
            design.AddFigure(MakeFigure(&design, i), false);
    }
    return document;
}

} // namespace

static void BM_DesignFileSave(benchmark::State &state)
{
    const std::unique_ptr<LabelDocument> document = MakeDocument();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.rdk"));
    const TEtikettFiler filer;
    for (auto _ : state)
        filer.SaveDocument(*document, file);
    // The items are figures, 10,000 per iteration, so the rate reads as figures saved per second.
    state.SetItemsProcessed(state.iterations() * kDesigns * kFiguresPerDesign);
}
BENCHMARK(BM_DesignFileSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_DesignFileLoad(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.rdk"));
    // The document is built and saved before timing and is not kept, so only LoadDocument is
    // timed.
    TEtikettFiler().SaveDocument(*MakeDocument(), file);
    TEtikettFiler filer;
    for (auto _ : state) {
        const std::unique_ptr<LabelDocument> document = filer.LoadDocument(file);
        // Reading the design count uses the loaded document, so the load cannot be optimized away.
        benchmark::DoNotOptimize(document->DesignCount());
    }
    state.SetItemsProcessed(state.iterations() * kDesigns * kFiguresPerDesign);
}
BENCHMARK(BM_DesignFileLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
