/*
 * Unit tests for the auto-shape factory, the geometry and handle limits of single catalogue
 * shapes, handle dragging and the byte form of handle blocks. Further tests check the ellipse
 * figure's outline against the exact ellipse and converted glyph contours against FreeType's
 * rendering. They also check how a character symbol fits its box, and run a save, reopen and print
 * round trip of a design holding every registered shape. Most shapes come from Shape(), which
 * centres them at pixel (500, 500), so expected distances are measured from that point.
 */
#include "core/canvas/ScaleCanvas.h"
#include "core/fill/FillData.h"
#include "core/stream/StreamError.h"
#include "document/EinzelEtikett.h"
#include "figures/DrawContext.h"
#include "document/LabelDocument.h"
#include "io/EtikettFiler.h"
#include "io/FigureKinds.h"
#include "platform/Canvas.h"
#include "platform/FreeTypeFace.h"
#include "shapes/AutoShape.h"
#include "shapes/CharSymbol.h"
#include "shapes/DlgCharSymbol.h"
#include "shapes/ShapeFigure.h"
#include "text/TTFConverter.h"

#include "support/FuzzSeed.h"
#include "support/ImageProbe.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180;

// Creates a shape by class name and centres its frame at (500, 500) with the given size and turn
// in degrees.
std::unique_ptr<TAbstractAutoShape> Shape(const char *name, int w = 200, int h = 100, float angle = 0)
{
    auto shape = TAutoShapeFactory::CreateShape(QString::fromLatin1(name));
    shape->SetFrame(500, 500, w, h, angle);
    return shape;
}

TEST(ShapeFactory, NamesInAnyLetterCaseFindOneClassUnknownGivesRectangle)
{
    // The count includes TDefaultShape, which unknown names fall back to.
    EXPECT_EQ(TAutoShapeFactory::RegisteredNames().size(), 76); // 75 and the default
    EXPECT_EQ(TAutoShapeFactory::CreateShape(QStringLiteral("TParalleloGrammShape"))->ClassName(),
        TAutoShapeFactory::CreateShape(QStringLiteral("tparallelogrammshape"))->ClassName());
    QStringList messages;
    // The lambda holds a reference to the local list, so the sink is cleared again before the list
    // goes out of scope.
    TAutoShapeFactory::SetMessageSink([&](const QString &text) { messages << text; });
    auto unknown = TAutoShapeFactory::CreateShape(QStringLiteral("TNoSuchShape"));
    TAutoShapeFactory::SetMessageSink(nullptr);
    EXPECT_EQ(unknown->ClassName(), QStringLiteral("TDefaultShape"));
    // Exactly one message for the unknown name, and it must name it.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("TNoSuchShape")));
}

TEST(ShapeCatalogue, StarInnerRadius)
{
    struct Case
    {
        float u;
        double innerDistance;
    };
    // In a 200 × 200 box the outer corners sit at radius 100; U = 0 pulls the inner corners into
    // the centre, and U = -0.5 pushes them out to 100 px, level with the outer ones.
    for (const Case c : { Case { 0, 0 }, Case { -0.5f, 100 } }) {
        auto star = Shape("TSternShape8", 200, 200);
        TShapeHandleBlock handles = star->Handles();
        handles.Handles[0].A = c.u;
        star->SetHandles(handles);
        const auto &points = star->Parts().front().points;
        // 16 corners and the first again.
        ASSERT_EQ(points.size(), 17u);
        // Even-numbered points are outer corners and odd-numbered points are inner corners, so
        // points[1] is the first inner corner.
        EXPECT_NEAR(std::hypot(points[1].x() - 500, points[1].y() - 500), c.innerDistance, 1) << c.u;
        EXPECT_NEAR(std::hypot(points[0].x() - 500, points[0].y() - 500), 100, 1);
    }
}

