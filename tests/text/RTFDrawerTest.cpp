#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "core/canvas/ScaleCanvas.h"
#include "platform/Canvas.h"
#include "text/RTFDrawer.h"
#include "text/RTFEllipseDrawer.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A white picture with a scale canvas at the screen's resolution and |zoom|,
// millimetre 0 at pixel 0.
struct Surface
{
    Surface(int width, int height, float zoom = 1.0f)
        : image(ImageProbe::blank(width, height))
        , canvas(&image)
        , scale(&canvas)
    {
        scale.Reset(TCustomScaler::ScreenDevice);
        scale.SetZoom(zoom);
    }
    void Save(const char *name) const
    {
        const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
        if (!dir.isEmpty())
            image.save(QDir(dir).filePath(QLatin1String(name)));
    }
    QImage image;
    TCanvas canvas;
    TScaleCanvas scale;
};

// Tokens of given kinds and widths, 5 mm high: "w" word, "s" space, "p"
// paragraph end.
void SetTokens(TRTFDrawer &drawer, const char *kinds, std::initializer_list<float> widths)
{
    drawer.Tokens().clear();
    auto width = widths.begin();
    for (const char *k = kinds; *k; ++k, ++width) {
        TRTFToken token;
        token.Kind = *k == 'w' ? TRTFToken::Word : *k == 's' ? TRTFToken::Space : TRTFToken::Paragraph;
        token.Text = *k == 's' ? QStringLiteral(" ") : QStringLiteral("x");
        token.Width = *width;
        token.Height = 5;
        drawer.Tokens().push_back(token);
    }
}

QString LinesOf(const TRTFDrawer &drawer)
{
    QString out;
    for (const TRTFLine &line : drawer.Lines())
        out += QStringLiteral("[%1,%2%3]").arg(line.First).arg(line.Last).arg(line.ParagraphEnd ? "p" : "");
    return out;
}

// Ink rows of an image: the first and last inked row inside the x range.
QRect InkIn(const QImage &image, QRect area)
{
    QImage part = image.copy(area);
    const QRect ink = ImageProbe::inkedBounds(part);
    return ink.isEmpty() ? ink : ink.translated(area.topLeft());
}

const QByteArray kArial = "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";

} // namespace

TEST(RTFLayout, BreaksLinesAtSpacesAndParagraphs)
{
    struct Case
    {
        const char *kinds;
        std::initializer_list<float> widths;
        double width;
        const char *lines;
    };
    const Case cases[] = {
        // Everything fits.
        { "wsw", { 10, 2, 10 }, 30, "[0,2p]" },
        // The second word goes to the next line; the line ends before the
        // space.
        { "wsw", { 10, 2, 10 }, 15, "[0,0][2,2p]" },
        // A space that overflows is dropped.
        { "wsw", { 10, 6, 10 }, 15, "[0,0][2,2p]" },
        // Scanning resumes after the last space: both words after it move.
        { "wswsww", { 5, 1, 5, 1, 4, 4 }, 16, "[0,2][4,5p]" },
        // A word wider than the box stands alone (after an empty line).
        { "w", { 40 }, 15, "[0,-1][0,0p]" },
        { "wsw", { 5, 1, 40 }, 15, "[0,0][2,2p]" },
        // Paragraph ends end lines; trailing ones were removed on loading.
        { "wpwpw", { 5, 0, 5, 0, 5 }, 50, "[0,1p][2,3p][4,4p]" },
        { "", {}, 50, "" },
    };
    for (const Case &c : cases) {
        TRTFDrawer drawer;
        SetTokens(drawer, c.kinds, c.widths);
        drawer.Layout(c.width);
        EXPECT_EQ(LinesOf(drawer), QLatin1String(c.lines)) << c.kinds << " in " << c.width;
    }
    TRTFDrawer drawer;
    SetTokens(drawer, "wsw", { 10, 2, 10 });
    drawer.Layout(-1);
    EXPECT_TRUE(drawer.Lines().empty());
    drawer.Layout(30);
    EXPECT_FLOAT_EQ(drawer.TotalHeight(), 5);
    EXPECT_FLOAT_EQ(drawer.Lines()[0].Width, 22);
    EXPECT_EQ(drawer.Lines()[0].Spaces, 1);
}

