/*
 * Turns a gLabels template into the stock model's single regular grid of equal labels, or into a
 * refusal carrying a language key and an optional detail. Map checks the template in a fixed
 * order: readability, a single frame, the sheet size, the label box and shape, and every length's
 * bounds. It then hands the frame's layouts to gridOf, which merges label positions into grid
 * lines, demands that every cell hold exactly one label at even spacing, and derives margins and
 * gaps. MakeStock copies a usable geometry into a TEtikett, narrowing each length to float.
 */
#include "document/TemplateStock.h"

#include "core/localisation/Localizer.h"
#include "document/Etikett.h"

#include <algorithm>
#include <cmath>

namespace {

// The stock model's limits: the labels of one sheet and any length.
constexpr qint64 MaxLabels = 1024;
constexpr double kMaxTemplateLength = 10000;

// A mapping without geometry, so Usable() is false; the key and the detail become the text of
// Reason().
TemplateMapping refused(const char *key, const QString &detail = QString())
{
    TemplateMapping m;
    m.reasonKey = QLatin1String(key);
    m.detail = detail;
    return m;
}

// NaN and infinities fail isfinite, and zero or negative lengths fail too, so a usable length lies
// in (0, kMaxTemplateLength].
bool validLength(double v)
{
    return std::isfinite(v) && v > 0 && v <= kMaxTemplateLength;
}

// The template's own paper list is searched before the built-in one, so an entry there overrides a
// built-in size of the same id; ids match in any case.
std::optional<GlabelsPaperSize> findPaper(const QString &id, const QList<GlabelsPaperSize> &sizes)
{
    for (const GlabelsPaperSize &p : sizes) {
        if (p.id.compare(id, Qt::CaseInsensitive) == 0)
            return p;
    }
    for (const GlabelsPaperSize &p : TemplateStock::BuiltInPaperSizes()) {
        if (p.id.compare(id, Qt::CaseInsensitive) == 0)
            return p;
    }
    return std::nullopt;
}

// The distinct values of |values| (sorted), those closer than the
// tolerance taken as one.
QList<double> gridLines(QList<double> values)
{
    std::sort(values.begin(), values.end());
    QList<double> lines;
    for (double v : values) {
        if (lines.isEmpty() || v - lines.last() > TemplateStock::GridTolerance)
            lines << v;
    }
    return lines;
}

// Lines lie more than the tolerance apart, so a value that was merged into a line is matched to
// that line and no earlier one.
qsizetype lineOf(const QList<double> &lines, double v)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (std::abs(lines[i] - v) <= TemplateStock::GridTolerance)
            return i;
    }
    return -1;
}

// The mean step of evenly spaced lines; nullopt when they are not even.
std::optional<double> evenStep(const QList<double> &lines)
{
    // A single line has no step; gridOf does not use it, because one column or row gets a gap of
    // 0.
    if (lines.size() < 2)
        return 0.0;
    const double step = (lines.last() - lines.first()) / double(lines.size() - 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (std::abs(lines[i] - lines[i - 1] - step) > TemplateStock::GridTolerance)
            return std::nullopt;
    }
    return step;
}

// The label's outer size in mm, which gridOf subtracts from the grid step to get the gap.
struct LabelBox
{
    double width = 0;
    double height = 0;
};

