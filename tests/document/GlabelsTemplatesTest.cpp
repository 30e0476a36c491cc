// The reader of the gLabels template database and the stocks it makes:
// lengths in every unit, forgiving reading, the grid rules, and the installed
// database checked against numbers this test reads from the XML text itself.
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "core/localisation/Localizer.h"
#include "document/Etikett.h"
#include "document/GlabelsTemplates.h"
#include "document/TemplateLibrary.h"
#include "document/TemplateStock.h"
#include "support/FuzzSeed.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The installed-database tests read this folder and skip when it is missing.
const QString SystemFolder = QStringLiteral("/usr/share/libglabels-3.0/templates");

// Float storage of the stock: a thousandth of a millimetre is plenty.
constexpr double Tolerance = 1e-3;

// Reads XML that should hold exactly one template; any other count fails with the reader's error,
// and an empty result yields a default template.
GlabelsTemplate OnlyTemplate(const QByteArray &xml)
{
    const GlabelsFileContents contents = GlabelsTemplates::Read(xml);
    EXPECT_EQ(contents.templates.size(), 1) << contents.error.toStdString();
    return contents.templates.value(0);
}

// Maps the single template either to a stock geometry or to the reason it is refused.
TemplateMapping MapXml(const QByteArray &xml)
{
    return TemplateStock::Map(OnlyTemplate(xml), {});
}

// Wraps one label shape in a minimal file with a single Test template on A4; the size argument
// swaps in another paper id.
QByteArray Sheet(const QByteArray &frame, const QByteArray &size = "size=\"A4\"")
{
    return "<Glabels-templates><Template brand=\"Test\" part=\"1\" " + size + ">" + frame
        + "</Template></Glabels-templates>";
}

} // namespace

