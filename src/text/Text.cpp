/*
 * Implements the plain box text figure: it draws its text wrapped into its rectangle through box
 * text, rotated by the figure's angle, and has no pen or fill of its own. DrawShape replaces
 * placeholders for the screen and printer, records the result in ShownText, and on the screen
 * records the drawn extent in TextExtent. HitTest then tests against that extent, so it needs an
 * earlier screen draw and otherwise falls back to the box test. Font and alignment setters repaint
 * through Invalidate. Persistence has two formats: typed file records, and undo snapshots that
 * keep the text as UTF-8.
 */
#include "text/Text.h"

#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "document/EinzelEtikett.h"
#include "document/SuchTabelle.h"
#include "figures/DrawContext.h"
#include "platform/Cp1252.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

// Packs the four style flags into bits. For example, bold plus underline gives 1 | 4 = 5.
int FontStyleSet(const TFont &font)
{
    int set = 0;
    if (font.style().testFlag(TFontStyle::Bold))
        set |= 1;
    if (font.style().testFlag(TFontStyle::Italic))
        set |= 2;
    if (font.style().testFlag(TFontStyle::Underline))
        set |= 4;
    if (font.style().testFlag(TFontStyle::StrikeOut))
        set |= 8;
    return set;
}

// Builds a fresh style from bits 1, 2, 4 and 8, so any other flag the font had is dropped and
// higher bits are ignored. For example, 6 gives italic plus underline.
void ApplyFontStyleSet(TFont &font, int styleSet)
{
    TFontStyles style;
    style.setFlag(TFontStyle::Bold, styleSet & 1);
    style.setFlag(TFontStyle::Italic, styleSet & 2);
    style.setFlag(TFontStyle::Underline, styleSet & 4);
    style.setFlag(TFontStyle::StrikeOut, styleSet & 8);
    font.setStyle(style);
}

namespace {

// New text figures start in Arial, bold and italic, at 12 points.
TFont defaultTextFont()
{
    TFont font(QStringLiteral("Arial"), 0, TFontStyle::Bold | TFontStyle::Italic);
    font.setSize(12);
    return font;
}

// Non-compact encodings store the text as an ordinary string. The compact layout must match
// readText exactly: a Longint byte count, one zero byte, then the Cp1252 bytes.
void writeText(TypedValueWriter &filer, const QString &text)
{
    if (filer.encoding() != TypedEncoding::Compact) {
        filer.WriteString(text);
        return;
    }
    // Compact files keep strings under 256 bytes; texts are stored as a
    // Longint count, one spare byte and the bytes.
    const QByteArray bytes = Cp1252::fromUnicode(text);
    filer.WriteLongint(qint32(bytes.size()));
    StreamWriteByte(filer.device(), 0);
    RawStream::writeBytes(filer.device(), bytes);
}

// Reads the layout writeText produces. A negative count is reported as truncation, and the spare
// byte is skipped. The text ends at the first NUL, so count 5 with bytes "ab\0cd" yields "ab".
QString readText(TypedValueReader &filer)
{
    if (filer.encoding() != TypedEncoding::Compact)
        return filer.ReadString();
    const qint32 count = filer.ReadLongint();
    if (count < 0)
        throw StreamError::truncated();
    StreamReadByte(filer.device());
    QByteArray bytes = RawStream::readBytes(filer.device(), count);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return Cp1252::toUnicode(bytes);
}

} // namespace

// No pen and no fill, so only the text itself is drawn. The kind is passed on so subclasses can
// reuse this setup.
TText::TText(FigureHost *document, quint8 kind)
    : TRechteck(document, kind)
    , Font(defaultTextFont())
{
    PenStyle = PenStyle::None;
    Fill().SetKind(fkNone);
}

// Only this constructor creates the tracker. The kind-taking constructor leaves that to the
// caller.
TText::TText(FigureHost *document)
    : TText(document, fkText)
{
    CreateTracker();
}

TText::~TText() = default;

