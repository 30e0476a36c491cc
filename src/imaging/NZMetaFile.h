#pragma once

#include "core/Matrix3.h"
#include "platform/LocalizedError.h"
#include "platform/Canvas.h"

#include <QByteArray>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QIODevice;

// A metafile that cannot be taken: wrong placeable key or checksum, no
// enhanced-metafile signature, no metafile on the clipboard, a handle given
// to the wrong player. The picture figure turns it into its own message.
class MetafileError : public LocalizedError
{
public:
    using LocalizedError::LocalizedError;
};

// The texts of the four metafile errors.
namespace MetafileErrors {
QString WrongWmf(); // "falsches WMF Format"
QString WrongEmf(); // "falsches EMF Format"
QString NoClipboardMetafile(); // "kein MetaFile in der Zwischenablage"
QString WmfHandle(); // "TNZWMF.SetMetaFileHandle: nur EMF Handles können zugewiesen werden"
} // namespace MetafileErrors

// Bounds-checked little-endian reads from one record or one file. Nothing
// outside the bytes is ever read: a value that does not fit reads as 0 and
// Fits() tells the caller before it relies on it.
class MetaBytes
{
public:
    MetaBytes() = default;
    MetaBytes(const char *data, qint64 size)
        : m_data(reinterpret_cast<const uchar *>(data))
        , m_size(size < 0 ? 0 : size)
    { }

    qint64 Size() const { return m_size; }
    bool Fits(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }
    quint8 U8(qint64 at) const { return Fits(at, 1) ? m_data[at] : 0; }
    quint16 U16(qint64 at) const { return Fits(at, 2) ? quint16(m_data[at] | (m_data[at + 1] << 8)) : 0; }
    qint16 I16(qint64 at) const { return qint16(U16(at)); }
    quint32 U32(qint64 at) const
    {
        return Fits(at, 4) ? quint32(m_data[at]) | (quint32(m_data[at + 1]) << 8)
                | (quint32(m_data[at + 2]) << 16) | (quint32(m_data[at + 3]) << 24)
                           : 0;
    }
    qint32 I32(qint64 at) const { return qint32(U32(at)); }
    float F32(qint64 at) const;
    const char *At(qint64 offset) const { return reinterpret_cast<const char *>(m_data + offset); }
    // The bytes [offset, offset + length), or an empty view when they do not fit.
    MetaBytes Sub(qint64 offset, qint64 length) const
    {
        return Fits(offset, length) ? MetaBytes(At(offset), length) : MetaBytes();
    }

private:
    const uchar *m_data = nullptr;
    qint64 m_size = 0;
};

// The base of the metafile players: the mapping state of a Windows device
// context (mapping mode, window and viewport, their scale factors, the
// world transform) and the matrices that take a record's logical
// coordinates through the picture's own mapping, the fit into the
// destination box and the turn about its centre. While drawing it also
// keeps what the players share: the object table, the saved states and the
// shapes built from points, so that every ellipse, arc, rectangle and text
// can be turned on a device without a world transform.
class TCustomNZMetaFile
{
public:
    TCustomNZMetaFile();
    virtual ~TCustomNZMetaFile();
    TCustomNZMetaFile(const TCustomNZMetaFile &) = delete;
    TCustomNZMetaFile &operator=(const TCustomNZMetaFile &) = delete;

    // The picture's extent in its own units; 1 without data.
    virtual int Height() const { return 1; }
    virtual int Width() const { return 1; }
    virtual bool IsEmpty() const { return true; }
    // Reads |size| bytes of a metafile from the stream's position. Throws
    // MetafileError for data of the wrong kind.
    virtual void LoadFromStream(QIODevice &stream, qint64 size);
    virtual void SaveToStream(QIODevice &stream) const;
    void LoadFromFile(const QString &fileName);
    void SaveToFile(const QString &fileName) const;
    virtual void PasteFromClipboard() { }
    // Takes over the bytes of an enhanced metafile (what a handle stands for
    // on this platform).
    virtual void SetMetaFileHandle(const QByteArray &enhancedMetafile);
    // Draws the picture centred on (cx, cy) device pixels, w x h pixels
    // large, turned by |angle| degrees clockwise about the centre. Leaves the
    // canvas's objects, state and clip as it found them.
    virtual void Draw(TCanvas &canvas, int cx, int cy, int w, int h, float angle);

    // The mapping state; public for the tests and the players' helpers.
    float Angle = 0;
    int DestLeft = 0, DestTop = 0, DestRight = 0, DestBottom = 0;
    int SourceLeft = 0, SourceTop = 0, SourceRight = 1, SourceBottom = 1;
    int GraphicsMode = 1;
    double WindowExtX = 1, WindowExtY = 1;
    double WindowOrgX = 0, WindowOrgY = 0;
    double ViewportExtX = 1, ViewportExtY = 1;
    double ViewportOrgX = 0, ViewportOrgY = 0;
    int MapMode = 8;
    float ViewportScaleX = 1, ViewportScaleY = 1;
    float WindowScaleX = 1, WindowScaleY = 1;
    TMatrix3 World = IdentityMatrix3;
    TMatrix3 LogicalMatrix = IdentityMatrix3, LogicalLengthMatrix = IdentityMatrix3;
    TMatrix3 Placement = IdentityMatrix3, PlacementUpright = IdentityMatrix3, FitMatrix = IdentityMatrix3;
    TMatrix3 PointMatrix = IdentityMatrix3, PointMatrixUpright = IdentityMatrix3,
             LengthMatrix = IdentityMatrix3;