TEST(GlabelsTemplates, LengthsInEveryUnit)
{
    struct Case
    {
        const char *text;
        std::optional<double> mm;
    };
    // Every length comes back in millimetres, and a bare number counts as points: 72 × 25.4 / 72 =
    // 25.4. Inches, picas at six per inch, centimetres and surrounding spaces all work; an unknown
    // unit, a missing number, NaN or an overflowing value gives no length.
    const Case cases[] = {
        { "72pt", 25.4 },
        { "72", 25.4 }, // points without a unit
        { "1in", 25.4 },
        { "2.5mm", 2.5 },
        { "1.5cm", 15 },
        { "6pc", 25.4 },
        { " 3 mm ", 3 },
        { "1e1mm", 10 },
        { "-2mm", -2 },
        { "5furlong", std::nullopt },
        { "mm", std::nullopt },
        { "", std::nullopt },
        { "nan", std::nullopt },
        { "1e300in", std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> mm = GlabelsTemplates::ParseLength(QString::fromLatin1(c.text));
        // Whether a value exists must agree first, so a refused length never reaches the
        // dereference below.
        ASSERT_EQ(mm.has_value(), c.mm.has_value());
        if (mm) {
            EXPECT_NEAR(*mm, *c.mm, 1e-9);
        }
    }
}

TEST(GlabelsTemplates, ReadsWhatItKnowsAndSkipsTheRest)
{
    // The file mixes known and unknown elements and attributes, a template given by equiv, one in
    // the old name style, and a last template cut off before its end.
    const QByteArray xml = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Paper-size id="Odd" _name="Odd paper" width="100mm" height="150mm"/>
  <Vendor name="Nobody"/>
  <Template brand="Maker" part="A-1" size="Odd" _description="Address labels" colour="blue">
    <Meta category="label"/>
    <Meta category="mail"/>
    <Meta product_url="http://example.invalid/"/>
    <Alias brand="Other" part="B-2"/>
    <Future-element><Layout nx="9" ny="9"/></Future-element>
    <Label-rectangle id="0" width="40mm" height="20mm" round="1mm" x_waste="1mm" sparkle="yes">
      <Markup-margin size="2mm"/>
      <Markup-line x1="0" y1="0" x2="1" y2="1"/>
      <Layout nx="2" ny="5" x0="5mm" y0="10mm" dx="50mm" dy="25mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Maker" part="A-2" equiv="A-1"/>
  <Template name="Oldstyle 77" size="A4">
    <Label-round radius="10mm"><Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/></Label-round>
  </Template>
  <Template brand="Maker" part="cut" size="A4"><Label-rectangle width="1mm" height="1mm">
)";
    const GlabelsFileContents contents = GlabelsTemplates::Read(xml, QStringLiteral("test.xml"));
    // Reading reports an error at the cut but keeps everything complete before it.
    EXPECT_FALSE(contents.error.isEmpty()) << "the file ends inside a template";
    ASSERT_EQ(contents.paperSizes.size(), 1);
    EXPECT_EQ(contents.paperSizes[0].id, "Odd");
    ASSERT_EQ(contents.templates.size(), 3) << "the cut-off template is not a product";

    const GlabelsTemplate &a = contents.templates[0];
    EXPECT_EQ(a.brand, "Maker");
    EXPECT_EQ(a.part, "A-1");
    EXPECT_EQ(a.description, "Address labels");
    // Each Meta element with a category adds one in order, the product_url one adds none, and an
    // Alias becomes "brand part".
    EXPECT_EQ(a.categories, (QStringList { "label", "mail" }));
    EXPECT_EQ(a.aliases, QStringList { "Other B-2" });
    EXPECT_TRUE(a.problem.isEmpty()) << a.problem.toStdString();
    ASSERT_EQ(a.frames.size(), 1);
    // The Layout inside the unknown Future-element is skipped together with its parent.
    EXPECT_EQ(a.frames[0].layouts.size(), 1) << "a layout outside a label shape is not one of its layouts";
    EXPECT_DOUBLE_EQ(a.frames[0].markupMargin, 2);
    EXPECT_EQ(contents.templates[1].equiv, "A-1");
    // The old-style name is split at its space into brand and part.
    EXPECT_EQ(contents.templates[2].brand, "Oldstyle");
    EXPECT_EQ(contents.templates[2].part, "77");

    // The equivalent takes the geometry of the product it names.
    const std::vector<TemplateProduct> products
        = TemplateLibrary::Resolve({ contents.templates, contents.paperSizes });
    ASSERT_EQ(products.size(), 3);
    for (const TemplateProduct &p : products) {
        SCOPED_TRACE(p.Name().toStdString());
        ASSERT_TRUE(p.mapping.Usable()) << p.mapping.Reason().toStdString();
    }
    const TEtikett copy = products[1].Stock();
    EXPECT_EQ(products[1].Name(), "Maker A-2");
    EXPECT_EQ(products[1].category, "mail");
    EXPECT_FLOAT_EQ(copy.SheetWidth(), 100);
    EXPECT_FLOAT_EQ(copy.SheetHeight(), 150);
    // Gaps are steps minus label size: 50 − 40 = 10 across and 25 − 20 = 5 down.
    EXPECT_FLOAT_EQ(copy.GapX(), 10);
    EXPECT_FLOAT_EQ(copy.GapY(), 5);
    EXPECT_EQ(copy.Columns(), 2);
    EXPECT_EQ(copy.Rows(), 5);
}