TEinzelEtikett *TText::Design() const
{
    // Null when the host is not a TEinzelEtikett.
    return dynamic_cast<TEinzelEtikett *>(Host());
}

// --- drawing ---------------------------------------------------------------

QRect TText::PixelBox(const TScaleCanvas &canvas) const
{
    // Uses the unrotated edges; the rotation is applied later by DrawBoxText.
    return RectFromEdges(canvas.DeviceX(float(GetLeft())), canvas.DeviceY(float(GetTop())),
        canvas.DeviceX(float(GetRight())), canvas.DeviceY(float(GetBottom())));
}

QString TText::TextFor(const DrawContext &context) const
{
    // Exports, and contexts without a placeholder table, get the text exactly as written.
    if (context.Target == DrawTarget::Export || !context.Placeholders)
        return Text;
    return ExpandPlaceholders(Text, *context.Placeholders);
}

void TText::FrameBox(TScaleCanvas &canvas, TColor color) const
{
    TCanvas *device = canvas.Canvas();
    device->setPen(TPen(color, 1, TPenStyle::Dot));
    device->setBrush(TBrush(0, TBrushStyle::Clear));
    device->Polyline(GetDevicePolygon(canvas).Points);
}

void TText::DrawTextBox(TScaleCanvas &canvas, const QString &text, TBoxTextResult &result) const
{
    TCanvas *device = canvas.Canvas();
    // The font is set even when text is suppressed. In that case nothing is drawn and result stays
    // as the caller passed it.
    canvas.SetFont(Font);
    if (canvas.TextSuppressed())
        return;
    device->setPen(TPen(clBlack));
    device->setBrush(TBrush(0, TBrushStyle::Clear));
    device->Pen().setMode(TPenMode::Copy);
    // Passes m_angle, so box text turns the text inside the box.
    DrawBoxText(*device, text, PixelBox(canvas), result, BoxTextFlags(HAlign, VAlign), m_angle);
}

void TText::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    // In outline mode only the rectangle is drawn, and neither ShownText nor TextExtent changes.
    if (context.Outline) {
        TRechteck::DrawShape(canvas, context);
        return;
    }
    const bool screen = context.Target == DrawTarget::Screen;
    if (screen)
        FrameBox(canvas, clSilver);
    const QString text = TextFor(context);
    // Exports do not overwrite ShownText. TextExtent is taken only from the screen because HitTest
    // compares it with screen pixels.
    if (screen || context.Target == DrawTarget::Printer)
        ShownText = text;
    TBoxTextResult result;
    DrawTextBox(canvas, text, result);
    if (screen)
        TextExtent = result;
}

bool TText::HitTest(QPoint p)
{
    // Without drawn text or a screen mapping there is no extent to test against, so the
    // rectangle's own test decides.
    if (ShownText.isEmpty() || !ScreenMapping())
        return TRechteck::HitTest(p);
    const TScaleCanvas &c = *ScreenMapping();
    m_transform.Reset();
    // The inverse rotation about the figure's centre, in device pixels, brings p into the
    // unrotated frame that TextExtent was recorded in.
    m_transform.SetCenter(c.DeviceX(float(m_centerX)), c.DeviceY(float(m_centerY)));
    m_transform.Rotate(m_angle);
    const QPoint q = m_transform.ApplyInverse(p);
    GeometryChanged();
    // Right and bottom edges are exclusive.
    return q.x() >= TextExtent.Left && q.x() < TextExtent.Right && q.y() >= TextExtent.Top
        && q.y() < TextExtent.Bottom;
}

// --- properties -----------------------------------------------------------------

bool TText::SetFontName(const QString &name)
{
    Font.setName(name);
    Invalidate();
    return true;
}

bool TText::SetFontSize(int points)
{
    // Invalidating before and after the change repaints both the area of the old size and the area
    // of the new one.
    Invalidate();
    Font.setSize(points);
    Invalidate();
    return true;
}

bool TText::SetFontStyle(int styleSet)
{
    ApplyFontStyleSet(Font, styleSet);
    Invalidate();
    return true;
}

