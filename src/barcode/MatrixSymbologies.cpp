/*
 * Encodes QR Code and Data Matrix with libzint and keeps the result as a grid of dark modules.
 * SetText and SetAddOn each call Rebuild, so the grid always matches the current text and option.
 * Rebuild tries symbols in turn through the subclass's Configure and unpacks the first success.
 * Layout then sizes square modules from the figure's width and height and emits each dark run of a
 * row as one bar. The subclasses only choose the symbology settings, the input limit and the quiet
 * zone.
 */
#include "barcode/MatrixSymbologies.h"
#include "barcode/BarcodeLayout.h"

#include "core/localisation/Localizer.h"

#include <zint.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// The smallest rectangular Data Matrix is zint's size 25 (8 x 18), the
// largest 30 (16 x 48).
constexpr int kFirstRectangle = 25;
constexpr int kRectangleSizes = 6;
// zint's rows hold at most this many modules.
constexpr int kMaxZintColumns = 144 * 8;

struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};
using SymbolPointer = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Any byte of 0x80 or more means UTF-8 beyond ASCII, and QR then announces ECI 26.
bool Ascii(const QByteArray &data)
{
    return std::all_of(data.begin(), data.end(), [](char c) { return (unsigned char)c < 0x80; });
}

} // namespace

// --- the shared part -------------------------------------------------------------

void TBarcodeMatrixImpl::SetText(const QString &text)
{
    TCustomNZBarcodeImpl::SetText(text);
    Rebuild();
}

void TBarcodeMatrixImpl::SetAddOn(const QString &addOn)
{
    TCustomNZBarcodeImpl::SetAddOn(addOn);
    Rebuild();
}

QString TBarcodeMatrixImpl::ValidCharacters() const
{
    return GetText(QStringLiteral("IDS_BARCODE_ANYTEXT"));
}

bool TBarcodeMatrixImpl::Dark(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return false;
    return m_modules[size_t(row) * size_t(m_columns) + size_t(column)];
}