TEST(GlabelsTemplates, LayoutsOnOneGridBecomeThatGridOthersAreRefusedWithTheirReason)
{
    struct Case
    {
        const char *what;
        QByteArray xml;
        const char *reason; // nullptr: usable
        int columns = 0;
        int rows = 0;
        double gapX = 0;
        double gapY = 0;
    };
    // Most cases use this 50 × 30 mm rectangle; the CD, path and size cases bring their own shape.
    const QByteArray rect = "<Label-rectangle width=\"50mm\" height=\"30mm\">";
    // Each case names the expected reason key or, when usable, the grid; layouts at x0 = 10 and 70
    // give two columns with gapX = 60 − 50 = 10, and dy 40 gives gapY = 40 − 30 = 10.
    const Case cases[] = {
        { "two layouts side by side", Sheet(rect + "<Layout nx=\"1\" ny=\"3\" x0=\"10mm\" y0=\"10mm\" dy=\"40mm\"/>"
                  "<Layout nx=\"1\" ny=\"3\" x0=\"70mm\" y0=\"10mm\" dy=\"40mm\"/></Label-rectangle>"),
            nullptr, 2, 3, 10, 10 },
        { "layouts given in any order", Sheet(rect + "<Layout nx=\"2\" ny=\"1\" x0=\"10mm\" y0=\"90mm\" dx=\"60mm\"/>"
                  "<Layout nx=\"2\" ny=\"2\" x0=\"10mm\" y0=\"10mm\" dx=\"60mm\" dy=\"40mm\"/></Label-rectangle>"),
            nullptr, 2, 3, 10, 10 },
        { "one label, no steps", Sheet(rect + "<Layout nx=\"1\" ny=\"1\" x0=\"10mm\" y0=\"10mm\"/></Label-rectangle>"),
            nullptr, 1, 1, 0, 0 },
        { "labels that touch", Sheet(rect + "<Layout nx=\"3\" ny=\"2\" x0=\"0\" y0=\"0\" dx=\"50mm\" dy=\"30mm\"/></Label-rectangle>"),
            nullptr, 3, 2, 0, 0 },
        { "two CDs placed diagonally", Sheet("<Label-cd radius=\"58mm\" hole=\"10mm\">"
                  "<Layout nx=\"1\" ny=\"1\" x0=\"10mm\" y0=\"10mm\"/><Layout nx=\"1\" ny=\"1\" x0=\"80mm\" y0=\"150mm\"/></Label-cd>"),
            "IDS_GLABELS_IRREGULAR" },
        { "uneven steps", Sheet(rect + "<Layout nx=\"2\" ny=\"1\" x0=\"0\" y0=\"0\" dx=\"60mm\"/>"
                  "<Layout nx=\"1\" ny=\"1\" x0=\"150mm\" y0=\"0\"/></Label-rectangle>"),
            "IDS_GLABELS_IRREGULAR" },
        { "the same place twice", Sheet(rect + "<Layout nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\"/>"
                  "<Layout nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\"/></Label-rectangle>"),
            "IDS_GLABELS_IRREGULAR" },
        { "overlapping labels", Sheet(rect + "<Layout nx=\"2\" ny=\"1\" x0=\"0\" y0=\"0\" dx=\"40mm\"/></Label-rectangle>"),
            "IDS_GLABELS_OVERLAP" },
        { "too many labels", Sheet(rect + "<Layout nx=\"100\" ny=\"100\" dx=\"1mm\" dy=\"1mm\"/></Label-rectangle>"),
            "IDS_GLABELS_TOOMANY" },
        { "no labels", Sheet(rect + "<Layout nx=\"0\" ny=\"3\"/></Label-rectangle>"), "IDS_GLABELS_NOLABELS" },
        { "no layout", Sheet(rect + "</Label-rectangle>"), "IDS_GLABELS_NOLABELS" },
        { "no shape", Sheet(""), "IDS_GLABELS_NOSHAPE" },
        { "two shapes", Sheet(rect + "<Layout/></Label-rectangle>" + rect + "<Layout/></Label-rectangle>"),
            "IDS_GLABELS_SEVERALSHAPES" },
        { "a shape of the future", Sheet("<Label-path d=\"M 0 0\"><Layout/></Label-path>"),
            "IDS_GLABELS_UNKNOWNSHAPE" },
        { "unknown paper", Sheet(rect + "<Layout/></Label-rectangle>", "size=\"Z9\""), "IDS_GLABELS_UNKNOWNPAPER" },
        { "unreadable length", Sheet("<Label-rectangle width=\"5 parsecs\" height=\"3mm\"><Layout/></Label-rectangle>"),
            "IDS_GLABELS_UNREADABLE" },
        { "label without size", Sheet("<Label-rectangle width=\"0\" height=\"3mm\"><Layout/></Label-rectangle>"),
            "IDS_GLABELS_BADSIZE" },
        { "hole larger than the disc", Sheet("<Label-cd radius=\"10mm\" hole=\"12mm\"><Layout/></Label-cd>"),
            "IDS_GLABELS_BADSIZE" },
        { "labels left of the sheet", Sheet(rect + "<Layout nx=\"1\" ny=\"1\" x0=\"-5mm\" y0=\"0\"/></Label-rectangle>"),
            "IDS_GLABELS_OFFSHEET" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's XML is also saved as a fuzz seed under its description.
        saveFuzzSeed(QStringLiteral("glabels_templates"), QString::fromLatin1(c.what), c.xml);
        const TemplateMapping m = MapXml(c.xml);
        if (c.reason) {
            ASSERT_FALSE(m.Usable());
            EXPECT_EQ(m.reasonKey, QLatin1String(c.reason));
            EXPECT_FALSE(m.Reason().isEmpty());
            // Each reason key has a translated text that differs from the key itself.
            EXPECT_NE(GetText(m.reasonKey), m.reasonKey) << "every reason has a text";
            continue;
        }
        ASSERT_TRUE(m.Usable()) << m.Reason().toStdString();
        EXPECT_EQ(m.geometry->columns, c.columns);
        EXPECT_EQ(m.geometry->rows, c.rows);
        EXPECT_NEAR(m.geometry->gapX, c.gapX, Tolerance);
        EXPECT_NEAR(m.geometry->gapY, c.gapY, Tolerance);
        // The left margin is the smallest x0: 10 in every usable case except the touching labels,
        // which start at 0 and are the only case with more than two columns.
        EXPECT_NEAR(m.geometry->marginLeft, c.columns > 2 ? 0 : 10, Tolerance);
    }
}

TEST(GlabelsTemplates, ProductStockSurvivesTheDesignFileWithItsShape)
{
    // A CD label of radius 58.5 with width 80 and no height becomes 80 × 117, the missing height
    // falling back to the disc diameter; dx 100 − 80 leaves a gap of 20.
    const TemplateMapping m = MapXml(Sheet("<Label-cd radius=\"58.5mm\" hole=\"8.5mm\" width=\"80mm\">"
                                           "<Layout nx=\"2\" ny=\"1\" x0=\"10mm\" y0=\"20mm\" dx=\"100mm\"/></Label-cd>"));
    ASSERT_TRUE(m.Usable()) << m.Reason().toStdString();
    const TEtikett stock = TemplateStock::MakeStock(QStringLiteral("Maker"), QStringLiteral("VIDEO CD"), *m.geometry);
    EXPECT_TRUE(stock.IsProduct());
    EXPECT_EQ(stock.GuideId(), TWasserzeichen::NoGuide) << "a maker's text never picks a built-in guide";
    EXPECT_EQ(stock.Shape(), LabelShape::Disc);
    EXPECT_FLOAT_EQ(stock.LabelWidth(), 80);
    EXPECT_FLOAT_EQ(stock.LabelHeight(), 117);

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TypedValueWriter writer(buffer);
        stock.WriteTo(writer);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer);
    TEtikett loaded;
    loaded.ReadFrom(reader);
    // After the round trip the layout, the disc shape and both diameters, 2 × 58.5 = 117 and 2 ×
    // 8.5 = 17, survive.
    EXPECT_TRUE(loaded.SameLayout(stock));
    EXPECT_EQ(loaded.Shape(), LabelShape::Disc);
    EXPECT_FLOAT_EQ(loaded.DiscDiameter(), 117);
    EXPECT_FLOAT_EQ(loaded.HoleDiameter(), 17);
    EXPECT_FLOAT_EQ(loaded.GapX(), 20);

    TEtikett copy;
    // Assign carries the shape fields as well as the grid.
    copy.Assign(loaded);
    EXPECT_EQ(copy.Shape(), LabelShape::Disc);
    EXPECT_FLOAT_EQ(copy.HoleDiameter(), 17);
}

