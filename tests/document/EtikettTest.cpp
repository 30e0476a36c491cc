/*
 * Tests TEtikett, the label stock: its defaults and locale-formatted caption, where each label and
 * its print cell sit on the sheet, and stock ids that lock orientation or allow turning and a back
 * side. It also covers the outline sets each special id loads, copying and layout comparison,
 * catalogue presets, ring centres and moves between rings, and outline names that follow the
 * interface language. Most tests build a stock through SetStockId, which here brings in that id's
 * outlines and capabilities, and then read back the derived geometry.
 */
#include "document/Etikett.h"

#include "core/localisation/Localizer.h"

#include "support/LocaleScope.h"
#include "support/QtPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Builds a default stock and sets only its id, so every other value keeps its default and the id
// alone decides outlines and capabilities.
TEtikett stockWithId(const QString &id)
{
    TEtikett stock;
    stock.SetStockId(id);
    return stock;
}

// Collects the outline names in stored order, so tests can compare whole lists or slices taken
// with mid().
QStringList outlineNames(const TEtikett &stock)
{
    QStringList names;
    for (int i = 0; i < stock.Outlines().Count(); ++i)
        names << stock.Outlines().Items(i).Name;
    return names;
}

} // namespace

TEST(Etikett, DefaultsAndCaptionFollowTheLocale)
{
    TEtikett stock;
    EXPECT_EQ(stock.Name(), "Standard");
    EXPECT_EQ(stock.StockId(), "DIN A4 Seite");
    EXPECT_EQ(stock.GuideId(), "none");
    EXPECT_EQ(stock.Capabilities(), 0);
    EXPECT_EQ(stock.Outlines().Count(), 0);
    {
        LocaleScope english(QLocale::English);
        // Under English the caption gives width x height with two decimals and a point; the block
        // keeps English to this one check, and German applies below.
        EXPECT_EQ(stock.Caption(), "Standard (210.00 x 297.00mm)");
    }
    LocaleScope german(QLocale::German);
    EXPECT_EQ(stock.Caption(), "Standard (210,00 x 297,00mm)");
    stock.SetLandscape(1);
    // Landscape swaps the two numbers: 210 x 297 becomes 297 x 210.
    EXPECT_EQ(stock.Caption(), "Standard (297,00 x 210,00mm)");
    stock.SetLabelWidth(1234.5f);
    // In landscape the label width is the second number, so 1234.5 takes the place of 210 there.
    EXPECT_EQ(stock.Caption(), "Standard (297,00 x 1234,50mm)"); // no digit grouping
}

TEST(Etikett, LabelOriginRunsRowByRow)
{
    TEtikett stock;
    stock.SetColumns(2);
    stock.SetRows(5);
    stock.SetLabelWidth(85);
    stock.SetLabelHeight(54);
    stock.SetMarginLeft(15);
    stock.SetMarginTop(13.5f);
    stock.SetGapX(10);
    stock.SetGapY(0);
    // LabelOrigin counts from 1 and fills a row before moving down; label 2 starts at x = 15 + 85
    // + 10 = 110.
    EXPECT_EQ(stock.LabelOrigin(1), QPointF(15, 13.5));
    EXPECT_EQ(stock.LabelOrigin(2), QPointF(110, 13.5));
    // Label 3 opens row two: y = 13.5 + 54 + 0 = 67.5.
    EXPECT_EQ(stock.LabelOrigin(stock.Columns() + 1), QPointF(15, 67.5));
    // Label 10 is column 2 of row 5: y = 13.5 + 4 × 54 = 229.5.
    EXPECT_EQ(stock.LabelOrigin(10), QPointF(110, 229.5));
}

