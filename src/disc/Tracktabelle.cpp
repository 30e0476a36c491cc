/*
 * Puts a TNZTrackTabelleData inside a rectangle figure, adds a font, and passes the box centre,
 * size and angle to the data's Draw. The font setters clamp the size, then recompute geometry and
 * repaint through FontChanged. The figure is stored in two ways. The file record goes through the
 * typed filer, with the font as typed values and the rows in the default text encoding. The undo
 * snapshot goes on a raw stream, with the font name and rows as UTF-8. Each reader takes the
 * fields in the order its writer put them.
 */
#include "disc/Tracktabelle.h"

#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/stream/RawStream.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "text/FontHelper.h"
#include "text/Text.h"

#include <QPolygon>

#include <algorithm>
#include <span>

namespace {

// Font sizes a record may set; a damaged record's size is held to them.
constexpr int kLeastFontSize = 1;
// Sizes read from records or given to SetFontSize are clamped to this range, so 0 becomes 1 and
// 5000 becomes 1000.
constexpr int kGreatestFontSize = 1000;
// The font styles in record order.
constexpr TFontStyle kRecordStyles[]
    = { TFontStyle::Bold, TFontStyle::Italic, TFontStyle::Underline, TFontStyle::StrikeOut };

// Made with size 0, then set to 10 points.
TFont DefaultTableFont()
{
    TFont font(QStringLiteral("Arial"), 0);
    font.setSize(10);
    font.setColor(clBlack);
    return font;
}

void WriteFont(TypedValueWriter &filer, const TFont &font)
{
    filer.WriteString(font.name());
    filer.WriteInteger(font.size());
    filer.WriteLongint(qint32(font.color()));
    // Four booleans in kRecordStyles order; ReadFont turns them back into a style set, with bits
    // 1, 2, 4 and 8 in the same order.
    for (const TFontStyle style : kRecordStyles)
        filer.WriteBoolean(font.style().testFlag(style));
}

void ReadFont(TypedValueReader &filer, TFont &font)
{
    font.setName(filer.ReadString());
    font.setSize(std::clamp(int(filer.ReadInteger()), kLeastFontSize, kGreatestFontSize));
    font.setColor(TColor(filer.ReadLongint()));
    int styleSet = 0;
    for (const int bit : { 1, 2, 4, 8 })
        styleSet |= filer.ReadBoolean() ? bit : 0;
    ApplyFontStyleSet(font, styleSet);
}

} // namespace

TTracktabelle::TTracktabelle(FigureHost *document)
    : TRechteck(document, fkTracktabelle)
    , Font(DefaultTableFont())
    , m_data(std::make_unique<TNZTrackTabelleData>())
{
    CreateTracker();
}

TTracktabelle::~TTracktabelle() = default;

// --- screen -------------------------------------------------------------------------

void TTracktabelle::Invalidate()
{
    const TScaleCanvas *screen = ScreenMapping();
    if (!screen)
        return;
    // The repaint area grows past the device bounds by twice the pen width in pixels, plus 2, plus
    // one line of text in pixels. A 3 px pen and 14 px text give 22 px on every side.
    const int textPixels = screen->DeviceLength(FontHelper().TextHeightMM(Font, QStringLiteral("\u00DCy")));
    const int grow = 2 * PenPixels(*screen) + 2 + textPixels;
    InvalidateDeviceRect(GetDeviceBounds().adjusted(-grow, -grow, grow, grow));
}

bool TTracktabelle::HitTest(QPoint p)
{
    const TScaleCanvas *screen = ScreenMapping();
    if (!screen)
        return false;
    const TDevicePolygon box = GetDevicePolygon(*screen);
    // Odd-even containment in the box's device corners, so a hit is found whether or not the box
    // is filled; without a screen mapping there is no hit.
    return QPolygon(QList<QPoint>(box.Points.begin(), box.Points.end())).containsPoint(p, Qt::OddEvenFill);
}

// --- drawing ------------------------------------------------------------------------

