/*
 * Tests DrawCircleText, which bends text along the top or bottom of the circle inside a box and
 * reports radii and span in TCircleTextInfo. It also covers DrawGlyphOutline, the Bezier helpers
 * and the printer setting that swaps rotated fonts for filled outlines. Screen cases draw on a
 * 400x400 image in a one-advance face and compare ink bounds. Print cases write PDFs into the
 * fixture's folder and read them back through text extraction and pdftoppm.
 */
#include "text/CircleText.h"

#include "support/ImageProbe.h"
#include "support/TempDir.h"
#include "TextTestSupport.h"
#include "platform/Settings.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <algorithm>

using TextTest::ImageCanvas;

namespace {

constexpr int kSide = 400;
const QString kTitle = QStringLiteral("CD TITLE 2026");
// The same number of characters as kTitle, only the first two inked: with a
// face of one advance for all characters the two land where "CD" of the
// title lands, which shows the reading direction.
const QString kFirstTwo = QStringLiteral("CD           ");

QImage drawCircle(const QString &text, int placement, double angle, TCircleTextInfo *info = nullptr)
{
    ImageCanvas surface(kSide, kSide, QStringLiteral("Courier New"), -32);
    TCircleTextInfo local;
    // When the caller passes no info, the call still needs an object to fill, so a local one takes
    // the results.
    DrawCircleText(*surface.canvas, QRect(0, 0, kSide, kSide), placement, info ? *info : local, 1.0, text, angle);
    // Drawing must hand the canvas back with no turn in its font and with left-top alignment,
    // since later drawing on the same canvas would inherit either.
    EXPECT_EQ(surface.canvas->Font().escapement(), 0);
    EXPECT_EQ(surface.canvas->textAlign(), unsigned(taLeft | taTop));
    const QImage &image = surface.finish();
    if (const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR"); !dir.isEmpty())
        image.save(QStringLiteral("%1/circle-%2-%3-%4.png").arg(dir).arg(placement).arg(angle).arg(text.trimmed().size()));
    return image;
}

QPoint centreOf(const QRect &r)
{
    // Integer halves round down, e.g. (10,20,5,5) gives (12,22).
    return QPoint(r.left() + r.width() / 2, r.top() + r.height() / 2);
}

struct PlacementCase
{
    int placement;
    double angle;
    // Where the middle of the whole text's ink lies and where "CD" lies,
    // relative to the circle's centre: -1 less, 0 about equal, 1 more.
    int textX, textY;
    int firstX, firstY;
};

TEST(CircleText, PlacementAndReadingDirection)
{
    const PlacementCase cases[] = {
        // Over the top, reading clockwise: starts on the left.
        { kCircleTextTop, 0, 0, -1, -1, 0 },
        // Under the bottom, reading left to right.
        { kCircleTextBottom, 0, 0, 1, -1, 0 },
        // A quarter turn clockwise: the top text sits on the right, the
        // bottom text on the left, both reading downwards.
        { kCircleTextTop, 90, 1, 0, 0, -1 },
        { kCircleTextBottom, 90, -1, 0, 0, -1 },
    };
    const QPoint centre(kSide / 2, kSide / 2);
    auto side = [](int value, int middle, int tolerance) {
        // e.g. with middle 200 and tolerance 12, 215 gives 1, 205 gives 0 and 185 gives -1.
        return value < middle - tolerance ? -1 : value > middle + tolerance ? 1 : 0;
    };
    for (const PlacementCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "placement " << c.placement << " angle " << c.angle);
        // The whole title gives the middle of the text. Drawing kFirstTwo with the same layout
        // then shows which end the reading starts from.
        const QRect text = ImageProbe::inkedBounds(drawCircle(kTitle, c.placement, c.angle));
        ASSERT_FALSE(text.isEmpty());
        const QPoint middle = centreOf(text);
        EXPECT_EQ(side(middle.x(), centre.x(), 12), c.textX) << middle.x();
        EXPECT_EQ(side(middle.y(), centre.y(), 12), c.textY) << middle.y();
        const QPoint first = centreOf(ImageProbe::inkedBounds(drawCircle(kFirstTwo, c.placement, c.angle)));
        EXPECT_EQ(side(first.x(), middle.x(), 12), c.firstX) << first.x();
        EXPECT_EQ(side(first.y(), middle.y(), 12), c.firstY) << first.y();
    }
}

TEST(CircleText, TopTextStandsOutsideTheRingBottomTextHangsInside)
{
    TCircleTextInfo info;
    const QRect top = ImageProbe::inkedBounds(drawCircle(kTitle, kCircleTextTop, 0, &info));
    // For top placement the outer radius is half the 400 side and the inner one lies within the
    // last 40 pixels, so the ink starts within 6 pixels of the top and stays in the upper half.
    EXPECT_EQ(info.OuterRadius, kSide / 2);
    EXPECT_GT(info.InnerRadius, kSide / 2 - 40);
    EXPECT_LT(info.InnerRadius, kSide / 2);
    EXPECT_GE(top.top(), 0);
    EXPECT_LT(top.top(), 6);
    EXPECT_LT(top.bottom(), kSide / 2);
    const QRect bottom = ImageProbe::inkedBounds(drawCircle(kTitle, kCircleTextBottom, 0, &info));
    // Bottom text reaches within 12 pixels of the lower edge without passing it, and Span is set.
    EXPECT_LE(bottom.bottom(), kSide);
    EXPECT_GT(bottom.bottom(), kSide - 12);
    EXPECT_GT(info.Span, 0);
}

TEST(CircleText, EmptyTextOrBoxLeavesInfoUnchanged)
{
    ImageCanvas surface(50, 50, QStringLiteral("Arial"), -12);
    TCircleTextInfo info;
    // 77 is a marker: both the empty text and the 1x1 box must leave info and the image untouched.
    info.InnerRadius = 77;
    DrawCircleText(*surface.canvas, QRect(0, 0, 40, 40), 0, info, 1.2, QString(), 0);
    DrawCircleText(*surface.canvas, QRect(0, 0, 1, 1), 0, info, 1.2, QStringLiteral("X"), 0);
    EXPECT_EQ(info.InnerRadius, 77);
    EXPECT_EQ(ImageProbe::inkedCount(surface.finish()), 0);
}

TEST(GlyphOutlinePath, OutlineCoversTheSameInkAsTheFont)
{
    for (const char32_t ch : { U'A', U'g', U'@', U'\u00e9' }) {
        SCOPED_TRACE(int(ch));
        ImageCanvas text(200, 200, QStringLiteral("Times New Roman"), -80);
        // Baseline alignment makes TextOut's y the baseline, the same origin DrawGlyphOutline is
        // given, so both glyphs should cover the same pixels to within 2.
        text.canvas->SetTextAlign(taLeft | taBaseline);
        text.canvas->TextOut(50, 140, QString::fromUcs4(&ch, 1));
        ImageCanvas outline(200, 200, QStringLiteral("Times New Roman"), -80);
        DrawGlyphOutline(*outline.canvas, ch, 50, 140, 0);
        const QRect a = ImageProbe::inkedBounds(text.finish());
        const QRect b = ImageProbe::inkedBounds(outline.finish());
        ASSERT_FALSE(b.isEmpty());
        EXPECT_NEAR(a.left(), b.left(), 2);
        EXPECT_NEAR(a.right(), b.right(), 2);
        EXPECT_NEAR(a.top(), b.top(), 2);
        EXPECT_NEAR(a.bottom(), b.bottom(), 2);
    }
}

TEST(GlyphOutlinePath, QuarterTurnCounterClockwise)
{
    ImageCanvas outline(200, 200, QStringLiteral("Arial"), -80);
    DrawGlyphOutline(*outline.canvas, U'L', 100, 100, 1.5707963);
    const QRect ink = ImageProbe::inkedBounds(outline.finish());
    // The upright stem of L now lies along the baseline to the left, the
    // glyph above the origin.
    EXPECT_LE(ink.right(), 101);
    EXPECT_LE(ink.bottom(), 101);
    EXPECT_GT(ink.width(), ink.height());
}

TEST(Bezier, PointsAndPolylines)
{
    const QPoint line[] = { { 0, 0 }, { 10, 20 } };
    const QPoint quad[] = { { 0, 0 }, { 10, 20 }, { 20, 0 } };
    const QPoint cubic[] = { { 0, 0 }, { 0, 30 }, { 30, 30 }, { 30, 0 } };
    // Worked: the quadratic at t 0.5 is 0.25*P0 + 0.5*P1 + 0.25*P2 = (10, 10); the cubic's y there
    // is 0.375*30 + 0.375*30 = 22.5.
    EXPECT_EQ(BezierPoint(line, 0.5), QPoint(5, 10));
    EXPECT_EQ(BezierPoint(quad, 0.5), QPoint(10, 10));
    EXPECT_EQ(BezierPoint(quad, 0.0), QPoint(0, 0));
    EXPECT_EQ(BezierPoint(quad, 1.0), QPoint(20, 0));
    EXPECT_EQ(BezierPoint(cubic, 0.5).x(), 15);
    EXPECT_NEAR(BezierPoint(cubic, 0.5).y(), 22.5, 0.5);
    // Six segments give seven points from P0 to P2, with index 3 at t 0.5; zero segments give no
    // points.
    const std::vector<QPoint> flat = BezierPolyline(quad, 6);
    ASSERT_EQ(flat.size(), 7u);
    EXPECT_EQ(flat.front(), QPoint(0, 0));
    EXPECT_EQ(flat.back(), QPoint(20, 0));
    EXPECT_EQ(flat[3], QPoint(10, 10));
    EXPECT_TRUE(BezierPolyline(quad, 0).empty());
}

class CirclePrint : public TempDirTest
{
protected:
    // Printer and canvas are destroyed on return, which finishes the PDF before the caller reads
    // it.
    QString printCircle(const QString &name, int placement)
    {
        const QString file = path(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setResolution(300);
        TCanvas canvas(&printer);
        EXPECT_TRUE(canvas.deviceCaps().printer);
        canvas.setFont(TFont(QStringLiteral("Arial"), -60));
        TCircleTextInfo info;
        DrawCircleText(canvas, QRect(100, 100, 1200, 1200), placement, info, 1.2, kTitle, 0);
        return file;
    }
};

TEST_F(CirclePrint, PrintedCircularTextStaysText)
{
    for (const int placement : { kCircleTextTop, kCircleTextBottom }) {
        // Both placements reuse c.pdf, and each pass overwrites the last.
        const QString found = TextTest::Squeezed(TextTest::PdfText(printCircle(QStringLiteral("c.pdf"), placement)));
        QString expected = TextTest::Squeezed(kTitle);
        QString sortedFound = found;
        std::sort(expected.begin(), expected.end());
        std::sort(sortedFound.begin(), sortedFound.end());
        EXPECT_EQ(sortedFound, expected) << found.toStdString();
    }
}

TEST_F(CirclePrint, PrintersWithoutRotatedFontsGetOutlines)
{
    const QImage turned = ImageProbe::rasterisePdf(printCircle(QStringLiteral("fonts.pdf"), kCircleTextTop), 75);
    // The key is removed right after printing and before any ASSERT, so an early return cannot
    // leave outlines switched on for later tests.
    Settings().WriteInteger(QStringLiteral("Drucker"), QStringLiteral("NoRotate"), 1);
    const QString file = printCircle(QStringLiteral("outline.pdf"), kCircleTextTop);
    Settings().DeleteKey(QStringLiteral("Drucker"), QStringLiteral("NoRotate"));
    // Filled outlines carry no text, so extraction finds none.
    EXPECT_TRUE(TextTest::Squeezed(TextTest::PdfText(file)).isEmpty());
    const QImage outlined = ImageProbe::rasterisePdf(file, 75);
    ASSERT_FALSE(outlined.isNull());
    ASSERT_FALSE(turned.isNull());
    // The filled outlines cover what the turned font covers.
    const QRect a = ImageProbe::inkedBounds(turned);
    const QRect b = ImageProbe::inkedBounds(outlined);
    EXPECT_NEAR(a.left(), b.left(), 3);
    EXPECT_NEAR(a.right(), b.right(), 3);
    EXPECT_NEAR(a.top(), b.top(), 3);
    EXPECT_NEAR(a.bottom(), b.bottom(), 3);
}

TEST(UseRotatedFonts, OnlyPrintersCanSwitchThemOff)
{
    // A screen canvas ignores the setting; only the printer canvas answers false once NoRotate is
    // 1.
    Settings().WriteInteger(QStringLiteral("Drucker"), QStringLiteral("NoRotate"), 1);
    ImageCanvas screen(10, 10, QStringLiteral("Arial"), -10);
    EXPECT_TRUE(UseRotatedFonts(*screen.canvas));
    Settings().DeleteKey(QStringLiteral("Drucker"), QStringLiteral("NoRotate"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::temp().filePath(QStringLiteral("rondisc-rotated.pdf")));
    TCanvas canvas(&printer);
    EXPECT_TRUE(UseRotatedFonts(canvas));
    Settings().WriteInteger(QStringLiteral("Drucker"), QStringLiteral("NoRotate"), 1);
    EXPECT_FALSE(UseRotatedFonts(canvas));
    Settings().DeleteKey(QStringLiteral("Drucker"), QStringLiteral("NoRotate"));
}

} // namespace