TEST(ShapeCatalogue, ArcArrowRaisesAnEndBelowItsStart)
{
    auto arrow = Shape("TRundPfeilShape", 200, 200);
    TShapeHandleBlock handles = arrow->Handles();
    handles.Handles[0].B = 30; // end below the start 180: runs 180 -> 390
    arrow->SetHandles(handles);
    const auto &points = arrow->Parts().front().points;
    // The band runs clockwise over the top: the outer edge passes 270 (above
    // the centre) before it reaches 390.
    int topmost = 1000;
    for (const QPoint &p : points)
        topmost = std::min(topmost, p.y());
    // 400 is the centre 500 minus the 100 px radius of the 200 px box, so the band's outer edge
    // reaches straight above the centre.
    EXPECT_NEAR(topmost, 400, 2);
    // More than 40 points show the band is sampled along its arc rather than joined corner to
    // corner.
    EXPECT_GT(points.size(), 40u);
}

TEST(ShapeCatalogue, CubeClampsItsHandleToItsWidth)
{
    struct Case
    {
        int w, h;
        float v, maxAfter, vAfter;
        bool changed;
    };
    // In the 50 × 100 box, w/h = 0.5 lowers the bound to 0.5 - 0.47 = 0.03. The requested 0.4 is
    // then clamped, and OnChange fires; in the wide box 0.4 is within 0.47 and no change is
    // reported.
    const Case cases[] = {
        { 200, 100, 0.4f, 0.47f, 0.4f, false }, // wider than high: bound 0.47 stays
        { 50, 100, 0.4f, 0.5f - 0.47f, 0.5f - 0.47f, true }, // narrow: w/h - 0.47
    };
    for (const Case &c : cases) {
        auto cube = Shape("TWuerfelShape", c.w, c.h);
        int changes = 0;
        cube->OnChange = [&] { ++changes; };
        TShapeHandle handle = cube->Handles().Handles[0];
        handle.B = c.v;
        cube->SetHandle(0, handle);
        EXPECT_NEAR(cube->Handles().Handles[0].MaxB, c.maxAfter, 1e-5);
        EXPECT_NEAR(cube->Handles().Handles[0].B, c.vAfter, 1e-5);
        EXPECT_EQ(changes > 0, c.changed);
        // The depth never exceeds the width.
        const QRect side = TAbstractAutoShape::PolyBounds(cube->Parts()[1].points);
        EXPECT_LE(side.width() - 1, c.w);
    }
}

TEST(ShapeCatalogue, CalloutTipFiftyBoxWidthsAway)
{
    auto callout = Shape("TLegendeRechteckShape", 100, 50);
    TShapeHandle tip = callout->Handles().Handles[0];
    // On a 10 × 5 box at the origin, a drag to x = 500 is 500 / 10 = 50 box widths right of the
    // centre, so U becomes 50 without a clamp.
    TrackMath::DragAdjust(tip, TTrackGeometry { 0, 0, 10, 5, 0, -1 }, 500, 0);
    EXPECT_FLOAT_EQ(tip.A, 50);
    callout->SetHandle(0, tip);
    // The 100 px box centred at 500 puts the tip at 500 + 50 × 100 = 5500; the bounds must reach
    // it, allowing one pixel for rounding.
    EXPECT_GE(callout->GetBounds().right(), 500 + 50 * 100 - 1);
}

TEST(ShapeHandles, OffsetBoundsAndPolarWrap)
{
    // A is 0 within [-0.5, 0.5] and B is -0.5 within [-0.5, -0.5]. The drag to (20, 20) on the 10
    // × 10 box asks for U = 2, which stops at 0.5.
    TShapeHandle offset { false, 0, -0.5f, 0.5f, -0.5f, -0.5f, -0.5f };
    const TTrackGeometry g { 0, 0, 10, 10, 0, -1 };
    TrackMath::DragAdjust(offset, g, 20, 20);
    EXPECT_FLOAT_EQ(offset.A, 0.5f); // stopped at the bound
    EXPECT_FLOAT_EQ(offset.B, -0.5f); // equal bounds: does not move
    // A polar handle dragged across 0/360 keeps its angle within [0, 360].
    TShapeHandle polar { true, 0.3f, 0, 0.45f, 350, 0, 360 };
    // Radius 3 at -5 degrees gives 355, not 0; the drag to +5 degrees then gives 5, not 360, so
    // the angle wraps rather than clamping at the ends of its range.
    TrackMath::DragAdjust(polar, g, 3 * std::cos(-5 * kDegree), 3 * std::sin(-5 * kDegree));
    EXPECT_NEAR(polar.B, 355, 1e-3);
    TrackMath::DragAdjust(polar, g, 3 * std::cos(5 * kDegree), 3 * std::sin(5 * kDegree));
    EXPECT_NEAR(polar.B, 5, 1e-3);
}

