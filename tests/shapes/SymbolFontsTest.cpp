// The "Only symbol fonts" choice of the Symbol dialog: which families it
// keeps, checked against the face files themselves through fontconfig and
// FreeType, and how the dialog stores and restores it.

#include "platform/FontLookup.h"
#include "platform/Settings.h"
#include "shapes/DlgCharSymbol.h"
#include "shapes/SymbolFonts.h"

#include "support/ModalDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QSet>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The families of every installed face file whose character map includes a
// Windows symbol map, read from the files with FreeType.
QSet<QString> FamiliesWithSymbolCharmaps()
{
    QSet<QString> families;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return families;
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8 *file = nullptr, *family = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        FT_Face face = nullptr;
        if (FT_New_Face(library, reinterpret_cast<const char *>(file), index, &face) != 0)
            continue;
        for (int m = 0; m < face->num_charmaps; ++m) {
            if (face->charmaps[m]->encoding == FT_ENCODING_MS_SYMBOL)
                families.insert(QString::fromUtf8(reinterpret_cast<const char *>(family)));
        }
        FT_Done_Face(face);
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FT_Done_FreeType(library);
    return families;
}

QStringList Items(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    return items;
}

TEST(SymbolFonts, OnlySymbolFontsKeepsTheSymbolFamiliesAndNoTextFonts)
{
    FontLookup::addBundledFonts();
    const QStringList symbols = SymbolFonts::DialogFamilies(true);
    const QStringList all = SymbolFonts::DialogFamilies(false);
    ASSERT_GE(symbols.size(), 3);
    EXPECT_EQ(symbols.mid(0, 3), (QStringList { "Wingdings", "Webdings", "Symbol" }));
    EXPECT_EQ(all.mid(0, 3), symbols.mid(0, 3));
    for (const QString &text : { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Tahoma") }) {
        if (!QFontDatabase::families().contains(text))
            continue;
        EXPECT_FALSE(symbols.contains(text)) << text.toStdString();
        EXPECT_TRUE(all.contains(text)) << text.toStdString();
    }
    // Every family whose face file carries a symbol character map is
    // offered (when the font database knows it under that name) ...
    const QStringList known = QFontDatabase::families();
    for (const QString &family : FamiliesWithSymbolCharmaps()) {
        // The database names a family of several foundries "Name [Foundry]".
        const bool listed = known.contains(family)
            || std::any_of(known.begin(), known.end(), [&](const QString &k) { return k.startsWith(family + QStringLiteral(" [")); });
        if (listed) {
            EXPECT_TRUE(symbols.contains(family)) << family.toStdString();
        }
    }
    // ... and every family offered beyond the three has such a map or is a
    // symbol font to the font database.
    const QSet<QString> charmapFamilies = FamiliesWithSymbolCharmaps();
    for (const QString &family : symbols.mid(3)) {
        EXPECT_TRUE(charmapFamilies.contains(family) || QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol))
            << family.toStdString();
    }
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size()) << "a family is listed twice";
    for (const QString &family : all)
        EXPECT_FALSE(family.endsWith(QLatin1Char(']'))) << "a foundry in the name: " << family.toStdString();
}

