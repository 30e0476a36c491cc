// Wrapping and drawing 1,000 box texts of 200 characters, 100 circular texts,
// and fitting 10,000 track titles with FitText.
#include "platform/Canvas.h"
#include "text/BoxText.h"
#include "text/CircleText.h"
#include "text/FontHelper.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

// The function repeats nine words, each followed by a space, starting at word seed % 9, and cuts
// the result to exactly characters; Words(12, 0) gives "label summer".
QString Words(int characters, int seed)
{
    static const char *const words[] = { "label", "summer", "disc", "2026", "holiday", "beach", "of", "the", "mix" };
    QString text;
    int i = seed;
    while (text.size() < characters) {
        text += QString::fromLatin1(words[i++ % 9]);
        text += QLatin1Char(' ');
    }
    return text.left(characters);
}

void BoxTexts(benchmark::State &state)
{
    QImage image(1200, 900, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    canvas.setFont(TFont(QStringLiteral("Arial"), -14));
    std::vector<QString> texts;
    // The texts are built before timing, so only wrapping and drawing are measured.
    for (int i = 0; i < 1000; ++i)
        texts.push_back(Words(200, i));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            TBoxTextResult result;
            // Boxes of 220 by 200 lie on a 5 by 4 grid, 230 across and 220 down, so every 20 texts
            // are drawn over the same places; text 27 goes to 460, 220.
            const QRect box((i % 5) * 230, (i / 5 % 4) * 220, 220, 200);
            // The flags vary with i % 4 and i % 3, and the last argument steps by 15 from 0 to 90
            // with i % 7.
            DrawBoxText(canvas, texts[size_t(i)], box, result, BoxTextFlags(i % 4, i % 3), (i % 7) * 15.0);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BoxTexts)->Unit(benchmark::kMillisecond);

void CircularTexts(benchmark::State &state)
{
    QImage image(800, 800, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    canvas.setFont(TFont(QStringLiteral("Times New Roman"), -24));
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            TCircleTextInfo info;
            // The rectangle shifts by up to 9 pixels, i % 2 alternates, and the last argument
            // grows by 3.6 per text, reaching 356.4 at text 99.
            DrawCircleText(canvas, QRect(i % 10, i % 10, 780, 780), i % 2, info, 1.2,
                QStringLiteral("CD TITLE 2026 - Summer mix %1").arg(i), i * 3.6);
            benchmark::DoNotOptimize(info);
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(CircularTexts)->Unit(benchmark::kMillisecond);

void FitTrackTitles(benchmark::State &state)
{
    TFont font(QStringLiteral("Arial"), 0);
    font.setSize(9);
    std::vector<QString> titles;
    for (int i = 0; i < 10000; ++i)
        titles.push_back(Words(20 + i % 60, i));
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(FontHelper().FitText(font, titles[size_t(i)], 40.0f + float(i % 20)));
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(FitTrackTitles)->Unit(benchmark::kMillisecond);

} // namespace