// Resets to an empty, invalid grid first, so every early return below leaves the barcode invalid
// with m_problem saying why.
void TBarcodeMatrixImpl::Rebuild()
{
    m_columns = 0;
    m_rows = 0;
    m_modules.clear();
    m_problem = "IDS_BARCODE8";
    SetValid(false);
    const QByteArray data = Text().toUtf8();
    if (data.isEmpty())
        return;
    // Data over the limit is rejected before calling the encoder, with the too-long message.
    if (data.size() > MaxInputBytes()) {
        m_problem = "IDS_BARCODE_TOOLONG";
        return;
    }
    SymbolPointer symbol;
    int result = ZINT_ERROR;
    // Each attempt gets a fresh symbol, and the loop stops at the first result below ZINT_ERROR,
    // because zint's warnings are below that value. A failed ZBarcode_Create leaves the barcode
    // invalid.
    for (int attempt = 0; attempt < Attempts() && result >= ZINT_ERROR; ++attempt) {
        symbol.reset(ZBarcode_Create());
        if (!symbol)
            return;
        Configure(*symbol, data, attempt);
        result = ZBarcode_Encode(
            symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    }
    // Only a too-long error gets its own message; every other failure keeps IDS_BARCODE8.
    if (result >= ZINT_ERROR) {
        if (result == ZINT_ERROR_TOO_LONG)
            m_problem = "IDS_BARCODE_TOOLONG";
        return;
    }
    const int rows = symbol->rows;
    const int columns = symbol->width;
    // Sizes outside zint's row and column capacity are not unpacked, which keeps the reads below
    // within encoded_data.
    if (rows <= 0 || columns <= 0 || rows > int(std::size(symbol->row_height)) || columns > kMaxZintColumns)
        return;
    m_modules.resize(size_t(rows) * size_t(columns));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            m_modules[size_t(r) * size_t(columns) + size_t(c)] = (symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    }
    m_rows = rows;
    m_columns = columns;
    SetValid(true);
}

TBarcodeLayout TBarcodeMatrixImpl::Layout(int dotsPerInch) const
{
    if (Text().isEmpty())
        return TBarcodeLayout();
    if (!Valid())
        return PlaceholderLayout(m_problem);
    // A non-positive resolution falls back to a fixed value, so the division below never sees
    // zero.
    if (dotsPerInch <= 0)
        dotsPerInch = BarcodeUnits::kFallbackDotsPerInch;
    const TBarcodeMetrics metrics = Metrics();
    const int quiet = metrics.QuietUnits;
    TBarcodeLayout layout;
    layout.Shape = TBarcodeLayout::Kind::Symbol;
    layout.DotsPerInch = dotsPerInch;
    layout.TotalUnits = m_columns + 2 * quiet;
    layout.TotalRows = m_rows + 2 * quiet;
    // The largest module that lets the symbol fit the figure both ways.
    layout.Dots = std::min(UnitDots(layout.TotalUnits, Width(), metrics, dotsPerInch),
        UnitDots(layout.TotalRows, Height(), metrics, dotsPerInch));
    // Converts whole dots back to millimetres, so every module is an exact number of printer dots.
    layout.UnitMM = layout.Dots * BarcodeUnits::kMMPerInch / dotsPerInch;
    layout.WidthMM = layout.TotalUnits * layout.UnitMM;
    layout.HeightMM = layout.TotalRows * layout.UnitMM;
    for (int r = 0; r < m_rows; ++r) {
        // Adjacent dark modules merge into one bar. A row 0110 gives a single bar starting at
        // quiet + 1 with width 2.
        for (int c = 0; c < m_columns;) {
            if (!Dark(r, c)) {
                ++c;
                continue;
            }
            int end = c;
            while (end < m_columns && Dark(r, end))
                ++end;
            const int row = quiet + r;
            layout.Bars.push_back(
                TBarcodeBar { quiet + c, end - c, row * layout.UnitMM, (row + 1) * layout.UnitMM, row, 1 });
            c = end;
        }
    }
    return layout;
}

// --- QR Code ---------------------------------------------------------------------------

TBarcodeImplQrCode::Level TBarcodeImplQrCode::LevelOf(const QString &option)
{
    // Spaces and case are ignored, so " q" reads as Q. Anything else, including empty text, gives
    // M.
    const QString letter = option.trimmed().toUpper();
    if (letter == QLatin1String("L"))
        return LevelL;
    if (letter == QLatin1String("Q"))
        return LevelQ;
    if (letter == QLatin1String("H"))
        return LevelH;
    return LevelM;
}

QString TBarcodeImplQrCode::OptionOf(Level level)
{
    static const char *const letters[] = { "L", "M", "Q", "H" };
    // The clamp keeps an out-of-range level from indexing past the table.
    return QString::fromLatin1(letters[std::clamp(int(level), 0, 3)]);
}

TBarcodeMetrics TBarcodeImplQrCode::Metrics() const
{
    TBarcodeMetrics metrics;
    metrics.QuietUnits = 4;
    metrics.MinUnitMM = 0.19;
    metrics.MaxUnitMM = 2.5;
    metrics.MinHeightMM = 0;
    return metrics;
}

void TBarcodeImplQrCode::Configure(zint_symbol &symbol, const QByteArray &data, int) const
{
    symbol.symbology = BARCODE_QRCODE;
    symbol.input_mode = UNICODE_MODE;
    // Pure ASCII is sent without an ECI; other text is marked as UTF-8.
    symbol.eci = Ascii(data) ? 0 : 26;
    // zint numbers the levels from 1, so L..H become 1..4.
    symbol.option_1 = int(LevelOf(AddOn())) + 1;
    symbol.show_hrt = 0;
}

// --- Data Matrix --------------------------------------------------------------------------

bool TBarcodeImplDataMatrix::RectangularOf(const QString &option)
{
    return option.trimmed().toUpper() == QLatin1String("R");
}

QString TBarcodeImplDataMatrix::OptionOf(bool rectangular)
{
    return rectangular ? QStringLiteral("R") : QStringLiteral("S");
}

TBarcodeMetrics TBarcodeImplDataMatrix::Metrics() const
{
    TBarcodeMetrics metrics;
    metrics.QuietUnits = 1;
    metrics.MinUnitMM = 0.19;
    metrics.MaxUnitMM = 2.5;
    metrics.MinHeightMM = 0;
    return metrics;
}

int TBarcodeImplDataMatrix::Attempts() const
{
    // Square needs one attempt; rectangular needs the six sizes plus a final square one.
    return RectangularOf(AddOn()) ? kRectangleSizes + 1 : 1;
}

void TBarcodeImplDataMatrix::Configure(zint_symbol &symbol, const QByteArray &, int attempt) const
{
    symbol.symbology = BARCODE_DATAMATRIX;
    symbol.input_mode = DATA_MODE;
    symbol.show_hrt = 0;
    // For a rectangle, attempts 0 to 5 ask for sizes 25 to 30 and attempt 6 asks for square. For a
    // square, Attempts() - 1 is 0, so attempt 0 goes straight to DM_SQUARE.
    if (attempt < Attempts() - 1)
        symbol.option_2 = kFirstRectangle + attempt;
    else
        symbol.option_3 = DM_SQUARE;
}
