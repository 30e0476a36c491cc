/*
 * Holds a picture figure that Mode makes either a bitmap (TPMTRotate90DIB, whose rotation is held
 * to quarter turns) or a metafile (TNZMetaFile). Loading picks the kind from the file suffix and
 * converts SVG to an enhanced metafile first. Metafile bytes that fail to parse are kept raw in
 * m_unreadMetafile, so saving writes them back unchanged. PictureBlock and SetPictureBlock give
 * one byte block that both design files (WriteData/ReadData) and snapshots
 * (WriteToStream/ReadFromStream) carry. TBild reads the older record, and UpgradeBild turns it
 * into a TBild32.
 */
#include "imaging/Bild32.h"

#include "core/Rounding.h"
#include "core/canvas/EmfPaintDevice.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/stream/RawStream.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "figures/RectTracker.h"
#include "imaging/NZMetaFile.h"
#include "imaging/PMTRotate90DIB.h"
#include "imaging/PictureDecoder.h"
#include "platform/dib/DibOperations.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <numbers>

namespace {

// The handle option of picture trackers: corners, edges and turning.
constexpr unsigned kPictureHandles = 7;

// Longest side, in metafile units, an SVG drawing is written with.
constexpr int kSvgResolutionSide = 2000;

// Suffixes arrive lowercased from LoadFromFile.
bool IsMetafileSuffix(const QString &suffix)
{
    return suffix == QLatin1String("wmf") || suffix == QLatin1String("emf") || suffix == QLatin1String("svg");
}

// Brings any angle into [0, 360) and rounds it to whole degrees. Examples: -90 gives 270, and
// 359.6 rounds to 360 and wraps to 0 through the final % 360. Values that are not multiples of 90
// are kept, so 45 stays 45.
int QuarterTurn(double degrees)
{
    const int whole = RoundHalfEven(std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0)) % 360;
    return whole;
}

} // namespace

// The size comes from the SVG's default size, or else its view box. An invalid, empty or
// non-finite size gives an empty result. Example: a 24×24 icon gives sizeMM 6.35, scale about
// 83.3, and a 2000×2000 device at 8000 dpi.
QByteArray SvgToEnhancedMetafile(const QByteArray &svg, QSizeF *sizeMM)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty())
        size = renderer.viewBoxF().size();
    if (size.isEmpty() || !std::isfinite(size.width()) || !std::isfinite(size.height()))
        return {};
    // CSS pixels of 1/96 inch.
    if (sizeMM)
        *sizeMM = size * 25.4 / 96;
    // Enough units for the curves and text of small icons too.
    const double scale = kSvgResolutionSide / std::max(size.width(), size.height());
    const QSize pixels(std::max(1, int(std::lround(size.width() * scale))),
        std::max(1, int(std::lround(size.height() * scale))));
    // The resolution is scaled along with the pixels, so pixels divided by dpi still equal the SVG
    // size divided by 96 inches.
    EmfPaintDevice device(pixels, int(std::lround(96 * scale)));
    QPainter painter;
    if (!painter.begin(&device))
        return {};
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return device.Data();
}

// ------------------------------------------------------------------ TBild32

TBild32::TBild32(FigureHost *document)
    : TRechteck(document, fkBild32)
    , m_metaFile(std::make_unique<TNZMetaFile>())
    , m_picture(std::make_unique<TPMTRotate90DIB>())
{
    CreateTracker();
}

TBild32::~TBild32() = default;

void TBild32::CreateTracker()
{
    SetTracker(MakeRectTracker(kPictureHandles));
}

bool TBild32::LoadFromFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Clearing the raw block first keeps a stale one from being saved after a new load.
    m_unreadMetafile.clear();
    if (!IsMetafileSuffix(suffix)) {
        Mode = ModeBitmap;
        return m_picture->ImportFile(fileName);
    }
    Mode = ModeMetafile;
    // The bitmap is cleared so that only the metafile holds a picture.
    m_picture->Clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Metafiles and drawings are small; larger files are no pictures of theirs.
    if (file.size() > PictureLimits().maxFileBytes)
        return false;
    QByteArray bytes = file.readAll();
    if (suffix == QLatin1String("svg")) {
        bytes = SvgToEnhancedMetafile(bytes);
        if (bytes.isEmpty())
            return false;
    }
    return LoadMetafileBytes(bytes);
}

// A MetafileError leaves an empty metafile and returns false. A parse that yields an empty
// metafile also returns false. The caller decides whether to keep the bytes raw.
bool TBild32::LoadMetafileBytes(const QByteArray &bytes)
{
    Mode = ModeMetafile;
    m_unreadMetafile.clear();
    try {
        m_metaFile->LoadFromBytes(bytes);
    } catch (const MetafileError &) {
        m_metaFile->Clear();
        return false;
    }
    return !m_metaFile->IsEmpty();
}

QSize TBild32::PictureSize() const
{
    if (Mode == ModeBitmap)
        return QSize(m_picture->PictureWidth(), m_picture->PictureHeight());
    if (m_metaFile->IsEmpty())
        return {};
    // The extents are taken as absolute values, so a negative metafile extent still gives a
    // positive size.
    return QSize(std::abs(m_metaFile->Width()), std::abs(m_metaFile->Height()));
}

