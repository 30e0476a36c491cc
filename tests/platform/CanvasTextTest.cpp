/*
 * Exercises TCanvas text output on a 400×400 raster image. Each test sets a font and reads metrics
 * or extents from the canvas. Drawing tests then end the canvas through finished() and measure the
 * inked pixel bounds with ImageProbe. Expected metrics follow from the face's design units, out of
 * 2048, scaled to the requested em. The drawing tests check where alignment, escapement,
 * justification, clipping, background mode and width stretching put the ink.
 */
#include "platform/Canvas.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

class CanvasText : public ::testing::Test
{
protected:
    QImage image = ImageProbe::blank(400, 400);
    // Declared after image, so the image is built first; the canvas paints into that image through
    // the pointer.
    std::unique_ptr<TCanvas> canvas = std::make_unique<TCanvas>(&image);

    void SetUp() override
    {
        ASSERT_TRUE(canvas->isActive());
        // A transparent background leaves the text cell unpainted, so inkedBounds measures glyph
        // pixels alone unless a test changes the mode.
        canvas->SetBkMode(TBackgroundMode::Transparent);
    }

    const QImage &finished()
    {
        // Ends painting so all drawing has reached the image before it is probed; each test calls
        // this only after its last drawing.
        canvas->end();
        return image;
    }
};

TEST_F(CanvasText, NegativeHeightIsTheEm)
{
    canvas->setFont(TFont(QStringLiteral("Arial"), -100));
    const TTextMetric tm = canvas->GetTextMetrics();
    // A negative height asks for the em: -100 gives 100 pixels once the internal leading is taken
    // off the cell height.
    EXPECT_EQ(tm.height - tm.internalLeading, 100);
    // Liberation Sans, like Arial: ascent 1854 and descent 434 of 2048 units.
    EXPECT_EQ(tm.ascent, 91);
    // Ascent 1854 × 100 / 2048 = 90.5 rounds to 91, and descent 434 × 100 / 2048 = 21.2 rounds to
    // 21. The cell is their sum, 112, which leaves 12 pixels of internal leading.
    EXPECT_EQ(tm.descent, 21);
    EXPECT_EQ(tm.height, 112);
    // A capital H stands 1409 units tall: 69 pixels of ink at this em.
    canvas->TextOut(10, 10, QStringLiteral("H"));
    const QRect ink = ImageProbe::inkedBounds(finished());
    EXPECT_NEAR(ink.height(), 69, 1);
    // The reference point y = 10 is the cell top, so the bottom row of the H lands at 10 + 91.
    EXPECT_NEAR(ink.bottom() + 1, 10 + tm.ascent, 1) << "the baseline sits one ascent below the top";
}

TEST_F(CanvasText, PositiveHeightIsTheCell)
{
    canvas->setFont(TFont(QStringLiteral("Arial"), 112));
    const TTextMetric tm = canvas->GetTextMetrics();
    // A positive height is the whole cell. The em is 112 × 2048 / 2288 = 100.25 pixels, where 2288
    // = 1854 + 434 is the cell in font units, and the internal leading again comes to 12.
    EXPECT_NEAR(canvas->emPixels(), 112 * 2048 / 2288.0, 1e-9);
    EXPECT_EQ(tm.height, 112);
    EXPECT_EQ(tm.height - tm.internalLeading, 100);
}

