// Align and the four stacking commands on a design of 5,000 figures. Each
// command is undone (untimed) so that every iteration starts alike and the
// undo stack does not grow.
#include "document/AlignFlags.h"
#include "document/EinzelEtikett.h"
#include "figures/Rechteck.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kFigures = 5000;

// Boxes on a 100 x 50 grid; every |stride|-th figure selected.
void SelectEvery(TEinzelEtikett &design, int stride)
{
    for (int i = 0; i < kFigures; i += stride)
        design.SelectIndex(i);
}

std::unique_ptr<TEinzelEtikett> GridDesign(int stride)
{
    auto design = std::make_unique<TEinzelEtikett>();
    design->SetUndoSuppressed(true);
    for (int i = 0; i < kFigures; ++i) {
        auto box = std::make_unique<TRechteck>(design.get());
        box->SetCenterX(5 + (i % 100) * 2.0);
        box->SetCenterY(5 + (i / 100) * 5.0);
        box->SetWidth(1 + i % 7);
        box->SetHeight(1 + i % 5);
        design->AddFigure(std::move(box), false);
    }
    design->SetUndoSuppressed(false);
    SelectEvery(*design, stride);
    return design;
}

// Undoing an order step leaves nothing selected: the selection is made
// again for the next round.
void RunUndone(
    benchmark::State &state, TEinzelEtikett &design, int stride, const std::function<void()> &command)
{
    for (auto _ : state) {
        command();
        state.PauseTiming();
        design.Undo();
        if (design.SelectionCount() == 0)
            SelectEvery(design, stride);
        state.ResumeTiming();
    }
}

} // namespace

static void BM_AlignAll5000(benchmark::State &state)
{
    const std::unique_ptr<TEinzelEtikett> design = GridDesign(1);
    RunUndone(state, *design, 1, [&] {
        design->AlignSelection(AlignFlag::Left | AlignFlag::ToSelection | AlignFlag::DistributeVGaps);
    });
}
BENCHMARK(BM_AlignAll5000)->Unit(benchmark::kMillisecond);

static void BM_OneUp5000(benchmark::State &state)
{
    const std::unique_ptr<TEinzelEtikett> design = GridDesign(3);
    RunUndone(state, *design, 3, [&] { design->SelectionOneUp(); });
}
BENCHMARK(BM_OneUp5000)->Unit(benchmark::kMillisecond);

static void BM_ToFront5000(benchmark::State &state)
{
    const std::unique_ptr<TEinzelEtikett> design = GridDesign(3);
    RunUndone(state, *design, 3, [&] { design->SelectionToFront(); });
}
BENCHMARK(BM_ToFront5000)->Unit(benchmark::kMillisecond);

static void BM_OneDown5000(benchmark::State &state)
{
    const std::unique_ptr<TEinzelEtikett> design = GridDesign(3);
    RunUndone(state, *design, 3, [&] { design->SelectionOneDown(); });
}
BENCHMARK(BM_OneDown5000)->Unit(benchmark::kMillisecond);

static void BM_ToBack5000(benchmark::State &state)
{
    const std::unique_ptr<TEinzelEtikett> design = GridDesign(3);
    RunUndone(state, *design, 3, [&] { design->SelectionToBack(); });
}
BENCHMARK(BM_ToBack5000)->Unit(benchmark::kMillisecond);
