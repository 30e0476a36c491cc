// A large folder (20,000 files in 2,000 folders) in the listing wizard's
// model: opening the volume (its 2,000 folders), expanding one folder of ten
// files; and drawing a listing of 2,000 shown rows in three columns.
#include "core/canvas/ScaleCanvas.h"
#include "disc/FolderTreeModel.h"
#include "disc/TreeData.h"
#include "disc/TreeIcons.h"
#include "platform/Canvas.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 2,000 folders of ten files each make the 20,000 files the benchmarks name.
constexpr int kFolders = 2000;
constexpr int kFilesPerFolder = 10;

// The folder tree, made once for every benchmark of the run.
const QString &LargeTree()
{
    // Static locals, so the tree is written on the first call only and the folder lives until the
    // program ends.
    static QTemporaryDir dir;
    static const bool made = [] {
        for (int f = 0; f < kFolders; ++f) {
            // Padded to four digits ("Ordner 0007"), so sorting by name matches creation order.
            const QString folder = QStringLiteral("Ordner %1").arg(f, 4, 10, QLatin1Char('0'));
            QDir(dir.path()).mkpath(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                QFile file(dir.filePath(folder + QStringLiteral("/Datei %1.txt").arg(i)));
                if (file.open(QIODevice::WriteOnly))
                    file.write(QByteArray(i * 100, 'x'));
            }
        }
        return true;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

void BM_OpenVolumeOf20000Files(benchmark::State &state)
{
    // Called before the loop, so the first call's disk writes stay out of the timing.
    const QString root = LargeTree();
    for (auto _ : state) {
        TFolderTreeModel model;
        model.SetRoot(root, QStringLiteral("Archiv"));
        // Row 0 at the top level is the volume named Archiv; fetching it lists its folders.
        model.fetchMore(model.index(0, 0));
        benchmark::DoNotOptimize(model.rowCount(model.index(0, 0)));
    }
}
BENCHMARK(BM_OpenVolumeOf20000Files)->Unit(benchmark::kMillisecond);

void BM_ExpandFolderOf20000Files(benchmark::State &state)
{
    const QString root = LargeTree();
    auto model = std::make_unique<TFolderTreeModel>();
    model->SetRoot(root, QStringLiteral("Archiv"));
    model->fetchMore(model->index(0, 0));
    int next = 0;
    for (auto _ : state) {
        // Every timed expansion must hit a folder not yet fetched. After all 2,000 have been used,
        // a new model is built with the timing paused, and counting starts again at folder 0.
        if (next == kFolders) {
            state.PauseTiming();
            model = std::make_unique<TFolderTreeModel>();
            model->SetRoot(root, QStringLiteral("Archiv"));
            model->fetchMore(model->index(0, 0));
            next = 0;
            state.ResumeTiming();
        }
        const QModelIndex folder = model->index(next++, 0, model->index(0, 0));
        model->fetchMore(folder);
        benchmark::DoNotOptimize(model->rowCount(folder));
    }
}
BENCHMARK(BM_ExpandFolderOf20000Files)->Unit(benchmark::kMicrosecond);

void BM_Draw2000Rows(benchmark::State &state)
{
    TNZTreeData data;
    data.ImageList = TImageList(QSize(16, 16));
    data.ImageList.Add(TreeIcons::FolderIcon());
    data.ImageList.Add(TreeIcons::FileIcon());
    for (int i = 0; i < 2000; ++i) {
        TNZTreeItem &item = data.AddItem();
        // Every eleventh row (0, 11, 22, ...) is an expanded level-1 folder with icon 0. The rest
        // are level-2 files with icon 1 and a size of i * 7 KB; for example, i = 5 gives "35 KB".
        const bool folder = i % 11 == 0;
        item.Level = folder ? 1 : 2;
        item.Name = folder ? QStringLiteral("Ordner %1").arg(i) : QStringLiteral("Datei mit Namen %1.txt").arg(i);
        item.HasChildren = folder;
        item.Expanded = folder;
        item.ImageIndex = folder ? 0 : 1;
        item.SizeText = folder ? QString() : QStringLiteral("%1 KB").arg(i * 7);
        item.DateText = QStringLiteral("13.12.2026");
        item.TimeText = QStringLiteral("09:41:07");
    }
    // Row 0 is lowered to level 0, giving the listing a single top entry above the level-1
    // folders.
    data.Item(0).Level = 0;
    MarkLastShownChildren(data);
    data.SetColumnCount(3);
    data.SetShowTime(true);
    data.RebuildIcons();
    TFont font(QStringLiteral("Arial"), 0);
    font.setSize(6);
    // 2,000 rows of about 2.5 mm in three columns of a 330 x 1,800 mm box,
    // drawn at 3 pixels per millimetre.
    constexpr float perMM = 3;
    // 10 mm larger than the 330 x 1,800 box each way, at 3 pixels per mm: 1020 x 5430 pixels.
    QImage image(int(340 * perMM), int(1810 * perMM), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        TCanvas device(&image);
        TScaleCanvas canvas(&device);
        canvas.Reset(TCustomScaler::ScreenDevice);
        // The wanted 3 pixels per mm is divided by the device's own pixels per mm, so the result
        // does not depend on the screen's resolution.
        canvas.SetZoom(perMM / canvas.PixelsPerMMY());
        canvas.Recalc();
        canvas.SetFont(font);
        // Read as a centre, 170 and 905 minus half of 330 and 1,800 put the box 5 mm in from the
        // image's left and top edges.
        data.Draw(canvas, 170, 905, 330, 1800, 0);
        device.end();
    }
    // Worked out after the loop, so it is not timed: the number of rows placed in the three
    // columns of a 1,800 mm tall box.
    state.counters["rows"] = double(data.PlaceRows(data.Columns(font, 330), 1800).size());
}
BENCHMARK(BM_Draw2000Rows)->Unit(benchmark::kMillisecond);

} // namespace
