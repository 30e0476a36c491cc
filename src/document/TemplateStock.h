#pragma once

#include "document/GlabelsTemplates.h"
#include "document/Wasserzeichen.h"

#include <QList>
#include <QString>

#include <optional>

class TEtikett;

// The sheet layout of a label product as the stock model holds it: one
// regular grid of equal labels on a sheet. Lengths in millimetres.
struct ProductGeometry
{
    double labelWidth = 0;
    double labelHeight = 0;
    double marginLeft = 0;
    double marginTop = 0;
    double gapX = 0;
    double gapY = 0;
    int columns = 1;
    int rows = 1;
    double sheetWidth = 0;
    double sheetHeight = 0;
    double cornerRadius = 0;
    LabelShape shape = LabelShape::Rectangle;
    double discDiameter = 0;
    double holeDiameter = 0;
};

// What became of a template: its geometry, or why it cannot be a stock (a
// language key, its %s filled with |detail|).
struct TemplateMapping
{
    std::optional<ProductGeometry> geometry;
    QString reasonKey;
    QString detail;

    bool Usable() const { return geometry.has_value(); }
    // The reason in the user's language; empty for a usable template.
    QString Reason() const;
};

namespace TemplateStock {

// Labels closer than this (mm) count as lying on the same grid line.
constexpr double GridTolerance = 0.05;

// The paper sizes every reader knows, also without paper-sizes.xml.
QList<GlabelsPaperSize> BuiltInPaperSizes();

// Maps a template (its equivalents already resolved) onto the stock model,
// with |paperSizes| looked up by id. A template whose layouts lie on one
// regular grid becomes that grid; anything the model cannot hold is refused
// with the reason.
TemplateMapping Map(const GlabelsTemplate &product, const QList<GlabelsPaperSize> &paperSizes);

// The stock of a mapped product: named "Brand Part", with an id of its own
// so that it takes no built-in guide.
TEtikett MakeStock(const QString &brand, const QString &part, const ProductGeometry &geometry);

} // namespace TemplateStock
