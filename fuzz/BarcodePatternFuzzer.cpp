// Feeds arbitrary bytes to every symbology as text and add-on. Nothing may
// crash or hang; valid data must give a pattern of digits whose widths add up
// to the laid-out symbol, alternating bar and space from a bar (Code 128 and
// EAN 128 end on a space after the stop; the two-dimensional kinds give
// square modules inside the quiet zone), and invalid data the placeholder.
#include "barcode/BarcodeSymbologies.h"
#include "barcode/MatrixSymbologies.h"
#include "barcode/NZBarcode.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Says which invariant broke for which symbology before stopping the run.
void CheckAt(bool condition, int kind, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "barcode kind %d: %s does not hold\n", kind, what);
        std::abort();
    }
}
#define Check(condition) CheckAt((condition), kind, #condition)

void Exercise(int kind, const QString &text, const QString &addOn, bool checkDigit, bool showText)
{
    std::unique_ptr<TCustomNZBarcodeImpl> impl = CreateBarcodeImpl(kind);
    impl->SetWidth(40);
    impl->SetHeight(15);
    impl->SetCheckDigit(checkDigit);
    impl->SetShowText(showText);
    impl->SetText(text);
    impl->SetAddOn(addOn);
    for (QChar c : text) {
        impl->FilterKey(c, false);
    }
    const TBarcodeLayout layout = impl->Layout(600);
    if (impl->Text().isEmpty()) {
        Check(layout.Shape == TBarcodeLayout::Kind::Empty);
        return;
    }
    if (!impl->Encodes() || !impl->Valid()) {
        Check(layout.Shape == TBarcodeLayout::Kind::Placeholder);
        return;
    }
    const int quiet = impl->Metrics().QuietUnits;
    if (const auto *matrix = dynamic_cast<const TBarcodeMatrixImpl *>(impl.get())) {
        Check(layout.Shape == TBarcodeLayout::Kind::Symbol && layout.Dots >= 1);
        Check(matrix->Rows() > 0 && matrix->Columns() > 0);
        Check(layout.TotalUnits == matrix->Columns() + 2 * quiet && layout.TotalRows == matrix->Rows() + 2 * quiet);
        for (const TBarcodeBar &bar : layout.Bars) {
            Check(bar.Left >= quiet && bar.Width > 0 && bar.Left + bar.Width <= layout.TotalUnits - quiet);
            Check(bar.Row >= quiet && bar.Rows == 1 && bar.Row < layout.TotalRows - quiet);
        }
        return;
    }
    const std::string pattern = impl->GetPattern(impl->GetHumanText());
    const bool endsOnSpace = kind == bkCode128 || kind == bkEAN128;
    Check(!pattern.empty() && pattern.size() % 2 == (endsOnSpace ? 0u : 1u));
    for (const char c : pattern)
        Check(c >= '0' && c <= '9');
    Check(layout.Shape == TBarcodeLayout::Kind::Symbol);
    Check(layout.TotalUnits == PatternUnits(pattern) + 2 * quiet);
    Check(layout.Dots >= 1);
    for (const TBarcodeBar &bar : layout.Bars)
        Check(bar.Left >= quiet && bar.Width > 0 && bar.Left + bar.Width <= layout.TotalUnits - quiet);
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

// Byte 0: options; then the text, a NUL, the add-on (Windows-1252 bytes read
// as Latin-1, so the German letters come through).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qsizetype split = bytes.indexOf('\0');
    const QString text = QString::fromLatin1(split < 0 ? bytes : bytes.left(split));
    const QString addOn = split < 0 ? QString() : QString::fromLatin1(bytes.mid(split + 1));
    for (int kind = 0; kind <= 11; ++kind) {
        // The two-dimensional kinds read the bytes as UTF-8 as well; their
        // encoder is slow on long data, which tells nothing new.
        if (IsMatrixBarcodeKind(kind)) {
            if (text.size() > 300)
                continue;
            Exercise(kind, QString::fromUtf8(split < 0 ? bytes : bytes.left(split)), addOn, false, false);
        }
        Exercise(kind, text, addOn, data[0] & 1, data[0] & 2);
    }
    return 0;
}
