// Word art: converting and rendering a two-line text through each effect of
// the catalogue, and drawing it again at a new zoom without converting.
#include "core/fill/FillData.h"
#include "platform/Canvas.h"
#include "text/PixelWordart.h"
#include "text/WordartTransform.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

const QStringList kLines { QStringLiteral("Rondisc"), QStringLiteral("Summer Mix 2026") };

// Argument: the effect's cell in the dialog's grid.
void BM_ConvertAndRenderEachEffect(benchmark::State &state)
{
    const QString effect = WordartGridNames().value(int(state.range(0)));
    state.SetLabel(effect.toStdString());
    for (auto _ : state) {
        TPixelWordart wordart;
        wordart.SetLines(kLines);
        wordart.SetEffect(effect);
        wordart.SetFrame(400, 300, 600, 300, 15);
        benchmark::DoNotOptimize(wordart.GetBounds());
    }
}
BENCHMARK(BM_ConvertAndRenderEachEffect)->DenseRange(0, 31)->Unit(benchmark::kMillisecond);

// A converted word art drawn with a solid fill at zooms from 50 % to 200 %:
// each zoom renders again, the text is converted only once.
void BM_RedrawAtNewZoom(benchmark::State &state)
{
    QImage image(1400, 800, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(&image);
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(0x0000C0FF);
    TPixelWordart wordart;
    wordart.SetLines(kLines);
    wordart.SetEffect(QStringLiteral("TWAKreisRingOben"));
    wordart.GetBounds();
    int step = 0;
    for (auto _ : state) {
        const float zoom = 0.5f + float(step++ % 16) / 10.0f;
        wordart.SetFrame(700, 400, int(600 * zoom), int(300 * zoom), 0);
        wordart.Fill(canvas, fill);
    }
    if (wordart.Conversions() != 1)
        state.SkipWithError("the text was converted again");
}
BENCHMARK(BM_RedrawAtNewZoom)->Unit(benchmark::kMillisecond);

} // namespace
