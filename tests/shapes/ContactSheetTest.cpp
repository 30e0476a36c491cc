/*
 * Renders auto shapes onto white images and checks them. The first test draws the 72 picker shapes
 * twice each, at 0 and 30 degrees, into a 16 × 9 grid of cells. It checks that every copy stays
 * near its cell and inks it, and saves the sheet only when RONDISC_PICTURE_DIR is set. The other
 * tests skip unless that variable is set and only write pictures, apart from one picker lookup.
 */
#include "core/fill/FillData.h"
#include "platform/Canvas.h"
#include "shapes/AutoShape.h"

#include "support/ImageProbe.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Side of one square cell in pixels; 16 columns × 9 rows give 144 cells, one for each of the 72
// shapes at each of the two angles.
constexpr int kCell = 110;

// Draws every picker shape at 0 and 30 degrees; each must ink its cell and
// stay near its box. Written to RONDISC_PICTURE_DIR as a contact sheet.
TEST(ContactSheet, EveryPickerShapeDrawsAtZeroAndThirtyDegrees)
{
    const QStringList names = TAutoShapeFactory::PickerNames();
    ASSERT_EQ(names.size(), 72);
    QImage sheet = ImageProbe::blank(16 * kCell, 9 * kCell);
    {
        TCanvas canvas(&sheet);
        TFillData fill;
        fill.SetKind(fkSolid);
        fill.SetColor(0x00E0C080);
        for (int i = 0; i < names.size(); ++i) {
            ASSERT_FALSE(names[i].isEmpty()) << "cell " << i;
            for (int turn = 0; turn < 2; ++turn) {
                auto shape = TAutoShapeFactory::CreateShape(names[i]);
                // Each shape takes two neighbouring columns, eight shapes to a row; for example i
                // = 11 lands in row 1, columns 6 (0 degrees) and 7 (30 degrees).
                const int col = (i % 8) * 2 + turn, row = i / 8;
                shape->SetFrame(col * kCell + kCell / 2, row * kCell + kCell / 2, 80, 60, turn * 30.0f);
                canvas.Pen().setColor(clBlack);
                shape->Draw(canvas, fill);
                const QRect cell(col * kCell, row * kCell, kCell, kCell);
                const QRect bounds = shape->GetBounds();
                // The bounds may reach up to 10 px past the cell on any side.
                EXPECT_TRUE(cell.adjusted(-10, -10, 10, 10).contains(bounds)) << names[i].toStdString() << " turn " << turn;
                // Counts the ink of this cell only, so a shape that draws nothing fails even
                // though its neighbours are inked.
                EXPECT_GT(ImageProbe::inkedCount(sheet, cell), 200) << names[i].toStdString();
            }
        }
    }
    const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (!dir.isEmpty())
        sheet.save(QDir(dir).filePath(QStringLiteral("autoshapes.png")));
}

} // namespace

namespace {
TEST(ContactSheet, RibbonsLarge)
{
    const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (dir.isEmpty())
        GTEST_SKIP();
    QImage sheet = ImageProbe::blank(1200, 300);
    TCanvas canvas(&sheet);
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(0x00E0C080);
    int i = 0;
    // Four ribbons centred 300 px apart at x = 150, 450, 750 and 1050; each 260 px frame leaves 20
    // px to either side within its 300 px slot.
    for (const char *name : { "TBanderoleShape", "TBanderoleShape1", "TBandOGekrShape", "TBandUGekrShape" }) {
        auto shape = TAutoShapeFactory::CreateShape(QString::fromLatin1(name));
        shape->SetFrame(150 + 300 * i++, 150, 260, 160, 0);
        shape->Draw(canvas, fill);
    }
    sheet.save(QDir(dir).filePath(QStringLiteral("ribbons.png")));
}
} // namespace

#include "shapes/AutoShapePickerWidget.h"
#include "shapes/DlgCharSymbol.h"

namespace {
// The picker and the Symbol dialog as they show, for looking at.
TEST(ContactSheet, PickerAndSymbolDialogPictures)
{
    const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (dir.isEmpty())
        GTEST_SKIP();
    AutoShapePickerWidget picker;
    picker.grab().save(QDir(dir).filePath(QStringLiteral("picker.png")));
    // The picker must map the point (99, 7) to the plain arrow's class name.
    EXPECT_EQ(picker.NameAt(QPoint(2 + 4 * 23 + 5, 2 + 5)), QStringLiteral("TPfeilShape"));
    TDlgCharSymbol dialog;
    dialog.SetFontName(QStringLiteral("Wingdings"));
    dialog.SetCharacter(0xFC);
    dialog.adjustSize();
    dialog.grab().save(QDir(dir).filePath(QStringLiteral("symbol-dialog.png")));
}
} // namespace