    void Reset();
    void UpdateTransform();
    QPoint MapPoint(double x, double y) const;
    QPointF MapPointF(double x, double y) const;
    QPoint MapLength(double dx, double dy) const;

    // Device pixels per logical unit of the fixed mapping modes (2 to 6)
    // across and down; the reference device of the picture decides them.
    double FixedUnitX = 1, FixedUnitY = 1;
    // Whether the world transform takes part in the mapping of lengths
    // (pen widths, font heights) as well as of points.
    bool WorldScalesLengths = false;

protected:
    // One entry of the object table.
    struct MetaObject
    {
        enum class Kind { Pen, Brush, Font, Region, Palette, Other };
        Kind kind = Kind::Other;
        TPen pen;
        TBrush brush;
        TFont font;
        Region region;

        static MetaObject FromPen(TPen pen);
        static MetaObject FromBrush(TBrush brush);
        static MetaObject FromFont(TFont font);
    };

    // What save-DC keeps of the device context.
    struct DeviceState
    {
        TPen pen;
        TBrush brush;
        TFont font;
        TColor textColor = clBlack;
        unsigned textAlign = 0;
        TBackgroundMode bkMode = TBackgroundMode::Transparent;
        TColor bkColor = clWhite;
        TFillMode fillMode = TFillMode::Alternate;
        std::optional<Region> clip;
        int stretchMode = 0;
        int mapMode = 8;
        QPointF windowOrg, windowExt, viewportOrg, viewportExt;
        TMatrix3 world = IdentityMatrix3;
    };

    // Resets the mapping and places the picture centred on (cx, cy), w x h
    // device pixels large, turned by |angle| degrees: what Draw starts with.
    void PlaceAt(int cx, int cy, int w, int h, float angle);

    // --- playback, valid between BeginPlayback and EndPlayback ---------------
    void BeginPlayback(TCanvas &canvas);
    void EndPlayback();
    // Runs |records| between BeginPlayback and EndPlayback; the canvas is
    // put back when a record throws as well.
    template <typename Records>
    void Playback(TCanvas &canvas, Records records)
    {
        BeginPlayback(canvas);
        try {
            records();
        } catch (...) {
            EndPlayback();
            throw;
        }
        EndPlayback();
    }
    TCanvas &Canvas() { return *m_canvas; }

    // What the records of both formats do, given their decoded values. The
    // players only read their own field widths and orders.
    void SetMapMode(quint32 mode);
    void SetWindowOrigin(double x, double y);
    void SetViewportOrigin(double x, double y);
    void OffsetWindowOrigin(double dx, double dy);
    void OffsetViewportOrigin(double dx, double dy);
    // An extent with a zero side, or a scale with a zero numerator or
    // denominator, is ignored: the mapping would divide by zero or collapse.
    void SetWindowExtent(double x, double y);
    void SetViewportExtent(double x, double y);
    void ScaleWindowExtent(double xNum, double xDenom, double yNum, double yDenom);
    void ScaleViewportExtent(double xNum, double xDenom, double yNum, double yDenom);

    // Device-context values as both formats code them.
    void SetBackgroundMode(quint32 mode); // 2 opaque, anything else transparent
    void SetFillMode(quint32 mode); // 2 winding, anything else alternate
    void SetMixMode(quint32 rop2);
    void SetStretchMode(quint32 mode);
    void SetTextAlignment(quint32 align);
    void SetTextColor(quint32 color);
    void SetBackgroundColor(quint32 color);

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void FloodFill(double x, double y, quint32 color, bool surface);

    std::map<int, MetaObject> m_objects;
    // Slots below m_objectCapacity are the table; the players decide how it grows.
    int m_objectCapacity = 0;
    void PutObject(int index, MetaObject object);
    void DeleteObject(int index);
    void SelectObject(int index);
    void SelectStockObject(int stock);

    void SaveDC();
    // Negative: relative to the top; positive: the absolute save level.
    void RestoreDC(int which);

    TColor m_textColor = clBlack;
    int m_stretchMode = 0;
    std::optional<Region> m_clip; // the picture's own clip, device pixels
    void ApplyClip();
    // Combines the picture's clip with the polygon of a logical rectangle.
    void ClipToRect(double left, double top, double right, double bottom, bool exclude);
    void ClipToRegion(const Region &region, TRegionCombine how);
    // Moves the picture's clip by a logical distance.
    void OffsetClip(double dx, double dy);
    // A region of logical rectangles mapped to the device.
    Region RectsRegion(const std::vector<QRectF> &rects) const;
    // The canvas's device rectangle in device pixels; null without a canvas.
    QRect DeviceBounds() const;

