/*
 * Implements the word-art figure, a rectangle whose drawing, bounds and hit test come from an
 * owned TPixelWordart that works in device pixels. Before each such use, SyncFrame maps the
 * figure's centre, size and angle through the given scaler into that object. Afterwards
 * SyncToScreen maps it back when a screen mapping exists, so hit tests and handle drags see the
 * screen frame. The tracker's handles are copied from the word art's shape handles whenever those
 * change. Files and undo snapshots both store lines, alignment, spacing, font, effect, vertical
 * flag and raw handles.
 */
#include "text/Wordart.h"

#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "figures/DrawContext.h"
#include "figures/FeedbackLayer.h"
#include "figures/RectTracker.h"
#include "text/Text.h"

#include <QIODevice>

#include <algorithm>

namespace {

// Rubber bands: blue while the box moves, light blue while a handle moves.
constexpr TColor kMoveFeedbackColor = 0xFF0000;
constexpr TColor kHandleFeedbackColor = 0xFF8080;

// Upper bound for font sizes read from files and snapshots. The lower bound is 1.
constexpr int kMaxFontPoints = 1638;

// Default word-art font: Arial bold at 12 points.
TFont NewFont()
{
    TFont font(QStringLiteral("Arial"), -13, TFontStyle::Bold);
    font.setSize(12);
    return font;
}

} // namespace

// m_wordart is created in the initialiser list, before CreateTracker. This order matters because
// HandlesToTracker reads its handles.
TWordart::TWordart(FigureHost *document)
    : TRechteck(document, fkWordart)
    , m_wordart(std::make_unique<TPixelWordart>())
{
    m_wordart->SetLines({ QStringLiteral("Text") });
    m_wordart->SetFont(NewFont());
    m_wordart->SetEffect(QStringLiteral("TWAScherung"));
    CreateTracker();
}

TWordart::~TWordart() = default;

// Const, yet it changes the owned word art's frame. Every caller that syncs to another scaler must
// call SyncToScreen afterwards.
void TWordart::SyncFrame(const TCustomScaler &scaler) const
{
    m_wordart->SetFrame(scaler.DeviceX(float(m_centerX)), scaler.DeviceY(float(m_centerY)),
        scaler.DeviceLength(float(m_width)), scaler.DeviceLength(float(m_height)), float(m_angle));
}

void TWordart::SyncToScreen() const
{
    if (ScreenMapping())
        SyncFrame(*ScreenMapping());
}

void TWordart::CreateTracker()
{
    auto tracker = MakeRectTracker(HandleOption::All);
    // Handle drags on the tracker are routed to HandleMoving and HandleFinished, which move the
    // word art's own shape handles.
    tracker->OnAdjustMoving = [this](TRectTracker &sender, int index, const TAdjustHandle &handle) {
        HandleMoving(sender, index, handle);
    };
    tracker->OnAdjustFinished
        = [this](TRectTracker &, int index, const TAdjustHandle &handle) { HandleFinished(index, handle); };
    SetTracker(std::move(tracker));
    HandlesToTracker();
    UpdateTracker();
}

void TWordart::HandlesToTracker()
{
    // The tracker is the rect tracker set in CreateTracker. Without a tracker nothing is copied.
    if (auto *tracker = static_cast<TRectTracker *>(Tracker()))
        CopyHandlesToTracker(m_wordart->GetHandles(), *tracker);
}

QRect TWordart::GetScaledBounds(const TCustomScaler &scaler) const
{
    SyncFrame(scaler);
    QRect bounds = TRechteck::GetScaledBounds(scaler);
    // With no polygons only the box counts. Otherwise the word art's bounds are added, grown by
    // one pixel on the right and bottom to include the last pixel.
    if (m_wordart->Polygons().PolygonCount() > 0)
        bounds = bounds.united(m_wordart->GetBounds().adjusted(0, 0, 1, 1));
    SyncToScreen();
    return bounds;
}

QRect TWordart::CullBounds(const TCustomScaler &scaler) const
{
    SyncFrame(scaler);
    // The margin leaves room for the pen. For example, a 3-pixel pen gives 8 pixels on each side,
    // plus 1 on the right and bottom.
    const int pen = 2 * PenPixels(scaler) + 2;
    QRect bounds = TRechteck::GetScaledBounds(scaler);
    if (m_wordart->Polygons().PolygonCount() > 0)
        bounds = bounds.united(m_wordart->GetBounds().adjusted(-pen, -pen, pen + 1, pen + 1));
    SyncToScreen();
    return bounds;
}

