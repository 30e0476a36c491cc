#pragma once

#include "barcode/NZBarcode.h"
#include "figures/Rechteck.h"


#include <memory>

class QWidget;
class TSuchTabelle;

// The barcode figure (kind 15): a box holding one linear or two-dimensional
// barcode. The symbol is laid out in whole dots of the device it is printed
// on; the screen and previews lay it out for the current printer, so the
// screen shows the printed size. The figure draws nothing of its own box.
// Its data may hold placeholders ({lfdNr}, {Datum}, a field's {name}), which
// are expanded for every label drawn, as text figures do.
class TBarcode : public TRechteck
{
public:
    explicit TBarcode(FigureHost *document);
    ~TBarcode() override;

    TNZBarcode &Barcode() const { return *m_barcode; }

    void GeometryChanged() override;
    QRect GetScaledBounds(const TCustomScaler &scaler) const override;
    void Invalidate() override;
    bool HitTest(QPoint p) override;

    // The box's own pen and fill are not drawn.
    bool SetPenColor(TColor) override { return false; }
    bool SetPenWidth(float) override { return false; }
    bool SetPenStyle(int) override { return false; }
    bool SetFillColor(TColor) override { return false; }
    bool SetFillStyle(int) override { return false; }
    bool SetFill(const TFillData &) override { return false; }

    void WriteData(TypedValueWriter &filer) const override;
    void ReadData(TypedValueReader &filer) override;
    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    QString ClassName() const override { return QStringLiteral("TBarcode"); }
    void Assign(const TFigure &source) override;

    // "Barcode bearbeiten"; on OK the settings are taken and the figure
    // wraps its symbol.
    bool EditProperties() override;
    bool EditProperties(QWidget *parent);
    // The box becomes the unturned symbol's size (with its quiet zones).
    void WrapSymbol();

    // |data| as drawn with |table|: the design's fields by name (a field's
    // value may hold placeholders itself), then the entries of |table|;
    // unknown names stay as written. Null |table|: the fields only.
    QString ExpandedData(const QString &data, const TSuchTabelle *table) const;
    // The data for one drawing: expanded as text figures expand theirs
    // (on the screen and in print, not in exports).
    QString DataFor(const DrawContext &context) const;

    // The resolution the symbol is laid out in on |canvas|: a printer's own,
    // that of a fine surface (exports, page bitmaps), else the current
    // printer's.
    static int DotsPerInchFor(const TScaleCanvas &canvas);

protected:
    // The symbol, laid out for the current printer on the screen and for the
    // surface's own resolution elsewhere; in outline mode the box.
    void DrawShape(TScaleCanvas &canvas, const DrawContext &context) override;

private:

    std::unique_ptr<TNZBarcode> m_barcode;
};
