// The picture browser's folder visits through the thumbnail cache file, and
// one design-file preview. The counter "decodes" is how many pictures a
// visit had to read; a second visit should read none.
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Rechteck.h"
#include "imaging/ThumbList.h"
#include "imaging/ThumbManager.h"
#include "io/DesignThumbnail.h"
#include "io/EtikettFiler.h"
#include "io/ThumbCacheFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPictures = 500;

// A folder of 500 photographs of 640 x 480 pixels, made once.
const QTemporaryDir &PictureFolder()
{
    // Because these are statics, the folder and its 500 JPEGs are made on the first call only and
    // last until the program exits, and every benchmark visits the same pictures.
    static QTemporaryDir dir;
    // The lambda runs once, at the first call; made exists only to trigger it.
    static const bool made = [] {
        QImage photo(640, 480, QImage::Format_RGB32);
        for (int i = 0; i < kPictures; ++i) {
            photo.fill(QColor::fromHsv(i % 360, 180, 200));
            // A new painter is used for each picture and is ended before saving, so the drawing is
            // complete in the image when it is written.
            QPainter painter(&photo);
            painter.setBrush(QColor::fromHsv((i * 7) % 360, 255, 255));
            painter.drawEllipse(40 + i % 100, 40, 400, 300);
            painter.end();
            // Names are padded to three digits, photo000.jpg to photo499.jpg, and saved as JPEG at
            // quality 85.
            photo.save(dir.filePath(QString::asprintf("photo%03d.jpg", i)), "JPEG", 85);
        }
        return true;
    }();
    Q_UNUSED(made);
    return dir;
}

int Visit(const QString &cacheFile)
{
    // A new manager and store are built on the cache file for every visit.
    TThumbManager cache(std::make_unique<CompoundThumbStore>(cacheFile));
    TThumbList list;
    list.Load(PictureFolder().path(), cache);
    // This count is what the decodes counter reports.
    return list.RenderedCount();
}

} // namespace

static void BM_ThumbFolderFirstVisit(benchmark::State &state)
{
    QTemporaryDir cacheDir;
    const QString cacheFile = cacheDir.filePath(QStringLiteral("KVTHUMB.DAT"));
    // The pictures are made before the loop, so their creation is never timed.
    PictureFolder();
    int decodes = 0;
    for (auto _ : state) {
        // Deleting the cache file is kept out of the timing, and each iteration starts with no
        // cache file.
        state.PauseTiming();
        QFile::remove(cacheFile);
        state.ResumeTiming();
        decodes = Visit(cacheFile);
    }
    state.counters["decodes"] = decodes;
}
// Each iteration decodes every picture, so the run is fixed at two iterations.
BENCHMARK(BM_ThumbFolderFirstVisit)->Unit(benchmark::kMillisecond)->Iterations(2);

static void BM_ThumbFolderSecondVisit(benchmark::State &state)
{
    QTemporaryDir cacheDir;
    const QString cacheFile = cacheDir.filePath(QStringLiteral("KVTHUMB.DAT"));
    // One untimed visit fills the cache file, and the timed visits reuse it because it is never
    // removed between them.
    Visit(cacheFile);
    int decodes = 0;
    for (auto _ : state)
        decodes = Visit(cacheFile);
    state.counters["decodes"] = decodes;
}
BENCHMARK(BM_ThumbFolderSecondVisit)->Unit(benchmark::kMillisecond);

static void BM_DesignPreview(benchmark::State &state)
{
    TEtikett stock;
    stock.SetStockId(QStringLiteral("CDRING1"));
    stock.SetLabelWidth(117);
    stock.SetLabelHeight(117);
    LabelDocument document(stock);
    TEinzelEtikett &design = *document.AddDesign();
    // Forty rectangles of 30 by 12 are stepped diagonally by 2 units, each with its own fill
    // colour.
    for (int i = 0; i < 40; ++i) {
        auto box = std::make_unique<TRechteck>(&design);
        box->SetCenterX(20 + i * 2);
        box->SetCenterY(20 + i * 2);
        box->SetWidth(30);
        box->SetHeight(12);
        box->SetFillColor(0x0000FF + i * 0x100);
        design.AddFigure(std::move(box), false);
    }
    QByteArray bytes;
    QBuffer writer(&bytes);
    writer.open(QIODevice::WriteOnly);
    // The design is serialized into memory once, and each iteration reads it back through a new
    // buffer opened at the start.
    TEtikettFiler::WriteDocument(document, writer);
    for (auto _ : state) {
        QBuffer reader(&bytes);
        reader.open(QIODevice::ReadOnly);
        // Only drawing the 180 by 180 preview is timed.
        benchmark::DoNotOptimize(DrawDesignPreview(reader, QSize(180, 180)));
    }
}
BENCHMARK(BM_DesignPreview)->Unit(benchmark::kMillisecond);