// --- the installed database ------------------------------------------------

namespace {

// This test's own reading of the XML text: regular expressions over the
// files, lengths converted here.
class DatabaseText
{
public:
    // Joins every .xml file in the folder into one text; a file that fails to open is skipped.
    explicit DatabaseText(const QString &folder)
    {
        for (const QString &name : QDir(folder).entryList({ QStringLiteral("*.xml") }, QDir::Files)) {
            QFile file(QDir(folder).filePath(name));
            if (file.open(QIODevice::ReadOnly))
                m_text += QString::fromUtf8(file.readAll());
        }
        // Comments hold old layouts that must not count.
        m_text.remove(QRegularExpression(QStringLiteral("<!--.*?-->"),
            QRegularExpression::DotMatchesEverythingOption));
    }

    // Converts a length by this test's own rule: a number with an optional unit, points when none,
    // so "1.5cm" gives 1.5 × 10 = 15. A text that does not match fails the test and yields 0,
    // because the empty capture reads as 0.
    static double mm(const QString &length)
    {
        static const QRegularExpression re(QStringLiteral("^\\s*([-+0-9.eE]+)\\s*(pt|mm|cm|in|pc)?\\s*$"));
        const QRegularExpressionMatch m = re.match(length);
        EXPECT_TRUE(m.hasMatch()) << length.toStdString();
        static const QHash<QString, double> per { { "", 25.4 / 72 }, { "pt", 25.4 / 72 }, { "mm", 1 },
            { "cm", 10 }, { "in", 25.4 }, { "pc", 25.4 / 6 } };
        return m.captured(1).toDouble() * per.value(m.captured(2));
    }

