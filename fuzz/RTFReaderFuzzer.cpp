// Reads arbitrary bytes as RTF: the reader, the line layout and the circular
// measuring must refuse damaged input with RTFParseException only. What was
// read is written again by the program's RTF writer, which must read back to
// the same text.
#include "core/canvas/ScaleCanvas.h"
#include "platform/Canvas.h"
#include "text/RTFDrawer.h"
#include "text/RTFEllipseDrawer.h"
#include "text/RTFParser.h"
#include "text/RTFWriter.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>

namespace {

// The text of the runs as the writer can hold it: no control characters.
QString Visible(const std::vector<TRTFRun> &runs)
{
    QString text = RTFWriter::PlainLines(runs).join(QLatin1Char('|'));
    text.removeIf([](QChar c) { return c.unicode() < 0x20; });
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: libFuzzer leaves through exit(), after Qt's thread
    // storage is gone, and tearing the application down then crashes.
    static QGuiApplication *const app = new QGuiApplication(*argc, *argv);
    Q_UNUSED(app);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        TRTFDrawer drawer;
        drawer.LoadRTF(input);
        static QImage picture(64, 64, QImage::Format_RGB32);
        TCanvas canvas(&picture);
        TScaleCanvas scale(&canvas);
        scale.Reset(TCustomScaler::ScreenDevice);
        drawer.Draw(scale, TRTFBox { 20, 20, 30, 30, 15 }, size % 4, size % 3);

        TRTFEllipseDrawer circle;
        circle.LoadRTF(input);
        circle.Draw(scale, TRTFCircle { 30, 30, 25, 0 }, size % 2, size % 3, 1.0);

        const std::vector<TRTFRun> runs = RTFWriter::RunsOf(drawer);
        const std::vector<TRTFRun> again = RTFWriter::ReadRuns(RTFWriter::Write(runs));
        if (Visible(runs) != Visible(again)) {
            std::fprintf(stderr, "read:    %s\nwritten: %s\n", qPrintable(Visible(runs)), qPrintable(Visible(again)));
            std::abort();
        }
    } catch (const RTFParseException &) {
        // A defined refusal of damaged input.
    }
    return 0;
}
