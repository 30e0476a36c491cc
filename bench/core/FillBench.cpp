// Gradient rendering: the screen cache and a printer render.
#include "core/fill/FillData.h"
#include "core/fill/GradientLimits.h"
#include "core/fill/RowByRowPrinting.h"
#include "platform/Canvas.h"
#include "platform/LocalizedError.h"

#include <QBuffer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

void makeGradient(TFillData &fill, TGradienttyp typ)
{
    fill.SetKind(fkGradient);
    fill.SetGradientTyp(typ);
    fill.SetWinkel(30);
    fill.Palette().AddEntry(40, 0x0000FF);
}

} // namespace

// The screen cache of a linear gradient: 512 pixels on the longer side,
// bands of at least 2 pixels.
static void BM_LinearScreenCache512(benchmark::State &state)
{
    TFillData fill;
    makeGradient(fill, gtLinear);
    for (auto _ : state) {
        QImage cache = fill.RenderGradient(QSize(512, 512), 2);
        benchmark::DoNotOptimize(cache.constBits());
    }
}
BENCHMARK(BM_LinearScreenCache512)->Unit(benchmark::kMillisecond);

// A 120 mm circle at 600 dpi on a PDF printer: the gradient is rendered at
// the reduced size (2835 -> 896 pixels) and transferred as a DIB; Arg 1 sends
// it row by row instead.
static void BM_PrinterCircle120mm600dpi(benchmark::State &state)
{
    const bool rowByRow = state.range(0) != 0;
    const int typ = int(state.range(1));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("bench.pdf")));
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QSizeF(130, 130), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    TCanvas canvas(&printer);
    const int radius = int(std::lround(60 / 25.4 * 600));
    std::vector<QPoint> circle;
    for (int i = 0; i < 360; ++i) {
        const double a = 2 * std::numbers::pi * i / 360;
        circle.emplace_back(radius + 100 + int(std::lround(radius * std::cos(a))),
            radius + 100 + int(std::lround(radius * std::sin(a))));
    }
    TFillData fill;
    makeGradient(fill, TGradienttyp(typ));
    SetUseBMPScanlines(rowByRow);
    for (auto _ : state) {
        fill.FillPolygon(canvas, circle);
        canvas.newPage();
    }
    SetUseBMPScanlines(false);
}
BENCHMARK(BM_PrinterCircle120mm600dpi)
    ->ArgsProduct({ { 0, 1 }, { gtLinear, gtRadial } })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Reading a palette block with the most stops a file may hold, in file order
// and in reverse, and building the colour table: linear in the stops. Arg 1
// asks for 100,000 stops, which is refused after reading the count.
static void BM_PaletteLoadManyStops(benchmark::State &state)
{
    const qint32 count = state.range(0) != 0 ? 100000 : MaxGradientStops;
    const bool reversed = state.range(1) != 0;
    QByteArray block(4 + qsizetype(count) * 8, '\0');
    qToLittleEndian<qint32>(count, block.data());
    for (qint32 i = 0; i < count; ++i) {
        const qint32 position = qint32(qint64(reversed ? count - 1 - i : i) * 100 / count);
        qToLittleEndian<qint32>(position, block.data() + 4 + 8 * i);
        qToLittleEndian<qint32>(i * 7919, block.data() + 8 + 8 * i);
    }
    TGradientpalette palette;
    for (auto _ : state) {
        QBuffer buffer(&block);
        buffer.open(QIODevice::ReadOnly);
        try {
            palette.LoadFromStream(buffer);
        } catch (const LocalizedError &) { }
        benchmark::DoNotOptimize(palette.GetColor(100));
    }
}
BENCHMARK(BM_PaletteLoadManyStops)->ArgsProduct({ { 0, 1 }, { 0, 1 } })->Unit(benchmark::kMicrosecond);
