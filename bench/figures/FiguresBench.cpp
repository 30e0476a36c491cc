// Hit tests and painting of 10,000 rectangles and lines on a design view, and
// 1,000 property steps recorded and undone.
#include "core/view/PYWindow.h"
#include "figures/FigureHost.h"
#include "figures/FigureList.h"
#include "figures/NZUndoStack.h"
#include "figures/Rechteck.h"
#include "figures/UndoDesign.h"

#include <benchmark/benchmark.h>

namespace {

// Hosts figures and their undo stack with a real view for scaling. The selection is a plain
// vector, and trackers, invalidation and tool refreshes do nothing, so that only figure work is
// timed.
class BenchDesign : public FigureHost, public UndoDesign
{
public:
    BenchDesign()
    {
        view.resize(800, 600);
        view.SetTemplateWidth(200);
        view.SetTemplateHeight(150);
    }
    // Cleared in the body, while view and Undo still exist; members are destroyed only after the
    // body, in reverse order.
    ~BenchDesign() override { List.Clear(); }

    // The override is const but hands out a non-const view, hence the const_cast.
    TPYWindow *View() const override { return const_cast<TPYWindow *>(&view); }
    void PushUndoProperty(const QString &caption) override { Undo.PushProperty(caption); }
    bool LabelClipActive() const override { return false; }
    QList<Region> ScreenClipRegions() const override { return {}; }
    TFigureList &Figures() override { return List; }
    std::vector<TFigure *> Selection() const override { return Selected; }
    void ClearSelection() override { Selected.clear(); }
    void SelectFigure(TFigure &figure) override { Selected.push_back(&figure); }
    void ShowTrackers() override { }
    void InvalidateView() override { }
    void RefreshTools() override { }

    // 5,000 rectangles (half of them filled and turned) and 5,000 lines.
    void AddFigures()
    {
        // Positions wrap within the 200 x 150 template: i = 10 gives x = 5 + 370 % 190 = 185 and y
        // = 5 + 530 % 140 = 115.
        for (int i = 0; i < 10000; ++i) {
            const double x = 5 + (i * 37) % 190;
            const double y = 5 + (i * 53) % 140;
            // Held as TLinie so both kinds share one pointer; a TRechteck is moved into it.
            std::unique_ptr<TLinie> figure;
            if (i % 2 == 0) {
                auto box = std::make_unique<TRechteck>(this);
                // Every fourth figure (i = 0, 4, 8, ...) is filled and turned by i % 90, which is
                // every other rectangle.
                if (i % 4 == 0) {
                    box->SetFillColor(0x00FFFF);
                    box->SetAngle(i % 90);
                }
                figure = std::move(box);
            } else {
                figure = std::make_unique<TLinie>(this);
            }
            figure->SetCenterX(x);
            figure->SetCenterY(y);
            figure->SetWidth(4 + i % 7);
            figure->SetHeight(3 + i % 5);
            List.Add(std::move(figure));
        }
    }

    TPYWindow view;
    TFigureList List;
    std::vector<TFigure *> Selected;
    // Declared last, so it is built after the other members; it takes the design itself by
    // reference.
    TNZUndoStack Undo { *this };
};

void HitTest10000(benchmark::State &state)
{
    BenchDesign design;
    design.AddFigures();
    // Taken before the loop, so the timed loop walks a fixed vector.
    const std::vector<TFigure *> figures = design.List.Figures();
    int probe = 0;
    for (auto _ : state) {
        // The probe moves one pixel per round on both axes, wrapping at 400 and 300; for example,
        // probe 450 tests (150, 230).
        const QPoint p(100 + probe % 400, 80 + probe % 300);
        ++probe;
        int hits = 0;
        for (TFigure *figure : figures)
            hits += figure->HitTest(p);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(HitTest10000)->Unit(benchmark::kMillisecond);

void Paint10000(benchmark::State &state)
{
    BenchDesign design;
    design.AddFigures();
    const std::vector<TFigure *> figures = design.List.Figures();
    // The view's own scaler, so figures draw with the same scaling a view paint uses.
    TScaleCanvas &canvas = design.view.Scaler();
    const DrawContext context = DrawContext::For(DrawTarget::Screen, canvas, &design);
    for (auto _ : state) {
        for (TFigure *figure : figures)
            figure->Draw(canvas, context);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(Paint10000)->Unit(benchmark::kMillisecond);

void PropertyStepsBuildAndUndo1000(benchmark::State &state)
{
    BenchDesign design;
    for (int i = 0; i < 20; ++i)
        design.List.Add(std::make_unique<TRechteck>(&design));
    for (TFigure *figure : design.List.Figures())
        design.SelectFigure(*figure);
    for (auto _ : state) {
        for (int step = 0; step < 1000; ++step) {
            // One step per move, so the stack holds 1,000 steps before undoing starts.
            design.Undo.PushProperty(QStringLiteral("Position"));
            for (TFigure *figure : design.Selected)
                figure->MoveBy(0.5, 0.25);
        }
        // Undoing until the stack is empty returns each round to the same starting positions and
        // an empty stack.
        while (!design.Undo.IsEmpty()) {
            design.Undo.Undo();
            // Undo selects what it restored; keep the selection as it was.
            design.Selected = design.List.Figures();
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(PropertyStepsBuildAndUndo1000)->Unit(benchmark::kMillisecond);

} // namespace