TEST(Etikett, PrintCellGrowsByHalfTheGapOrHalfTheMargin)
{
    TEtikett stock;
    stock.SetColumns(2);
    stock.SetRows(2);
    stock.SetLabelWidth(80);
    stock.SetLabelHeight(100);
    stock.SetMarginLeft(20);
    stock.SetMarginTop(10);
    stock.SetGapX(6);
    stock.SetGapY(4);
    // Inner edges move out by half the gap, outer edges by half the left or top margin. Cell 1:
    // left 20 − 10 = 10, top 10 − 5 = 5, right 20 + 80 + 3 = 103, bottom 10 + 100 + 2 = 112.
    EXPECT_EQ(stock.PrintCell(1), QRectF(QPointF(10, 5), QPointF(103, 112)));
    // Cell 4 meets cell 1 at (103, 112); its right edge is 20 + 80 + 6 + 80 + 10 = 196 and its
    // bottom 10 + 100 + 4 + 100 + 5 = 219, so the far sides also grow by half of MarginLeft and
    // MarginTop.
    EXPECT_EQ(stock.PrintCell(4), QRectF(QPointF(103, 112), QPointF(196, 219)));
}

TEST(Etikett, LockedOrientationKeepsPortrait)
{
    TEtikett stock = stockWithId("CDRING1");
    // CDRING1 reports exactly LockedPortrait, and SetLandscape(1) on it leaves Landscape() at 0.
    EXPECT_EQ(stock.Capabilities(), TEtikett::LockedPortrait);
    stock.SetLandscape(1);
    EXPECT_EQ(stock.Landscape(), 0);

    TEtikett free = stockWithId("CDBOOKLET");
    free.SetLandscape(1);
    EXPECT_EQ(free.Landscape(), 1);
    // Changing to a locked stock restores the invariant.
    free.SetStockId("CDRING1");
    EXPECT_EQ(free.Landscape(), 0);
}

TEST(Etikett, CapabilitiesOfTheTwoSpecialStocksAndTheirFlags)
{
    TEtikett rings = stockWithId("CDRING3");
    // CDRING3 reports 3: a request for the back side is dropped there, while turning is kept.
    EXPECT_EQ(rings.Capabilities(), 3);
    rings.SetBackSide(true);
    EXPECT_FALSE(rings.BackSide());
    rings.SetTurned(true);
    EXPECT_TRUE(rings.Turned());

    TEtikett inlay = stockWithId("CDINLAY");
    // CDINLAY reports 5, the reverse: turning is dropped and the back side kept.
    EXPECT_EQ(inlay.Capabilities(), 5);
    inlay.SetTurned(true);
    EXPECT_FALSE(inlay.Turned());
    inlay.SetBackSide(true);
    EXPECT_TRUE(inlay.BackSide());

    // Clearing the capabilities also clears a back side that was already set, not only later
    // requests.
    inlay.SetCapabilities(0);
    EXPECT_FALSE(inlay.BackSide());
}

TEST(Etikett, ThreeRingOutlinesAsGivenAndTurned)
{
    TEtikett stock = stockWithId("CDRING3");
    // Six outlines: three ellipse rings first, then three rectangle labels, so Items(4) is the
    // second label.
    ASSERT_EQ(stock.Outlines().Count(), 6);
    const TPYRgn &ring1 = stock.Outlines().Items(0);
    EXPECT_EQ(ring1.Kind, TPYRgn::EllipseKind);
    EXPECT_EQ(ring1.Flags, 3);
    EXPECT_EQ(ring1.Inflate, 2.0f);
    EXPECT_EQ(QRectF(QPointF(ring1.Left, ring1.Top), QPointF(ring1.Right, ring1.Bottom)),
        QRectF(QPointF(5.5, 10.5), QPointF(118.5, 123.5)));
    const TPYRgn &label2 = stock.Outlines().Items(4);
    EXPECT_EQ(label2.Name, "Etikett 2");
    EXPECT_EQ(label2.Kind, TPYRgn::RectKind);
    EXPECT_EQ(label2.Inflate, 1.0f);
    EXPECT_EQ(QRectF(QPointF(label2.Left, label2.Top), QPointF(label2.Right, label2.Bottom)),
        QRectF(QPointF(5.5, 136), QPointF(75.5, 161)));

    stock.SetTurned(true);
    ASSERT_EQ(stock.Outlines().Count(), 6);
    // Ring 1 is again the one nearest the top: the mirror of the old Ring 3.
    const TPYRgn &turned1 = stock.Outlines().Items(0);
    // Turned, the ring's x range is mirrored, 210 − 118.5 = 91.5 and 210 − 5.5 = 204.5, while its
    // y range stays.
    EXPECT_EQ(QRectF(QPointF(turned1.Left, turned1.Top), QPointF(turned1.Right, turned1.Bottom)),
        QRectF(QPointF(91.5, 10.5), QPointF(204.5, 123.5)));
    const TPYRgn &turned2 = stock.Outlines().Items(1);
    EXPECT_EQ(QRectF(QPointF(turned2.Left, turned2.Top), QPointF(turned2.Right, turned2.Bottom)),
        QRectF(QPointF(7.5, 92), QPointF(120.5, 205)));
    const TPYRgn &label1 = stock.Outlines().Items(3);
    EXPECT_EQ(label1.Name, "Etikett 1");
    EXPECT_EQ(QRectF(QPointF(label1.Left, label1.Top), QPointF(label1.Right, label1.Bottom)),
        QRectF(QPointF(7.5, 10.5), QPointF(77.5, 62.5)));
    // The first centre is the middle of turned ring 1: ((91.5 + 204.5) / 2, (10.5 + 123.5) / 2) =
    // (148, 67).
    EXPECT_EQ(stock.RingCentres().first(), QPointF(148, 67));
}