TEST(ShapeHandles, BlockRoundTripsAndDamagedBlocksFail)
{
    auto shape = Shape("TLegendePfeilRShape");
    const QByteArray bytes = shape->Handles().ToBytes();
    // This callout's handle block serialises to 228 bytes.
    ASSERT_EQ(bytes.size(), 228);
    // The block is also stored as a fuzzing seed, behind one leading 0x01 byte.
    saveFuzzSeed(QStringLiteral("contours"), QStringLiteral("handles-callout"), QByteArray(1, '\x01') + bytes);
    EXPECT_EQ(TShapeHandleBlock::FromBytes(bytes), shape->Handles());
    // Four damaged copies: byte 0 set to 9, byte 4 set to 2, bytes 8 to 11 set to FF FF FF 7F (a
    // NaN when read as a little-endian float), and the block cut one byte short. Each must make
    // FromBytes throw StreamError.
    QByteArray count = bytes;
    count[0] = 9;
    QByteArray kind = bytes;
    kind[4] = 2;
    QByteArray nan = bytes;
    nan[8] = '\xFF';
    nan[9] = '\xFF';
    nan[10] = '\xFF';
    nan[11] = '\x7F';
    for (const QByteArray &damaged : { count, kind, nan, bytes.left(227) })
        EXPECT_THROW(TShapeHandleBlock::FromBytes(damaged), StreamError);
}

// An ellipse of 60 x 30 mm turned by 30 degrees at 10 px/mm: every outline
// pixel lies within 1 px of the analytic turned ellipse.
TEST(EllipseFigure, OutlineMatchesTheAnalyticEllipse)
{
    // At 10 px/mm the centre (50, 40) mm lands at (500, 400) px, and the 60 × 30 mm size gives the
    // semi-axes of 300 and 150 px used below.
    TEllipse ellipse(nullptr);
    ellipse.SetCenterX(50);
    ellipse.SetCenterY(40);
    ellipse.SetWidth(60);
    ellipse.SetHeight(30);
    ellipse.SetAngle(30);
    ellipse.PenWidth = 0;
    QImage image = ImageProbe::blank(1000, 800);
    TCanvas device(&image);
    TScaleCanvas canvas(&device);
    canvas.SetPixelsPerMMX(10);
    canvas.SetPixelsPerMMY(10);
    canvas.Recalc();
    device.setPen(TPen(clBlack));
    ellipse.Draw(canvas, DrawContext::OutlineOnly());
    // The analytic ellipse (semi-axes 300 and 150 px) turned by 30 degrees
    // about (500, 400), densely sampled.
    std::vector<QPointF> analytic;
    // 7200 samples 0.05 degrees apart cover the full turn.
    for (int i = 0; i < 7200; ++i) {
        const double t = i * 0.05 * kDegree, u = 300 * std::cos(t), v = 150 * std::sin(t);
        analytic.emplace_back(500 + std::cos(30 * kDegree) * u - std::sin(30 * kDegree) * v,
            400 + std::sin(30 * kDegree) * u + std::cos(30 * kDegree) * v);
    }
    int inked = 0;
    double worst = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!ImageProbe::isInked(image, x, y))
                continue;
            ++inked;
            // Distance from the pixel (the square around device point (x, y),
            // which the pen draws through) to the nearest analytic point.
            double best = 1e9;
            for (const QPointF &e : analytic) {
                // The distance is taken to the pixel's unit square rather than its centre, so a
                // sample inside the square counts as zero.
                const double dx = std::max(0.0, std::fabs(e.x() - x) - 0.5);
                const double dy = std::max(0.0, std::fabs(e.y() - y) - 0.5);
                best = std::min(best, std::hypot(dx, dy));
            }
            worst = std::max(worst, best);
        }
    }
    // Requiring over 1000 inked pixels stops an empty image from passing with worst = 0.
    EXPECT_GT(inked, 1000);
    EXPECT_LE(worst, 1.0);
}

