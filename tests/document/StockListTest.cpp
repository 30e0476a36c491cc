/*
 * Checks how StockList joins the built-in catalogue rows with the user stocks kept in one section
 * of an ini settings file. Tests write definitions either directly or through Add, Modify and
 * Remove. They then build a second list from the same file to see what was actually stored. The
 * cases cover order, the choice of new keys, unreadable entries, built-in rows that must stay
 * unchanged, finding stocks after a language switch, and sizes that must not depend on the locale.
 */
#include "document/StockList.h"

#include "core/localisation/Localizer.h"
#include "document/StockCatalogue.h"
#include "platform/Settings.h"
#include "support/LocaleScope.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Gives the caller's label size on a 3-column, 5-row grid with a top margin of 8.5. Later checks
// read MarginTop 8.5 and 3 columns back to prove the stored values survive.
UserStockDefinition definition(const QString &name, double width = 70, double height = 50.8)
{
    return { width, height, 0, 8.5, 0, 0, 3, 5, name };
}

class StockListTest : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        settings = std::make_unique<TNZRegIniFile>(path("Rondisc.ini"));
    }

    // Builds a fresh list from the catalogue and the settings file on every call, so a second call
    // shows what reached the file rather than what an earlier list holds in memory.
    StockList list() const { return StockList(StockCatalogue::builtIn(), *settings); }

    QStringList keys(const StockList &stocks) const
    {
        QStringList result;
        for (int i = 0; i < stocks.Count(); ++i)
            result << stocks.Entry(i).key;
        return result;
    }

    std::unique_ptr<TNZRegIniFile> settings;
};

int languageIndexOf(const char *code)
{
    for (int i = 0; i < TLocalizer::LanguageCount; ++i) {
        if (qstrcmp(TLocalizer::Languages[size_t(i)].code, code) == 0)
            return i;
    }
    return -1;
}

} // namespace

// Keys are written in the order 102, 103, 101, and the list keeps that order instead of sorting.
// It leaves out 103, whose value is not a definition, so the count is rows + 2, not rows + 3. User
// stocks start at index rows, right after the catalogue.
TEST_F(StockListTest, CatalogueRowsComeFirstThenReadableUserStocksInSettingsOrder)
{
    TEtikett stock;
    StockList::ApplyDefinition(stock, definition("Zweite"));
    stock.StoreDefinition(*settings, UserStock::Section, "102");
    settings->WriteString(UserStock::Section, "103", "kaputt");
    StockList::ApplyDefinition(stock, definition("Erste"));
    stock.StoreDefinition(*settings, UserStock::Section, "101");

    const StockList stocks = list();
    const int rows = int(StockCatalogue::builtIn().rows().size());
    ASSERT_EQ(stocks.Count(), rows + 2);
    EXPECT_EQ(keys(stocks).mid(rows), QStringList({ "102", "101" }));
    EXPECT_EQ(stocks.Stock(rows).Name(), "Zweite");
    for (int i = 0; i < stocks.Count(); ++i)
        EXPECT_EQ(stocks.IsUserDefined(i), i >= rows) << i;
    // Built-in rows carry keys too; the first one's is "1".
    EXPECT_EQ(stocks.Entry(0).key, "1");
}

TEST_F(StockListTest, NewKeysFollowTheLastEntryAndStoreAtOnce)
{
    StockList stocks = list();
    // Under German the stock id uses a decimal comma, so 70 by 50.8 reads "70,0 x 50,8 mm".
    const LocaleScope german(QLocale::German);
    // Each Add takes the key after the last user entry and writes it to the file at once: an empty
    // user section gives 101, then 102 and 103.
    const int first = stocks.Add(definition("A"), *settings);
    EXPECT_EQ(stocks.Entry(first).key, "101");
    EXPECT_EQ(stocks.Stock(first).StockId(), "70,0 x 50,8 mm");
    stocks.Add(definition("B"), *settings);
    const int third = stocks.Add(definition("C"), *settings);
    EXPECT_EQ(stocks.Entry(third).key, "103");

    // After 103 is removed the last entry is 102, so the next Add hands out 103 again.
    stocks.Remove(third, *settings);
    EXPECT_EQ(stocks.Entry(stocks.Add(definition("D"), *settings)).key, "103");

    const StockList reread = list();
    EXPECT_EQ(keys(reread).mid(keys(reread).size() - 3), QStringList({ "101", "102", "103" }));
    EXPECT_EQ(reread.Stock(reread.Count() - 1).Name(), "D");

    // Built-in entries are neither modified nor removed.
    stocks.Modify(0, definition("X"), *settings);
    stocks.Remove(0, *settings);
    // Comparing with the catalogue's first stockId shows the Modify and Remove calls above left
    // row 0 as it was and moved nothing into its place.
    EXPECT_EQ(stocks.Stock(0).StockId(), StockCatalogue::builtIn().rows().first().stockId);
}

TEST_F(StockListTest, ANewStockNeverOverwritesAValueTheListSkipped)
{
    TEtikett stock;
    StockList::ApplyDefinition(stock, definition("Gut"));
    stock.StoreDefinition(*settings, UserStock::Section, "101");
    // The list cannot read 102's text and skips it, yet Add must still treat the key as taken: it
    // gives 103 and leaves 102's value untouched.
    settings->WriteString(UserStock::Section, "102", "unlesbar");

    StockList stocks = list();
    EXPECT_EQ(stocks.Entry(stocks.Add(definition("Neu"), *settings)).key, "103");
    EXPECT_EQ(settings->ReadString(UserStock::Section, "102", {}), "unlesbar");
}