TEST(Etikett, OutlineSetsOfTheOtherRingStocks)
{
    // CDRING3M has seven outlines named exactly "Ring", and its outlines from index 10 on are the
    // three mini ring groups.
    EXPECT_EQ(outlineNames(stockWithId("CDRING3M")).count("Ring"), 7);
    EXPECT_EQ(outlineNames(stockWithId("CDRING3M")).mid(10),
        QStringList({ "Miniringe oben", "Miniring Mitte", "Miniringe unten" }));
    EXPECT_EQ(outlineNames(stockWithId("CDFOTO")), QStringList({ "Ring oben", "Ring unten" }));
    EXPECT_EQ(outlineNames(stockWithId("CDRING2")), QStringList({ "Ring 1", "Ring 2", "Etikett 1-2-3" }));
    EXPECT_EQ(outlineNames(stockWithId("CDINLAY")), QStringList({ "Vorderseite", "Rückseite" }));
    // The inlay's two sides are outlines, yet none of them is a clip region.
    EXPECT_EQ(stockWithId("CDINLAY").Outlines().HasClipRegions(), false);
    EXPECT_EQ(outlineNames(stockWithId("MINICD6")).size(), 6);
    // VISITE loads no outlines at all.
    EXPECT_EQ(stockWithId("VISITE").Outlines().Count(), 0);
}

TEST(Etikett, AssignCopiesEverythingAndSameLayoutIgnoresFlags)
{
    // Row 3 of the built-in catalogue is a three-ring stock that is already turned, so the copy
    // must keep the turned positions: Left 91.5, not 5.5.
    TEtikett source = TEtikett::FromCatalogue(StockCatalogue::builtIn().rows()[3]); // three rings, turned
    source.SetStoredOption(true);
    source.SetCornerRadius(3);
    TEtikett copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Name(), source.Name());
    EXPECT_EQ(copy.StockId(), "CDRING3");
    EXPECT_TRUE(copy.Turned());
    EXPECT_TRUE(copy.StoredOption());
    EXPECT_EQ(copy.CornerRadius(), 3.0f);
    EXPECT_EQ(copy.Capabilities(), 3);
    EXPECT_EQ(copy.Outlines().Items(0).Left, 91.5f);
    EXPECT_TRUE(copy.SameLayout(source));

    copy.SetTurned(false);
    copy.SetCornerRadius(0);
    // SameLayout ignores Turned and CornerRadius, yet a gap change breaks it.
    EXPECT_TRUE(copy.SameLayout(source));
    copy.SetGapY(0.5f);
    EXPECT_FALSE(copy.SameLayout(source));
}

TEST(Etikett, CatalogueRowsPresetBackSideAndTurned)
{
    const QList<CatalogueRow> &rows = StockCatalogue::builtIn().rows();
    // Row 1 presets the back side and row 0 does not; row 3 comes turned.
    EXPECT_TRUE(TEtikett::FromCatalogue(rows[1]).BackSide());
    EXPECT_FALSE(TEtikett::FromCatalogue(rows[0]).BackSide());
    EXPECT_TRUE(TEtikett::FromCatalogue(rows[3]).Turned());
    const TEtikett miniRings = TEtikett::FromCatalogue(rows[7]);
    EXPECT_EQ(miniRings.Columns(), 4);
    EXPECT_EQ(miniRings.Rows(), 6);
    // Row 7 carries its own 4 × 6 grid and a corner radius of 3.
    EXPECT_EQ(miniRings.CornerRadius(), 3.0f);
    EXPECT_EQ(TEtikett::FromCatalogue(rows[9]).GuideId(), "none");
}