    // Pens and fonts mapped to the device.
    TPen MakePen(int style, double width, TColor color) const;
    TBrush MakeBrush(int style, TColor color, int hatch) const;
    // A brush of a DIB pattern; black when the pattern is missing or too large.
    static TBrush MakePatternBrush(const QImage &pattern);
    // |height| and |width| logical; escapement and orientation in tenths.
    TFont MakeFont(const QString &name, double height, double width, int escapement, int orientation,
        int weight, bool italic, bool underline, bool strikeOut, bool wide);

    // Shapes in logical coordinates, drawn through the point matrix.
    void DrawEllipse(double left, double top, double right, double bottom);
    void DrawRectangle(double left, double top, double right, double bottom);
    void DrawRoundRect(double left, double top, double right, double bottom, double cornerW, double cornerH);
    enum class ArcKind { Arc, Chord, Pie, ArcTo };
    void DrawArc(ArcKind kind, double left, double top, double right, double bottom, double x1, double y1,
        double x2, double y2);
    void DrawPolygon(const std::vector<QPoint> &points);
    void DrawPolyline(const std::vector<QPoint> &points);
    // Lines from the pen position through the device points, which leave
    // the pen at the last one; inside a path they continue its figure.
    void DrawPolylineTo(std::vector<QPoint> points);
    void DrawText(double x, double y, const QString &text, unsigned options, const QRect &rect,
        const std::vector<int> &advances);
    // Draws |image| into the device rectangle; false when the turn does not
    // allow it.
    void DrawImage(const QRect &target, const QImage &image, const QRect &source);
    // The device rectangle of a logical corner and size: negative sizes
    // stay negative, so that a picture drawn into it is mirrored.
    QRect MapRect(double x, double y, double w, double h) const;
    // The device box of a text record's opaque or clipping rectangle.
    QRect MapTextBox(double left, double top, double right, double bottom) const;
    // Device advances of |count| characters; |logical(i)| reads the i-th.
    template <typename Read>
    std::vector<int> MapAdvances(qint64 count, Read logical) const
    {
        std::vector<int> advances;
        advances.reserve(std::size_t(count));
        for (qint64 i = 0; i < count; ++i)
            advances.push_back(MapLength(logical(i), 0).x());
        return advances;
    }
    // A device point of the logical arc: flattened points of the ellipse.
    std::vector<QPoint> ArcPoints(double cx, double cy, double rx, double ry, double from, double sweep) const;
    // The turn of the destination is a multiple of 360 degrees.
    bool Upright() const;
    // The largest pen width or font height the destination can justify.
    int MaxDeviceLength() const;

    // Bytes of the data stream that the players may allocate from; set by
    // the players to the size of their data.
    qint64 m_dataSize = 0;

private:
    TCanvas *m_canvas = nullptr;
    // The canvas as the caller left it.
    struct CallerState
    {
        TPen pen;
        TBrush brush;
        TFont font;
        unsigned textAlign = 0;
        TBackgroundMode bkMode = TBackgroundMode::FromBrush;
        TColor bkColor = clWhite;
        TFillMode fillMode = TFillMode::Alternate;
        QPoint origin;
        QPoint position;
        bool hadClip = false;
        Region clip;
    } m_caller;
    std::vector<DeviceState> m_saved;
    DeviceState CurrentState() const;
    void ApplyState(const DeviceState &state);
};

// The picture of a metafile figure: holds a standard-metafile or an
// enhanced-metafile player, chosen by the data, or nothing.
class TNZMetaFile
{
public:
    TNZMetaFile();
    ~TNZMetaFile();
    TNZMetaFile(const TNZMetaFile &) = delete;
    TNZMetaFile &operator=(const TNZMetaFile &) = delete;
    TNZMetaFile(TNZMetaFile &&) noexcept = default;
    TNZMetaFile &operator=(TNZMetaFile &&) noexcept = default;

    int Height() const;
    int Width() const;
    bool IsEmpty() const;
    // The picture's size in millimetres as its file gives it (placeable
    // bounds with their units per inch, or the enhanced frame); an empty
    // size when it is not known.
    QSizeF SizeMM() const;
    // Enhanced when more than 100 bytes remain and they begin with an
    // enhanced-metafile header; a standard metafile otherwise. Throws
    // MetafileError; the holder then keeps an empty player.
    void LoadFromStream(QIODevice &stream, qint64 size);
    void LoadFromBytes(const QByteArray &bytes);
    void LoadFromFile(const QString &fileName);
    void SaveToStream(QIODevice &stream) const;
    void SaveToFile(const QString &fileName) const;
    QByteArray Bytes() const;
    void PasteFromClipboard();
    void SetMetaFileHandle(const QByteArray &enhancedMetafile);
    void Assign(const TNZMetaFile &other);
    void Draw(TCanvas &canvas, int cx, int cy, int w, int h, float angle);
    void Clear();
    TCustomNZMetaFile *Player() const { return m_player.get(); }
    bool IsEnhanced() const;

private:
    std::unique_ptr<TCustomNZMetaFile> m_player;
};
