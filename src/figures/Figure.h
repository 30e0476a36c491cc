#pragma once

#include "figures/DrawContext.h"
#include "figures/FigureKind.h"
#include "platform/Color.h"

#include <QRect>
#include <QString>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

class FigureHost;
class QIODevice;
class QSettings;
class TCustomScaler;
class TCustomTracker;
class TFillData;
class TPYWindow;
class TRegionScaleCanvas;
class TScaleCanvas;
class TypedValueReader;
class TypedValueWriter;

// The values the position dialog shows and returns.
struct TPositionValues
{
    double CenterX = 0;
    double CenterY = 0;
    double Width = 0;
    double Height = 0;
    double Angle = 0;
};

// A figure's font as the font dialog shows it. Style: bold 1, italic 2,
// underline 4.
struct TFigureFont
{
    QString Name = QStringLiteral("Arial");
    int Size = 12;
    int Style = 0;
    TColor Color = 0;
};

// Text alignment: horizontal left 0, centre 1, right 2, justified 3;
// vertical top 0, middle 1, bottom 2.
struct TTextAlignment
{
    int Horizontal = 0;
    int Vertical = 0;
};

// Everything placed on a label: a box (centre and size in millimetres) turned
// by an angle (degrees, clockwise, kept in [0, 360)) about its centre, its
// selection state and its tracker. The design document, the design window,
// the printer, the file format and undo treat every figure alike through the
// virtual operations below. A property setter (pen, fill, font) answers
// whether the figure supports the property.
class TFigure
{
public:
    virtual ~TFigure();
    TFigure(const TFigure &) = delete;
    TFigure &operator=(const TFigure &) = delete;

    FigureHost *Host() const { return m_document; }
    // The host's screen mapping, or null without a host or view.
    const TScaleCanvas *ScreenMapping() const;
    TCustomTracker *Tracker() const { return m_tracker.get(); }
    quint8 Kind() const { return m_kind; }
    bool Selected() const { return m_selected; }

