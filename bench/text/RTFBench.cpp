// Rich text: loading and laying out a 20 KB RTF, drawing a 60-character
// circular text on the screen, and the editor's round trip through its
// document.
#include "core/canvas/ScaleCanvas.h"
#include "platform/Canvas.h"
#include "text/RTFDocument.h"
#include "text/RTFDrawer.h"
#include "text/RTFEllipseDrawer.h"
#include "text/RTFWriter.h"

#include <QImage>
#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

// Style defaults to none and colour to 0.
TRTFFormat Format(const char *name, int size, TFontStyles style = {}, TColor color = 0)
{
    TRTFFormat f;
    f.FontName = QLatin1String(name);
    f.Size = size;
    f.Style = style;
    f.Color = color;
    return f;
}

// A track list of about |bytes| bytes of RTF in three formats.
QString TrackList(int bytes)
{
    std::vector<TRTFRun> runs;
    QString rtf;
    // The RTF is only regenerated every 16 tracks, so the loop ends at a multiple of 16 tracks and
    // may overshoot bytes by up to 16 tracks.
    for (int track = 1; rtf.size() < bytes; ++track) {
        runs.push_back({ QStringLiteral("%1 ").arg(track), Format("Arial", 10, TFontStyle::Bold), false });
        runs.push_back({ QStringLiteral("Song number %1 \u2014 live at Stra\u00DFe").arg(track),
            Format("Times New Roman", 11), false });
        // Track 65 gives " 2:05", from 65 % 7 and 65 % 60 padded to two digits.
        runs.push_back({ QStringLiteral(" %1:%2").arg(track % 7).arg(track % 60, 2, 10, QLatin1Char('0')),
            Format("Arial", 9, TFontStyle::Italic, makeColor(0, 0, 160)), false });
        runs.push_back({ QString(), Format("Arial", 10), true });
        if (track % 16 == 0)
            rtf = RTFWriter::Write(runs);
    }
    return RTFWriter::Write(runs);
}

void BM_LoadAndLayout20KB(benchmark::State &state)
{
    // This is about 20 KB, rounded up to whole groups of 16 tracks.
    const QString rtf = TrackList(20 * 1024);
    for (auto _ : state) {
        TRTFDrawer drawer;
        drawer.LoadRTF(rtf);
        drawer.Layout(80);
        // TotalHeight is read so the layout result is used and kept.
        benchmark::DoNotOptimize(drawer.TotalHeight());
    }
    // The bytes are counted as the characters of the RTF string.
    state.SetBytesProcessed(int64_t(state.iterations()) * rtf.size());
}
BENCHMARK(BM_LoadAndLayout20KB)->Unit(benchmark::kMillisecond);

void BM_DrawCircularText60(benchmark::State &state)
{
    QImage picture(600, 600, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    TCanvas canvas(&picture);
    TScaleCanvas scale(&canvas);
    scale.Reset(TCustomScaler::ScreenDevice);
    // The argument is a percentage, so 100 and 400 give zoom 1.0 and 4.0.
    scale.SetZoom(float(state.range(0)) / 100);
    TRTFEllipseDrawer drawer;
    // The text is loaded once, before timing, so only drawing it on the circle is measured.
    drawer.LoadRTF(RTFWriter::Write({ { QStringLiteral("Greatest Hits of the Summer Tour 2026 \u2014 Live in Berlin!!"),
        Format("Arial", 14, TFontStyle::Bold, makeColor(200, 0, 0)), false } }));
    for (auto _ : state)
        benchmark::DoNotOptimize(drawer.Draw(scale, TRTFCircle { 60, 60, 58, 0 }, 0, 1, 1.0));
}
BENCHMARK(BM_DrawCircularText60)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_EditorRoundTrip(benchmark::State &state)
{
    // The argument sets the RTF size, 2 KB or 20 KB.
    const QString rtf = TrackList(int(state.range(0)));
    QTextDocument document;
    for (auto _ : state) {
        // One QTextDocument is refilled each iteration from runs parsed out of the RTF and then
        // written back, so parsing, filling and writing are all timed.
        RTFDocument::Fill(document, RTFWriter::ReadRuns(rtf));
        benchmark::DoNotOptimize(RTFDocument::ToRTF(document));
    }
}
BENCHMARK(BM_EditorRoundTrip)->Arg(2 * 1024)->Arg(20 * 1024)->Unit(benchmark::kMillisecond);

} // namespace