// FreeType's own rendering of a glyph against the converted contours filled
// even-odd: at least 97 % of the inked pixels agree.
double GlyphOverlap(const QString &fontName, char32_t ch)
{
    // Pixel size of the em for FreeType's bitmap.
    constexpr int kPixels = 256;
    const FontFace face = FontLookup::resolve(fontName);
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face ft;
    FT_New_Face(library, face.filePath.toLocal8Bit().constData(), face.faceIndex, &ft);
    FT_Set_Pixel_Sizes(ft, 0, kPixels);
    FreeTypeFace probe(std::make_shared<FreeTypeLibrary>(), face.filePath, face.faceIndex);
    const unsigned glyph = probe.glyphIndex(FontLookup::faceCharacter(face, ch));
    FT_Load_Glyph(ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
    const FT_Bitmap &bitmap = ft->glyph->bitmap;
    const int left = ft->glyph->bitmap_left, top = ft->glyph->bitmap_top;

    // The glyph's contours, converted at four times the em (the converter
    // rounds to whole outline units, as the native outline format does) and
    // scaled onto the bitmap's grid, y down from the baseline.
    TTTFConverter converter;
    converter.SetFont(TFont(fontName, -4 * kPixels));
    TKonturList contours;
    converter.ConvertChar(contours, ch);
    EXPECT_FALSE(contours.IsEmpty());
    TMatrix3 m = MatrixIdentity();
    // Scaling by 0.25 undoes the fourfold size. The shift by the bitmap's left and top puts the
    // bitmap's corner at the origin, and the extra half pixel lines the region's integer points up
    // with pixel centres.
    MatrixScale(m, 0.25f, 0.25f);
    MatrixTranslate(m, float(-left) - 0.5f, float(top) - 0.5f);
    TRenderMan renderer;
    TPolyPolygonData polygons;
    renderer.RenderWithMatrix(contours, polygons, m);
    const Region region = polygons.CreateRegion();
    // The overlap (Dice coefficient) of the two pixel sets.
    int agree = 0, total = 0;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        for (unsigned x = 0; x < bitmap.width; ++x) {
            // Coverage of 128 or more out of 255 counts as inked; pitch is the byte stride of a
            // bitmap row.
            const bool theirs = bitmap.buffer[y * unsigned(bitmap.pitch) + x] >= 128;
            const bool ours = region.contains(int(x), int(y));
            // Dice coefficient 2|A∩B| / (|A| + |B|): with 100 pixels each and 97 in common it is
            // 194 / 200 = 0.97.
            total += int(theirs) + int(ours);
            agree += 2 * int(theirs && ours);
        }
    }
    FT_Done_Face(ft);
    FT_Done_FreeType(library);
    // Gives 0 when neither side inks anything.
    return total ? double(agree) / total : 0;
}

TEST(CharSymbol, ConvertedGlyphsCoverFreeTypesRendering)
{
    EXPECT_GE(GlyphOverlap(QStringLiteral("Arial"), U'o'), 0.97);
    // Wine's Wingdings holds only some of the Windows glyphs; 0xFC is the tick.
    EXPECT_GE(GlyphOverlap(QStringLiteral("Wingdings"), char32_t(0xFC)), 0.97);
}

TEST(CharSymbol, ChoosingFitsTheBoxToTheGlyphOnlyTheFirstTime)
{
    TCharSymbol symbol(nullptr);
    symbol.SetWidth(40);
    symbol.SetHeight(20);
    TKonturList contours;
    contours.Add().MoveTo(0, 0);
    symbol.ApplySymbol(contours, 0.5); // b = 80 >= 20: width = 10
    EXPECT_DOUBLE_EQ(symbol.Width(), 10);
    EXPECT_DOUBLE_EQ(symbol.Height(), 20);
    // A second choice with aspect 4 leaves the width at 10, because only the first choice refits
    // the box.
    symbol.ApplySymbol(contours, 4);
    EXPECT_DOUBLE_EQ(symbol.Width(), 10);
}