    // Finds name="value" preceded by whitespace, so a name cannot match the tail of a longer
    // attribute name; an absent attribute gives an empty string.
    static QString attr(const QString &element, const QString &name)
    {
        const QRegularExpression re(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(name));
        return re.match(element).captured(1);
    }

    // The opening tag and the body of a template, following "equiv".
    std::pair<QString, QString> Template(const QString &brand, const QString &part) const
    {
        // Brand must come before part in the tag; the match takes a self-closing tag or the body
        // up to the first closing Template. Through equiv the lookup repeats for the named part
        // under the same brand, so chains are followed.
        const QRegularExpression re(QStringLiteral("<Template\\s[^>]*brand=\"%1\"[^>]*part=\"%2\"[^>]*?(/>|>(.*?)</Template>)")
                                        .arg(QRegularExpression::escape(brand), QRegularExpression::escape(part)),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = re.match(m_text);
        EXPECT_TRUE(m.hasMatch()) << brand.toStdString() << " " << part.toStdString();
        // The opening tag is the match up to its first '>'.
        const QString open = m.captured(0).section(QLatin1Char('>'), 0, 0);
        const QString equiv = attr(open, QStringLiteral("equiv"));
        if (!equiv.isEmpty())
            return Template(brand, equiv);
        return { open, m.captured(2) };
    }

    // Finds the Paper-size with this id and converts its width and height to millimetres.
    std::pair<double, double> Paper(const QString &id) const
    {
        const QRegularExpression re(QStringLiteral("<Paper-size\\s[^>]*id=\"%1\"[^>]*>").arg(id));
        const QString element = re.match(m_text).captured(0);
        return { mm(attr(element, QStringLiteral("width"))), mm(attr(element, QStringLiteral("height"))) };
    }

private:
    QString m_text;
};

// Stock numbers as this test derives them from the XML text, all in millimetres.
struct Expected
{
    double w, h, left, top, gapX, gapY, sheetW, sheetH, radius, disc, hole;
    int columns, rows;
    LabelShape shape;
};

// Repeats the mapping from the raw text: takes the first label shape in the body, then derives
// size, shape, grid and sheet from it.
Expected FromText(const DatabaseText &db, const QString &brand, const QString &part)
{
    const auto [open, body] = db.Template(brand, part);
    const QRegularExpressionMatch frame
        = QRegularExpression(QStringLiteral("<Label-(rectangle|round|ellipse|cd)\\s[^>]*>")).match(body);
    EXPECT_TRUE(frame.hasMatch());
    const QString f = frame.captured(0), kind = frame.captured(1);
    auto len = [](const QString &element, const char *name) {
        const QString v = DatabaseText::attr(element, QLatin1String(name));
        return v.isEmpty() ? 0.0 : DatabaseText::mm(v);
    };
    Expected e {};
    e.shape = LabelShape::Rectangle;
    if (kind == "rectangle" || kind == "ellipse") {
        e.w = len(f, "width");
        e.h = len(f, "height");
        e.radius = len(f, "round");
        if (kind == "ellipse")
            e.shape = LabelShape::Ellipse;
    } else if (kind == "round") {
        e.w = e.h = 2 * len(f, "radius");
        e.radius = len(f, "radius");
        e.shape = LabelShape::Ellipse;
    } else {
        e.disc = 2 * len(f, "radius");
        e.hole = 2 * len(f, "hole");
        e.w = len(f, "width") > 0 ? len(f, "width") : e.disc;
        e.h = len(f, "height") > 0 ? len(f, "height") : e.disc;
        e.shape = LabelShape::Disc;
    }
    // Every layout's labels; several layouts must make one full grid.
    QList<double> xs, ys;
    // Every label position from every layout goes into one list per axis, rounded to a thousandth
    // so equal positions from different layouts merge.
    QRegularExpressionMatchIterator layouts = QRegularExpression(QStringLiteral("<Layout\\s[^>]*>")).globalMatch(body);
    while (layouts.hasNext()) {
        const QString one = layouts.next().captured(0);
        for (int i = 0; i < DatabaseText::attr(one, QStringLiteral("nx")).toInt(); ++i)
            xs << std::round((len(one, "x0") + i * len(one, "dx")) * 1000) / 1000;
        for (int j = 0; j < DatabaseText::attr(one, QStringLiteral("ny")).toInt(); ++j)
            ys << std::round((len(one, "y0") + j * len(one, "dy")) * 1000) / 1000;
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // After sorting and removing duplicates, the number of distinct positions gives columns and
    // rows.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    e.columns = int(xs.size());
    e.rows = int(ys.size());
    e.left = xs.first();
    e.top = ys.first();
    // The gap is the mean step minus the label size: x at 10, 70 and 130 with width 50 give (130 −
    // 10) / 2 − 50 = 10.
    e.gapX = e.columns > 1 ? (xs.last() - xs.first()) / (e.columns - 1) - e.w : 0;
    e.gapY = e.rows > 1 ? (ys.last() - ys.first()) / (e.rows - 1) - e.h : 0;
    const QString size = DatabaseText::attr(open, QStringLiteral("size"));
    // "Other" means the template gives its own sheet size; any other id is looked up as a
    // Paper-size.
    if (size == "Other")
        std::tie(e.sheetW, e.sheetH) = std::pair(len(open, "width"), len(open, "height"));
    else
        std::tie(e.sheetW, e.sheetH) = db.Paper(size);
    return e;
}

class InstalledDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping in SetUp also skips the test body.
        if (!QDir(SystemFolder).exists())
            GTEST_SKIP() << "the gLabels template database (glabels-data) is not installed";
    }