// Places the labels of every layout and finds the one grid they make.
TemplateMapping gridOf(const GlabelsFrame &frame, const LabelBox &label, ProductGeometry g)
{
    // Labels are counted in 64 bits, and the count stops at MaxLabels before any position lists
    // are built. A layout with no columns or rows is refused at once.
    qint64 total = 0;
    for (const GlabelsLayout &l : frame.layouts) {
        if (l.nx <= 0 || l.ny <= 0)
            return refused("IDS_GLABELS_NOLABELS");
        total += qint64(l.nx) * l.ny;
        if (total > MaxLabels)
            return refused("IDS_GLABELS_TOOMANY");
    }
    if (total == 0)
        return refused("IDS_GLABELS_NOLABELS");

    // One x per label column and one y per label row of each layout; gridLines then merges the
    // layouts' positions into shared lines.
    QList<double> xs, ys;
    for (const GlabelsLayout &l : frame.layouts) {
        for (int i = 0; i < l.nx; ++i)
            xs << l.x0 + i * l.dx;
        for (int j = 0; j < l.ny; ++j)
            ys << l.y0 + j * l.dy;
    }
    const QList<double> columns = gridLines(xs);
    const QList<double> rows = gridLines(ys);
    // Every cell of the grid holds exactly one label.
    QList<bool> taken(columns.size() * rows.size(), false);
    // The cells must equal the labels. Two 2×1 layouts at y 0 and y 40 with the same x values give
    // 2 columns × 2 rows = 4 cells for 4 labels. If the second layout is shifted in x, there are 4
    // columns × 2 rows = 8 cells and the grid is refused.
    if (taken.size() != total)
        return refused("IDS_GLABELS_IRREGULAR");
    // Equal counts alone allow two labels in one cell and an empty cell elsewhere. Marking each
    // cell catches any duplicate, and with equal counts no duplicate means every cell is filled.
    for (const GlabelsLayout &l : frame.layouts) {
        for (int j = 0; j < l.ny; ++j) {
            const qsizetype row = lineOf(rows, l.y0 + j * l.dy);
            for (int i = 0; i < l.nx; ++i) {
                const qsizetype cell = row * columns.size() + lineOf(columns, l.x0 + i * l.dx);
                if (taken[cell])
                    return refused("IDS_GLABELS_IRREGULAR");
                taken[cell] = true;
            }
        }
    }
    // The stock model holds one step per direction, so uneven spacing in either direction is
    // refused.
    const std::optional<double> stepX = evenStep(columns);
    const std::optional<double> stepY = evenStep(rows);
    if (!stepX || !stepY)
        return refused("IDS_GLABELS_IRREGULAR");

    g.columns = int(columns.size());
    g.rows = int(rows.size());
    g.marginLeft = columns.first();
    g.marginTop = rows.first();
    // The gap is the step minus the label size: a step of 70 with a 63.5 label gives a gap of 6.5.
    g.gapX = g.columns > 1 ? *stepX - label.width : 0;
    g.gapY = g.rows > 1 ? *stepY - label.height : 0;
    // A gap below minus the tolerance means the labels overlap; a smaller negative value is set to
    // 0 in the next step.
    if (g.gapX < -TemplateStock::GridTolerance || g.gapY < -TemplateStock::GridTolerance)
        return refused("IDS_GLABELS_OVERLAP");
    // Labels that touch within the tolerance touch.
    g.gapX = std::max(0.0, g.gapX);
    g.gapY = std::max(0.0, g.gapY);
    // The margins are the positions of the first column and the first row; only a position more
    // than the tolerance before the sheet edge is refused.
    if (g.marginLeft < -TemplateStock::GridTolerance || g.marginTop < -TemplateStock::GridTolerance)
        return refused("IDS_GLABELS_OFFSHEET");
    TemplateMapping m;
    m.geometry = g;
    return m;
}

} // namespace

// A usable template has no reason. Otherwise the detail fills the key's placeholder when there is
// one, and the key is read as plain text when there is not.
QString TemplateMapping::Reason() const
{
    if (Usable())
        return QString();
    return detail.isEmpty() ? GetText(reasonKey) : FormatText(reasonKey, { detail });
}

// Sizes are in mm; the US sizes are inches times 25.4, and the list is built anew on each call.
QList<GlabelsPaperSize> TemplateStock::BuiltInPaperSizes()
{
    return {
        { QStringLiteral("A4"), QStringLiteral("A4"), 210, 297 },
        { QStringLiteral("A5"), QStringLiteral("A5"), 148, 210 },
        { QStringLiteral("A6"), QStringLiteral("A6"), 105, 148 },
        { QStringLiteral("A3"), QStringLiteral("A3"), 297, 420 },
        { QStringLiteral("US-Letter"), QStringLiteral("US Letter"), 8.5 * 25.4, 11 * 25.4 },
        { QStringLiteral("US-Legal"), QStringLiteral("US Legal"), 8.5 * 25.4, 14 * 25.4 },
    };
}

