#include "barcode/Barcode.h"

#include "barcode/BarcodeDialogRunner.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/stream/RawStream.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "figures/SnapshotStream.h"

#include <cmath>

namespace {

// Surfaces at least this fine lay the symbol out in their own pixels.
constexpr double kLeastOwnDotsPerInch = 150;
// Room left beyond the symbol's width when the figure wraps it, so that the
// same number of dots per unit still fits after rounding.
constexpr double kWrapSlackMM = 0.01;

} // namespace

TBarcode::TBarcode(FigureHost *document)
    : TRechteck(document, fkBarcode)
    , m_barcode(std::make_unique<TNZBarcode>())
{
    PenWidth = 0;
    CreateTracker();
    SetWidth(m_barcode->Width());
    SetHeight(m_barcode->Height());
    GeometryChanged();
}

TBarcode::~TBarcode() = default;

int TBarcode::DotsPerInchFor(const TScaleCanvas &canvas)
{
    if (const TCanvas *device = canvas.Canvas(); device && device->isActive()) {
        const DeviceCaps caps = device->deviceCaps();
        if (caps.printer)
            return caps.logPixelsX;
    }
    const double own = double(canvas.ScaleY()) * 25.4;
    if (own >= kLeastOwnDotsPerInch)
        return int(std::lround(own));
    return BarcodePrinterDotsPerInch();
}

void TBarcode::GeometryChanged()
{
    TRechteck::GeometryChanged();
    m_barcode->SetX(float(m_centerX));
    m_barcode->SetY(float(m_centerY));
    m_barcode->SetWidth(float(m_width));
    m_barcode->SetHeight(float(m_height));
    m_barcode->SetAngle(float(m_angle));
}

QRect TBarcode::GetScaledBounds(const TCustomScaler &scaler) const
{
    const QRect box = TRechteck::GetScaledBounds(scaler);
    const QRect symbol = m_barcode->GetBounds(scaler, BarcodePrinterDotsPerInch());
    return symbol.isEmpty() ? box : box.united(symbol);
}

void TBarcode::Invalidate()
{
    InvalidateDeviceRect(GetDeviceBounds().adjusted(-15, -15, 15, 15));
}

// The box as a filled rectangle, or the symbol's own area.
bool TBarcode::HitTest(QPoint p)
{
    if (!ScreenMapping())
        return false;
    // The box counts as filled; the barcode never draws its fill.
    if (Fill().Kind() != fkSolid)
        Fill().SetKind(fkSolid);
    if (TRechteck::HitTest(p))
        return true;
    GeometryChanged();
    return m_barcode->GetRegion(*ScreenMapping(), BarcodePrinterDotsPerInch()).contains(p);
}

void TBarcode::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    if (context.Outline) {
        TRechteck::DrawShape(canvas, context);
        return;
    }
    GeometryChanged();
    const int dotsPerInch
        = context.Target == DrawTarget::Screen ? BarcodePrinterDotsPerInch() : DotsPerInchFor(canvas);
    m_barcode->Draw(canvas, dotsPerInch);
}

// --- persistence ---------------------------------------------------------------

void TBarcode::WriteData(TypedValueWriter &filer) const
{
    TRechteck::WriteData(filer);
    filer.WriteInteger(m_barcode->Kind());
    filer.WriteString(m_barcode->Text());
    filer.WriteString(m_barcode->AddOn());
    filer.WriteBoolean(m_barcode->CheckDigit());
    filer.WriteBoolean(m_barcode->ShowText());
}

void TBarcode::ReadData(TypedValueReader &filer)
{
    TRechteck::ReadData(filer);
    const qint32 kind = filer.ReadInteger();
    const QString text = filer.ReadString();
    const QString addOn = filer.ReadString();
    const bool checkDigit = filer.ReadBoolean();
    const bool showText = filer.ReadBoolean();
    // A kind outside the byte (a damaged record) draws "not implemented".
    m_barcode->SetKind(kind >= 0 && kind <= 255 ? quint8(kind) : quint8(255));
    m_barcode->SetCheckDigit(checkDigit);
    m_barcode->SetShowText(showText);
    m_barcode->SetText(text);
    m_barcode->SetAddOn(addOn);
    GeometryChanged();
}

void TBarcode::WriteToStream(QIODevice &stream) const
{
    TRechteck::WriteToStream(stream);
    StreamWriteByte(stream, m_barcode->Kind());
    StreamWriteString(stream, m_barcode->Text());
    StreamWriteString(stream, m_barcode->AddOn());
    StreamWriteBool(stream, m_barcode->CheckDigit());
    StreamWriteBool(stream, m_barcode->ShowText());
}

void TBarcode::ReadFromStream(QIODevice &stream)
{
    TRechteck::ReadFromStream(stream);
    const quint8 kind = StreamReadByte(stream);
    const QString text = StreamReadString(stream);
    const QString addOn = StreamReadString(stream);
    const bool checkDigit = StreamReadBool(stream);
    const bool showText = StreamReadBool(stream);
    m_barcode->SetKind(kind);
    m_barcode->SetCheckDigit(checkDigit);
    m_barcode->SetShowText(showText);
    m_barcode->SetText(text);
    m_barcode->SetAddOn(addOn);
    GeometryChanged();
}

std::unique_ptr<TFigure> TBarcode::Clone() const
{
    auto copy = std::make_unique<TBarcode>(Document());
    copy->Assign(*this);
    return copy;
}

void TBarcode::Assign(const TFigure &source)
{
    TRechteck::Assign(source);
    if (const auto *barcode = dynamic_cast<const TBarcode *>(&source))
        m_barcode->Assign(barcode->Barcode());
    GeometryChanged();
}

// --- the dialog ------------------------------------------------------------------

void TBarcode::WrapSymbol()
{
    GeometryChanged();
    const TBarcodeLayout layout = m_barcode->Impl().Layout(BarcodePrinterDotsPerInch());
    if (layout.Shape != TBarcodeLayout::Kind::Symbol)
        return;
    SetWidth(layout.WidthMM + kWrapSlackMM);
    SetHeight(layout.HeightMM);
    GeometryChanged();
    UpdateTracker();
}

bool TBarcode::EditProperties()
{
    return EditProperties(nullptr);
}

bool TBarcode::EditProperties(QWidget *parent)
{
    GeometryChanged();
    if (!RunBarcodeDialog(*m_barcode, parent))
        return false;
    InvalidateDeviceRect(GetDeviceBounds().adjusted(-10, -10, 10, 10));
    WrapSymbol();
    Invalidate();
    return true;
}
