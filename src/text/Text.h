#pragma once

#include "figures/Rechteck.h"
#include "platform/Font.h"
#include "text/BoxText.h"

class TEinzelEtikett;
class TSuchTabelle;

// The plain box text (kind 4): a text with placeholders wrapped into the
// figure's box and turned with it, drawn through box text. Placeholders are
// replaced from the design's search table on the screen and on the printer;
// exports draw the text as written.
class TText : public TRechteck
{
public:
    explicit TText(FigureHost *document);
    ~TText() override;

    // Where the text was last drawn on the screen (device pixels, before the
    // figure's rotation).
    TBoxTextResult TextExtent;
    // The font at zoom 1; size in points.
    TFont Font;
    QString Text;
    // Text after placeholder substitution, as last drawn.
    QString ShownText;
    int HAlign = 1; // 0 left, 1 centre, 2 right, 3 justified
    int VAlign = 1; // 0 top, 1 middle, 2 bottom

    bool HitTest(QPoint p) override;

    bool SetPenColor(TColor) override { return false; }
    bool SetPenWidth(float) override { return false; }
    bool SetPenStyle(int) override { return false; }
    bool SetFontName(const QString &name) override;
    bool SetFontSize(int points) override;
    bool SetFontStyle(int styleSet) override;
    bool SetFontColor(TColor color) override;
    bool SetTextAlign(int horizontal, int vertical) override;
    std::optional<TFigureFont> CurrentFont() const override;
    std::optional<TTextAlignment> CurrentTextAlign() const override;
    bool EditText() override;

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TText"); }
    void Assign(const TFigure &source) override;

    // The design the figure belongs to, or null for a figure without one.
    TEinzelEtikett *Design() const;

protected:
    TText(FigureHost *document, quint8 kind);

    // Everything a text figure draws, on any target: the screen frames the
    // box and keeps the text's extent; placeholders are replaced from the
    // context except on exports; outlines are the box only.
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;
    // The text to draw in |context|, placeholders replaced where they are.
    QString TextFor(const DrawContext &context) const;
    // The unrotated text box in device pixels.
    QRect PixelBox(const TScaleCanvas &canvas) const;
    // A dotted pen of width 1 around the box polygon, no fill.
    void FrameBox(TScaleCanvas &canvas, TColor color) const;
    // The figure text as box text draws it (lines separated by CR LF).
    void DrawTextBox(TScaleCanvas &canvas, const QString &text, TBoxTextResult &result) const;
};

// The style set of the font dialog (bold 1, italic 2, underline 4,
// strike-out 8) and back.
int FontStyleSet(const TFont &font);
void ApplyFontStyleSet(TFont &font, int styleSet);
