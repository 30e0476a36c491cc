#pragma once

#include "text/CircleText.h"
#include "text/Text.h"

// The circular text (kind 7): one line set along the circle inscribed in the
// figure's box, over the top or along the bottom, drawn through circular
// text. Its box is kept square.
class TRotateText : public TText
{
public:
    explicit TRotateText(FigureHost *document);
    ~TRotateText() override;

    // Where the text lay when last drawn on the screen; for hit tests.
    TCircleTextInfo ArcInfo;
    int Direction = kCircleTextTop; // 0 over the top, 1 along the bottom
    double LetterSpacing = 1.2;

    // The circular-text dialog keeps the letter spacing in this range and
    // the text to this many characters.
    static constexpr double kMinSpacing = 0.1;
    static constexpr double kMaxSpacing = 5.0;
    static constexpr int kMaxTextLength = 255;

    void CreateTracker() override;
    void SetFromDeviceRect(int x1, int y1, int x2, int y2) override;
    bool HitTest(QPoint p) override;
    bool EditText() override;
    std::optional<TTextAlignment> CurrentTextAlign() const override { return std::nullopt; }
    bool SetTextAlign(int, int) override { return false; }

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TRotateText"); }
    void Assign(const TFigure &source) override;

    // The text square: side min(width, height), centred on the centre, in
    // device pixels.
    QRect PixelSquare(const TScaleCanvas &canvas) const;

protected:
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;
};
