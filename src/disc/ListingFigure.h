#pragma once

#include "figures/Rechteck.h"
#include "platform/Font.h"

// What both directory listings share: a turned box with a font whose
// content is drawn with the box's pen and no fill, framed on the screen by
// a dotted silver line and hit anywhere inside the box.
class TListingFigure : public TRechteck
{
public:
    // The font at zoom 1; size in points.
    TFont Font;

    bool HitTest(QPoint p) override;

    bool SetFillColor(TColor) override { return false; }
    bool SetFillStyle(int) override { return false; }
    bool SetFill(const TFillData &) override { return false; }
    bool SetFontName(const QString &name) override;
    bool SetFontSize(int points) override;
    bool SetFontStyle(int styleSet) override;
    // -1 leaves the colour.
    bool SetFontColor(TColor color) override;
    std::optional<TFigureFont> CurrentFont() const override;

    void Assign(const TFigure &source) override;

protected:
    TListingFigure(FigureHost *document, quint8 kind, int fontPoints);

    // The box's outline in outline mode; otherwise the screen's frame, then
    // the pen and font go on the canvas and DrawListing draws.
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;
    virtual void DrawListing(TScaleCanvas &canvas) = 0;

    // The font as the figure records hold it: name, size, colour, four
    // style flags.
    void WriteFont(TypedValueWriter &filer) const;
    void ReadFont(TypedValueReader &filer);
    void WriteFont(QIODevice &stream) const;
    void ReadFont(QIODevice &stream);

private:
    void FontChanged();
};
