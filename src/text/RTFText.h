#pragma once

#include "figures/Rechteck.h"
#include "text/RTFDrawer.h"
#include "text/RTFEllipseDrawer.h"

#include <QRectF>

struct TRTFRun;

// The dominant character format of a rich text as the tool bar shows it.
// Style bits: bold 1, italic 2, underline 0x200.
struct TRTFProperty
{
    QString FontName = QStringLiteral("Arial");
    int Size = 12;
    int Style = 0;
    TColor Color = 0;
};

namespace RTFStyleBits {
constexpr int Bold = 1;
constexpr int Italic = 2;
constexpr int Underline = 0x200;
} // namespace RTFStyleBits

// Corner shapes of a rich text's frame.
namespace RTFFrameShape {
constexpr quint8 Square = 0;
constexpr quint8 Bevelled = 1;
constexpr quint8 Rounded = 2;
} // namespace RTFFrameShape

// Rich text laid into the figure's box less its margins, with an optional
// frame (square, bevelled or rounded corners) drawn with the rectangle's pen
// and fill.
class TRTFText : public TRechteck
{
public:
    explicit TRTFText(FigureHost *document);
    ~TRTFText() override;

    // The content; setting a different text reloads the drawer and throws
    // RTFParseException for text the reader cannot take.
    const QString &RTF() const { return m_rtf; }
    void SetRTF(const QString &rtf);

    quint8 HAlign = 1; // left 0, centre 1, right 2, justified 3
    quint8 VAlign = 1; // top 0, middle 1, bottom 2
    quint8 FrameShape = RTFFrameShape::Square;
    float CornerSize = 2; // mm
    TRTFProperty Properties;
    // The text block as last drawn on the screen, unturned, mm.
    QRectF TextRect;

    TRTFDrawer &Drawer() { return m_drawer; }

    QRect GetScaledBounds(const TCustomScaler &scaler) const override;
    bool HitTest(QPoint p) override;

    bool SetFontName(const QString &name) override;
    bool SetFontSize(int points) override;
    bool SetFontStyle(int styleSet) override;
    bool SetFontColor(TColor color) override;
    bool SetTextAlign(int horizontal, int vertical) override;
    std::optional<TFigureFont> CurrentFont() const override;
    std::optional<TTextAlignment> CurrentTextAlign() const override;
    // Replaces the content with plain text in one format.
    void SetPlainText(const QString &text, const TRTFFormat &format);

    bool EditText() override;

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    void WriteTemplateInfo(QSettings &ini, const QString &section) const override;
    QString ClassName() const override { return QStringLiteral("TRTFText"); }
    void Assign(const TFigure &source) override;

    // The frame's contour in device pixels on |scaler|, turned with the
    // figure; rounded corners are flattened into short lines.
    QList<QPoint> FrameContour(const TCustomScaler &scaler) const;

protected:
    TRTFText(FigureHost *document, quint8 kind);

    // Frame and text; on the screen also the dotted place of a frameless
    // text and the text rectangle for hit tests. In outline mode the box.
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;
    // Hit on the four edges of the box (5 pixels either side).
    bool HitEdges(QPoint p) const;
    virtual void ContentChanged();
    // Applies a change of format to every run of the content.
    bool ChangeAllFormats(const std::function<void(TRTFFormat &)> &change);
    bool HasText() const { return !m_rtf.isEmpty(); }

private:
    void DrawFrame(TScaleCanvas &canvas, const DrawContext &context);

    QString m_rtf;
    // Lays out lazily, also while bounds are asked of a const figure.
    mutable TRTFDrawer m_drawer;
};

// Rich text running along a circle of the figure's width: over the top
// (Placement 0) or along the bottom (1). The figure stays square.
class TRotateRTFText : public TRTFText
{
public:
    explicit TRotateRTFText(FigureHost *document);

    quint8 Placement = 0;
    double Kerning = 1.0;
    TRTFCircleInfo Info;

    TRTFEllipseDrawer &CircleDrawer() { return m_circleDrawer; }

    void CreateTracker() override;
    void SetFromDeviceRect(int x1, int y1, int x2, int y2) override;
    void TrackFinished(TRectTracker &tracker, const TTrackGeometry &g) override;
    void ApplyPosition(const TPositionValues &values) override;
    bool HitTest(QPoint p) override;
    bool SetPenColor(TColor) override { return false; }
    bool SetPenWidth(float) override { return false; }
    bool SetPenStyle(int) override { return false; }
    bool SetFillColor(TColor) override { return false; }
    bool SetFillStyle(int) override { return false; }
    bool SetFill(const TFillData &) override { return false; }

    bool EditText() override;

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TRotateRTFText"); }
    void Assign(const TFigure &source) override;

    // Kerning factors outside this range are taken as the nearest end.
    static constexpr double kMinKerning = 0.1;
    static constexpr double kMaxKerning = 10.0;

protected:
    // The text along the circle; on the screen also the dotted box and the
    // ring's extent for hit tests. In outline mode the box.
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;
    void ContentChanged() override;

private:
    void MakeSquare();

    TRTFEllipseDrawer m_circleDrawer;
};