    double CenterX() const { return m_centerX; }
    double CenterY() const { return m_centerY; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    double Angle() const { return m_angle; }
    double Reserved1 = 0;
    double Reserved2 = 0;

    // --- geometry ---------------------------------------------------------
    virtual void CreateTracker() = 0;
    virtual void UpdateTracker() { }
    // Rebuilds derived data after any change of geometry.
    virtual void GeometryChanged() = 0;
    virtual void SetCenterX(double value);
    virtual void SetCenterY(double value);
    // A value not greater than 0 becomes 0.
    virtual void SetHeight(double value);
    // A negative value becomes 0.
    virtual void SetWidth(double value);
    // Normalised into [0, 360).
    virtual void SetAngle(double value);
    double GetLeft() const { return m_centerX - m_width / 2; }
    double GetTop() const { return m_centerY - m_height / 2; }
    double GetRight() const { return m_centerX + m_width / 2; }
    double GetBottom() const { return m_centerY + m_height / 2; }
    void SetLeft(double value) { SetCenterX(value + m_width / 2); }
    void SetTop(double value) { SetCenterY(value + m_height / 2); }
    void SetRight(double value) { SetCenterX(value - m_width / 2); }
    void SetBottom(double value) { SetCenterY(value - m_height / 2); }

    // Start of an interactive change: opens the undo step and saves the
    // geometry (wired to the tracker's drag start).
    virtual void BeginTrack();
    virtual QRect GetDeviceBounds() const;
    virtual QRect GetInvalidateRect() const;
    // Sets the figure from a rectangle dragged with the mouse (pixels).
    virtual void SetFromDeviceRect(int x1, int y1, int x2, int y2) = 0;
    virtual void MoveByPixels(QPoint newPoint, QPoint oldPoint) = 0;
    virtual void Invalidate();

    // --- drawing ------------------------------------------------------------
    // The one drawing path of every target. Unless the context asks for an
    // outline: nothing when the figure's cull bounds miss the target's area
    // (the visible rectangle on the screen, the clip rectangle on export and
    // plain canvases; the printer draws everything), then the label clip of
    // the figure's centre (screen) or the figure-in-label test (printer,
    // plain) unless a group chose the clip; then DrawShape, and the pen is 1
    // pixel wide again. In outline mode DrawShape alone.
    void Draw(TScaleCanvas &canvas, const DrawContext &context);
    // Draw in the context DrawContext::For gives |target| for this figure's
    // host.
    void Draw(TScaleCanvas &canvas, DrawTarget target);
    virtual bool HitTest(QPoint p) = 0;
    // Bounds in device pixels on |scaler|, right and bottom exclusive.
    virtual QRect GetScaledBounds(const TCustomScaler &scaler) const { return QRect(0, 0, 0, 0); }

    // --- selection ------------------------------------------------------------
    virtual void SetSelected(bool value);
    virtual void Select();
    virtual void Deselect();
    virtual void PaintTracker();
    // Tells the host the figure's drawing changed.
    virtual void Refresh();

    // --- persistence --------------------------------------------------------
    // The class's tag, then WriteData.
    virtual void SaveToFiler(TypedValueWriter &filer) const;
    virtual void WriteData(TypedValueWriter &filer) const;
    virtual void ReadData(TypedValueReader &filer);
    // Class name and rounded box into |section| of a template INI file.
    virtual void WriteTemplateInfo(QSettings &ini, const QString &section) const;
    // Snapshots for undo and group drags: the figure's record (WriteData
    // into the stream, ReadData back), so a kind lists its fields once. A
    // kind overrides them only to keep something out of a drag's snapshot or
    // something in place (a group's children), composing the base part with
    // TRechteck::WriteBoxSnapshot.
    virtual void WriteToStream(QIODevice &stream) const;
    virtual void ReadFromStream(QIODevice &stream);
    // The registered class name ("TRechteck"), for templates.
    virtual QString ClassName() const { return QStringLiteral("TFigure"); }

    // --- the position dialog --------------------------------------------------
    // Shows "Element Position"; false when cancelled.
    virtual bool EditPosition();
    // Applies values the user confirmed in the position dialog.
    virtual void ApplyPosition(const TPositionValues &values);
    // The magnitude the entered values are clamped to: 1000, box figures 5000.
    virtual double PositionLimit() const { return 1000; }
    virtual bool AngleEditable() const { return true; }

    // --- properties (true when the figure supports them) ----------------------
    virtual bool SetPenColor(TColor color) { return false; }
    virtual bool SetPenWidth(float widthMM) { return false; }
    virtual bool SetPenStyle(int style) { return false; }
    virtual bool SetFillColor(TColor color) { return false; }
    virtual bool SetFillStyle(int style) { return false; }
    virtual bool SetFontName(const QString &name) { return false; }
    virtual bool SetFontSize(int points) { return false; }
    virtual bool SetFontStyle(int styleSet) { return false; }
    virtual bool SetFill(const TFillData &fill) { return false; }
    virtual bool SetFontColor(TColor color) { return false; }
    virtual bool SetTextAlign(int horizontal, int vertical) { return false; }

    // --- commands -------------------------------------------------------------
    virtual void MoveBy(double dx, double dy);
    virtual void RotateBy(double degrees);
    virtual void ResizeBy(double dw, double dh);
    // A copy of the same class that belongs to |host| (another design), or
    // to this figure's own for Clone(): the registry makes the figure and
    // Assign copies the values, so a kind writes no Clone of its own. Null
    // for a class the registry does not know.
    std::unique_ptr<TFigure> Clone() const { return CloneFor(Host()); }
    std::unique_ptr<TFigure> CloneFor(FigureHost *host) const;
    // Takes |source|'s values: each class copies its own fields after its
    // parent's. Not through the record, which keeps some values only
    // approximately (a bitmap fill without its alpha, text beyond the file's
    // code page) and would encode a picture again for every copy.
    virtual void Assign(const TFigure &source);
    // False for figures that only turn by quarters (pictures holding a
    // bitmap, groups holding such figures).
    virtual bool TurnsFreely() const { return true; }

    // --- the figure's own dialogs (false: none, or cancelled) ------------------
    // The text dialog of figures with editable text.
    virtual bool EditText() { return false; }
    // The properties dialog (word art, barcode, listings, track table).
    virtual bool EditProperties() { return false; }
    // The field dialog of a field text.
    virtual bool EditField() { return false; }

    // --- presets of the design's dialogs ---------------------------------------
    // The font of figures that keep one; nothing for others.
    virtual std::optional<TFigureFont> CurrentFont() const { return std::nullopt; }
    virtual std::optional<TTextAlignment> CurrentTextAlign() const { return std::nullopt; }

    // --- field texts ----------------------------------------------------------------
    // The id of the design field a field text shows; empty for other figures.
    virtual QString FieldId() const { return QString(); }
    // False for figures that show no field.
    virtual bool SetFieldId(const QString &id) { return false; }

    // --- visible extent (alignment tools) ---------------------------------------
    // The drawn size in mm, measured on the shared measuring canvas.
    double VisibleWidth() const;
    double VisibleHeight() const;
    double GetVisibleLeft() const { return m_centerX - VisibleWidth() / 2; }
    double GetVisibleRight() const { return m_centerX + VisibleWidth() / 2; }
    double GetVisibleTop() const { return m_centerY - VisibleHeight() / 2; }
    double GetVisibleBottom() const { return m_centerY + VisibleHeight() / 2; }
    void SetVisibleLeft(double value) { SetCenterX(value + VisibleWidth() / 2); }
    void SetVisibleRight(double value) { SetCenterX(value - VisibleWidth() / 2); }
    void SetVisibleTop(double value) { SetCenterY(value + VisibleHeight() / 2); }
    void SetVisibleBottom(double value) { SetCenterY(value - VisibleHeight() / 2); }

    // Geometry at the start of an interactive change.
    float SavedX = 0;
    float SavedY = 0;
    float SavedWidth = 0;
    float SavedHeight = 0;
    float SavedAngle = 0;
    QRect SavedBounds;

protected:
    TFigure(FigureHost *document, quint8 kind);

    void SetTracker(std::unique_ptr<TCustomTracker> tracker);
    // The view a tracker is created on (null without one).
    TPYWindow *TrackerView() const;
    // Reports r (pixels, edges as QRect holds them) changed to the host.
    void InvalidateDeviceRect(const QRect &r) const;
    // The figure's own drawing on |canvas| (which has a device context), for
    // every target: the differences between targets are branches on
    // |context| here. In outline mode only the outline, with the canvas's
    // pen and brush.
    virtual void DrawShape(TScaleCanvas &canvas, const DrawContext &context) = 0;
    // The device area Draw culls against the target: GetScaledBounds; figures
    // drawing beyond their box (a pen) grow it.
    virtual QRect CullBounds(const TCustomScaler &scaler) const { return GetScaledBounds(scaler); }

    double m_centerX = 0;
    double m_centerY = 0;
    double m_width = 0;
    double m_height = 0;
    double m_angle = 0;

private:
    FigureHost *m_document = nullptr;
    std::unique_ptr<TCustomTracker> m_tracker;
    quint8 m_kind = fkFigure;
    bool m_selected = false;
};

// Draws |figure| on the printer canvas in |context|; with QuarterTurn set the
// figure is drawn turned by a quarter and put back afterwards, also when
// drawing fails.
void PrintFigure(TFigure &figure, TRegionScaleCanvas &canvas, const DrawContext &context);

// A pixel rectangle from Windows-style edges: right and bottom exclusive.
// Device coordinates reach +-2^30, so the extent of a huge figure can exceed
// an int; it is held at the largest one instead of wrapping round.
inline QRect RectFromEdges(int left, int top, int right, int bottom)
{
    const auto extent = [](int from, int to) {
        return int(std::clamp<qint64>(qint64(to) - from, std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max()));
    };
    return QRect(left, top, extent(left, right), extent(top, bottom));
}
