/*
 * Tests the search table of named values used for placeholders, holding the dates and the two
 * counters LFDNR and GESNR. It also tests ExpandPlaceholders, which puts those values in place of
 * {NAME} in a text. Every table is made for 5 March 2024, so the date texts are fixed and only the
 * locale changes the month name.
 */
#include "document/SuchTabelle.h"

#include "support/LocaleScope.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TSuchTabelle tableOf5March2024()
{
    return CreateSearchTable(QDate(2024, 3, 5));
}

} // namespace

TEST(SuchTabelle, NewTableHoldsTheDatesAndTheResetCounters)
{
    const LocaleScope german(QLocale::German);
    const TSuchTabelle table = tableOf5March2024();
    EXPECT_EQ(table.EntryNames(), QStringList({ "DATUM", "DATUMKURZ", "DATUMLANG", "LFDNR", "GESNR" }));
    // A new table starts the running number at "1" and the total at "##".
    EXPECT_EQ(table.EntryValues(), QStringList({ "05.03.24", "05.03.24", "05. März 2024", "1", "##" }));
}

TEST(SuchTabelle, LongDateUsesTheRegionalMonthName)
{
    const struct
    {
        QLocale::Language language;
        const char *expected;
    } cases[] = {
        { QLocale::German, "05. März 2024" },
        { QLocale::French, "05. mars 2024" },
        { QLocale::Polish, "05. marca 2024" },
    };
    for (const auto &c : cases) {
        const LocaleScope scope(c.language);
        // The lookup with "DatumLang" finds DATUMLANG. Only the month name follows the locale,
        // while the "05. … 2024" pattern stays.
        EXPECT_EQ(tableOf5March2024().LookupEntry("DatumLang"), QString::fromUtf8(c.expected));
    }
}

TEST(SuchTabelle, SetEntryReplacesWithoutRegardToCaseAndAppendsUpperCased)
{
    TSuchTabelle table = tableOf5March2024();
    table.SetEntry("LFDNR", "7");
    table.SetEntry("Extra", "x");
    // Replacing LFDNR keeps five names; only "Extra" adds a sixth, stored as "EXTRA".
    EXPECT_EQ(table.EntryNames().size(), 6);
    EXPECT_EQ(table.EntryNames().last(), "EXTRA");
    EXPECT_EQ(table.LookupEntry("lfdnr"), QString("7"));
    EXPECT_EQ(table.LookupEntry("eXtRa"), QString("x"));
    EXPECT_EQ(table.LookupEntry("missing"), std::nullopt);
}

TEST(SuchTabelle, IncrementEntryCountsOnlyNumbersInRange)
{
    TSuchTabelle table = tableOf5March2024();
    table.IncrementEntry("lfdNr");
    table.IncrementEntry("LFDNR");
    // Two increments from "1" give "3", whatever case the name is written in.
    EXPECT_EQ(table.LookupEntry("lfdNr"), QString("3"));

    table.IncrementEntry("GesNr"); // "##" does not convert
    EXPECT_EQ(table.LookupEntry("GesNr"), QString("##"));
    table.IncrementEntry("Missing");
    EXPECT_EQ(table.EntryNames().size(), 5);

    table.SetEntry("GesNr", "-2");
    table.IncrementEntry("GesNr");
    EXPECT_EQ(table.LookupEntry("GesNr"), QString("-1"));
    table.SetEntry("GesNr", "2147483647");
    table.IncrementEntry("GesNr");
    // At the largest int the value stays as it is instead of wrapping around.
    EXPECT_EQ(table.LookupEntry("GesNr"), QString("2147483647"));

    table.ResetCounters();
    EXPECT_EQ(table.LookupEntry("lfdNr"), QString("1"));
    EXPECT_EQ(table.LookupEntry("GesNr"), QString("##"));
}

TEST(SuchTabelle, PrintingThreeCopiesNumbersThemAndResets)
{
    TSuchTabelle table = tableOf5March2024();
    QStringList printed;
    table.SetEntry("lfdNr", "1");
    // Each copy sets the total, expands the text, then steps the running number, so the copies
    // read 1/3, 2/3 and 3/3. ResetCounters then brings back "1" and "##".
    for (int i = 0; i < 3; ++i) {
        table.SetEntry("GesNr", "3");
        printed << ExpandPlaceholders("{lfdNr}/{GesNr}", table);
        table.IncrementEntry("lfdNr");
    }
    table.ResetCounters();
    EXPECT_EQ(printed, QStringList({ "1/3", "2/3", "3/3" }));
    EXPECT_EQ(ExpandPlaceholders("{lfdNr}/{GesNr}", table), "1/##");
}

TEST(ExpandPlaceholders, ReplacesOnlyExactNamesInBraces)
{
    const LocaleScope german(QLocale::German);
    TSuchTabelle table = tableOf5March2024();
    table.SetEntry("GesNr", "12");
    table.SetEntry("Self", "{lfdNr}");
    // Names match without regard to case, but only when they fill the braces exactly: spaces, line
    // breaks or an extra brace leave the text as it is. An unclosed brace at the very end is still
    // replaced when a whole name follows, as "Seite {GesNr" shows.
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        { "{lfdnr}", "1" },
        { "Nr. {LFDNR} von {GesNr}.", "Nr. 1 von 12." },
        { "{ lfdNr}", "{ lfdNr}" },
        { "{lfdNr }", "{lfdNr }" },
        { "{Xyz}", "{Xyz}" },
        { "{{lfdNr}}", "{{lfdNr}}" },
        { "}{", "}{" },
        { "a}b", "a}b" },
        { "{}", "{}" },
        { "Seite {GesNr", "Seite 12" },
        { "Seite {Ges", "Seite {Ges" },
        { "{lfd\nNr}", "{lfd\nNr}" },
        { "{Datum\r\n}", "{Datum\r\n}" },
        { "{lfdNr}{GesNr}", "112" },
        { "{Self}", "{lfdNr}" }, // values are not scanned again
        { "Größe\t{DatumLang} ✓", "Größe\t05. März 2024 ✓" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandPlaceholders(QString::fromUtf8(c.text), table), QString::fromUtf8(c.expected))
            << c.text;
}

// 10,000 characters on each side must pass through untouched, and a brace followed by 10,000
// characters that name nothing stays as written.
TEST(ExpandPlaceholders, HandlesLinesFarBeyondFourThousandCharacters)
{
    const TSuchTabelle table = tableOf5March2024();
    const QString filler(10000, u'x');
    EXPECT_EQ(ExpandPlaceholders(filler + "{lfdNr}" + filler, table), filler + "1" + filler);
    const QString longName = "{" + filler;
    EXPECT_EQ(ExpandPlaceholders(longName, table), longName);
}