TEST(SymbolFonts, TheCheckBoxRefillsTheListAndKeepsTheChosenFontWhenItCan)
{
    FontLookup::addBundledFonts();
    TDlgCharSymbol dialog;
    EXPECT_TRUE(dialog.OnlySymbols());
    EXPECT_EQ(Items(*dialog.cbFont), SymbolFonts::DialogFamilies(true));
    dialog.SetFontName(QStringLiteral("Webdings"));
    dialog.cbOnlySymbols->click();
    EXPECT_FALSE(dialog.OnlySymbols());
    EXPECT_EQ(Items(*dialog.cbFont), SymbolFonts::DialogFamilies(false));
    EXPECT_EQ(dialog.FontName(), QStringLiteral("Webdings"));
    if (!QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    dialog.SetFontName(QStringLiteral("DejaVu Sans"));
    ASSERT_EQ(dialog.FontName(), QStringLiteral("DejaVu Sans"));
    dialog.cbOnlySymbols->click();
    // A text font leaves the list: the first symbol font takes its place.
    EXPECT_EQ(dialog.FontName(), QStringLiteral("Wingdings"));
}

TEST(SymbolFonts, TheDialogStoresItsChoiceOnOkAndRestoresIt)
{
    FontLookup::addBundledFonts();
    const QString section = QStringLiteral("CharSymbolDlg");
    Settings().EraseSection(section);
    TKonturList contours;
    double aspect = 0;

    // The defaults: only symbol fonts, Wingdings.
    whenShown<TDlgCharSymbol>([](TDlgCharSymbol &dialog) {
        EXPECT_TRUE(dialog.OnlySymbols());
        EXPECT_EQ(dialog.FontName(), QStringLiteral("Wingdings"));
        dialog.SetOnlySymbols(false);
        dialog.SetFontName(QStringLiteral("Symbol"));
        dialog.SetCharacter(0x61); // alpha
        dialog.accept();
    });
    EXPECT_TRUE(RunSymbolDialog(nullptr, contours, aspect));
    EXPECT_FALSE(Settings().ReadBool(section, QStringLiteral("OnlySymbols"), true));
    EXPECT_EQ(Settings().ReadString(section, QStringLiteral("Fontname"), QString()), QStringLiteral("Symbol"));

    // Restored next time; a cancelled dialog stores nothing.
    whenShown<TDlgCharSymbol>([](TDlgCharSymbol &dialog) {
        EXPECT_FALSE(dialog.OnlySymbols());
        EXPECT_EQ(dialog.FontName(), QStringLiteral("Symbol"));
        dialog.SetOnlySymbols(true);
        dialog.SetFontName(QStringLiteral("Webdings"));
        dialog.reject();
    });
    EXPECT_FALSE(RunSymbolDialog(nullptr, contours, aspect));
    EXPECT_FALSE(Settings().ReadBool(section, QStringLiteral("OnlySymbols"), true));
    EXPECT_EQ(Settings().ReadString(section, QStringLiteral("Fontname"), QString()), QStringLiteral("Symbol"));
    Settings().EraseSection(section);
}

} // namespace

#include "core/localisation/Localizer.h"

#include <QDir>

namespace {

// The dialog as the user sees it in German and English, for looking at.
class SymbolDialogPictures : public ::testing::TestWithParam<const char *>
{
protected:
    TLocalizer localizer;
    LocalizerInstallation installation { localizer };
};

TEST_P(SymbolDialogPictures, TranslatedWithTheCheckBox)
{
    localizer.SwitchLanguage(TLocalizer::LanguageIndex(GetParam()));
    FontLookup::addBundledFonts();
    TDlgCharSymbol dialog;
    dialog.translateForm();
    const bool german = QLatin1String(GetParam()) == QLatin1String("deu");
    EXPECT_EQ(dialog.cbOnlySymbols->text(), german ? QStringLiteral("Nur &Symbolschriften") : QStringLiteral("Only &symbol fonts"));
    const QString dir = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (dir.isEmpty())
        return;
    dialog.SetFontName(QStringLiteral("Webdings"));
    dialog.SetCharacter(0x61);
    dialog.show();
    dialog.adjustSize();
    QApplication::processEvents();
    dialog.grab().save(QDir(dir).filePath(QStringLiteral("symbol-dialog-%1.png").arg(QLatin1String(GetParam()))));
    dialog.cbOnlySymbols->click();
    dialog.cbFont->showPopup();
    QApplication::processEvents();
    dialog.grab().save(QDir(dir).filePath(QStringLiteral("symbol-dialog-all-%1.png").arg(QLatin1String(GetParam()))));
    dialog.cbFont->hidePopup();
}

INSTANTIATE_TEST_SUITE_P(Languages, SymbolDialogPictures, ::testing::Values("deu", "eng"));

} // namespace
