/*
 * Holds a barcode's settings and forwards them to a symbology implementation chosen by kind.
 * TNZBarcode stores every setting itself and pushes each change to m_impl as well. SetKind
 * replaces the implementation and replays all the stored settings into it, and Assign copies
 * fields and then relies on SetKind. Drawing, regions, bounds and key filtering go straight to the
 * implementation. A replaceable callback supplies the printer resolution, with a fixed fallback.
 */
#include "barcode/NZBarcode.h"

#include "barcode/BarcodeSymbologies.h"
#include "barcode/MatrixSymbologies.h"

#include <functional>

namespace {

// A function-local static, so the callback exists before first use and one setting serves the
// whole program.
std::function<int()> &ResolutionSource()
{
    static std::function<int()> source;
    return source;
}

constexpr int kDefaultPrinterDotsPerInch = 600;

} // namespace

const std::vector<TBarcodeKindEntry> &BarcodeKinds()
{
    static const std::vector<TBarcodeKindEntry> kinds {
        { bkEAN8, "EAN 8" },
        { bkEAN13, "EAN 13" },
        { bkEAN128, "EAN 128" },
        { bkCode25Standard, "Code 2/5 Standard" },
        { bkCode25Interleaved, "Code 2/5 Interleaved" },
        { bkCode128, "Code 128" },
        { bkCode39, "Code 39" },
        { bkCodabar, "Codabar" },
        { bkCode93, "Code 93" },
        { bkQrCode, "QR Code" },
        { bkDataMatrix, "Data Matrix" },
    };
    return kinds;
}

// Kinds not listed fall back to the base implementation, so m_impl is never empty after SetKind.
std::unique_ptr<TCustomNZBarcodeImpl> CreateBarcodeImpl(int kind)
{
    switch (kind) {
    case bkEAN8: return std::make_unique<TNZBarcodeImplCodeEAN8>();
    case bkEAN13: return std::make_unique<TNZBarcodeImplCodeEAN13>();
    case bkEAN128: return std::make_unique<TGDBarcodeImplEAN128>();
    case bkCode25Standard: return std::make_unique<TNZBarcodeImplCode25Standard>();
    case bkCode25Interleaved: return std::make_unique<TNZBarcodeImplCode25Interleaved>();
    case bkCode128: return std::make_unique<TGDBarcodeImplCode128>();
    case bkCode39: return std::make_unique<TGDBarcodeImplCode39>();
    case bkCodabar: return std::make_unique<TGDBarcodeImplCodeCodabar>();
    case bkCode93: return std::make_unique<TNZBarcodeImplCode93>();
    case bkQrCode: return std::make_unique<TBarcodeImplQrCode>();
    case bkDataMatrix: return std::make_unique<TBarcodeImplDataMatrix>();
    default: return std::make_unique<TCustomNZBarcodeImpl>();
    }
}

bool IsMatrixBarcodeKind(int kind)
{
    return kind == bkQrCode || kind == bkDataMatrix;
}

int BarcodePrinterDotsPerInch()
{
    const std::function<int()> &source = ResolutionSource();
    // No callback, or a result of zero or less, gives 600 dpi.
    const int dpi = source ? source() : 0;
    return dpi > 0 ? dpi : kDefaultPrinterDotsPerInch;
}

void SetBarcodePrinterResolution(std::function<int()> source)
{
    ResolutionSource() = std::move(source);
}

TNZBarcode::TNZBarcode()
{
    // Calls the base setters directly because no implementation exists yet; the overrides would
    // forward to m_impl. SetKind then creates it and copies these sizes in.
    TPYPos::SetWidth(10);
    TPYPos::SetHeight(10);
    SetKind(bkCode25Interleaved);
}

TNZBarcode::~TNZBarcode() = default;

void TNZBarcode::SetX(float value)
{
    TPYPos::SetX(value);
    m_impl->SetX(value);
}

void TNZBarcode::SetY(float value)
{
    TPYPos::SetY(value);
    m_impl->SetY(value);
}

void TNZBarcode::SetHeight(float value)
{
    TPYPos::SetHeight(value);
    m_impl->SetHeight(value);
}

void TNZBarcode::SetWidth(float value)
{
    TPYPos::SetWidth(value);
    m_impl->SetWidth(value);
}

void TNZBarcode::SetKind(quint8 kind)
{
    m_kind = kind;
    // Text and add-on go in last. Matrix kinds re-encode on both, so the final encoding sees the
    // current option and text together.
    m_impl = CreateBarcodeImpl(kind);
    m_impl->SetX(X());
    m_impl->SetY(Y());
    m_impl->SetWidth(Width());
    m_impl->SetHeight(Height());
    m_impl->SetAngle(m_angle);
    m_impl->SetCheckDigit(m_checkDigit);
    m_impl->SetShowText(m_showText);
    m_impl->SetText(m_text);
    m_impl->SetAddOn(m_addOn);
}

void TNZBarcode::SetText(const QString &text)
{
    m_text = text;
    m_impl->SetText(text);
}

void TNZBarcode::ShowData(const QString &data)
{
    // Changes only the implementation's text, not m_text, so showing label data leaves the stored
    // design text intact. Equal data skips a needless re-encode.
    if (m_impl->Text() != data)
        m_impl->SetText(data);
}

void TNZBarcode::SetAddOn(const QString &addOn)
{
    m_addOn = addOn;
    m_impl->SetAddOn(addOn);
}

void TNZBarcode::SetCheckDigit(bool value)
{
    m_checkDigit = value;
    m_impl->SetCheckDigit(value);
}

void TNZBarcode::SetShowText(bool value)
{
    m_showText = value;
    m_impl->SetShowText(value);
}

void TNZBarcode::SetAngle(float value)
{
    m_angle = value;
    m_impl->SetAngle(value);
}

void TNZBarcode::Assign(const TNZBarcode &source)
{
    SetX(source.X());
    SetY(source.Y());
    SetWidth(source.Width());
    SetHeight(source.Height());
    m_angle = source.m_angle;
    m_text = source.m_text;
    m_addOn = source.m_addOn;
    m_checkDigit = source.m_checkDigit;
    m_showText = source.m_showText;
    // Kind comes last because SetKind builds a new implementation from the fields just copied.
    SetKind(source.m_kind);
}

void TNZBarcode::Draw(TScaleCanvas &canvas, int dotsPerInch)
{
    m_impl->Draw(canvas, dotsPerInch);
}

Region TNZBarcode::GetRegion(const TCustomScaler &scaler, int dotsPerInch) const
{
    return m_impl->GetRegion(scaler, dotsPerInch);
}

QRect TNZBarcode::GetBounds(const TCustomScaler &scaler, int dotsPerInch) const
{
    return m_impl->GetBounds(scaler, dotsPerInch);
}

QString TNZBarcode::GetCheckDigit() const
{
    // Uses the implementation's current text, which after ShowData may be expanded label data
    // rather than m_text.
    return m_impl->GetCheckDigit(m_impl->Text());
}

void TNZBarcode::FilterKey(QChar &key, bool controlHeld) const
{
    m_impl->FilterKey(key, controlHeld);
}
