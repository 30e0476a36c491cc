/*
 * Tests BoxTextPass and DrawBoxText, which wrap and align text in a rectangle and report the used
 * area in TBoxTextResult, plus JustifiedAdvances and BoxTextFlags. Layout cases draw on an 800x600
 * image in a face of one advance, so each expected width is characters times cw and each height is
 * lines times lh. The last test prints to PDF and checks that box text, turned or not, stays
 * extractable text.
 */
#include "text/BoxText.h"

#include "support/ImageProbe.h"
#include "TextTestSupport.h"
#include "support/TempDir.h"

#include <QPrinter>

#include <algorithm>

#include <gtest/gtest.h>

using TextTest::ImageCanvas;

namespace {

// Courier New draws with a face whose characters share one advance, so box
// widths can be given in characters.
class BoxTextLayout : public ::testing::Test
{
protected:
    ImageCanvas surface { 800, 600, QStringLiteral("Courier New"), -20 };
    TCanvas &canvas = *surface.canvas;
    int cw = canvas.TextWidth(QStringLiteral("X"));
    int lh = canvas.GetTextExtent(QStringLiteral("Xy")).height();

    // int() truncates, so fractional widths leave spare pixels: with cw 12, boxChars(7.2) is 86
    // pixels wide, two more than seven whole characters.
    QRect boxChars(double chars, int lines = 20) const
    {
        return QRect(10, 10, int(chars * cw), lines * lh);
    }
};

struct WrapCase
{
    const char *name;
    const char *text;
    double widthChars;
    int lines; // lines the pass uses, blank lines included
    int widestChars; // the widest drawn line
};

TEST_F(BoxTextLayout, WrapsAtSpacesAndBreaksLines)
{
    ASSERT_GT(cw, 0);
    // Guards the whole table: if a narrow and a wide letter do not add up to two advances, counts
    // of characters no longer give widths.
    ASSERT_EQ(canvas.TextWidth(QStringLiteral("iM")), 2 * cw);
    // The first three cases pin the edge. The text's final word moves down when it would end
    // exactly at the box edge, yet stays with 0.2 character of slack, while earlier words may end
    // exactly at the edge.
    const WrapCase cases[] = {
        { "last word exactly filling the line moves down", "AAA BBB", 7, 2, 3 },
        { "one more pixel keeps it", "AAA BBB", 7.2, 1, 7 },
        { "words before the last fit at exactly the width", "AAA BBB CCC", 7, 2, 7 },
        { "a lone word exactly as wide as the box stays", "AAAAAAA", 7, 1, 7 },
        { "an over-long word is broken between characters", "ABCDEFGHIJ", 4, 3, 4 },
        { "CR LF ends a line", "AB\r\nCD", 10, 2, 2 },
        { "two CR LF give one blank line", "AB\r\n\r\nCD", 10, 3, 2 },
        { "bare LF counts as CR LF", "AB\n\nCD", 10, 3, 2 },
        { "double spaces after a wrapped line", "AAA  BBB", 4, 2, 3 },
        { "characters beyond Windows-1252", "\xce\xa9\xce\xa9\xce\xa9 \xe2\x82\xac\xe2\x82\xac", 4, 2, 3 },
    };
    for (const WrapCase &c : cases) {
        SCOPED_TRACE(c.name);
        TBoxTextResult result;
        const QRect box = boxChars(c.widthChars);
        // used must equal whole lines, blank ones included, e.g. two CR LF in a row add one empty
        // line between AB and CD.
        const int used = BoxTextPass(canvas, QString::fromUtf8(c.text), box, result, tfLeft | tfTop, 0, box.center());
        EXPECT_EQ(used, c.lines * lh);
        EXPECT_EQ(result.Right - result.Left, c.widestChars * cw);
        EXPECT_TRUE(result.AllFits);
    }
}

TEST_F(BoxTextLayout, BoxNarrowerThanOneCharacterDrawsNothingAndStops)
{
    TBoxTextResult result;
    const QRect box(10, 10, cw / 2, 10 * lh);
    // Half a character holds no glyph: the pass returns one line's height and inks no pixel.
    EXPECT_EQ(BoxTextPass(canvas, QStringLiteral("ABC DEF"), box, result, tfLeft | tfTop, 0, box.center()), lh);
    EXPECT_EQ(ImageProbe::inkedCount(surface.finish()), 0);
}

TEST_F(BoxTextLayout, TenThousandLinesAtMost)
{
    QString text;
    for (int i = 0; i < 12000; ++i)
        text += QStringLiteral("A\r\n");
    TBoxTextResult result;
    // The box could take 20000 lines and the text has 12000, so only the line cap inside the pass
    // can limit the result.
    const QRect box(0, 0, 10 * cw, 20000 * lh);
    EXPECT_EQ(BoxTextPass(canvas, text, box, result, tfLeft | tfTop | tfMeasureOnly, 0, box.center()),
        kBoxTextMaxLines * lh);
}

TEST_F(BoxTextLayout, TextTallerThanTheBoxStopsAndPlacesWhatFits)
{
    const QString text = QStringLiteral("A\r\nB\r\nC\r\nD\r\nE");
    // e.g. lh 23 gives height 80: tfMiddle expects top 100 + (80 - 69) / 2 = 105 and tfBottom 100
    // + 11 = 111.
    const int height = 3 * lh + lh / 2; // three lines fit, the fourth would pass the bottom
    struct Case
    {
        unsigned flag;
        int expectedTop;
    } cases[] = {
        { tfTop, 100 },
        { tfMiddle, 100 + (height - 3 * lh) / 2 },
        { tfBottom, 100 + height - 3 * lh },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flag);
        TBoxTextResult result;
        DrawBoxText(canvas, text, QRect(100, 100, 10 * cw, height), result, tfLeft | c.flag, 0);
        // AllFits goes false once a line is dropped, and Top to Bottom covers only the three
        // placed lines.
        EXPECT_FALSE(result.AllFits);
        EXPECT_EQ(result.Top, c.expectedTop);
        EXPECT_EQ(result.Bottom - result.Top, 3 * lh);
    }
}