TEST_F(CanvasText, ArialMeasuresLikeArial)
{
    // 720 pixels per inch, 10 points: an em of 100 pixels.
    TFont font(QStringLiteral("Arial"), 0);
    font.setPixelsPerInch(720);
    font.setSize(10);
    // 10 points × 720 / 72 = 100 pixels, stored as the negative height that names the em.
    ASSERT_EQ(font.height(), -100);
    canvas->setFont(font);
    // The Arial request resolves to the free substitute face, so the widths below hold for either
    // name.
    EXPECT_EQ(canvas->fontFace().family, QStringLiteral("Liberation Sans"));
    // Arial's advances of H, e, l, l, o (1479, 1139, 455, 455, 1139 units of
    // 2048), each rounded at the em: 72 + 56 + 22 + 22 + 56.
    EXPECT_EQ(canvas->GetTextExtent(QStringLiteral("Hello")), QSize(228, canvas->GetTextMetrics().height));
    // The count 2 measures only the first two characters: 72 + 56 = 128.
    EXPECT_EQ(canvas->GetTextExtent(QStringLiteral("Hello"), 2).width(), 128);
    TFont liberation = font;
    liberation.setName(QStringLiteral("Liberation Sans"));
    canvas->setFont(liberation);
    // Asking for the substitute by its own name gives the same 228.
    EXPECT_EQ(canvas->TextWidth(QStringLiteral("Hello")), 228);
}

TEST_F(CanvasText, EscapementNineHundredRunsUpwards)
{
    TFont font(QStringLiteral("Arial"), -30);
    // Escapement and orientation are in tenths of a degree: 900 turns the baseline to point
    // straight up.
    font.setEscapement(900);
    font.setOrientation(900);
    canvas->setFont(font);
    const int width = canvas->TextWidth(QStringLiteral("Rondisc label"));
    const int height = canvas->GetTextMetrics().height;
    canvas->TextOut(200, 300, QStringLiteral("Rondisc label"));
    const QRect ink = ImageProbe::inkedBounds(finished());
    // Rotated text is tall and narrow because the string's advance becomes its vertical extent.
    EXPECT_GT(ink.height(), 2 * ink.width());
    // Top alignment: the cell lies to the right of the reference point, the
    // text rises from it.
    EXPECT_GE(ink.left(), 199);
    EXPECT_LE(ink.right(), 200 + height);
    EXPECT_LE(ink.bottom(), 301);
    // The text rises from y = 300 by its advance, with 4 pixels of slack for side bearings.
    EXPECT_NEAR(ink.top(), 300 - width, 4);
}

TEST_F(CanvasText, AlignmentMovesTheReferencePoint)
{
    canvas->setFont(TFont(QStringLiteral("Arial"), -40));
    const int width = canvas->TextWidth(QStringLiteral("MMM"));
    const int descent = canvas->GetTextMetrics().descent;
    // Right with baseline puts the reference point at the end of the text on its baseline, so the
    // string ends at x = 300 and sits on y = 100.
    canvas->SetTextAlign(taRight | taBaseline);
    canvas->TextOut(300, 100, QStringLiteral("MMM"));
    canvas->SetTextAlign(taCenter | taBottom);
    canvas->TextOut(200, 300, QStringLiteral("MMM"));
    const QImage &out = finished();
    // Each string is probed on its own half of the image so the two bounds don't merge. The lower
    // half's rectangle is shifted back by 200 into image coordinates.
    const QRect right = ImageProbe::inkedBounds(out.copy(0, 0, 400, 200));
    EXPECT_NEAR(right.right() + 1, 300, 3);
    EXPECT_NEAR(right.left(), 300 - width, 4);
    EXPECT_EQ(right.bottom() + 1, 100) << "M sits on the baseline";
    const QRect centred = ImageProbe::inkedBounds(out.copy(0, 200, 400, 200)).translated(0, 200);
    EXPECT_NEAR((centred.left() + centred.right() + 1) / 2.0, 200, 2);
    // Bottom alignment makes y = 300 the cell's bottom edge, so the baseline lies one descent
    // above it, and M has no descender.
    EXPECT_EQ(centred.bottom() + 1, 300 - descent);
}

