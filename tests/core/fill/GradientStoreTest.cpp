/*
 * Checks that named gradients round-trip through an ini file, and that CustomColors keeps a short
 * list of colours on disk with the newest first. Each fixture test builds a GradientStore on a
 * file in its own folder, saves or writes raw text, then reopens or reloads it and compares
 * TFillData fields and palette stops. Files written the way an older Windows installation wrote
 * them must still load, with missing keys taking defaults and out-of-range values bounded. Failed
 * writes on a full disk must leave both files byte for byte unchanged, and numbers must read back
 * the same whatever locale was active when they were saved.
 */
#include "core/fill/GradientStore.h"

#include "core/fill/CustomColors.h"
#include "core/fill/FillData.h"
#include "core/fill/GradientLimits.h"
#include "core/localisation/MyMemIniFile.h"
#include "support/FullDisk.h"
#include "support/LocaleScope.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {


// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper returns only from the helper; the calling test goes on, with
// the failed open already recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Brings in path(), which names files inside the fixture's folder, so tests do not share one
// Gradient.ini.
class GradientStoreTest : public TempDirTest
{
};

TEST_F(GradientStoreTest, SavedGradientComesBackFromTheFile)
{
    TFillData fill;
    fill.SetGradientTyp(gtRadial);
    fill.SetAbstandX(0.25f);
    fill.SetAbstandY(-0.5f);
    fill.SetWinkel(300);
    fill.Palette().AddEntry(40, clRed);
    fill.Palette().SetCount(99);
    {
        // The inner scope ends this store before the file is reopened, so whatever reopened sees
        // came from the file alone.
        GradientStore store(path("Gradient.ini"));
        ASSERT_TRUE(store.Save(QStringLiteral("Sonnenuntergang über Köln"), fill));
        // The gradient is also saved under LastGradient; the Names() check below shows that entry
        // is left out of the list while Load still finds it.
        ASSERT_TRUE(store.Save(GradientStore::LastGradient, fill));
    }
    GradientStore reopened(path("Gradient.ini"));
    EXPECT_EQ(reopened.Names(), QStringList { QStringLiteral("Sonnenuntergang über Köln") });

    TFillData loaded;
    ASSERT_TRUE(reopened.Load(QStringLiteral("Sonnenuntergang über Köln"), loaded));
    EXPECT_EQ(loaded.GradientTyp(), gtRadial);
    EXPECT_FLOAT_EQ(loaded.AbstandX(), 0.25f);
    EXPECT_FLOAT_EQ(loaded.AbstandY(), -0.5f);
    EXPECT_EQ(loaded.Winkel(), 300.0f);
    EXPECT_EQ(loaded.Palette().Count(), 99);
    // Three stops: the palette starts with stops at 0 and 100, and AddEntry(40) sorts in between
    // them, which is why Entry(1) is the one that was added.
    ASSERT_EQ(loaded.Palette().EntryCount(), 3);
    EXPECT_EQ(loaded.Palette().Entry(1)->Position(), 40);
    EXPECT_EQ(loaded.Palette().Entry(1)->Color(), clRed);
    EXPECT_TRUE(reopened.Load(GradientStore::LastGradient, loaded));
}