void TWordart::Invalidate()
{
    const TScaleCanvas *screen = ScreenMapping();
    // Without a screen mapping there is nothing to repaint.
    if (!screen)
        return;
    SyncFrame(*screen);
    const int grow = 2 * PenPixels(*screen) + 2;
    InvalidateDeviceRect(m_wordart->GetBounds().adjusted(-grow, -grow, grow + 1, grow + 1));
    // The envelope is repainted only while it is set.
    if (!m_wordart->EnvelopeBounds().isNull())
        InvalidateDeviceRect(m_wordart->EnvelopeBounds().adjusted(-grow, -grow, grow + 1, grow + 1));
    InvalidateDeviceRect(GetDeviceBounds());
}

bool TWordart::HitTest(QPoint p)
{
    const TScaleCanvas *screen = ScreenMapping();
    if (!screen)
        return false;
    SyncFrame(*screen);
    // The tolerance is at least 5 pixels, otherwise half the pen width. For example, a 16-pixel
    // pen gives 8.
    const int tolerance = std::max(5, screen->DeviceLength(PenWidth) / 2);
    return m_wordart->HitTest(p.x(), p.y(), tolerance, Fill().Kind() == fkNone);
}

void TWordart::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    TCanvas *device = canvas.Canvas();
    // A scale canvas without a device draws nothing and leaves the frame unsynced.
    if (!device)
        return;
    SyncFrame(canvas);
    if (context.Outline) {
        m_wordart->DrawOutline(*device);
    } else {
        ApplyPen(canvas);
        m_wordart->Fill(*device, Fill());
    }
    // Restores the screen frame after drawing through another mapping, such as a printer's.
    SyncToScreen();
}

// --- dragging ---------------------------------------------------------------------

void TWordart::DrawEnvelopeFeedback(TRectTracker &tracker, TColor color)
{
    FeedbackLayer *layer = tracker.Feedback();
    if (!layer)
        return;
    layer->Draw([&](TScaleCanvas &sc) {
        TCanvas *canvas = sc.Canvas();
        canvas->setPen(TPen(color, 1));
        // With NotXor, drawing the same envelope twice restores the pixels beneath it.
        canvas->Pen().setMode(TPenMode::NotXor);
        m_wordart->DrawEnvelope(*canvas);
    });
}

// Returns false when the tracker has no feedback layer. Otherwise the word art's frame follows the
// dragged geometry for the envelope only, and SyncToScreen then returns it to the figure's
// unchanged frame.
bool TWordart::TrackMoving(TRectTracker &tracker, const TTrackGeometry &g)
{
    FeedbackLayer *layer = tracker.Feedback();
    if (!layer)
        return false;
    const TScaleCanvas &mapping = layer->Mapping();
    m_wordart->SetFrame(mapping.DeviceX(g.X), mapping.DeviceY(g.Y), mapping.DeviceLength(g.Width),
        mapping.DeviceLength(g.Height), g.Angle);
    DrawEnvelopeFeedback(tracker, kMoveFeedbackColor);
    SyncToScreen();
    return true;
}

void TWordart::TrackFinished(TRectTracker &tracker, const TTrackGeometry &g)
{
    const QRect envelope = m_wordart->EnvelopeBounds();
    // Repaints the last envelope with a 5-pixel margin before the base class applies the new
    // geometry.
    if (!envelope.isNull())
        InvalidateDeviceRect(envelope.adjusted(-5, -5, 6, 6));
    TRechteck::TrackFinished(tracker, g);
}

void TWordart::HandleMoving(TRectTracker &tracker, int index, const TShapeHandle &handle)
{
    // Syncing first makes the handle apply in the screen frame that the tracker's coordinates use.
    SyncToScreen();
    m_wordart->SetHandle(index, handle);
    DrawEnvelopeFeedback(tracker, kHandleFeedbackColor);
}

void TWordart::HandleFinished(int index, const TShapeHandle &handle)
{
    // Repaints the old area, applies the handle, mirrors all handles back to the tracker, clears
    // the envelope, then repaints the new area.
    Invalidate();
    m_wordart->SetHandle(index, handle);
    HandlesToTracker();
    if (ScreenMapping()) {
        const QRect envelope = m_wordart->EnvelopeBounds();
        if (!envelope.isNull())
            InvalidateDeviceRect(envelope.adjusted(-5, -5, 6, 6));
    }
    Invalidate();
}

