// Picture figures with a camera photograph: import plus the first screen draw
// (decode, screen cache built by resampling), and a redraw from the cache.
#include "imaging/PMTRotate90DIB.h"
#include "platform/Canvas.h"

#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A 24-megapixel (6000 x 4000) JPEG with detail in every block, written once.
const QString &photograph()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage image(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 7 + y) & 255, (x ^ y) & 255, (y * 3 + x / 5) & 255);
        }
        const QString file = dir.filePath(QStringLiteral("photo.jpg"));
        QImageWriter writer(file);
        writer.setQuality(90);
        writer.write(image);
        return file;
    }();
    return path;
}

// Where a picture figure sits on a full-HD design view.
const QRect Destination(200, 150, 900, 600);

void BM_ImportAndFirstScreenDraw(benchmark::State &state)
{
    const QString file = photograph();
    QImage screen(1920, 1080, QImage::Format_RGB32);
    TCanvas canvas(&screen);
    for (auto _ : state) {
        TPMTRotate90DIB holder;
        holder.SetScreenSize(screen.size());
        if (!holder.ImportFile(file))
            state.SkipWithError("the photograph could not be imported");
        holder.Draw(canvas, 0, Destination);
        benchmark::DoNotOptimize(holder.Cache().constBits());
    }
}
BENCHMARK(BM_ImportAndFirstScreenDraw)->Unit(benchmark::kMillisecond);

void BM_RedrawFromCache(benchmark::State &state)
{
    QImage screen(1920, 1080, QImage::Format_RGB32);
    TCanvas canvas(&screen);
    TPMTRotate90DIB holder;
    holder.SetScreenSize(screen.size());
    if (!holder.ImportFile(photograph()))
        state.SkipWithError("the photograph could not be imported");
    holder.Draw(canvas, 0, Destination);
    for (auto _ : state)
        holder.Draw(canvas, 0, Destination);
}
BENCHMARK(BM_RedrawFromCache)->Unit(benchmark::kMillisecond);

} // namespace
