// A full repaint of the design view with 1,000 rectangles drawn through the
// scaled canvas, at zoom 1 and zoom 4.
#include "core/view/PYWindow.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Connected to the view's paint signal. The boxes stay on the 210 x 297 page: for example, i = 10
// gives x = 370 % 190 = 180 and y = 530 % 280 = 250. Even the largest corner, 189 + 12.5 by 279 +
// 8.25, stays inside.
void PaintRectangles(TScaleCanvas &c)
{
    TCanvas &canvas = *c.Canvas();
    canvas.FillRect(QRect(-32000, -32000, 64000, 64000), TBrush(makeColor(128, 128, 128)));
    canvas.setPen(TPen(clBlack, 1));
    canvas.setBrush(TBrush(clWhite));
    c.Rectangle(0, 0, 210, 297);
    canvas.setBrush(TBrush(makeColor(200, 220, 255)));
    for (int i = 0; i < 1000; ++i) {
        const float x = float((i * 37) % 190);
        const float y = float((i * 53) % 280);
        c.Rectangle(x, y, x + 12.5f, y + 8.25f);
    }
}

void BM_ViewFullRepaint(benchmark::State &state)
{
    TPYWindow view;
    view.resize(1024, 768);
    view.SetTemplateWidth(210);
    view.SetTemplateHeight(297);
    QObject::connect(&view, &TPYWindow::OnPaint, &PaintRectangles);
    view.show();
    // Events are processed after show and again after SetZoom, so the timed repaints start from a
    // view already laid out at the new zoom.
    QApplication::processEvents();
    view.SetZoom(float(state.range(0)));
    QApplication::processEvents();
    for (auto _ : state)
        view.viewport()->repaint();
}
BENCHMARK(BM_ViewFullRepaint)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace
