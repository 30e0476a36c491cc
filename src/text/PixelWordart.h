#pragma once

#include "figures/ShapeHandles.h"
#include "platform/Font.h"
#include "text/Kontur.h"
#include "text/PolyPolygonData.h"
#include "text/RenderMan.h"
#include "text/WordartTransform.h"

#include <QRect>
#include <QStringList>

#include <memory>

class QWidget;
class TCanvas;
class TFillData;

// Lines of text turned into glyph outlines and bent by a word-art effect into
// a frame in device pixels (centre, size, angle). Converting the text is the
// expensive step and happens only after a change of text, font, vertical
// layout or - for several lines, or vertical text - alignment or spacing;
// a new frame or new handles only render the outlines again.
class TPixelWordart
{
public:
    TPixelWordart();
    ~TPixelWordart();
    TPixelWordart(const TPixelWordart &) = delete;
    TPixelWordart &operator=(const TPixelWordart &) = delete;

    // --- the frame (device pixels; each marks for rendering only on change) ----
    int CenterX() const { return m_centerX; }
    int CenterY() const { return m_centerY; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    float Angle() const { return m_angle; }
    void SetCenterX(int value);
    void SetCenterY(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    void SetAngle(float value);
    void SetFrame(int centerX, int centerY, int width, int height, float angle);

    // --- the text ------------------------------------------------------------------
    const QStringList &Lines() const { return m_lines; }
    void SetLines(const QStringList &lines);
    const TFont &Font() const { return m_font; }
    // Copies every attribute.
    void SetFont(const TFont &font);
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool value);
    // 0 left, 1 right, 2 centred.
    quint8 Alignment() const { return m_alignment; }
    void SetAlignment(quint8 value);
    float LineSpacing() const { return m_lineSpacing; }
    // Clamped to [kMinLineSpacing, kMaxLineSpacing]; not a number gives 1.
    void SetLineSpacing(float value);
    static constexpr float kMinLineSpacing = 0.1f;
    static constexpr float kMaxLineSpacing = 10.0f;

    // --- the effect ------------------------------------------------------------
    const QString &EffectName() const { return m_effectName; }
    // A new name replaces the effect by the factory's (an unknown name gives
    // the identity) with its default handles; the same name keeps the
    // dragged handles.
    void SetEffect(const QString &name);
    TWordartTransform &Transform() const { return *m_transform; }
    const TShapeHandleBlock &GetHandles() const { return m_transform->GetHandles(); }
    // Takes the values of a stored or dragged block: the effect keeps its own
    // handle count, kinds and ranges and each value is held inside its range,
    // so a damaged block cannot throw the curves out of the square.
    void SetHandles(const TShapeHandleBlock &block);
    void SetHandle(int index, const TShapeHandle &handle);

    // --- results (rebuilt first when dirty) ----------------------------------------
    // Bounds of the rendered polygons, right and bottom inclusive.
    QRect GetBounds();
    // The bounds of the envelope last drawn (right and bottom inclusive).
    QRect EnvelopeBounds() const { return m_envelopeBounds; }
    const TPolyPolygonData &Polygons();
    const TKonturList &Contours();

    // Paints the letters with |fill| (even-odd, so holes stay open), then
    // outlines them with the canvas's pen.
    void Fill(TCanvas &canvas, TFillData &fill);
    // The letters' outlines with the canvas's pen, brush cleared.
    void DrawOutline(TCanvas &canvas);
    // The bent unit square as polylines with the canvas's pen.
    void DrawEnvelope(TCanvas &canvas);
    // The envelope's polygon set for the current frame and effect.
    TPolyPolygonData EnvelopePolygons();
    bool HitTest(int x, int y, int tolerance, bool outlineOnly);

    // Copies text, font, layout, effect and handles (not the frame).
    void Assign(const TPixelWordart &source);

    bool Dirty = true;
    bool TextDirty = true;
    // How often the text has been converted (for measuring and tests).
    int Conversions() const { return m_conversions; }

private:
    void Rebuild();
    void SetFrameValue(int &field, int value);

    TKonturList m_contours;
    TPolyPolygonData m_polygons;
    TRenderMan m_renderer;
    std::unique_ptr<TWordartTransform> m_transform;
    TFont m_font;
    QStringList m_lines;
    int m_width = 0;
    int m_centerY = 0;
    int m_centerX = 0;
    int m_height = 0;
    float m_angle = 0;
    QString m_effectName;
    quint8 m_alignment = 0;
    QRect m_bounds;
    QRect m_envelopeBounds;
    float m_lineSpacing = 1.0f;
    bool m_vertical = false;
    int m_conversions = 0;
};

// Shows "Texteffekt anpassen" for |wordart| over |parent|. On OK the word art
// takes the lines, spacing, vertical flag, font, alignment and effect chosen
// (the handles survive when the effect stayed, and are the new effect's
// defaults otherwise). False when cancelled.
bool RunWordartDialog(TPixelWordart &wordart, QWidget *parent);