TEST_F(BoxTextLayout, HorizontalPlacement)
{
    // Four characters are 4 * cw wide; with cw 12 tfRight starts at 100 + 240 - 48 = 292 and
    // tfCenter halfway between 100 and 292, at 196.
    const QRect box(100, 50, 20 * cw, 3 * lh);
    struct Case
    {
        unsigned flag;
        int left;
    } cases[] = {
        { tfLeft, 100 },
        { tfRight, 100 + 20 * cw - 4 * cw },
        { tfCenter, (100 + 100 + 20 * cw - 4 * cw) / 2 },
    };
    for (const Case &c : cases) {
        TBoxTextResult result;
        DrawBoxText(canvas, QStringLiteral("ABCD"), box, result, c.flag | tfTop, 0);
        EXPECT_EQ(result.Left, c.left) << c.flag;
        EXPECT_EQ(result.Right, c.left + 4 * cw) << c.flag;
    }
}

TEST_F(BoxTextLayout, JustifiedLinesFillTheWidthButTheLastDoesNot)
{
    // Seven spare pixels: "AAAA BBBB" (9 characters) fits, but adding " CCCC" (14) does not, so
    // the text breaks into two lines and only the first is stretched.
    const QRect box(0, 0, 11 * cw + 7, 10 * lh);
    TBoxTextResult result;
    DrawBoxText(canvas, QStringLiteral("AAAA BBBB CCCC"), box, result, tfJustify | tfTop, 0);
    EXPECT_EQ(result.Left, 0);
    EXPECT_EQ(result.Right, box.width());
    const QImage &image = surface.finish();
    // First line: "AAAA" at the left edge, "BBBB" pushed to the right edge.
    const QRect firstLine = ImageProbe::inkedBounds(image.copy(0, 0, image.width(), lh));
    // The ink of the last B may stop short of its advance, so the right edge is only checked to
    // within half a character.
    EXPECT_NEAR(firstLine.right() + 1, box.width(), cw / 2 + 1);
    const QRect lastLine = ImageProbe::inkedBounds(image.copy(0, lh, image.width(), lh));
    EXPECT_LT(lastLine.right(), 4 * cw + 1);
}

struct AdvanceCase
{
    const char *line;
    int gaps;
    int extra;
    std::vector<int> spaceExtras; // what each space gets on top of its advance
};

TEST_F(BoxTextLayout, JustifiedAdvancesSpreadTheRemainder)
{
    // Each case gives the spare pixels and the gaps they are spread over, with earlier spaces
    // taking the remainder: 7 over 2 gaps gives 4 then 3, and 2 over 3 gives 1, 1, 0.
    const AdvanceCase cases[] = {
        { "AB CD", 1, 7, { 8 } }, // acc = 0 >= 1 div 2: one more pixel
        { "A B C", 2, 7, { 4, 3 } },
        { "A B C D", 3, 2, { 1, 1, 0 } },
        { "A B C D", 3, 0, { 0, 0, 0 } },
        { "ABCD", 0, 9, {} },
    };
    for (const AdvanceCase &c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromLatin1(c.line);
        const std::vector<int> advances = JustifiedAdvances(canvas, line, c.gaps, c.extra);
        ASSERT_EQ(advances.size(), size_t(line.size()));
        size_t space = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const int natural = canvas.TextWidth(line.mid(i, 1));
            if (line.at(i) == QLatin1Char(' '))
                EXPECT_EQ(advances[size_t(i)] - natural, c.spaceExtras.at(space++));
            else
                EXPECT_EQ(advances[size_t(i)], natural);
        }
    }
}