TEST(Etikett, RingCentresZoomButtonsAndPiecesOfCombinationStocks)
{
    TEtikett stock = stockWithId("CDRING3B");
    // CDRING3B prints as three pieces, the first being ring 1's box, and offers three zoom buttons
    // captioned by outline name.
    ASSERT_EQ(stock.PrintPieces().size(), 3);
    EXPECT_EQ(stock.PrintPieces()[0].box, QRectF(QPointF(5.5, 10.5), QPointF(118.5, 123.5)));
    EXPECT_EQ(stock.ZoomButtons().size(), 3);
    EXPECT_EQ(stock.ZoomButtons()[0].caption, "Ring 1");

    const TEtikett kombi = stockWithId("CDKOMBI");
    // CDKOMBI has two ring centres on one vertical line, 223 − 74 = 149 apart.
    EXPECT_EQ(kombi.RingCentres(), QList<QPointF>({ QPointF(64.5, 74), QPointF(64.5, 223) }));
    EXPECT_EQ(kombi.PrintPieces().size(), 7);
    EXPECT_TRUE(kombi.PrintPieces()[0].ellipse);
    EXPECT_FALSE(kombi.PrintPieces()[6].ellipse);
    // Its seven pieces start with an ellipse and end with a rectangle; every piece grows by 1.
    EXPECT_DOUBLE_EQ(kombi.PrintPieceGrow(), 1.0);
}

TEST(Etikett, MovingBetweenRingsUsesTheFixedCentres)
{
    TEtikett stock = stockWithId("CDRING3");
    // NearestRing returns a 0-based index; (140, 150) lies closest to the second ring, index 1.
    EXPECT_EQ(stock.NearestRing(QPointF(140, 150)), 1);
    EXPECT_EQ(stock.NearestRing(QPointF(10, 290)), 2);
    // RingOffset(from, to) is the move between two centres: rings 1 and 3 lie 163 apart
    // vertically, and an index past the rings gives a null point.
    EXPECT_EQ(stock.RingOffset(0, 2), QPointF(0, 163));
    EXPECT_EQ(stock.RingOffset(0, 5), QPointF());
    stock.SetTurned(true);
    // Turned, ring 1 is the top right one.
    EXPECT_EQ(stock.NearestRing(QPointF(150, 60)), 0);
    // Turned, ring 2's centre is ((7.5 + 120.5) / 2, (92 + 205) / 2) = (64, 148.5), so the move
    // from (148, 67) is (−84, 81.5).
    EXPECT_EQ(stock.RingOffset(0, 1), QPointF(-84, 81.5));
    // A stock without rings answers −1.
    EXPECT_EQ(TEtikett().NearestRing(QPointF(1, 1)), -1);
}

// The outline names are captions the user reads on the zoom buttons: they
// come in the interface's language like every other text.
TEST(Etikett, OutlineNamesFollowTheLanguage)
{
    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    // English is chosen before any stock is built, so the outlines are loaded with English names.
    localizer.SwitchLanguage(TLocalizer::LanguageIndex("eng"));
    EXPECT_EQ(outlineNames(stockWithId("CDRING3")).mid(3), QStringList({ "Label 1", "Label 2", "Label 3" }));
    EXPECT_EQ(outlineNames(stockWithId("CDRING3M")).mid(10),
        QStringList({ "Top mini rings", "Middle mini ring", "Bottom mini rings" }));
    EXPECT_EQ(outlineNames(stockWithId("CDFOTO")), QStringList({ "Top ring", "Bottom ring" }));
    // Every zoom button caption must have lost the German word.
    for (const StockZoomButton &button : stockWithId("CDRING3").ZoomButtons())
        EXPECT_FALSE(button.caption.contains(QStringLiteral("Etikett"))) << button.caption.toStdString();
}