// --- formatting ---------------------------------------------------------------------

bool TWordart::SetFontName(const QString &name)
{
    Invalidate();
    TFont font = m_wordart->Font();
    font.setName(name);
    m_wordart->SetFont(font);
    Invalidate();
    return true;
}

// Only bold and italic are set. Underline and strike-out are cleared.
bool TWordart::SetFontStyle(int styleSet)
{
    Invalidate();
    TFont font = m_wordart->Font();
    TFontStyles style;
    style.setFlag(TFontStyle::Bold, styleSet & 1);
    style.setFlag(TFontStyle::Italic, styleSet & 2);
    font.setStyle(style);
    m_wordart->SetFont(font);
    Invalidate();
    return true;
}

// The vertical alignment is ignored. For example, command 1 (centred) is stored as 2, and any
// value outside 0 to 2 becomes left.
bool TWordart::SetTextAlign(int horizontal, int)
{
    // The command counts left, centred, right; the word art left, right,
    // centred.
    static constexpr quint8 kStored[] = { 0, 2, 1 };
    Invalidate();
    m_wordart->SetAlignment(horizontal >= 0 && horizontal <= 2 ? kStored[horizontal] : 0);
    Invalidate();
    return true;
}

std::optional<TFigureFont> TWordart::CurrentFont() const
{
    const TFont &font = m_wordart->Font();
    TFigureFont result;
    result.Name = font.name();
    result.Size = font.size();
    result.Style = (font.isBold() ? 1 : 0) | (font.isItalic() ? 2 : 0);
    result.Color = font.color();
    return result;
}

std::optional<TTextAlignment> TWordart::CurrentTextAlign() const
{
    // The inverse of the mapping in SetTextAlign: stored 1 (right) gives command 2. The vertical
    // alignment stays at its default.
    static constexpr int kCommand[] = { 0, 2, 1 };
    TTextAlignment alignment;
    const quint8 stored = m_wordart->Alignment();
    alignment.Horizontal = stored <= 2 ? kCommand[stored] : 0;
    return alignment;
}

bool TWordart::EditProperties(QWidget *parent)
{
    // Syncs first so the dialog starts from the screen frame.
    SyncToScreen();
    if (!RunWordartDialog(*m_wordart, parent))
        return false;
    // The dialog may have changed the handles, so the tracker is refreshed and a 10-pixel margin
    // around the new bounds is repainted.
    HandlesToTracker();
    if (ScreenMapping()) {
        SyncToScreen();
        InvalidateDeviceRect(m_wordart->GetBounds().adjusted(-10, -10, 11, 11));
    }
    Invalidate();
    return true;
}

// --- persistence ----------------------------------------------------------------------

void TWordart::WriteData(TypedValueWriter &filer) const
{
    // The field order here must match ReadData: version, line count, lines, alignment, spacing,
    // font fields with four style booleans, effect, vertical flag, raw handles.
    TRechteck::WriteData(filer);
    const TPixelWordart &w = *m_wordart;
    filer.WriteInteger(kRecordVersion);
    filer.WriteInteger(qint32(w.Lines().size()));
    for (const QString &line : w.Lines())
        filer.WriteString(line);
    filer.WriteInteger(w.Alignment());
    filer.WriteSingle(w.LineSpacing());
    const TFont &font = w.Font();
    filer.WriteString(font.name());
    filer.WriteInteger(font.size());
    filer.WriteLongint(qint32(font.color()));
    filer.WriteBoolean(font.style().testFlag(TFontStyle::Bold));
    filer.WriteBoolean(font.style().testFlag(TFontStyle::Italic));
    filer.WriteBoolean(font.style().testFlag(TFontStyle::Underline));
    filer.WriteBoolean(font.style().testFlag(TFontStyle::StrikeOut));
    filer.WriteString(w.EffectName());
    filer.WriteBoolean(w.Vertical());
    w.GetHandles().WriteRaw(filer.device());
}