// Checks run in the order below, and the first one that fails gives the reason.
TemplateMapping TemplateStock::Map(const GlabelsTemplate &product, const QList<GlabelsPaperSize> &paperSizes)
{
    if (!product.problem.isEmpty())
        return refused("IDS_GLABELS_UNREADABLE", product.problem);
    if (product.frames.isEmpty())
        return refused("IDS_GLABELS_NOSHAPE");
    if (product.frames.size() > 1)
        return refused("IDS_GLABELS_SEVERALSHAPES");
    const GlabelsFrame &frame = product.frames.first();

    ProductGeometry g;
    // A size of its own for "Other" and for any paper this reader does not
    // know that the template measures itself.
    const std::optional<GlabelsPaperSize> paper = findPaper(product.paperId, paperSizes);
    // The template's own measures are used when its paper id is unknown or is "Other"; a known
    // paper id wins over them. With neither, the template is refused, with the id as the detail.
    const bool ownSize = product.paperWidth > 0 && product.paperHeight > 0;
    if (ownSize && (!paper || product.paperId.compare(QLatin1String("Other"), Qt::CaseInsensitive) == 0)) {
        g.sheetWidth = product.paperWidth;
        g.sheetHeight = product.paperHeight;
    } else if (paper) {
        g.sheetWidth = paper->width;
        g.sheetHeight = paper->height;
    } else {
        return refused("IDS_GLABELS_UNKNOWNPAPER", product.paperId);
    }

    LabelBox label;
    switch (frame.shape) {
    case GlabelsFrame::Shape::Rectangle:
        label = { frame.width, frame.height };
        // The corner radius is kept between 0 and half the shorter side: a 50 × 30 label with
        // round 20 gets 15.
        g.cornerRadius = std::clamp(frame.round, 0.0, std::min(frame.width, frame.height) / 2);
        break;
    case GlabelsFrame::Shape::Round:
        // A round frame is a circle of diameter 2 × radius, held as an ellipse in a square box.
        label = { 2 * frame.radius, 2 * frame.radius };
        g.shape = LabelShape::Ellipse;
        // Also round where the shape is not known (older readers).
        g.cornerRadius = frame.radius;
        break;
    case GlabelsFrame::Shape::Ellipse:
        label = { frame.width, frame.height };
        g.shape = LabelShape::Ellipse;
        break;
    case GlabelsFrame::Shape::Cd:
        // A disc's box comes from the frame's width and height when they are given, and otherwise
        // from the disc's diameter. The negated test also refuses a NaN hole.
        label = { frame.width > 0 ? frame.width : 2 * frame.radius,
            frame.height > 0 ? frame.height : 2 * frame.radius };
        g.shape = LabelShape::Disc;
        g.discDiameter = 2 * frame.radius;
        g.holeDiameter = 2 * frame.hole;
        if (!(g.holeDiameter >= 0 && g.holeDiameter < g.discDiameter))
            return refused("IDS_GLABELS_BADSIZE");
        break;
    case GlabelsFrame::Shape::Unknown:
        // The frame's element name becomes the detail of the reason.
        return refused("IDS_GLABELS_UNKNOWNSHAPE", frame.element);
    }
    // Checked after the switch so that the sheet size from either source is bounded too.
    if (!validLength(label.width) || !validLength(label.height) || !validLength(g.sheetWidth)
        || !validLength(g.sheetHeight))
        return refused("IDS_GLABELS_BADSIZE");
    g.labelWidth = label.width;
    g.labelHeight = label.height;
    // A frame without layouts is refused here, before gridOf builds any grid.
    if (frame.layouts.isEmpty())
        return refused("IDS_GLABELS_NOLABELS");
    return gridOf(frame, label, g);
}

// The name is trimmed so that an empty brand leaves no leading space; every length is narrowed to
// float.
TEtikett TemplateStock::MakeStock(const QString &brand, const QString &part, const ProductGeometry &g)
{
    TEtikett stock;
    const QString name = (brand + QLatin1Char(' ') + part).trimmed();
    stock.SetLabelWidth(float(g.labelWidth));
    stock.SetLabelHeight(float(g.labelHeight));
    stock.SetMarginLeft(float(g.marginLeft));
    stock.SetMarginTop(float(g.marginTop));
    stock.SetGapX(float(g.gapX));
    stock.SetGapY(float(g.gapY));
    stock.SetColumns(g.columns);
    stock.SetRows(g.rows);
    stock.SetSheetWidth(float(g.sheetWidth));
    stock.SetSheetHeight(float(g.sheetHeight));
    stock.SetCornerRadius(float(g.cornerRadius));
    stock.SetShape(g.shape, float(g.discDiameter), float(g.holeDiameter));
    stock.SetName(name);
    stock.SetStockId(TEtikett::ProductIdPrefix + name);
    return stock;
}
