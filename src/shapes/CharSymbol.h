#pragma once

#include "core/PixPos.h"
#include "figures/Rechteck.h"
#include "text/Kontur.h"
#include "text/PolyPolygonData.h"
#include "text/RenderMan.h"

#include <functional>

// Kind 17: one glyph of a symbol font kept as a contour list normalised into
// the unit square, rendered into the figure's box (stretched to it, turned
// with it) and filled even-odd, so the glyph's holes stay open. Stored as the
// rectangle's data followed by the raw contour list.
class TCharSymbol : public TRechteck
{
public:
    explicit TCharSymbol(FigureHost *document);

    const TKonturList &Contours() const { return m_contours; }
    // Replaces the contours (normalised to the unit square by the caller).
    void SetContours(const TKonturList &contours);

    // Shows the "Symbol" dialog through ChooseSymbolHook. Cancel leaves the
    // figure unchanged and answers false. On OK the contours are replaced;
    // a figure that had none before is fitted to the glyph's aspect ratio
    // (width / height) inside its box.
    bool ChooseSymbol();
    // Applies a choice as ChooseSymbol does (the dialog's result).
    void ApplySymbol(const TKonturList &contours, double aspect);
    // The dialog; set by the program (RegisterShapeFigureKinds). Returns
    // false when cancelled.
    static inline std::function<bool(TKonturList &contours, double &aspect)> ChooseSymbolHook;

    QRect GetScaledBounds(const TCustomScaler &scaler) const override;
    bool HitTest(QPoint p) override;
    bool EditProperties() override { return ChooseSymbol(); }

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TCharSymbol"); }
    void Assign(const TFigure &source) override;

    // The rendered polygons for |scaler| (rendered again when the frame
    // changed).
    const TPolyPolygonData &PolygonsFor(const TCustomScaler &scaler) const;

protected:
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;

private:
    void SyncToScreen() const;

    TKonturList m_contours;
    mutable TPixPos m_pixelFrame;
    mutable TPolyPolygonData m_polygons;
    mutable TRenderMan m_renderer;
    mutable bool m_contoursChanged = true;
};