TEST_F(GradientStoreTest, ReadsWindowsFilesAndItsDefaults)
{
    // As an older installation wrote it: Windows code page, '$' hex colours,
    // keys missing.
    writeFile(path("Gradient.ini"),
        "[Gr\xFCn]\r\nTyp=3\r\nAbstandX=80\r\nWinkel=725\r\nPalNumColor=2\r\n"
        "PalPos0=0\r\nPalColor0=$00FF00\r\nPalPos1=100\r\n\r\n"
        "[Ohne Typ]\r\nWinkel=10\r\n\r\n[Kaputt]\r\nTyp=1\r\nPalNumColor=2000000000\r\n");
    GradientStore store(path("Gradient.ini"));
    EXPECT_EQ(store.Names(),
        (QStringList { QStringLiteral("Grün"), QStringLiteral("Ohne Typ"), QStringLiteral("Kaputt") }));

    TFillData fill;
    ASSERT_TRUE(store.Load(QStringLiteral("Grün"), fill));
    EXPECT_EQ(fill.GradientTyp(), gtRect);
    EXPECT_FLOAT_EQ(fill.AbstandX(), 0.5f); // clamped to 50 %
    // An angle of 725 comes back as 725 - 2 × 360 = 5.
    EXPECT_EQ(fill.Winkel(), 5.0f);
    EXPECT_EQ(fill.Palette().Count(), 255); // "Streifen" default
    // PalNumColor=2 with only PalPos0 and PalPos1 present gives two stops; the missing PalColor1
    // takes its default.
    ASSERT_EQ(fill.Palette().EntryCount(), 2);
    EXPECT_EQ(fill.Palette().Entry(0)->Color(), 0x00FF00u);
    EXPECT_EQ(fill.Palette().Entry(1)->Color(), 0xFFFFFFu); // "PalColor1" default

    // Without "Typ" nothing is loaded.
    TFillData untouched;
    untouched.SetWinkel(33);
    // Load reports failure and leaves the target as it was, shown by the angle 33 staying put.
    EXPECT_FALSE(store.Load(QStringLiteral("Ohne Typ"), untouched));
    EXPECT_EQ(untouched.Winkel(), 33.0f);

    // An absurd stop count is bounded by the section, not looped through.
    TFillData damaged;
    ASSERT_TRUE(store.Load(QStringLiteral("Kaputt"), damaged));
    EXPECT_EQ(damaged.Palette().EntryCount(), 2);
}

TEST_F(GradientStoreTest, SavingReplacesAndErasingRemoves)
{
    GradientStore store(path("Gradient.ini"));
    TFillData fill;
    fill.Palette().AddEntry(20, clRed);
    fill.Palette().AddEntry(70, clRed);
    store.Save(QStringLiteral("A"), fill);
    TFillData plain;
    // The plain fill has only the two end stops, so replacing the four-stop save must not leave
    // PalPos2 or PalPos3 from before.
    store.Save(QStringLiteral("A"), plain); // fewer stops: no stale keys remain
    TFillData loaded;
    ASSERT_TRUE(store.Load(QStringLiteral("A"), loaded));
    EXPECT_EQ(loaded.Palette().EntryCount(), 2);

    EXPECT_TRUE(store.Erase(QStringLiteral("A")));
    // A new store on the same file confirms that the erase reached the disk and not only the first
    // store's copy.
    EXPECT_FALSE(GradientStore(path("Gradient.ini")).Contains(QStringLiteral("A")));
}

TEST_F(GradientStoreTest, CustomColoursKeepTheNewest32)
{
    // Nine bytes, which is not a multiple of four; the expected list shows that only whole
    // four-byte records become colours.
    writeFile(path("custcolo.dat"), QByteArray("\x01\x02\x03\x00\xFF\x00\x00\x00\x07", 9));
    CustomColors colours(path("custcolo.dat"));
    EXPECT_EQ(colours.Colors(), (QList<TColor> { 0x030201, 0x0000FF }));

    for (TColor c = 100; c < 140; ++c)
        colours.Add(c);
    // Re-adds a colour already in the list: 2 + 40 + 1 additions in all, yet the list holds this
    // colour once, moved to the front.
    colours.Add(0x0000FF);
    ASSERT_TRUE(colours.Save());
    CustomColors reread(path("custcolo.dat"));
    // Capped at 32 with the newest first: the re-added colour, then 139, the last value of the
    // loop.
    ASSERT_EQ(reread.Colors().size(), 32);
    EXPECT_EQ(reread.Colors().front(), 0x0000FFu);
    EXPECT_EQ(reread.Colors().at(1), 139u);
    // 32 colours at four bytes each gives 128 bytes, with nothing else in the file.
    EXPECT_EQ(QFile(path("custcolo.dat")).size(), 32 * 4);
}

