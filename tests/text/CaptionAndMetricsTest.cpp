/*
 * Tests WrapCaption, which splits a caption into lines flagged where a paragraph ends, and
 * DrawCaption, which draws it in a box and returns a height. It also tests FontHelper's millimetre
 * metrics and ellipsis fitting at 72 points, where one em is one inch.
 */
#include "text/Caption.h"
#include "text/FontHelper.h"

#include "support/ImageProbe.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

using TextTest::ImageCanvas;

namespace {

struct CaptionCase
{
    const char *name;
    const char *text;
    double widthChars;
    std::vector<std::pair<const char *, bool>> lines;
};

TEST(Caption, WrapsIntoFlaggedLines)
{
    ImageCanvas surface(10, 10, QStringLiteral("Courier New"), -20);
    const int cw = surface.canvas->TextWidth(QStringLiteral("X"));
    // Every result ends with a line flagged as a paragraph end, even for empty text. A box
    // narrower than one character still places one character per line.
    const CaptionCase cases[] = {
        { "empty", "", 10, { { "", true } } },
        { "fits", "ab cd", 10, { { "ab cd", true } } },
        { "wraps at the last space", "ab cd ef", 5, { { "ab cd", false }, { "ef", true } } },
        { "paragraphs", "ab\r\ncd", 10, { { "ab", true }, { "cd", true } } },
        { "narrower than one character keeps one per line", "abc", 0.5, { { "a", false }, { "b", false }, { "c", true } } },
        { "long word cut", "abcdef gh", 4, { { "abcd", false }, { "ef", false }, { "gh", true } } },
    };
    for (const CaptionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TCaptionLines lines = WrapCaption(*surface.canvas, int(c.widthChars * cw), QString::fromLatin1(c.text));
        ASSERT_EQ(lines.size(), qsizetype(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(lines[qsizetype(i)].Text, QString::fromLatin1(c.lines[i].first)) << i;
            EXPECT_EQ(lines[qsizetype(i)].EndsParagraph, c.lines[i].second) << i;
        }
    }
}

TEST(Caption, DrawsInsideTheBoxAndReportsTheHeight)
{
    ImageCanvas surface(300, 200, QStringLiteral("Arial"), -20);
    const int lh = surface.canvas->TextHeight(QStringLiteral("Yy"));
    const QRect box(20, 20, 100, 150);
    // Bottom placement reports the box height, top placement the lines'.
    EXPECT_EQ(DrawCaption(*surface.canvas, QStringLiteral("Sunday morning at the sea"), box, 2, 3), box.height());
    // Top placement returns the height of the lines (three here), and a box of zero width returns
    // 0.
    EXPECT_EQ(DrawCaption(*surface.canvas, QStringLiteral("Sunday morning at the sea"), QRect(150, 20, 100, 150), 0, 0), 3 * lh);
    EXPECT_EQ(DrawCaption(*surface.canvas, QStringLiteral("x"), QRect(0, 0, 0, 10), 0, 0), 0);
    // Only columns 0..139 are scanned: they cover the first box (x 20 to 119) but not the second
    // caption, which starts at x 150.
    const QRect ink = ImageProbe::inkedBounds(surface.finish().copy(0, 0, 140, 200));
    // Justified lines are drawn unclipped: a glyph may overhang by a pixel.
    EXPECT_TRUE(box.adjusted(0, 0, 2, 0).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    // Ink that begins below the bottom minus three lines shows that bottom placement pushed the
    // three lines down.
    EXPECT_GT(ink.top(), box.bottom() - 3 * lh - 1);
    // Justified: the wrapped lines reach the right edge.
    EXPECT_GT(ink.right(), box.right() - 4);
}

TEST(FontHelper, MillimetreMetrics)
{
    TFont font(QStringLiteral("Courier New"), 0);
    font.setSize(72); // one inch em: Liberation Mono advances are 0.6 em
    // Four characters of 0.6 inch each are 4 * 0.6 * 25.4 = 60.96 mm.
    EXPECT_NEAR(FontHelper().TextWidthMM(font, QStringLiteral("MMMM")), 4 * 0.6 * 25.4, 0.1);
    EXPECT_NEAR(FontHelper().TextHeightMM(font, QStringLiteral("M")), 25.4 * 1.13, 1.5);
}

TEST(FontHelper, FitTextCutsWithEllipsis)
{
    TFont font(QStringLiteral("Courier New"), 0);
    font.setSize(72);
    // One character cell in millimetres is 15.24. "Track title" is 11 cells, so 11.01 cells fit it
    // whole, 10.5 cells give seven characters plus "..." (10 cells), and 5.2 cells give two plus
    // "...".
    const double cell = 0.6 * 25.4;
    const struct
    {
        double widthCells;
        const char *expected;
    } cases[] = {
        { 20, "Track title" },
        { 11.01, "Track title" },
        { 10.5, "Track t..." },
        { 5.2, "Tr..." },
        { 4.9, "" }, // one character and "..." would fit, but two are needed
        { 0, "" },
        { -3, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.widthCells);
        EXPECT_EQ(FontHelper().FitText(font, QStringLiteral("Track title"), float(c.widthCells * cell)),
            QString::fromLatin1(c.expected));
    }
    // Huge widths halve the virtual resolution instead of overflowing.
    EXPECT_EQ(FontHelper().FitText(font, QStringLiteral("Track title"), 1e6f), QStringLiteral("Track title"));
}

} // namespace
