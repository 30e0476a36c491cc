// A label product imported from the gLabels template database, printed to a
// PDF: each label's box must land on the rasterised page where the
// template's own numbers put it.
#include "PrintFixture.h"
#include "document/TemplateLibrary.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString AveryFile = QStringLiteral("/usr/share/libglabels-3.0/templates/avery-iso-templates.xml");
constexpr int Dpi = 300;
constexpr double Tolerance = 0.2; // mm
// The design's box leaves this much of the label white at top and bottom,
// so that rows without a gap between them can be told apart.
constexpr double Inset = 1.0;

double pixelsToMm(double px)
{
    return px * 25.4 / Dpi;
}

int mmToPixel(double mm)
{
    return int(mm * Dpi / 25.4);
}

bool dark(const QImage &page, int x, int y)
{
    return x >= 0 && y >= 0 && x < page.width() && y < page.height() && qGray(page.pixel(x, y)) < 128;
}

// The first dark pixel's edge (mm) walking from |from| towards |to| (mm) along
// the row or column at |across| (mm); NaN when none.
double edge(const QImage &page, bool horizontal, double across, double from, double to)
{
    const int step = to > from ? 1 : -1;
    const int a = mmToPixel(across);
    for (int p = mmToPixel(from); p != mmToPixel(to); p += step) {
        if (horizontal ? dark(page, p, a) : dark(page, a, p))
            return pixelsToMm(step > 0 ? p : p + 1);
    }
    return std::nan("");
}

// The numbers of a template as the XML text gives them, in millimetres.
struct TemplateText
{
    double width = 0, height = 0, x0 = 0, y0 = 0, dx = 0, dy = 0;
    int nx = 0, ny = 0;
};

double mm(const QString &length)
{
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("^([0-9.]+)(mm|pt|in)?$")).match(length);
    EXPECT_TRUE(m.hasMatch()) << length.toStdString();
    const double v = m.captured(1).toDouble();
    // Points without a unit.
    return m.captured(2) == "mm" ? v : m.captured(2) == "in" ? v * 25.4 : v * 25.4 / 72;
}

TemplateText readTemplateText(const QString &file, const QString &part)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    const QRegularExpression re(
        QStringLiteral("<Template brand=\"Avery\" part=\"%1\".*?<Label-rectangle([^>]*)>.*?<Layout([^>]*)/>").arg(part),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(text);
    EXPECT_TRUE(m.hasMatch());
    auto attr = [](const QString &element, const char *name) {
        return QRegularExpression(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(QLatin1String(name)))
            .match(element)
            .captured(1);
    };
    const QString label = m.captured(1), layout = m.captured(2);
    return { mm(attr(label, "width")), mm(attr(label, "height")), mm(attr(layout, "x0")),
        mm(attr(layout, "y0")), mm(attr(layout, "dx")), mm(attr(layout, "dy")), attr(layout, "nx").toInt(),
        attr(layout, "ny").toInt() };
}

} // namespace

class ProductSheetPrint : public PrintFixture
{
};

TEST_F(ProductSheetPrint, ImportedAveryL7163LabelsLandWhereTheTemplateSays)
{
    if (!QFile::exists(AveryFile))
        GTEST_SKIP() << "the gLabels template database (glabels-data) is not installed";
    // L7163 is named as an equivalent of 7163 in the same file.
    const TemplateText xml = readTemplateText(AveryFile, QStringLiteral("7163"));
    ASSERT_EQ(xml.nx, 2);
    ASSERT_EQ(xml.ny, 7);

    TemplateLibrary library({ path("no-database") }, path("user"));
    const TemplateLibrary::ImportResult imported = library.ImportFile(AveryFile);
    ASSERT_TRUE(imported.error.isEmpty()) << imported.error.toStdString();
    const QList<int> found = library.Search(QStringLiteral("Avery L7163"));
    ASSERT_EQ(found.size(), 1);
    const TemplateProduct &product = library.Products().at(size_t(found.first()));
    ASSERT_TRUE(product.mapping.Usable()) << product.mapping.Reason().toStdString();

    LabelDocument document(product.Stock());
    TEinzelEtikett &design = *document.AddDesign();
    design.AddFigure(BlackBox(design, 0, Inset, xml.width, xml.height - 2 * Inset), false);
    FixedPrintChoices choices;
    LabelPrintChoice labels;
    labels.designs = { 0 };
    labels.designCount = xml.nx * xml.ny;
    choices.labels = labels;
    ASSERT_EQ(PrintToPdf(document, choices, QStringLiteral("l7163.pdf")), PrintOutcome::Printed);
    const QImage page = Page(QStringLiteral("l7163.pdf"), Dpi);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(pixelsToMm(page.width()), 210, 0.5);

    for (int row = 0; row < xml.ny; ++row) {
        for (int column = 0; column < xml.nx; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            const double left = xml.x0 + column * xml.dx, right = left + xml.width;
            const double top = xml.y0 + row * xml.dy + Inset, bottom = xml.y0 + row * xml.dy + xml.height - Inset;
            const double midX = (left + right) / 2, midY = (top + bottom) / 2;
            EXPECT_NEAR(edge(page, true, midY, left - 2, midX), left, Tolerance);
            EXPECT_NEAR(edge(page, true, midY, right + 2, midX), right, Tolerance);
            EXPECT_NEAR(edge(page, false, midX, top - 0.9, midY), top, Tolerance);
            EXPECT_NEAR(edge(page, false, midX, bottom + 0.9, midY), bottom, Tolerance);
        }
    }
}