// On a full disk the named gradients and the custom colours stay as they
// were, nothing else is left in the folder, and the save says it failed.
TEST(GradientStoreOnAFullDisk, KeepsTheOldFiles)
{
    FullDisk disk;
    ASSERT_TRUE(disk.IsValid());
    const QString gradients = disk.Path(QStringLiteral("Gradient.ini"));
    const QString colours = disk.Path(QStringLiteral("custcolo.dat"));
    TFillData fill;
    fill.Palette().AddEntry(40, clRed);
    GradientStore store(gradients);
    ASSERT_TRUE(store.Save(QStringLiteral("Alt"), fill));
    CustomColors custom(colours);
    custom.Add(clRed);
    ASSERT_TRUE(custom.Save());
    const QByteArray oldGradients = ReadAll(gradients);
    const QByteArray oldColours = ReadAll(colours);

    // From here on every write to this folder finds no space; the old files were saved before this
    // point.
    disk.LeaveFree(0);
    // Many stops make the section larger than anything a page could hold.
    for (int i = 0; i < 300; ++i)
        fill.Palette().AddEntry(1 + i % 98, TColor(i));
    EXPECT_FALSE(store.Save(QStringLiteral("Neu"), fill));
    // Erasing also needs a rewrite of the file, so it fails and the entry stays.
    EXPECT_FALSE(store.Erase(QStringLiteral("Alt")));
    for (TColor c = 100; c < 140; ++c)
        custom.Add(c);
    EXPECT_FALSE(custom.Save());
    disk.Release();

    EXPECT_EQ(ReadAll(gradients), oldGradients);
    EXPECT_EQ(ReadAll(colours), oldColours);
    // Only the two real files remain, so a failed save leaves no partial or temporary file behind.
    EXPECT_EQ(disk.Entries(), QStringList({ "custcolo.dat", "Gradient.ini" }));
}

// A file asking for more stops than a gradient may have reads the most it
// may have, in a linear pass.
TEST(GradientStoreLimits, AHugeStopCountIsCut)
{
    TMyMemIniFile ini;
    QByteArray text = "[Viele]\nTyp=0\nPalNumColor=100000\n";
    for (int i = 0; i < 5000; ++i)
        text += "PalPos" + QByteArray::number(i) + "=" + QByteArray::number(i % 101) + "\nPalColor"
            + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    ini.MergeFromText(text);
    TGradientpalette palette;
    palette.LoadFromIni(ini, QStringLiteral("Viele"));
    // Capped at MaxGradientStops, although 5000 stops are present and 100000 are asked for.
    EXPECT_EQ(palette.EntryCount(), MaxGradientStops);
    // i % 101 keeps the positions within 0..100 but unsorted in the file; the loaded stops must
    // come back in non-decreasing order.
    for (int i = 1; i < palette.EntryCount(); ++i)
        ASSERT_LE(palette.Entry(i - 1)->Position(), palette.Entry(i)->Position());
}

// The store holds whole numbers only; a gradient saved in one language is the
// same gradient in another.
TEST_F(GradientStoreTest, AGradientSavedInGermanLoadsTheSameInEnglish)
{
    TFillData fill;
    fill.SetGradientTyp(gtRadial);
    fill.SetAbstandX(0.25f);
    fill.SetWinkel(45);
    fill.Palette().AddEntry(40, clRed);
    {
        // German number formatting writes a decimal comma where English expects a point, and the
        // store must depend on neither.
        const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        GradientStore store(path("Gradient.ini"));
        ASSERT_TRUE(store.Save(QStringLiteral("Mine"), fill));
    }
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    TFillData loaded;
    // A fresh store under the English locale reads the file the German one wrote.
    ASSERT_TRUE(GradientStore(path("Gradient.ini")).Load(QStringLiteral("Mine"), loaded));
    EXPECT_FLOAT_EQ(loaded.AbstandX(), 0.25f);
    EXPECT_EQ(loaded.Winkel(), 45.0f);
    ASSERT_EQ(loaded.Palette().EntryCount(), 3);
    EXPECT_EQ(loaded.Palette().Entry(1)->Position(), 40);
}