TEST(RTFLayout, WordWiderThanTheBoxIsCutAtItsEdge)
{
    Surface s(400, 200);
    TRTFDrawer drawer;
    drawer.LoadRTF(kArial + "\\f0\\fs40 WWWWWWWWWWWWWWWW}");
    const TRTFBox box { 30, 20, 40, 20, 0 };
    drawer.Draw(s.scale, box, 0, 0);
    s.Save("rtf-cut-word.png");
    const QRect ink = ImageProbe::inkedBounds(s.image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.left(), s.scale.DeviceX(10), 3);
    EXPECT_LE(ink.right(), s.scale.DeviceX(50));

    // A word that only just overshoots stays whole.
    Surface t(400, 200);
    drawer.LoadRTF(kArial + "\\f0\\fs20 Tour}");
    const float width = drawer.Tokens()[0].Width;
    const TRTFBox narrow { 30, 20, width - 0.3, 20, 0 };
    drawer.Draw(t.scale, narrow, 0, 0);
    EXPECT_GE(ImageProbe::inkedBounds(t.image).right(), t.scale.DeviceX(float(30 + (width - 0.3) / 2)) - 1);
}

TEST(RTFLayout, JustifiedLinesExceptParagraphEnds)
{
    Surface s(500, 300);
    TRTFDrawer drawer;
    drawer.LoadRTF(kArial + "\\f0\\fs20 aa bb cc dd ee ff gg hh ii jj kk ll\\par mm nn}");
    const TRTFBox box { 40, 40, 40, 60, 0 };
    drawer.Layout(40);
    ASSERT_GE(drawer.Lines().size(), 3u);
    drawer.Draw(s.scale, box, 3, 0);
    s.Save("rtf-justified.png");
    const int right = s.scale.DeviceX(60);
    double top = 10;
    for (const TRTFLine &line : drawer.Lines()) {
        const QRect band(0, s.scale.DeviceY(float(top)) + 1, 500, s.scale.DeviceLength(line.Height) - 2);
        const QRect ink = InkIn(s.image, band);
        if (line.ParagraphEnd)
            EXPECT_LT(ink.right(), right - 10) << "line " << line.First;
        else
            EXPECT_NEAR(ink.right(), right, 3) << "line " << line.First;
        top += line.Height;
    }
}

TEST(RTFLayout, VerticalAlignmentAndTextTallerThanTheBox)
{
    TRTFDrawer drawer;
    drawer.LoadRTF(kArial + "\\f0\\fs20 a\\par b\\par c\\par d\\par e}");
    Surface s(300, 300);
    drawer.Layout(30);
    ASSERT_EQ(drawer.Lines().size(), 5u);
    const float lineHeight = drawer.TotalHeight() / 5;
    // Middle alignment of a block taller than the box starts at the box top.
    const TRTFBox small { 30, 30, 30, 2.5 * lineHeight, 0 };
    const QRect rect = drawer.Draw(s.scale, small, 0, 1);
    EXPECT_EQ(rect.top(), s.scale.DeviceY(float(30 - small.Height / 2)));
    EXPECT_EQ(rect.top() + rect.height(), s.scale.DeviceY(float(30 + small.Height / 2)));
    // Lines are drawn while they end within 0.05 mm below the box: two of
    // five, the third ends half a line below.
    const QRect ink = ImageProbe::inkedBounds(s.image);
    EXPECT_LT(ink.bottom(), s.scale.DeviceY(float(30 - small.Height / 2 + 2 * lineHeight)) + 1);
    EXPECT_GT(ink.bottom(), s.scale.DeviceY(float(30 - small.Height / 2 + lineHeight)));

    // Top, middle and bottom in a tall box.
    const TRTFBox tall { 30, 50, 30, 80, 0 };
    const double total = drawer.TotalHeight();
    EXPECT_EQ(drawer.Draw(s.scale, tall, 0, 0).top(), s.scale.DeviceY(10));
    EXPECT_EQ(drawer.Draw(s.scale, tall, 0, 1).top(), s.scale.DeviceY(float(50 - total / 2)));
    EXPECT_EQ(drawer.Draw(s.scale, tall, 0, 2).top(), s.scale.DeviceY(float(90 - total)));
}

TEST(RTFLayout, AdvancesDoNotAccumulateRounding)
{
    // At zoom 0.37 every Arial 10 pt advance rounds; the word still ends
    // where its measured width says.
    for (const float zoom : { 0.37f, 1.0f, 2.6f }) {
        Surface s(2000, 200, zoom);
        TRTFDrawer drawer;
        drawer.LoadRTF(kArial + "\\f0\\fs20 iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii}");
        const float width = drawer.Tokens()[0].Width;
        drawer.Draw(s.scale, TRTFBox { 5 + width / 2 + 1, 10, width + 2, 15, 0 }, 0, 0);
        const QRect ink = ImageProbe::inkedBounds(s.image);
        EXPECT_NEAR(ink.right() - s.scale.DeviceX(5), s.scale.DeviceLength(width), 2.5 * zoom + 1) << zoom;
    }
}

