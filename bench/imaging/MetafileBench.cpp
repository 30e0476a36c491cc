// The metafile player: every sample metafile played 100 times into a
// 1000 x 1000 image (upright), and a printed page of ten metafile pictures
// at 600 dpi (turned, as on a label).
#include "core/canvas/ScaleCanvas.h"
#include "imaging/Bild32.h"
#include "imaging/NZMetaFile.h"
#include "platform/Canvas.h"

#include <QDir>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The file is loaded once, outside the loop. Each round clears the image to white and draws
// through a new canvas into the same box, so every round does the same work.
void PlaySample(benchmark::State &state, const QString &path)
{
    TNZMetaFile metafile;
    metafile.LoadFromFile(path);
    QImage image(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        TCanvas canvas(&image);
        metafile.Draw(canvas, 500, 500, 900, 900, 0);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void PrintTenPictures(benchmark::State &state)
{
    // RONDISC_SAMPLES_DIR is a string literal joined to the path at compile time.
    const QDir samples(QStringLiteral(RONDISC_SAMPLES_DIR "/metafiles/emf"));
    // Only names matching test-0*.emf, in name order; if fewer than ten exist, fewer pictures are
    // printed.
    const QStringList names = samples.entryList({ QStringLiteral("test-0*.emf") }, QDir::Files, QDir::Name);
    std::vector<std::unique_ptr<TBild32>> pictures;
    for (int i = 0; i < 10 && i < names.size(); ++i) {
        auto picture = std::make_unique<TBild32>(nullptr);
        picture->LoadFromFile(samples.filePath(names[i]));
        // Two columns 90 mm apart, rows 55 mm apart, each picture turned 15 more than the last:
        // picture 3 sits at 120, 85, turned 45.
        picture->SetCenterX(30 + (i % 2) * 90);
        picture->SetCenterY(30 + (i / 2) * 55);
        picture->SetWidth(80);
        picture->SetHeight(50);
        picture->SetAngle(i * 15);
        pictures.push_back(std::move(picture));
    }
    QTemporaryDir dir;
    for (auto _ : state) {
        // A new writer each round, so every round writes one fresh page to the same file.
        QPdfWriter pdf(dir.filePath(QStringLiteral("page.pdf")));
        pdf.setResolution(600);
        QPainter painter(&pdf);
        TCanvas device(&painter);
        TScaleCanvas canvas(&device);
        canvas.SetPixelsPerMMX(600 / 25.4f);
        canvas.SetPixelsPerMMY(600 / 25.4f);
        for (const auto &picture : pictures)
            picture->Draw(canvas, DrawTarget::Plain);
    }
}

const bool registered = [] {
    for (const QString &folder : { QStringLiteral("wmf"), QStringLiteral("emf") }) {
        const QDir dir(QStringLiteral(RONDISC_SAMPLES_DIR "/metafiles/") + folder);
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            const QString path = dir.filePath(name);
            const std::string title = ("Play/" + folder + "/" + name).toStdString();
            // The lambda captures path by value, so each benchmark keeps its own file after the
            // loop ends.
            benchmark::RegisterBenchmark(title.c_str(),
                [path](benchmark::State &state) { PlaySample(state, path); })
                ->Iterations(100)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("PrintPageWithTenMetafilePictures", PrintTenPictures)->Unit(benchmark::kMillisecond);
    // The value only gives the initialiser something to store.
    return true;
}();

} // namespace