void TTracktabelle::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    if (context.Outline) {
        TRechteck::DrawShape(canvas, context);
        return;
    }
    TCanvas *device = canvas.Canvas();
    if (!device)
        return;
    // Geometry is refreshed before the device polygon is taken for the fill and the frame.
    GeometryChanged();
    const TDevicePolygon box = GetDevicePolygon(canvas);
    canvas.SetFont(Font);
    // The fill goes down first, so the table's text and rules lie on top of it.
    Fill().FillPolygon(*device, std::span<const QPoint>(box.Points.data(), 4));
    // The dotted silver frame appears only on the screen, and only when neither a fill nor a pen
    // would show the box.
    if (context.Target == DrawTarget::Screen && Fill().Kind() == fkNone && PenStyle == PenStyle::None) {
        device->setPen(TPen(clSilver, 1, TPenStyle::Dot));
        device->setBrush(TBrush(0, TBrushStyle::Clear));
        device->Polyline(box.Points);
    }
    // The rectangle's pen is set last, and the table's Draw uses it for the rules.
    ApplyPen(canvas);
    m_data->Draw(canvas, m_centerX, m_centerY, m_width, m_height, m_angle);
}

// --- font ---------------------------------------------------------------------------

void TTracktabelle::FontChanged()
{
    GeometryChanged();
    Invalidate();
}

bool TTracktabelle::SetFontName(const QString &name)
{
    Font.setName(name);
    FontChanged();
    return true;
}

bool TTracktabelle::SetFontSize(int points)
{
    // The old extent is repainted before the size changes, because Invalidate measures with the
    // current font; FontChanged then repaints the new extent.
    Invalidate();
    Font.setSize(std::clamp(points, kLeastFontSize, kGreatestFontSize));
    FontChanged();
    return true;
}

bool TTracktabelle::SetFontStyle(int styleSet)
{
    ApplyFontStyleSet(Font, styleSet);
    FontChanged();
    return true;
}

bool TTracktabelle::SetFontColor(TColor color)
{
    // -1 keeps the colour, and the figure is repainted either way.
    if (color != TColor(-1))
        Font.setColor(color);
    FontChanged();
    return true;
}

std::optional<TFigureFont> TTracktabelle::CurrentFont() const
{
    return TFigureFont { Font.name(), Font.size(), FontStyleSet(Font), Font.color() };
}

// --- persistence ----------------------------------------------------------------------

void TTracktabelle::WriteData(TypedValueWriter &filer) const
{
    // The base box, then the font, then the rows; ReadData reads them in the same order.
    TRechteck::WriteData(filer);
    WriteFont(filer, Font);
    m_data->WriteToStream(filer.device());
}

void TTracktabelle::ReadData(TypedValueReader &filer)
{
    TRechteck::ReadData(filer);
    ReadFont(filer, Font);
    // The rows here use the default text encoding.
    m_data->ReadFromStream(filer.device());
    GeometryChanged();
}

void TTracktabelle::WriteToStream(QIODevice &stream) const
{
    WriteBoxSnapshot(stream);
    // The name goes as a UTF-8 block, unlike the file record, which writes it through WriteString.
    StreamWriteBlock(stream, Font.name().toUtf8());
    StreamWriteInt(stream, Font.size());
    StreamWriteInt(stream, qint32(Font.color()));
    for (const TFontStyle style : kRecordStyles)
        StreamWriteBool(stream, Font.style().testFlag(style));
    // Undo snapshots keep every character, also those no file can hold.
    m_data->WriteToStream(stream, TNZTrackTabelleData::TextEncoding::Utf8);
}

void TTracktabelle::ReadFromStream(QIODevice &stream)
{
    ReadBoxSnapshot(stream);
    Font.setName(QString::fromUtf8(StreamReadBlock(stream)));
    // Sizes are clamped here just as in the file record.
    Font.setSize(std::clamp(int(StreamReadInt(stream)), kLeastFontSize, kGreatestFontSize));
    Font.setColor(TColor(StreamReadInt(stream)));
    int styleSet = 0;
    for (const int bit : { 1, 2, 4, 8 })
        styleSet |= StreamReadBool(stream) ? bit : 0;
    ApplyFontStyleSet(Font, styleSet);
    m_data->ReadFromStream(stream, TNZTrackTabelleData::TextEncoding::Utf8);
    GeometryChanged();
}

void TTracktabelle::Assign(const TFigure &source)
{
    TRechteck::Assign(source);
    // A source of another kind gives only its box; the font and rows stay as they were.
    if (const auto *table = dynamic_cast<const TTracktabelle *>(&source)) {
        Font = table->Font;
        m_data->Assign(table->Data());
    }
    GeometryChanged();
}

// --- the dialog -------------------------------------------------------------------------

bool TTracktabelle::EditTable(QWidget *parent)
{
    // Only a confirmed dialog repaints; a cancel changes nothing.
    if (!m_data->Edit(parent))
        return false;
    Invalidate();
    return true;
}