void TWordart::ReadData(TypedValueReader &filer)
{
    TRechteck::ReadData(filer);
    // The version is read and ignored.
    filer.ReadInteger(); // version
    const qint32 count = filer.ReadInteger();
    // Every line takes at least its tag byte.
    if (count < 0 || count > filer.device().bytesAvailable())
        throw StreamError::invalidLength(count);
    QStringList lines;
    for (qint32 i = 0; i < count; ++i)
        lines.append(filer.ReadString());
    const qint32 alignment = filer.ReadInteger();
    const float spacing = filer.ReadSingle();
    // Starts from the current font, so attributes the record lacks are kept.
    TFont font = m_wordart->Font();
    font.setName(filer.ReadString());
    // For example, a stored size of 0 becomes 1.
    font.setSize(std::clamp(int(filer.ReadInteger()), 1, kMaxFontPoints));
    // Only the low 24 bits of the colour are kept.
    font.setColor(TColor(filer.ReadLongint()) & 0xFFFFFF);
    int style = 0;
    for (const int bit : { 1, 2, 4, 8 })
        style |= filer.ReadBoolean() ? bit : 0;
    ApplyFontStyleSet(font, style);
    const QString effect = filer.ReadString();
    const bool vertical = filer.ReadBoolean();
    TShapeHandleBlock handles;
    handles.ReadRaw(filer.device());

    // Every field is read before any is applied. An exception during reading therefore leaves the
    // word art's own settings unchanged.
    m_wordart->SetLines(lines);
    m_wordart->SetFont(font);
    m_wordart->SetVertical(vertical);
    // An alignment outside 0 to 2 becomes 0.
    m_wordart->SetAlignment(alignment >= 0 && alignment <= 2 ? quint8(alignment) : 0);
    m_wordart->SetLineSpacing(spacing);
    m_wordart->SetEffect(effect);
    m_wordart->SetHandles(handles);
    HandlesToTracker();
    GeometryChanged();
}

void TWordart::WriteToStream(QIODevice &stream) const
{
    // Differs from the file record: it has no version, alignment and vertical flag are single
    // bytes, and the style is one style-set integer.
    WriteBoxSnapshot(stream);
    const TPixelWordart &w = *m_wordart;
    StreamWriteInt(stream, qint32(w.Lines().size()));
    for (const QString &line : w.Lines())
        StreamWriteString(stream, line);
    StreamWriteByte(stream, w.Alignment());
    StreamWriteSingle(stream, w.LineSpacing());
    StreamWriteString(stream, w.Font().name());
    StreamWriteInt(stream, w.Font().size());
    StreamWriteInt(stream, qint32(w.Font().color()));
    StreamWriteInt(stream, FontStyleSet(w.Font()));
    StreamWriteString(stream, w.EffectName());
    StreamWriteByte(stream, w.Vertical() ? 1 : 0);
    w.GetHandles().WriteRaw(stream);
}

void TWordart::ReadFromStream(QIODevice &stream)
{
    ReadBoxSnapshot(stream);
    const qint32 count = StreamReadInt(stream);
    // Rejects negative counts and counts larger than the bytes left in the stream.
    if (count < 0 || count > stream.bytesAvailable())
        throw StreamError::invalidLength(count);
    QStringList lines;
    for (qint32 i = 0; i < count; ++i)
        lines.append(StreamReadString(stream));
    const quint8 alignment = StreamReadByte(stream);
    const float spacing = StreamReadSingle(stream);
    TFont font = m_wordart->Font();
    font.setName(StreamReadString(stream));
    font.setSize(std::clamp(int(StreamReadInt(stream)), 1, kMaxFontPoints));
    font.setColor(TColor(StreamReadInt(stream)) & 0xFFFFFF);
    ApplyFontStyleSet(font, StreamReadInt(stream));
    const QString effect = StreamReadString(stream);
    const bool vertical = StreamReadByte(stream) != 0;
    TShapeHandleBlock handles;
    handles.ReadRaw(stream);

    m_wordart->SetLines(lines);
    m_wordart->SetFont(font);
    m_wordart->SetVertical(vertical);
    m_wordart->SetAlignment(alignment <= 2 ? alignment : 0);
    m_wordart->SetLineSpacing(spacing);
    m_wordart->SetEffect(effect);
    m_wordart->SetHandles(handles);
    HandlesToTracker();
    GeometryChanged();
}

void TWordart::Assign(const TFigure &source)
{
    TRechteck::Assign(source);
    if (const auto *wordart = dynamic_cast<const TWordart *>(&source)) {
        // The word-art part is copied only from another TWordart, and the tracker then takes over
        // its handles.
        m_wordart->Assign(wordart->WordArt());
        HandlesToTracker();
    }
}