TEST_F(CanvasText, TextAfterAFilledShapeKeepsItsPlace)
{
    // A solid brush makes the background opaque, which once sent glyphs to
    // the device origin.
    canvas->SetBkMode(TBackgroundMode::FromBrush);
    // Draws a shape with a clear brush, then switches to a solid brush, so the background is taken
    // from a solid brush before any text is drawn.
    canvas->Brush().setStyle(TBrushStyle::Clear);
    canvas->Rectangle(0, 0, 5, 5);
    canvas->Brush() = TBrush(clWhite);
    canvas->setFont(TFont(QStringLiteral("Arial"), -20));
    canvas->TextOut(200, 200, QStringLiteral("Hello"));
    const QImage &out = finished();
    EXPECT_EQ(ImageProbe::inkedBounds(out.copy(100, 100, 300, 300)).isEmpty(), false);
    // The probed region starts at 6, past the corner rectangle, so any ink there could only be
    // text drawn near the device origin.
    EXPECT_EQ(ImageProbe::inkedBounds(out.copy(6, 6, 100, 100)), QRect());
}

TEST_F(CanvasText, JustificationSpreadsExtraPixelsOverSpaces)
{
    canvas->setFont(TFont(QStringLiteral("Arial"), -20));
    const QString text = QStringLiteral("a b c");
    const int natural = canvas->TextWidth(text);
    // 7 extra pixels over 2 break characters: 7 / 2 = 3 each with 1 left over, which goes to the
    // first space, giving 4 and 3.
    canvas->SetTextJustification(7, 2);
    EXPECT_EQ(canvas->TextWidth(text), natural + 7);
    QList<int> partial;
    // All five characters fit exactly in the justified width. partial receives each character's
    // cumulative end position, so differences between neighbours are advances.
    EXPECT_EQ(canvas->GetTextExtentExPoint(text, natural + 7, &partial), 5);
    ASSERT_EQ(partial.size(), 5);
    const QList<int> plain = canvas->characterAdvances(text);
    EXPECT_EQ(partial[1] - partial[0], plain[1] + 4) << "the first space takes the odd pixel";
    EXPECT_EQ(partial[3] - partial[2], plain[3] + 3);
    // Zero extra pixels over zero breaks clears the justification and restores the natural width.
    canvas->SetTextJustification(0, 0);
    EXPECT_EQ(canvas->TextWidth(text), natural);
}

TEST_F(CanvasText, ExtentExPointCountsWhatFits)
{
    canvas->setFont(TFont(QStringLiteral("Courier New"), -20));
    const int cell = canvas->TextWidth(QStringLiteral("x"));
    EXPECT_EQ(canvas->fontFace().family, QStringLiteral("Liberation Mono"));
    // In a monospaced face 3 cells fit three characters, one pixel less fits only two, and zero
    // width fits none.
    EXPECT_EQ(canvas->GetTextExtentExPoint(QStringLiteral("abcdef"), 3 * cell), 3);
    EXPECT_EQ(canvas->GetTextExtentExPoint(QStringLiteral("abcdef"), 3 * cell - 1), 2);
    EXPECT_EQ(canvas->GetTextExtentExPoint(QStringLiteral("abcdef"), 0), 0);
}

TEST_F(CanvasText, AbcWidthsAddUpToTheAdvance)
{
    canvas->setFont(TFont(QStringLiteral("Times New Roman"), -200));
    const TABC abc = canvas->GetCharABCWidths(U'j');
    // The A, B and C widths are the left bearing, ink width and right bearing, and they sum to the
    // advance that TextWidth reports.
    EXPECT_EQ(abc.a + abc.b + abc.c, canvas->TextWidth(QStringLiteral("j")));
    EXPECT_GT(abc.b, 0);
    EXPECT_LT(abc.a, 0) << "the descender of a serif j reaches back before its origin";
}

TEST_F(CanvasText, ExplicitAdvancesAndClipping)
{
    canvas->setFont(TFont(QStringLiteral("Arial"), -30));
    const std::array<int, 3> advances = { 60, 60, 60 };
    // With advances of 60 the I's start at x = 10, 70 and 130. etoClipped limits drawing to the
    // rectangle ending at x = 100.
    canvas->ExtTextOut(10, 10, etoClipped, QRect(0, 0, 100, 100), QStringLiteral("III"), advances);
    const QImage &out = finished();
    const QRect ink = ImageProbe::inkedBounds(out);
    EXPECT_LT(ink.right(), 100) << "the third I at x = 130 is clipped away";
    EXPECT_GT(ink.width(), 55) << "the second I stands 60 pixels after the first";
}