TEST_F(StockListTest, ModifyKeepsTheKeyAndStoresTheNewValues)
{
    StockList stocks = list();
    const int index = stocks.Add(definition("Alt"), *settings);
    // Only width, height and name change; the other fields come from definition(), so the top
    // margin stays 8.5.
    stocks.Modify(index, definition("Neu", 40, 20), *settings);

    const StockList reread = list();
    ASSERT_EQ(reread.Count(), stocks.Count());
    const TEtikett &stored = reread.Stock(index);
    EXPECT_EQ(reread.Entry(index).key, "101");
    EXPECT_EQ(stored.Name(), "Neu");
    EXPECT_EQ(stored.LabelWidth(), 40);
    EXPECT_EQ(stored.MarginTop(), 8.5f);
    EXPECT_EQ(StockList::DefinitionOf(stored).columns, 3);
    EXPECT_EQ(StockList::DefinitionOf(stored).name, "Neu");
}

TEST_F(StockListTest, FindsStocksByLayoutAndCatalogueRowsByIdInAnyLanguage)
{
    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    localizer.SwitchLanguage(languageIndexOf("deu"));
    StockList german = list();
    german.Add(definition("Meine"), *settings);
    const QList<CatalogueRow> &rows = StockCatalogue::builtIn().rows();
    const TEtikett turnedSheet = german.Stock(3); // the ring sheet fed turned
    ASSERT_TRUE(turnedSheet.Turned());
    const TEtikett mine = german.Stock(german.Count() - 1);

    localizer.SwitchLanguage(languageIndexOf("eng"));
    const StockList english = list();
    // The English name of row 3 differs from the German one, so finding index 3 shows IndexOf
    // matches built-in rows without looking at the name.
    EXPECT_NE(english.Stock(3).Name(), turnedSheet.Name());
    EXPECT_EQ(english.IndexOf(turnedSheet), 3);
    EXPECT_EQ(english.IndexOf(german.Stock(2)), 2);
    EXPECT_EQ(english.IndexOf(mine), english.Count() - 1);

    TEtikett stranger = mine;
    stranger.SetName("Fremd");
    // The copy differs from the user stock only in its name and is not found, so for user stocks
    // the name counts.
    EXPECT_EQ(english.IndexOf(stranger), -1);

    // A language switch renames the built-in entries in place.
    german.Retranslate();
    // Until Retranslate the German list still held German names. Afterwards row 3 shows its
    // caption in the current language, while the user's own name stays.
    EXPECT_EQ(german.Stock(3).Name(), GetText(rows[3].captionKey));
    EXPECT_EQ(german.Stock(german.Count() - 1).Name(), "Meine");
    localizer.SwitchLanguage(languageIndexOf("deu"));
}

// The user's own stock is listed, with its sizes, in every language it is
// used in: defined in English and in German, read back in the other one.
TEST_F(StockListTest, UserStocksSurviveAChangeOfLanguage)
{
    const int rows = int(StockCatalogue::builtIn().rows().size());
    // Each pair defines the stock under one locale and reads it under the other. German writes a
    // decimal comma, so sizes such as 63.5 must be stored in a form the other locale reads back
    // unchanged.
    const QLocale::Language languages[][2]
        = { { QLocale::English, QLocale::German }, { QLocale::German, QLocale::English } };
    for (const auto &pair : languages) {
        // Clears the previous pass's stock so the count below is rows + 1.
        settings->EraseSection(UserStock::Section);
        {
            const LocaleScope defining(pair[0]);
            StockList stocks = list();
            stocks.Add({ 63.5, 38.1, 7.21, 15.15, 2.54, 0, 3, 7, "My address labels" }, *settings);
        }
        const LocaleScope using_(pair[1]);
        const StockList reread = list();
        ASSERT_EQ(reread.Count(), rows + 1) << pair[1];
        const TEtikett &stock = reread.Stock(rows);
        EXPECT_EQ(stock.Name(), "My address labels");
        EXPECT_FLOAT_EQ(stock.LabelWidth(), 63.5f);
        EXPECT_FLOAT_EQ(stock.LabelHeight(), 38.1f);
        EXPECT_FLOAT_EQ(stock.MarginLeft(), 7.21f);
        EXPECT_FLOAT_EQ(stock.GapX(), 2.54f);
        EXPECT_EQ(stock.Columns(), 3);
        EXPECT_EQ(stock.Rows(), 7);
    }
}

// The paper of a user stock is kept with it and read back as defined.
TEST_F(StockListTest, UserStocksKeepTheirPaper)
{
    StockList stocks = list();
    // The last two fields are the sheet width and height, which are stored with the stock and
    // given back by DefinitionOf.
    const int index = stocks.Add({ 72, 50, 0, 0, 0, 0, 3, 5, "Letter", 215.9, 279.4 }, *settings);
    const StockList reread = list();
    const TEtikett &stock = reread.Stock(index);
    EXPECT_FLOAT_EQ(stock.SheetWidth(), 215.9f);
    EXPECT_FLOAT_EQ(stock.SheetHeight(), 279.4f);
    const UserStockDefinition back = StockList::DefinitionOf(stock);
    EXPECT_EQ(UserStock::PaperSizeIndex(back.sheetWidth, back.sheetHeight), 1);
    EXPECT_TRUE(UserStock::Validate(back).isEmpty());
}
