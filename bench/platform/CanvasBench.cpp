/*
 * Times the canvas wrapper drawing onto an in-memory image: rectangles at two pen widths,
 * ellipses, text runs with changing fonts and angles, text measurement, and glyph outline
 * extraction. Each drawing benchmark draws 10,000 items per iteration onto the same 1240 by 1748
 * image without clearing it, and reports items per second. Pen, brush, font and background mode
 * are set on the canvas before the timed loop, except where a run changes the font itself.
 */
#include "platform/Canvas.h"
#include "platform/GlyphOutline.h"

#include <QImage>

#include <benchmark/benchmark.h>

// 10,000 framed, filled rectangles on an A6 page at 300 dpi.
static void BM_CanvasRectangles(benchmark::State &state)
{
    QImage image(1240, 1748, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    // The pen width comes from the benchmark argument, which runs at 1 and 3.
    canvas.Pen() = TPen(makeColor(0, 0, 128), int(state.range(0)));
    canvas.Brush() = TBrush(makeColor(255, 200, 0));
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // Multiplying by 37 and 53 and wrapping at 1100 and 1600 scatters the shapes; i = 30
            // gives x = 10 and y = 1590.
            const int x = (i * 37) % 1100;
            const int y = (i * 53) % 1600;
            // The width varies from 20 to 119 and the height from 15 to 134, driven by i % 100 and
            // i % 120.
            canvas.Rectangle(x, y, x + 20 + i % 100, y + 15 + i % 120);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CanvasRectangles)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

static void BM_CanvasEllipses(benchmark::State &state)
{
    QImage image(1240, 1748, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    // No pen is set here, so the ellipses use whatever pen the canvas starts with.
    canvas.Brush() = TBrush(makeColor(0, 160, 0));
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            const int x = (i * 37) % 1100;
            const int y = (i * 53) % 1600;
            canvas.Ellipse(x, y, x + 20 + i % 100, y + 15 + i % 120);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CanvasEllipses)->Unit(benchmark::kMillisecond);

// 10,000 text runs, the font changing every run between three faces and
// sizes, as a design's text figures do.
static void BM_CanvasTextRuns(benchmark::State &state)
{
    QImage image(1240, 1748, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    canvas.SetBkMode(TBackgroundMode::Transparent);
    const TFont fonts[]
        = { TFont(QStringLiteral("Arial"), -24), TFont(QStringLiteral("Times New Roman"), -18),
              TFont(QStringLiteral("Courier New"), -30, TFontStyle::Bold) };
    const QString text = QStringLiteral("Track 07 - Rondisc label");
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // The font is copied so that changing its escapement leaves the array untouched; i % 4
            // steps the escapement through 0, 900, 1800 and 2700.
            TFont font = fonts[i % 3];
            font.setEscapement((i % 4) * 900);
            // The font is set on every run, so switching fonts is part of the timed cost.
            canvas.setFont(font);
            canvas.TextOut((i * 37) % 1100, (i * 53) % 1600, text);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CanvasTextRuns)->Unit(benchmark::kMillisecond);

static void BM_TextExtent(benchmark::State &state)
{
    // Nothing is drawn here, so a tiny image is enough as the target.
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(&image);
    canvas.setFont(TFont(QStringLiteral("Arial"), -40));
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog");
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.GetTextExtent(text));
    // The items are characters, so the rate is characters measured per second.
    state.SetItemsProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_TextExtent);

static void BM_GlyphOutlines(benchmark::State &state)
{
    GlyphOutlineSource source;
    const TFont font(QStringLiteral("Times New Roman"), -288);
    for (auto _ : state) {
        // The loop covers every code point from 'A' to 'z', 58 in all, including the six
        // punctuation characters between 'Z' and 'a'.
        for (char32_t c = U'A'; c <= U'z'; ++c)
            benchmark::DoNotOptimize(source.outline(font, c));
    }
    state.SetItemsProcessed(state.iterations() * (U'z' - U'A' + 1));
}
BENCHMARK(BM_GlyphOutlines);