TEST_F(BoxTextLayout, RotationTurnsTheLinesAboutTheBoxCentre)
{
    const QRect box(300, 200, 10 * cw, 10 * cw);
    TBoxTextResult result;
    DrawBoxText(canvas, QStringLiteral("MMMMMMMM"), box, result, tfLeft | tfTop, 90);
    // The turn must not stay in the canvas font: after drawing, the escapement is back to 0.
    EXPECT_EQ(canvas.Font().escapement(), 0);
    const QRect ink = ImageProbe::inkedBounds(surface.finish());
    // The top line turned a quarter clockwise runs down the box's right side.
    EXPECT_GT(ink.height(), 3 * ink.width());
    EXPECT_GT(ink.left(), box.center().x());
    EXPECT_NEAR(ink.top(), box.top(), 3);
}

TEST(BoxTextFonts, WindowsNamesDrawWithMetricCompatibleFacesAndUnknownNamesFallBack)
{
    const struct
    {
        const char *name;
        const char *family;
    } cases[] = {
        { "Arial", "Liberation Sans" },
        { "Times New Roman", "Liberation Serif" },
        { "Courier New", "Liberation Mono" },
        { "No Such Font 4711", nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ImageCanvas surface(300, 100, QString::fromLatin1(c.name), -24);
        if (c.family) {
            // Only the named Windows faces check their substitute family; the unknown name only
            // has to resolve to some valid face that draws.
            EXPECT_EQ(surface.canvas->fontFace().family, QString::fromLatin1(c.family));
        }
        EXPECT_TRUE(surface.canvas->fontFace().isValid());
        TBoxTextResult result;
        DrawBoxText(*surface.canvas, QStringLiteral("Label 1"), QRect(0, 0, 300, 100), result, tfCenter | tfMiddle, 0);
        EXPECT_GT(ImageProbe::inkedCount(surface.finish()), 50);
    }
}

TEST(BoxTextFlags, FigureAlignmentsMapToFlags)
{
    // The first argument picks left, centre, right or justify, and the second picks top, middle or
    // bottom; out-of-range values such as 9 and -1 fall back to left and top.
    EXPECT_EQ(BoxTextFlags(0, 0), unsigned(tfLeft | tfTop));
    EXPECT_EQ(BoxTextFlags(1, 1), unsigned(tfCenter | tfMiddle));
    EXPECT_EQ(BoxTextFlags(2, 2), unsigned(tfRight | tfBottom));
    EXPECT_EQ(BoxTextFlags(3, 0), unsigned(tfJustify | tfTop));
    EXPECT_EQ(BoxTextFlags(9, -1), unsigned(tfLeft | tfTop));
}

} // namespace

namespace {

class BoxTextPrint : public TempDirTest
{
};

TEST_F(BoxTextPrint, PrintedBoxTextStaysTextAlsoTurned)
{
    for (const double angle : { 0.0, 30.0, 90.0 }) {
        SCOPED_TRACE(angle);
        const QString file = path(QStringLiteral("box%1.pdf").arg(angle));
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setResolution(300);
            TCanvas canvas(&printer);
            canvas.setFont(TFont(QStringLiteral("Times New Roman"), -50));
            TBoxTextResult result;
            DrawBoxText(canvas, QStringLiteral("Summer holidays 2026\r\nBeach party"), QRect(200, 200, 1200, 800), result,
                tfJustify | tfMiddle, angle);
        }
        const QString words = TextTest::PdfText(file);
        if (angle == 0) {
            EXPECT_TRUE(words.contains(QStringLiteral("Summer"))) << words.toStdString();
            EXPECT_TRUE(words.contains(QStringLiteral("party"))) << words.toStdString();
        }
        // Turned lines come out of pdftotext in pieces: every letter is there.
        QString found = TextTest::Squeezed(words);
        QString expected = QStringLiteral("Summerholidays2026Beachparty");
        // Sorting both strings compares which characters occur and how often, whatever order the
        // extraction returns them in.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << words.toStdString();
    }
}

} // namespace