class ShapeDesign : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Registers every figure kind, so that loading a file can rebuild each figure from its
        // kind.
        RegisterAllFigureKinds();
    }

    // Renders the first design at 4 px/mm into a PDF and rasterises it.
    QImage PrintToPdf(const LabelDocument &document, const QString &name)
    {
        const QString file = path(name);
        {
            QPdfWriter writer(file);
            writer.setResolution(300);
            writer.setPageSize(QPageSize(QPageSize::A4));
            TCanvas device(&writer);
            TScaleCanvas canvas(&device);
            // The scale matches the writer's 300 dpi: 300 / 25.4 ≈ 11.81 device pixels per
            // millimetre.
            canvas.SetPixelsPerMMX(300 / 25.4f);
            canvas.SetPixelsPerMMY(300 / 25.4f);
            canvas.Recalc();
            const TFigureList &list = document.Design(0).FigureList();
            for (int i = 0; i < list.Count(); ++i)
                list.Figure(i)->Draw(canvas, DrawTarget::Plain);
        }
        return ImageProbe::rasterisePdf(file, 50);
    }
};

TEST_F(ShapeDesign, EllipseSymbolAndEveryShapeSaveReopenAndPrintTheSame)
{
    auto document = std::make_unique<LabelDocument>();
    document->AddDesign();
    TEinzelEtikett &design = document->Design(0);
    auto ellipse = std::make_unique<TEllipse>(&design);
    ellipse->SetCenterX(20);
    ellipse->SetCenterY(15);
    ellipse->SetWidth(30);
    ellipse->SetHeight(12);
    ellipse->SetAngle(20);
    ellipse->SetFillColor(0x00FF00);
    design.AddFigure(std::move(ellipse), false);
    auto symbol = std::make_unique<TCharSymbol>(&design);
    TKonturList contours;
    double aspect = 1;
    // Looks up the Wingdings glyph 0xFC's contours and its aspect ratio, which ApplySymbol uses
    // below.
    ASSERT_TRUE(SymbolContours(QStringLiteral("Wingdings"), 0xFC, contours, aspect));
    symbol->SetCenterX(60);
    symbol->SetCenterY(15);
    symbol->SetWidth(20);
    symbol->SetHeight(20);
    symbol->ApplySymbol(contours, aspect);
    symbol->SetFillColor(0x0000FF);
    design.AddFigure(std::move(symbol), false);
    const QStringList names = TAutoShapeFactory::RegisteredNames();
    // Forms go in a grid of 9 columns with cells 20 × 16 mm, each turned 5 degrees more than the
    // last; for example i = 10 sits at centre (30, 56) mm turned 50 degrees.
    for (int i = 0; i < names.size(); ++i) {
        auto form = std::make_unique<TAutoForm>(&design, names[i]);
        form->SetCenterX(10 + (i % 9) * 20);
        form->SetCenterY(40 + (i / 9) * 16);
        form->SetWidth(16);
        form->SetHeight(12);
        form->SetAngle(i * 5);
        form->SetFillColor(0xC08040);
        design.AddFigure(std::move(form), false);
    }
    TEtikettFiler filer;
    const QString file = path(QStringLiteral("shapes.rdk"));
    filer.SaveDocument(*document, file);
    const auto reopened = filer.LoadDocument(file);
    ASSERT_TRUE(reopened);
    const TFigureList &list = reopened->Design(0).FigureList();
    // The reopened list must hold the ellipse, then the symbol, then one form per registered name
    // in the same order and with the same class.
    ASSERT_EQ(list.Count(), 2 + names.size());
    EXPECT_EQ(list.Figure(0)->Kind(), fkEllipse);
    EXPECT_EQ(list.Figure(1)->Kind(), fkCharSymbol);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(static_cast<TAutoForm *>(list.Figure(2 + i))->ShapeClass(), names[i]);

    const QImage before = PrintToPdf(*document, QStringLiteral("before.pdf"));
    const QImage after = PrintToPdf(*reopened, QStringLiteral("after.pdf"));
    ASSERT_FALSE(before.isNull());
    EXPECT_GT(ImageProbe::inkedCount(before), 5000);
    // The printouts of the original and the reopened document must match pixel for pixel; the ink
    // count above keeps two blank pages from passing.
    EXPECT_EQ(before, after);
    const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (!dir.isEmpty()) {
        after.save(QDir(dir).filePath(QStringLiteral("shapes-design.png")));
        filer.SaveDocument(*document, QDir(dir).filePath(QStringLiteral("shapes-design.rdk")));
    }
}

} // namespace
