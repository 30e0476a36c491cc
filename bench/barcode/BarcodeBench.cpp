// Building and drawing 1,000 barcodes of mixed kinds at 600 dpi: the layout
// alone, and layout and painting on a 600-dpi page surface; and the data of
// a QR code and a Data Matrix changing for each of 1,000 printed labels.
#include "barcode/NZBarcode.h"
#include "core/canvas/ScaleCanvas.h"
#include "platform/Canvas.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kDpi = 600;
constexpr int kCount = 1000;

struct Sample
{
    int kind;
    const char *text;
    const char *addOn;
};

constexpr Sample kSamples[] = {
    { bkEAN8, "9638507", "" },
    { bkEAN13, "400638133393", "52495" },
    { bkEAN128, "(01)09501101530003(17)140704", "" },
    { bkCode25Standard, "31415926535", "" },
    { bkCode25Interleaved, "1234567890123", "" },
    { bkCode128, "Rondisc label 0042 / 2026", "" },
    { bkCode39, "CD-ROM 42", "" },
    { bkCodabar, "A31117013206375B", "" },
    { bkCode93, "TEST93 LABEL", "" },
    { bkQrCode, "https://rondisc.example/cd/0042?track=7", "M" },
    { bkDataMatrix, "CD-0042 Rondisc", "S" },
};

// 1,000 barcodes on a 10 x 10 grid of 16 x 16 mm cells, every fourth turned.
std::vector<std::unique_ptr<TNZBarcode>> MakeBarcodes()
{
    std::vector<std::unique_ptr<TNZBarcode>> barcodes;
    for (int i = 0; i < kCount; ++i) {
        const Sample &s = kSamples[i % std::size(kSamples)];
        auto barcode = std::make_unique<TNZBarcode>();
        barcode->SetKind(quint8(s.kind));
        barcode->SetText(QString::fromLatin1(s.text));
        barcode->SetAddOn(QString::fromLatin1(s.addOn));
        barcode->SetX(float(20 + (i % 10) * 16));
        barcode->SetY(float(20 + (i / 10 % 10) * 16));
        barcode->SetWidth(float(1 + i % 40));
        barcode->SetHeight(12);
        barcode->SetAngle(i % 4 == 0 ? 90.0f : 0.0f);
        barcodes.push_back(std::move(barcode));
    }
    return barcodes;
}

void BM_LayOut1000(benchmark::State &state)
{
    const auto barcodes = MakeBarcodes();
    for (auto _ : state) {
        size_t bars = 0;
        for (const auto &barcode : barcodes)
            bars += barcode->Impl().Layout(kDpi).Bars.size();
        benchmark::DoNotOptimize(bars);
    }
}
BENCHMARK(BM_LayOut1000)->Unit(benchmark::kMillisecond);

void BM_Draw1000At600Dpi(benchmark::State &state)
{
    const auto barcodes = MakeBarcodes();
    // 200 x 200 mm at 600 dpi, grey: 4724 x 4724 pixels.
    QImage page(4724, 4724, QImage::Format_Grayscale8);
    for (auto _ : state) {
        page.fill(255);
        TCanvas canvas(&page);
        TScaleCanvas scale(&canvas);
        scale.SetPixelsPerMMX(float(kDpi / 25.4));
        scale.SetPixelsPerMMY(float(kDpi / 25.4));
        for (const auto &barcode : barcodes)
            barcode->Draw(scale, kDpi);
    }
}
BENCHMARK(BM_Draw1000At600Dpi)->Unit(benchmark::kMillisecond);

// What a run of labels costs a two-dimensional code: new data for every
// label (the running number expanded), encoded and laid out.
void BM_EncodePerLabel1000(benchmark::State &state)
{
    TNZBarcode barcode;
    barcode.SetKind(quint8(state.range(0)));
    barcode.SetWidth(20);
    barcode.SetHeight(20);
    for (auto _ : state) {
        size_t bars = 0;
        for (int i = 1; i <= kCount; ++i) {
            barcode.ShowData(QStringLiteral("https://rondisc.example/cd/%1 Grüße — Köln").arg(i));
            bars += barcode.Impl().Layout(kDpi).Bars.size();
        }
        benchmark::DoNotOptimize(bars);
    }
}
BENCHMARK(BM_EncodePerLabel1000)->Arg(bkQrCode)->Arg(bkDataMatrix)->Unit(benchmark::kMillisecond);

} // namespace