TEST(RTFLayout, BoundingRectTurnsWithTheBox)
{
    Surface s(10, 10);
    TRTFDrawer drawer;
    drawer.LoadRTF(kArial + "\\f0\\fs20 one\\par two}");
    const TRTFBox box { 50, 50, 40, 20, 0 };
    const QRect straight = drawer.BoundingRect(s.scale, box);
    EXPECT_EQ(straight.left(), s.scale.DeviceX(30));
    EXPECT_EQ(straight.top(), s.scale.DeviceY(40));
    EXPECT_NEAR(straight.height(), s.scale.DeviceLength(drawer.TotalHeight()), 1);
    TRTFBox turned = box;
    turned.Angle = 90;
    const QRect quarter = drawer.BoundingRect(s.scale, turned);
    EXPECT_NEAR(quarter.width(), straight.height(), 1);
    EXPECT_NEAR(quarter.height(), straight.width(), 1);
}

// --- circular text ---------------------------------------------------------------------

TEST(RTFCircle, PlacementAngleAndKerning)
{
    Surface s(10, 10);
    TRTFEllipseDrawer drawer;
    drawer.LoadRTF(kArial + "\\f0\\fs24 Title of the disc\\par}");
    ASSERT_GT(drawer.CapHeight(), 2.0f);
    ASSERT_GT(drawer.TotalWidth(), 20.0f);
    for (const TRTFToken &token : drawer.Tokens())
        EXPECT_NE(token.Kind, TRTFToken::Paragraph);

    struct Case
    {
        int placement;
        double angle;
        double middle; // radians, clockwise from the positive x axis
    };
    const Case cases[] = {
        { 0, 0, 3 * M_PI / 2 },
        { 1, 0, M_PI / 2 },
        { 0, 90, 0 + 2 * M_PI },
        { 1, 90, M_PI },
    };
    for (const Case &c : cases) {
        const TRTFCircleInfo info = drawer.Draw(s.scale, TRTFCircle { 50, 50, 40, c.angle }, c.placement, 1, 1.0);
        const double rho = c.placement == 0 ? 40 - drawer.CapHeight() : 40;
        EXPECT_NEAR(info.Span, drawer.TotalWidth() / rho, 1e-6);
        EXPECT_NEAR(std::fmod((info.StartAngle + info.EndAngle) / 2, 2 * M_PI), std::fmod(c.middle, 2 * M_PI), 1e-6)
            << c.placement << " " << c.angle;
        EXPECT_GE(info.StartAngle, 0);
        EXPECT_EQ(info.OuterRadius, s.scale.DeviceLength(40));
    }
    const TRTFCircleInfo single = drawer.Draw(s.scale, TRTFCircle { 50, 50, 40, 0 }, 0, 1, 1.0);
    const TRTFCircleInfo doubled = drawer.Draw(s.scale, TRTFCircle { 50, 50, 40, 0 }, 0, 1, 2.0);
    EXPECT_NEAR(doubled.Span, 2 * single.Span, 1e-9);
    // Start and end alignment.
    const TRTFCircleInfo start = drawer.Draw(s.scale, TRTFCircle { 50, 50, 40, 0 }, 0, 0, 1.0);
    EXPECT_NEAR(start.StartAngle, M_PI, 1e-9);
    const TRTFCircleInfo end = drawer.Draw(s.scale, TRTFCircle { 50, 50, 40, 0 }, 0, 2, 1.0);
    EXPECT_NEAR(end.EndAngle, 2 * M_PI, 1e-9);
    // A radius below the cap height: no span, everything at the start.
    const TRTFCircleInfo tiny = drawer.Draw(s.scale, TRTFCircle { 50, 50, drawer.CapHeight() / 2, 0 }, 0, 1, 1.0);
    EXPECT_EQ(tiny.Span, 0);
    EXPECT_EQ(drawer.Draw(s.scale, TRTFCircle { 50, 50, 0, 0 }, 0, 1, 1.0).OuterRadius, 0);
}