// Shrinks one side so the box takes the picture's aspect ratio inside the current box. Example: a
// 400×200 picture (r 2) in a 30×30 box gives 400/30 > 200/30, so the height becomes 15. A zero
// picture height or box side changes nothing.
void TBild32::FitAspect()
{
    const QSize size = PictureSize();
    const double p = size.width();
    const double q = size.height();
    if (q == 0 || m_width == 0 || m_height == 0)
        return;
    const double r = p / q;
    if (p / m_width > q / m_height)
        SetHeight(m_width / r);
    else
        SetWidth(m_height * r);
    GeometryChanged();
}

// ------------------------------------------------------------------ drawing

void TBild32::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    // Outline drawing uses the base rectangle instead of the picture.
    if (context.Outline) {
        TRechteck::DrawShape(canvas, context);
        return;
    }
    TCanvas *device = canvas.Canvas();
    if (!device)
        return;
    device->Brush().setStyle(TBrushStyle::Clear);
    if (Mode == ModeBitmap) {
        // The bitmap is drawn at QuarterTurn's whole-degree angle in [0, 360).
        const int angle = QuarterTurn(m_angle);
        const QRect destination = TPMTRotate90DIB::DestinationRect(
            canvas, angle, float(m_centerX), float(m_centerY), float(m_width), float(m_height));
        m_picture->Draw(*device, angle, destination);
        return;
    }
    // The metafile draws itself turned by the exact angle, with its centre and size in device
    // units.
    m_metaFile->Draw(*device, canvas.DeviceX(float(m_centerX)), canvas.DeviceY(float(m_centerY)),
        canvas.DeviceLength(float(m_width)), canvas.DeviceLength(float(m_height)), float(m_angle));
}