TEST_F(CanvasText, OpaqueBackgroundFillsTheCell)
{
    canvas->setFont(TFont(QStringLiteral("Arial"), -20));
    canvas->SetBkMode(TBackgroundMode::Opaque);
    canvas->SetBkColor(makeColor(0, 0, 255));
    canvas->TextOut(50, 50, QStringLiteral("ab"));
    const QSize extent = canvas->GetTextExtent(QStringLiteral("ab"));
    const QImage &out = finished();
    // An opaque background fills exactly the text cell, from the reference point (50, 50) across
    // the extent. The ink bounds therefore equal the cell, and its top-left pixel shows the blue
    // background.
    EXPECT_EQ(ImageProbe::inkedBounds(out), QRect(QPoint(50, 50), extent));
    EXPECT_EQ(out.pixelColor(50, 50), QColor(Qt::blue));
}

TEST_F(CanvasText, UnknownFaceFallsBackToDejaVu)
{
    canvas->setFont(TFont(QStringLiteral("No Such Face 4711"), -20));
    // Any face the lookup doesn't know resolves to the fallback family, which still measures text.
    EXPECT_EQ(canvas->fontFace().family, QStringLiteral("DejaVu Sans"));
    EXPECT_GT(canvas->TextWidth(QStringLiteral("abc")), 0);
}

TEST_F(CanvasText, SymbolFontDrawsItsOwnGlyphs)
{
    canvas->setFont(TFont(QStringLiteral("Wingdings"), -40));
    EXPECT_TRUE(canvas->fontFace().symbol);
    // Byte 0x6C of Wingdings is a filled circle, far wider than any l.
    canvas->TextOut(10, 10, QStringLiteral("l"));
    const QRect ink = ImageProbe::inkedBounds(finished());
    EXPECT_GT(ink.width(), 20);
    // A filled circle's ink is about as wide as it is tall.
    EXPECT_NEAR(ink.width(), ink.height(), 2);
}

} // namespace

// A font with an explicit average width twice the face's own stretches the
// glyphs across the text: extent and ink twice as wide, height unchanged.
TEST_F(CanvasText, ExplicitWidthStretchesTheGlyphs)
{
    // Both strings use the same font object; only its width changes between them.
    TFont font(QStringLiteral("Arial"), -30);
    canvas->setFont(font);
    const int natural = canvas->GetTextMetrics().aveCharWidth;
    const int plainExtent = canvas->TextWidth(QStringLiteral("Stretch"));
    canvas->TextOut(10, 10, QStringLiteral("Stretch"));
    // Doubling the average width asks the canvas to scale glyphs horizontally by about 2 while
    // keeping the height.
    font.setWidth(2 * natural);
    canvas->setFont(font);
    EXPECT_NEAR(canvas->TextWidth(QStringLiteral("Stretch")), 2 * plainExtent, 7);
    canvas->TextOut(10, 100, QStringLiteral("Stretch"));
    const QImage &out = finished();
    // The plain line is drawn at y = 10 and the wide one at y = 100, so splitting at y = 90 probes
    // each alone. Both copies start at x = 0, which keeps left() in image coordinates.
    const QRect plain = ImageProbe::inkedBounds(out.copy(0, 0, 400, 90));
    const QRect wide = ImageProbe::inkedBounds(out.copy(0, 90, 400, 200));
    EXPECT_NEAR(double(wide.width()) / plain.width(), 2.0, 0.06);
    EXPECT_NEAR(wide.height(), plain.height(), 1);
    EXPECT_NEAR(wide.left() - 10, 2 * (plain.left() - 10), 2) << "the bearing stretches with the glyph";
}