TEST(RTFCircle, TopTextReadsClockwiseCentredOnTop)
{
    // Red first half, blue second half, on a 116 mm ring.
    for (const int placement : { 0, 1 }) {
        Surface s(500, 500);
        TRTFEllipseDrawer drawer;
        drawer.LoadRTF(kArial + "\\f0\\fs48\\cf1 AAAA\\cf2 BBBB}");
        const double r = 58, c = 60;
        drawer.Draw(s.scale, TRTFCircle { c, c, r, 0 }, placement, 1, 1.0);
        s.Save(placement == 0 ? "rtf-circle-top.png" : "rtf-circle-bottom.png");
        double redX = 0, blueX = 0, redY = 0, blueY = 0;
        int reds = 0, blues = 0;
        for (int y = 0; y < s.image.height(); ++y) {
            for (int x = 0; x < s.image.width(); ++x) {
                const QColor p = s.image.pixelColor(x, y);
                if (p.red() > 150 && p.blue() < 100 && p.green() < 100) {
                    redX += x, redY += y, ++reds;
                } else if (p.blue() > 150 && p.red() < 100 && p.green() < 100) {
                    blueX += x, blueY += y, ++blues;
                }
            }
        }
        ASSERT_GT(reds, 50);
        ASSERT_GT(blues, 50);
        const int cx = s.scale.DeviceX(float(c)), cy = s.scale.DeviceY(float(c));
        // Reading direction: red (first) on the left, blue on the right.
        EXPECT_LT(redX / reds, cx - 20) << placement;
        EXPECT_GT(blueX / blues, cx + 20) << placement;
        // Centred: both halves equally far from the middle.
        EXPECT_NEAR((redX / reds + blueX / blues) / 2, cx, 6) << placement;
        if (placement == 0) {
            EXPECT_LT(redY / reds, cy - s.scale.DeviceLength(50));
            EXPECT_LT(blueY / blues, cy - s.scale.DeviceLength(50));
        } else {
            EXPECT_GT(redY / reds, cy + s.scale.DeviceLength(50));
            EXPECT_GT(blueY / blues, cy + s.scale.DeviceLength(50));
        }
        // Everything inside the ring.
        const QRect ink = ImageProbe::inkedBounds(s.image);
        EXPECT_GE(ink.top(), s.scale.DeviceY(float(c - r)) - 1);
    }
}

TEST(RTFCircle, TinyTextOnTheScreenIsOutlinedBoxes)
{
    Surface s(200, 200, 0.5f);
    TRTFEllipseDrawer drawer;
    drawer.LoadRTF(kArial + "\\f0\\fs8\\cf1 MMMMMMMMMMMMMMM}");
    drawer.Draw(s.scale, TRTFCircle { 50, 50, 40, 0 }, 0, 1, 1.0);
    // Boxes are one-pixel outlines in the text colour, pure red without
    // antialiasing.
    int pure = 0;
    for (int y = 0; y < s.image.height(); ++y) {
        for (int x = 0; x < s.image.width(); ++x)
            pure += s.image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    }
    EXPECT_GT(pure, 30);
    EXPECT_EQ(pure, ImageProbe::inkedCount(s.image));
}

TEST(RTFCircle, GlyphOutlinesAfterASlowScreenDrawing)
{
    // Text and filled glyph outlines put the same ink in the same places.
    QImage pictures[2];
    for (const bool outlines : { false, true }) {
        Surface s(500, 500);
        TRTFEllipseDrawer::SetScreenOutlines(outlines);
        TRTFEllipseDrawer drawer;
        drawer.LoadRTF(kArial + "\\f0\\fs48\\cf1 Outlines}");
        drawer.Draw(s.scale, TRTFCircle { 60, 60, 58, 20 }, 0, 1, 1.0);
        pictures[outlines ? 1 : 0] = s.image;
        s.Save(outlines ? "rtf-circle-outlines.png" : "rtf-circle-text.png");
    }
    TRTFEllipseDrawer::SetScreenOutlines(false);
    const QRect text = ImageProbe::inkedBounds(pictures[0]);
    const QRect outline = ImageProbe::inkedBounds(pictures[1]);
    ASSERT_FALSE(outline.isEmpty());
    EXPECT_NEAR(outline.left(), text.left(), 3);
    EXPECT_NEAR(outline.right(), text.right(), 3);
    EXPECT_NEAR(outline.top(), text.top(), 3);
    EXPECT_NEAR(outline.bottom(), text.bottom(), 3);
    const int a = ImageProbe::inkedCount(pictures[0]), b = ImageProbe::inkedCount(pictures[1]);
    // Text is smoothed, filled outlines are not: fewer but darker pixels.
    EXPECT_GT(b, a / 2);
    EXPECT_LT(b, a);
}
