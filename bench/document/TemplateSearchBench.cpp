// The stock chooser's search over every installed label product, run on
// each key the user types, and the reading of the whole database at start.
#include "document/DlgSelEtikett.h"
#include "document/TemplateLibrary.h"
#include "platform/Settings.h"

#include <QDir>

#include <benchmark/benchmark.h>

namespace {

const QString SystemFolder = QStringLiteral("/usr/share/libglabels-3.0/templates");

TemplateLibrary *InstalledLibrary(benchmark::State &state)
{
    static TemplateLibrary library({ SystemFolder }, QString());
    if (!QDir(SystemFolder).exists()) {
        state.SkipWithError("the gLabels template database (glabels-data) is not installed");
        return nullptr;
    }
    return &library;
}

void Search(benchmark::State &state, const QString &query)
{
    TemplateLibrary *library = InstalledLibrary(state);
    if (!library)
        return;
    library->Products();
    qsizetype found = 0;
    for (auto _ : state) {
        const QList<int> hits = library->Search(query);
        found = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["products"] = double(library->Products().size());
    state.counters["found"] = double(found);
}

} // namespace

static void BM_TemplateSearchPart(benchmark::State &state)
{
    Search(state, QStringLiteral("L7676"));
}
BENCHMARK(BM_TemplateSearchPart)->Unit(benchmark::kMillisecond);

static void BM_TemplateSearchWord(benchmark::State &state)
{
    Search(state, QStringLiteral("CD"));
}
BENCHMARK(BM_TemplateSearchWord)->Unit(benchmark::kMillisecond);

static void BM_TemplateSearchThreeWords(benchmark::State &state)
{
    Search(state, QStringLiteral("avery address labels"));
}
BENCHMARK(BM_TemplateSearchThreeWords)->Unit(benchmark::kMillisecond);

// What the background reading costs once per start.
static void BM_TemplateDatabaseRead(benchmark::State &state)
{
    if (!InstalledLibrary(state))
        return;
    for (auto _ : state) {
        const std::vector<TemplateProduct> products
            = TemplateLibrary::Resolve(TemplateLibrary::ReadFolders({ SystemFolder }));
        benchmark::DoNotOptimize(products.data());
    }
}
BENCHMARK(BM_TemplateDatabaseRead)->Unit(benchmark::kMillisecond);

// What the user waits for after a key: the search and the list showing only
// what it found, alternating between a part number and a word.
static void BM_StockDialogSearchAsTyped(benchmark::State &state)
{
    TemplateLibrary *library = InstalledLibrary(state);
    if (!library)
        return;
    TNZRegIniFile settings{QString()};
    TDlgSelEtikett dialog(nullptr, settings, StockCatalogue::builtIn(), library);
    bool part = false;
    for (auto _ : state) {
        part = !part;
        dialog.SetSearchText(part ? QStringLiteral("L7676") : QStringLiteral("CD"));
        benchmark::DoNotOptimize(dialog.VisibleProductCount());
    }
}
BENCHMARK(BM_StockDialogSearchAsTyped)->Unit(benchmark::kMillisecond);