// Turns the point back by the figure's angle about the centre and tests it against the unturned
// box in device pixels, widened by one pixel at the left and top. Without a screen mapping,
// nothing is hit.
bool TBild32::HitTest(QPoint p)
{
    if (!ScreenMapping())
        return false;
    const TScaleCanvas &c = *ScreenMapping();
    const double a = -m_angle * std::numbers::pi / 180;
    const double cx = c.DeviceX(float(m_centerX));
    const double cy = c.DeviceY(float(m_centerY));
    // The point turned back about the centre.
    const double dx = p.x() - cx;
    const double dy = p.y() - cy;
    const double x = cx + dx * std::cos(a) - dy * std::sin(a);
    const double y = cy + dx * std::sin(a) + dy * std::cos(a);
    const int left = c.DeviceX(float(GetLeft())) - 1;
    const int top = c.DeviceY(float(GetTop())) - 1;
    const int right = c.DeviceX(float(GetRight()));
    const int bottom = c.DeviceY(float(GetBottom()));
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Metafiles turn by any amount. Bitmaps turn only when the amount, in whole degrees within [0,
// 360), is a multiple of 90. Example: -90 becomes 270, and 45 is ignored.
void TBild32::RotateBy(double degrees)
{
    if (Mode == ModeMetafile) {
        TRechteck::RotateBy(degrees);
        return;
    }
    const int amount = QuarterTurn(degrees);
    if (amount % 90 != 0)
        return;
    TRechteck::RotateBy(amount);
}

// During a rotation drag, a bitmap's angle is snapped to the nearest multiple of 90 before the
// base class sees it. Examples: 100 gives 90, and 135 gives 180 because lround rounds halves away
// from zero. Other handles and metafiles pass through unchanged.
bool TBild32::TrackMoving(TRectTracker &tracker, const TTrackGeometry &g)
{
    if (Mode == ModeBitmap && g.Mode == TrackHandle::Rotation) {
        TTrackGeometry snapped = g;
        snapped.Angle = float(std::lround(g.Angle / 90.0) * 90);
        return TRechteck::TrackMoving(tracker, snapped);
    }
    return TRechteck::TrackMoving(tracker, g);
}

void TBild32::TrackFinished(TRectTracker &tracker, const TTrackGeometry &g)
{
    // Applies the same snapping as TrackMoving, so the final angle matches the feedback shown
    // during the drag.
    if (Mode == ModeBitmap && g.Mode == TrackHandle::Rotation) {
        TTrackGeometry snapped = g;
        snapped.Angle = float(std::lround(g.Angle / 90.0) * 90);
        TRechteck::TrackFinished(tracker, snapped);
        return;
    }
    TRechteck::TrackFinished(tracker, g);
}

// -------------------------------------------------------------- persistence

QByteArray TBild32::PictureBlock() const
{
    // An unparsed metafile is written back as its raw bytes, and a parsed one as its own bytes.
    if (Mode == ModeMetafile)
        return m_metaFile->IsEmpty() ? m_unreadMetafile : m_metaFile->Bytes();
    // Bitmaps are serialised by the picture object into a memory buffer.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    m_picture->SaveToStream(buffer);
    return buffer.data();
}

// Any mode other than ModeMetafile means a bitmap. Both picture objects are cleared first, so an
// empty block leaves an empty picture of the given mode.
void TBild32::SetPictureBlock(quint8 mode, const QByteArray &block)
{
    Mode = mode == ModeMetafile ? ModeMetafile : ModeBitmap;
    m_metaFile->Clear();
    m_picture->Clear();
    m_unreadMetafile.clear();
    if (block.isEmpty())
        return;
    if (Mode == ModeBitmap) {
        // QBuffer takes a non-const QByteArray pointer, so the block is copied.
        QByteArray copy = block;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        m_picture->LoadFromStream(buffer);
        return;
    }
    // Bytes that fail to parse are kept raw so they survive a save.
    if (!LoadMetafileBytes(block))
        m_unreadMetafile = block;
}

// The record holds the base fields, then the mode as an integer, a 32-bit length, and the block
// bytes.
void TBild32::WriteData(TypedValueWriter &filer) const
{
    TRechteck::WriteData(filer);
    filer.WriteInteger(Mode);
    const QByteArray block = PictureBlock();
    filer.WriteLongint(qint32(block.size()));
    filer.WriteStream(block);
}

void TBild32::ReadData(TypedValueReader &filer)
{
    TRechteck::ReadData(filer);
    // A stored 0 is read as metafile and any other value as bitmap.
    const qint32 mode = filer.ReadInteger();
    const qint32 size = filer.ReadLongint();
    SetPictureBlock(mode == 0 ? ModeMetafile : ModeBitmap, filer.ReadStream(size));
    // GeometryChanged runs after the picture is loaded.
    GeometryChanged();
}

void TBild32::WriteToStream(QIODevice &stream) const
{
    // The snapshot holds the box, one mode byte, and the block.
    WriteBoxSnapshot(stream);
    StreamWriteByte(stream, Mode);
    StreamWriteBlock(stream, PictureBlock());
}

void TBild32::ReadFromStream(QIODevice &stream)
{
    ReadBoxSnapshot(stream);
    // The byte goes to SetPictureBlock unchanged, which treats anything other than ModeMetafile as
    // a bitmap.
    const quint8 mode = StreamReadByte(stream);
    SetPictureBlock(mode, StreamReadBlock(stream));
}

// For a source that is not a TBild32, only the base geometry is copied. Otherwise the picture
// object of the other kind is cleared, and the raw unread block is copied along.
void TBild32::Assign(const TFigure &source)
{
    TRechteck::Assign(source);
    const auto *other = dynamic_cast<const TBild32 *>(&source);
    if (!other)
        return;
    Mode = other->Mode;
    m_unreadMetafile = other->m_unreadMetafile;
    if (Mode == ModeBitmap) {
        m_metaFile->Clear();
        m_picture->Assign(*other->m_picture);
    } else {
        m_picture->Clear();
        m_metaFile->Assign(*other->m_metaFile);
    }
}

// --------------------------------------------------------------------- TBild

TBild::TBild(FigureHost *document)
    : TRechteck(document, fkBild)
{ }

// Has the same layout as TBild32's record, with the kind going to PictureKind and the bytes kept
// undecoded.
void TBild::ReadData(TypedValueReader &filer)
{
    TRechteck::ReadData(filer);
    PictureKind = filer.ReadInteger();
    const qint32 size = filer.ReadLongint();
    PictureBytes = filer.ReadStream(size);
}

void TBild::WriteData(TypedValueWriter &filer) const
{
    TRechteck::WriteData(filer);
    filer.WriteInteger(PictureKind);
    filer.WriteLongint(qint32(PictureBytes.size()));
    filer.WriteStream(PictureBytes);
}

// Figures that are not a TBild are returned as they are. The geometry is copied field by field.
// Kind 0 bytes are loaded as a metafile, and any other kind is decoded as BMP and converted to 24
// bits. A failed decode leaves the bitmap empty.
std::unique_ptr<TFigure> UpgradeBild(std::unique_ptr<TFigure> old)
{
    auto *bild = dynamic_cast<TBild *>(old.get());
    if (!bild)
        return old;
    auto picture = std::make_unique<TBild32>(bild->Host());
    picture->SetCenterX(bild->CenterX());
    picture->SetCenterY(bild->CenterY());
    picture->SetWidth(bild->Width());
    picture->SetHeight(bild->Height());
    picture->SetAngle(bild->Angle());
    if (bild->PictureKind == 0) {
        // SetPictureBlock parses again and, when that fails, keeps the bytes in m_unreadMetafile
        // so they are saved back.
        if (!picture->LoadMetafileBytes(bild->PictureBytes))
            picture->SetPictureBlock(TBild32::ModeMetafile, bild->PictureBytes);
    } else {
        picture->Mode = TBild32::ModeBitmap;
        QByteArray bytes = bild->PictureBytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const PackedDib dib = PictureDecoder().Decode(buffer, "bmp");
        // Conversion is skipped when decoding gives a null result.
        const PackedDib full = dib.isNull() ? dib : DibOperations::converted(dib, 24);
        if (!full.isNull())
            picture->Picture().TakeDIB(full);
    }
    picture->GeometryChanged();
    return picture;
}