bool TText::SetFontColor(TColor color)
{
    // A colour of -1 leaves the font colour unchanged but still repaints.
    if (color != TColor(-1))
        Font.setColor(color);
    Invalidate();
    return true;
}

bool TText::SetTextAlign(int horizontal, int vertical)
{
    HAlign = horizontal;
    VAlign = vertical;
    Invalidate();
    return true;
}

std::optional<TFigureFont> TText::CurrentFont() const
{
    return TFigureFont { Font.name(), Font.size(), FontStyleSet(Font), Font.color() };
}

std::optional<TTextAlignment> TText::CurrentTextAlign() const
{
    return TTextAlignment { HAlign, VAlign };
}

// --- persistence ------------------------------------------------------------------

void TText::WriteData(TypedValueWriter &filer) const
{
    // The field order here must match ReadData: font name, size, colour, four style booleans,
    // HAlign, VAlign, text.
    TRechteck::WriteData(filer);
    filer.WriteString(Font.name());
    filer.WriteInteger(Font.size());
    filer.WriteLongint(qint32(Font.color()));
    filer.WriteBoolean(Font.style().testFlag(TFontStyle::Bold));
    filer.WriteBoolean(Font.style().testFlag(TFontStyle::Italic));
    filer.WriteBoolean(Font.style().testFlag(TFontStyle::Underline));
    filer.WriteBoolean(Font.style().testFlag(TFontStyle::StrikeOut));
    filer.WriteInteger(HAlign);
    filer.WriteInteger(VAlign);
    writeText(filer, Text);
}

void TText::ReadData(TypedValueReader &filer)
{
    TRechteck::ReadData(filer);
    Font.setName(filer.ReadString());
    Font.setSize(filer.ReadInteger());
    Font.setColor(TColor(filer.ReadLongint()));
    int style = 0;
    // The booleans come in the order bold, italic, underline, strike-out, matching bits 1, 2, 4
    // and 8.
    for (const int bit : { 1, 2, 4, 8 })
        style |= filer.ReadBoolean() ? bit : 0;
    ApplyFontStyleSet(Font, style);
    // Out-of-range alignments are clamped, so a stored HAlign of 7 becomes 3 and -1 becomes 0.
    HAlign = std::clamp(int(filer.ReadInteger()), 0, 3);
    VAlign = std::clamp(int(filer.ReadInteger()), 0, 2);
    Text = readText(filer);
}

void TText::WriteToStream(QIODevice &stream) const
{
    // Unlike the file record, the style is stored as one style-set integer here.
    WriteBoxSnapshot(stream);
    StreamWriteString(stream, Font.name());
    StreamWriteInt(stream, Font.size());
    StreamWriteInt(stream, qint32(Font.color()));
    StreamWriteInt(stream, FontStyleSet(Font));
    StreamWriteInt(stream, HAlign);
    StreamWriteInt(stream, VAlign);
    // Undo snapshots keep every character, also those no file can hold.
    StreamWriteBlock(stream, Text.toUtf8());
}

void TText::ReadFromStream(QIODevice &stream)
{
    // Must read in exactly the order WriteToStream writes.
    ReadBoxSnapshot(stream);
    Font.setName(StreamReadString(stream));
    Font.setSize(StreamReadInt(stream));
    Font.setColor(TColor(StreamReadInt(stream)));
    ApplyFontStyleSet(Font, StreamReadInt(stream));
    HAlign = std::clamp(int(StreamReadInt(stream)), 0, 3);
    VAlign = std::clamp(int(StreamReadInt(stream)), 0, 2);
    Text = QString::fromUtf8(StreamReadBlock(stream));
}

void TText::Assign(const TFigure &source)
{
    TRechteck::Assign(source);
    // The rectangle part is always copied. Font, alignment and text are copied only when the
    // source is a TText.
    if (const auto *text = dynamic_cast<const TText *>(&source)) {
        Font = text->Font;
        HAlign = text->HAlign;
        VAlign = text->VAlign;
        Text = text->Text;
    }
}