    static TemplateLibrary &Library()
    {
        // A function-local static, so the library is built once and shared by all tests of the
        // fixture.
        static TemplateLibrary library({ SystemFolder }, QString());
        return library;
    }
};

} // namespace

TEST_F(InstalledDatabase, EveryTemplateMapsOrSaysWhyNot)
{
    const std::vector<TemplateProduct> &products = Library().Products();
    // Well over a thousand products are expected from the installed database.
    ASSERT_GT(products.size(), 1000u);
    QHash<QString, int> reasons;
    int usable = 0;
    for (const TemplateProduct &p : products) {
        SCOPED_TRACE(p.Name().toStdString());
        if (p.mapping.Usable()) {
            ++usable;
            const TEtikett stock = p.Stock();
            // Each usable product makes a stock that is a usable layout, marked as a product and
            // without a built-in guide.
            EXPECT_TRUE(stock.IsUsableLayout());
            EXPECT_TRUE(stock.IsProduct());
            EXPECT_EQ(stock.GuideId(), TWasserzeichen::NoGuide);
        } else {
            EXPECT_FALSE(p.mapping.Reason().isEmpty());
            EXPECT_NE(GetText(p.mapping.reasonKey), p.mapping.reasonKey);
            ++reasons[p.mapping.reasonKey];
        }
        EXPECT_TRUE(TemplateLibrary::CategoryIds().contains(p.category));
    }
    // Prints the totals and a tally per refusal reason into the test log.
    std::cout << "[ database ] " << products.size() << " products, " << usable << " usable, "
              << products.size() - usable << " not usable";
    for (auto it = reasons.cbegin(); it != reasons.cend(); ++it)
        std::cout << "; " << it.key().toStdString() << ": " << it.value();
    std::cout << std::endl;
    // The library's own count must equal the count made here.
    EXPECT_EQ(Library().UsableCount(), usable);
    // Three CDs in a triangle, two placed diagonally: no grid holds them.
    for (const char *part : { "A4ST-3CD", "50blank" }) {
        const auto it = std::find_if(products.begin(), products.end(),
            [part](const TemplateProduct &p) { return p.part == QLatin1String(part); });
        ASSERT_NE(it, products.end()) << part;
        EXPECT_EQ(it->mapping.reasonKey, "IDS_GLABELS_IRREGULAR") << part;
    }
    // Most of the shelf is usable; the refused ones are irregular sheets.
    EXPECT_GT(usable, int(products.size() * 9 / 10));
}

