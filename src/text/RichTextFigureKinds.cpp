/*
 * Registers the rich-text figure kinds and turns plain texts of older files into rich text. The
 * plain-text tags create TPlainTextRecord objects, which only read the stored fields. The upgrade
 * registered for those kinds then builds a TRTFText or TRotateRTFText from a record and writes its
 * text as RTF in the record's single format. The two tools create a figure from the dragged box
 * and the current defaults and open the editing dialog, yielding nothing when it is cancelled.
 */
#include "text/RichTextFigureKinds.h"

#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "platform/Cp1252.h"
#include "text/RTFText.h"
#include "text/RTFTextDlg.h"
#include "text/RTFWriter.h"

#include <QIODevice>

#include <cmath>

namespace {

// Tool numbers of the design window.
constexpr int kToolRichText = ToolRichText;
constexpr int kToolCircularText = ToolCircularText;

// Placeholder characters of plain text that the rich text shows unchanged.
constexpr qint64 kMaxLegacyText = 16 * 1024 * 1024;

} // namespace

TPlainTextRecord::TPlainTextRecord(FigureHost *document, bool circular)
    : TRechteck(document, circular ? fkRotateText : fkText)
    , Circular(circular)
{ }

void TPlainTextRecord::ReadData(TypedValueReader &filer)
{
    // The reads follow the stored field order, so none may be moved. Out-of-range sizes,
    // alignments and placements are clamped, not rejected.
    TRechteck::ReadData(filer);
    Format.FontName = filer.ReadString();
    Format.Size = std::clamp(int(filer.ReadInteger()), 1, 1638);
    // Only the low 24 bits of the colour are kept.
    Format.Color = TColor(filer.ReadLongint()) & 0xFFFFFF;
    Format.Style.setFlag(TFontStyle::Bold, filer.ReadBoolean());
    Format.Style.setFlag(TFontStyle::Italic, filer.ReadBoolean());
    Format.Style.setFlag(TFontStyle::Underline, filer.ReadBoolean());
    Format.Style.setFlag(TFontStyle::StrikeOut, filer.ReadBoolean());
    Format.Charset = 0;
    HAlign = std::clamp(int(filer.ReadInteger()), 0, 3);
    VAlign = std::clamp(int(filer.ReadInteger()), 0, 2);
    // Compact files hold the text as a length followed by raw bytes, decoded as Windows-1252.
    if (filer.encoding() == TypedEncoding::Compact) {
        const qint32 count = filer.ReadLongint();
        filer.ReadRaw();
        // The length is checked against the limit and against the bytes left before anything is
        // read, so a damaged length throws instead of allocating or reading past the data.
        if (count < 0 || count > kMaxLegacyText || count > filer.device().bytesAvailable())
            throw StreamError::invalidLength(count);
        QByteArray bytes = filer.device().read(count);
        if (bytes.size() != count)
            throw StreamError::truncated();
        // The text ends at the first NUL byte, if there is one.
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        Text = Cp1252::toUnicode(bytes);
    } else {
        Text = filer.ReadString();
    }
    if (Circular) {
        Placement = std::clamp(int(filer.ReadInteger()), 0, 1);
        Spacing = filer.ReadDouble();
    }
}

std::unique_ptr<TFigure> UpgradePlainText(std::unique_ptr<TFigure> old)
{
    // Any figure that is not a record is returned unchanged.
    const auto *record = dynamic_cast<const TPlainTextRecord *>(old.get());
    if (!record)
        return old;
    std::unique_ptr<TRTFText> text;
    if (record->Circular) {
        auto circular = std::make_unique<TRotateRTFText>(old->Host());
        circular->Placement = quint8(record->Placement);
        // Example: the default spacing 1.2 becomes a kerning of 1.0. A NaN or infinite spacing
        // also gives 1.0; finite ones are clamped to the kerning range.
        const double kerning = record->Spacing - 0.2;
        circular->Kerning = std::isfinite(kerning)
            ? std::clamp(kerning, TRotateRTFText::kMinKerning, TRotateRTFText::kMaxKerning)
            : 1.0;
        text = std::move(circular);
    } else {
        text = std::make_unique<TRTFText>(old->Host());
    }
    text->SetCenterX(record->CenterX());
    text->SetCenterY(record->CenterY());
    text->SetWidth(record->Width());
    text->SetHeight(record->Height());
    text->SetAngle(record->Angle());
    text->HAlign = quint8(record->HAlign);
    text->VAlign = quint8(record->VAlign);
    text->TextMarginLeft = text->TextMarginTop = text->TextMarginRight = text->TextMarginBottom = 0;
    // The whole text takes the record's single format, and each line break becomes a paragraph.
    text->SetRTF(RTFWriter::FromPlainText(record->Text, record->Format));
    text->GeometryChanged();
    return text;
}

void RegisterRichTextFigureKinds()
{
    RegisterFigureClass(FigureTag::OfKind(fkRTFText), [](FigureHost *document) {
        return std::make_unique<TRTFText>(document);
    });
    RegisterFigureClass(FigureTag::OfKind(fkRotateRTFText), [](FigureHost *document) {
        return std::make_unique<TRotateRTFText>(document);
    });
    // Plain texts of older files are read as records and become rich text.
    RegisterFigureClass(FigureTag::OfKind(fkText), [](FigureHost *document) {
        return std::make_unique<TPlainTextRecord>(document, false);
    });
    RegisterFigureClass(FigureTag::OfKind(fkRotateText), [](FigureHost *document) {
        return std::make_unique<TPlainTextRecord>(document, true);
    });
    // Upgrades are keyed by kind, so both plain kinds share one function, which checks Circular
    // itself.
    RegisterFigureUpgrade(fkText, UpgradePlainText);
    RegisterFigureUpgrade(fkRotateText, UpgradePlainText);

    RegisterFigureTool(kToolRichText, [](const FigureCreation &request) -> std::unique_ptr<TFigure> {
        auto figure = std::make_unique<TRTFText>(request.host);
        figure->SetFromDeviceRect(request.box.left(), request.box.top(), request.box.left() + request.box.width(),
            request.box.top() + request.box.height());
        // A default alignment of 0 is treated as unset and replaced by 1.
        figure->HAlign = quint8(request.defaults.horizontalAlign != 0 ? request.defaults.horizontalAlign : 1);
        figure->VAlign = quint8(request.defaults.verticalAlign != 0 ? request.defaults.verticalAlign : 1);
        figure->Properties.FontName = request.defaults.fontName;
        figure->Properties.Size = request.defaults.fontSize;
        figure->Properties.Color = request.defaults.fontColor;
        // A cancelled dialog returns nullptr, so the tool yields no figure.
        if (!EditRichText(*figure, request.dialogParent))
            return nullptr;
        return figure;
    });
    // The circular tool sets no alignments; the figure keeps its own.
    RegisterFigureTool(kToolCircularText, [](const FigureCreation &request) -> std::unique_ptr<TFigure> {
        auto figure = std::make_unique<TRotateRTFText>(request.host);
        figure->SetFromDeviceRect(request.box.left(), request.box.top(), request.box.left() + request.box.width(),
            request.box.top() + request.box.height());
        figure->Properties.FontName = request.defaults.fontName;
        figure->Properties.Size = request.defaults.fontSize;
        figure->Properties.Color = request.defaults.fontColor;
        if (!EditCircularText(*figure, request.dialogParent))
            return nullptr;
        return figure;
    });
}
