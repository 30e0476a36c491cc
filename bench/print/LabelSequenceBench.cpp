#include "print/LabelSequence.h"

#include <benchmark/benchmark.h>

namespace {

class CountingSink : public LabelSink
{
public:
    void NewSheet(int sheet) override { benchmark::DoNotOptimize(sheet); }
    void Label(const LabelStep &step) override
    {
        benchmark::DoNotOptimize(step);
        ++labels;
    }
    bool Aborted() const override { return false; }
    long labels = 0;
};

// A 100-sheet job of 10-label sheets with three labels of the first sheet
// used, in each of the four orders.
void LabelSequence100Sheets(benchmark::State &state)
{
    LabelSequenceSetup setup;
    setup.Columns = 2;
    setup.Rows = 5;
    setup.Mask = QStringLiteral("00110") + QString(1019, QLatin1Char('1'));
    setup.DesignCount = 3;
    setup.BySheets = state.range(0) != 0;
    setup.KeepTogether = state.range(1) != 0;
    setup.SheetCount = 100;
    setup.CopiesPerDesign = 332;
    const LabelSequence sequence(setup);
    for (auto _ : state) {
        CountingSink sink;
        sequence.Run(sink);
        benchmark::DoNotOptimize(sink.labels);
    }
}
BENCHMARK(LabelSequence100Sheets)->ArgsProduct({ { 0, 1 }, { 0, 1 } });

} // namespace
