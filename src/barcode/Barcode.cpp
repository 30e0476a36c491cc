#include "barcode/Barcode.h"

#include "barcode/BarcodeDialogRunner.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/stream/RawStream.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "document/EinzelEtikett.h"
#include "document/SuchTabelle.h"
#include "platform/Cp1252.h"

#include <cmath>
#include <utility>

namespace {

// Surfaces at least this fine lay the symbol out in their own pixels.
constexpr double kLeastOwnDotsPerInch = 150;
// Design files hold Windows-1252 strings. The data of a two-dimensional
// symbol that the code page cannot hold is stored as its UTF-8 bytes, and
// its option (the second text) gets this mark after its letter.
constexpr char16_t kUtf8Mark = u'8';

// The data and second text as a record stores them.
std::pair<QString, QString> StoredFields(const TNZBarcode &barcode)
{
    if (!IsMatrixBarcodeKind(barcode.Kind()) || Cp1252::canEncode(barcode.Text()))
        return { barcode.Text(), barcode.AddOn() };
    const QString letter = barcode.AddOn().left(1);
    return { Cp1252::toUnicode(barcode.Text().toUtf8()), (letter.isEmpty() ? QStringLiteral(" ") : letter) + kUtf8Mark };
}

// The other way round.
std::pair<QString, QString> ReadFields(int kind, const QString &data, const QString &addOn)
{
    if (!IsMatrixBarcodeKind(kind) || addOn.size() != 2 || addOn.at(1) != kUtf8Mark)
        return { data, addOn };
    return { QString::fromUtf8(Cp1252::fromUnicode(data)), addOn.left(1).trimmed() };
}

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
    // The symbol (and the area hit tests use) shows this label's data; an
    // invalid result draws the placeholder for this label only.
    m_barcode->ShowData(DataFor(context));
    const int dotsPerInch
        = context.Target == DrawTarget::Screen ? BarcodePrinterDotsPerInch() : DotsPerInchFor(canvas);
    m_barcode->Draw(canvas, dotsPerInch);
}

QString TBarcode::ExpandedData(const QString &data, const TSuchTabelle *table) const
{
    if (!data.contains(u'{'))
        return data;
    QString result = data;
    if (const auto *design = dynamic_cast<const TEinzelEtikett *>(Host())) {
        // The fields as a table of their own, the first of equal names
        // winning; names the placeholder table holds stay its own.
        const TFeldListe &list = design->FieldList();
        TSuchTabelle fields;
        for (qsizetype i = 0; i < list.Count(); ++i) {
            const QString &name = list.Names().at(i);
            if (name.isEmpty() || fields.LookupEntry(name) || (table && table->LookupEntry(name)))
                continue;
            fields.SetEntry(name, list.Values().at(i));
        }
        if (!fields.EntryNames().isEmpty())
            result = ExpandPlaceholders(result, fields);
    }
    return table ? ExpandPlaceholders(result, *table) : result;
}

QString TBarcode::DataFor(const DrawContext &context) const
{
    if (context.Target == DrawTarget::Export || !context.Placeholders)
        return m_barcode->Text();
    return ExpandedData(m_barcode->Text(), context.Placeholders);
}

// --- persistence ---------------------------------------------------------------

void TBarcode::WriteData(TypedValueWriter &filer) const
{
    TRechteck::WriteData(filer);
    const auto [data, addOn] = StoredFields(*m_barcode);
    filer.WriteInteger(m_barcode->Kind());
    filer.WriteString(data);
    filer.WriteString(addOn);
    filer.WriteBoolean(m_barcode->CheckDigit());
    filer.WriteBoolean(m_barcode->ShowText());
}

void TBarcode::ReadData(TypedValueReader &filer)
{
    TRechteck::ReadData(filer);
    const qint32 kind = filer.ReadInteger();
    const QString storedText = filer.ReadString();
    const QString storedAddOn = filer.ReadString();
    const auto [text, addOn] = ReadFields(kind, storedText, storedAddOn);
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
    WriteBoxSnapshot(stream);
    const auto [data, addOn] = StoredFields(*m_barcode);
    StreamWriteByte(stream, m_barcode->Kind());
    StreamWriteString(stream, data);
    StreamWriteString(stream, addOn);
    StreamWriteBool(stream, m_barcode->CheckDigit());
    StreamWriteBool(stream, m_barcode->ShowText());
}

void TBarcode::ReadFromStream(QIODevice &stream)
{
    ReadBoxSnapshot(stream);
    const quint8 kind = StreamReadByte(stream);
    const QString storedText = StreamReadString(stream);
    const QString storedAddOn = StreamReadString(stream);
    const auto [text, addOn] = ReadFields(kind, storedText, storedAddOn);
    const bool checkDigit = StreamReadBool(stream);
    const bool showText = StreamReadBool(stream);
    m_barcode->SetKind(kind);
    m_barcode->SetCheckDigit(checkDigit);
    m_barcode->SetShowText(showText);
    m_barcode->SetText(text);
    m_barcode->SetAddOn(addOn);
    GeometryChanged();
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
    // A two-dimensional symbol's module fits the height as well.
    SetHeight(layout.HeightMM + (layout.TotalRows > 0 ? kWrapSlackMM : 0));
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
    const TSuchTabelle *table = Host() ? Host()->Placeholders() : nullptr;
    // The dialog shows the data as the design shows it: the first label's.
    const auto expand = [this, table](const QString &data) { return ExpandedData(data, table); };
    if (!RunBarcodeDialog(*m_barcode, parent, expand))
        return false;
    InvalidateDeviceRect(GetDeviceBounds().adjusted(-10, -10, 10, 10));
    WrapSymbol();
    Invalidate();
    return true;
}
