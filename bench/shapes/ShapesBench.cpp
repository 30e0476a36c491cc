// Building and drawing 1,000 auto shapes of mixed classes, converting a
// 40-character text to outlines, and hit-testing a rendered symbol.
#include "core/fill/FillData.h"
#include "platform/Canvas.h"
#include "shapes/AutoShape.h"
#include "shapes/DlgCharSymbol.h"
#include "text/Kontur.h"
#include "text/PolyPolygonData.h"
#include "text/RenderMan.h"
#include "text/TTFConverter.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

void BuildAndDrawThousandShapes(benchmark::State &state)
{
    const QStringList names = TAutoShapeFactory::RegisteredNames();
    QImage image(1200, 900, QImage::Format_ARGB32);
    TCanvas canvas(&image);
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(0x80C0E0);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // A new shape is made for each draw, so creation is timed along with drawing.
            auto shape = TAutoShapeFactory::CreateShape(names[i % names.size()]);
            // Shapes lie on a grid 30 wide, 38 apart across and 25 down, each 60 by 40 and rotated
            // by i % 360; shape 31 is at 78, 65 and rotated 31.
            shape->SetFrame(40 + (i % 30) * 38, 40 + (i / 30) * 25, 60, 40, float(i % 360));
            shape->Draw(canvas, fill);
        }
    }
}
BENCHMARK(BuildAndDrawThousandShapes)->Unit(benchmark::kMillisecond);

void ConvertFortyCharacters(benchmark::State &state)
{
    const QString text = QStringLiteral("The quick brown fox jumps over the dog 1");
    for (auto _ : state) {
        // The converter and contour list are created anew each iteration, so their setup is part
        // of the time.
        TTTFConverter converter;
        TKonturList contours;
        converter.ConvertText(contours, { text });
        benchmark::DoNotOptimize(contours.Count());
    }
}
BENCHMARK(ConvertFortyCharacters)->Unit(benchmark::kMillisecond);

void HitTestSymbol(benchmark::State &state)
{
    TKonturList contours;
    double aspect = 1;
    // The symbol's contours and aspect are filled once, before timing.
    SymbolContours(QStringLiteral("Wingdings"), 0xFC, contours, aspect);
    TRenderMan renderer;
    renderer.CenterX = 200;
    renderer.CenterY = 200;
    renderer.Width = 300;
    renderer.Height = 300;
    TPolyPolygonData polygons;
    // The contours are rendered into a 300 by 300 box centred at 200, 200, which spans 50 to 350
    // on each axis.
    renderer.Render(contours, polygons);
    int x = 0;
    for (auto _ : state) {
        // x % 280 sweeps the test point from 60 to 339 along y = 200, across the rendered box.
        benchmark::DoNotOptimize(polygons.HitTest(60 + x % 280, 200, 5, false));
        ++x;
    }
}
BENCHMARK(HitTestSymbol);

} // namespace