TEST_F(InstalledDatabase, StocksHoldTheNumbersOfTheXmlText)
{
    const DatabaseText text(SystemFolder);
    // The cases cover equivalents, each unit, every shape, papers of their own and several
    // layouts.
    const std::pair<const char *, const char *> products[] = {
        { "Avery", "L7163" }, // an equivalent of 7163
        { "Avery", "L7676" }, // CD labels in points
        { "Herma", "4471" }, // CD, an equivalent of 4093
        { "Avery", "5160" }, // US letter in inches
        { "Avery", "3274.2" }, // round labels
        { "Neato", "HandiCD-R" }, // business-card CD, lengths without unit
        { "Online Labels", "OL5575" }, // business-card CD in inches
        { "Begalabel", "V-100" }, // ellipses
        { "Zweckform", "3477" },
        { "JAC", "F-32" }, // a landscape paper size of its own
        { "Canon", "Type J Tray" }, // a CD tray in millimetres
        { "Sigel", "LA 505" }, // two layouts, one column of CDs
        { "Online Labels", "OL5625 (case)" }, // two layouts making a 2 x 2 grid
    };
    for (const auto &[brand, part] : products) {
        SCOPED_TRACE(std::string(brand) + " " + part);
        const Expected e = FromText(text, QLatin1String(brand), QLatin1String(part));
        // If brand and part occur more than once, the last match is the one checked.
        int index = -1;
        const std::vector<TemplateProduct> &all = Library().Products();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].brand == QLatin1String(brand) && all[i].part == QLatin1String(part))
                index = int(i);
        }
        ASSERT_GE(index, 0);
        const TemplateProduct &p = all[size_t(index)];
        ASSERT_TRUE(p.mapping.Usable()) << p.mapping.Reason().toStdString();
        const TEtikett s = p.Stock();
        EXPECT_EQ(s.Name(), QLatin1String(brand) + QLatin1Char(' ') + QLatin1String(part));
        // Each number of the stock must match the text's within a thousandth of a millimetre.
        EXPECT_NEAR(s.LabelWidth(), e.w, Tolerance);
        EXPECT_NEAR(s.LabelHeight(), e.h, Tolerance);
        EXPECT_NEAR(s.MarginLeft(), e.left, Tolerance);
        EXPECT_NEAR(s.MarginTop(), e.top, Tolerance);
        EXPECT_NEAR(s.GapX(), e.gapX, Tolerance);
        EXPECT_NEAR(s.GapY(), e.gapY, Tolerance);
        EXPECT_EQ(s.Columns(), e.columns);
        EXPECT_EQ(s.Rows(), e.rows);
        EXPECT_NEAR(s.SheetWidth(), e.sheetW, Tolerance);
        EXPECT_NEAR(s.SheetHeight(), e.sheetH, Tolerance);
        EXPECT_EQ(s.Shape(), e.shape);
        EXPECT_NEAR(s.CornerRadius(), e.radius, Tolerance);
        EXPECT_NEAR(s.DiscDiameter(), e.disc, Tolerance);
        EXPECT_NEAR(s.HoleDiameter(), e.hole, Tolerance);
    }
}

TEST_F(InstalledDatabase, SearchFindsPartsAliasesAndDescriptionWords)
{
    TemplateLibrary &library = Library();
    const std::vector<TemplateProduct> &all = library.Products();
    auto names = [&](const QString &query) {
        QStringList found;
        // Search returns indexes into Products(), turned here into names.
        for (int i : library.Search(query))
            found << all[size_t(i)].Name();
        return found;
    };
    EXPECT_TRUE(names(QStringLiteral("L7676")).contains(QStringLiteral("Avery L7676")));
    // Lower case still finds the part.
    EXPECT_TRUE(names(QStringLiteral("l7163")).contains(QStringLiteral("Avery L7163")));
    // With brand and part together the exact product ranks first.
    EXPECT_EQ(names(QStringLiteral("avery 5160")).first(), QStringLiteral("Avery 5160"));
    const QStringList cds = names(QStringLiteral("CD"));
    EXPECT_TRUE(cds.contains(QStringLiteral("Herma 4471")));
    EXPECT_TRUE(cds.contains(QStringLiteral("Neato HandiCD-R")));
    EXPECT_GT(cds.size(), 100);
    EXPECT_TRUE(names(QStringLiteral("business card cd")).contains(QStringLiteral("Online Labels OL5575")));
    EXPECT_TRUE(names(QStringLiteral("no such product xyz")).isEmpty());
    // An empty query returns every product.
    EXPECT_EQ(library.Search(QString()).size(), qsizetype(all.size()));
}
