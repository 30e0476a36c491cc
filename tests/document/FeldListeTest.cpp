/*
 * Tests TFeldListe, a list of named fields that each carry a numeric id and a value. The tests
 * cover id handling and lookups, swapping and clearing, and storing the names in the "Felder"
 * section of an ini file and loading them back. Values never reach the file. Loading replaces the
 * list and numbers the ids again from 100001; a missing or unusable stored count gives twelve
 * default names instead.
 */
#include "document/FeldListe.h"

#include "platform/Settings.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The twelve names LoadNames falls back to, in their order.
const QStringList DefaultNames = { "Titel1", "Spieldauer1", "Kategorie1", "Hauptdarsteller1", "Beschreibung1",
    "Titel2", "Spieldauer2", "Kategorie2", "Hauptdarsteller2", "Beschreibung2",
    QString::fromUtf8("Kassettenlänge"), "Kassettennummer" };

class FeldListeSettings : public TempDirTest
{
protected:
    // Each test gets its own ini file inside the fixture's temporary folder.
    TNZRegIniFile settings { path("Rondisc.ini") };

    // Seeds a stale field first, so a test shows that LoadNames replaces the list rather than
    // appending to it.
    TFeldListe loaded() const
    {
        TFeldListe fields;
        fields.Add("stale", "value");
        fields.LoadNames(settings);
        return fields;
    }
};

} // namespace

TEST(FeldListe, AddGivesFreshIdsThatAreNeverReused)
{
    TFeldListe fields;
    EXPECT_EQ(fields.Add("A", "1"), "100001");
    EXPECT_EQ(fields.Add("A", "2"), "100002"); // duplicate names are separate fields
    // Removing by position drops id 100002; the next Add still takes 100003, so an id never names
    // two fields.
    fields.RemoveAt(1);
    EXPECT_EQ(fields.Add("B", ""), "100003");
    EXPECT_EQ(fields.Ids(), QStringList({ "100001", "100003" }));

    EXPECT_EQ(fields.GetName("100003"), "B");
    EXPECT_EQ(fields.GetValue("100001"), "1");
    // An unknown id gives the marker text for both name and value, and SetValue on it returns
    // false.
    EXPECT_EQ(fields.GetName("100002"), "<Nicht gefunden>");
    EXPECT_EQ(fields.GetValue("100002"), "<Nicht gefunden>");
    EXPECT_TRUE(fields.SetValue("100003", "b"));
    EXPECT_FALSE(fields.SetValue("100002", "x"));
    EXPECT_EQ(fields.Values(), QStringList({ "1", "b" }));

    fields.Exchange(0, 1);
    EXPECT_EQ(fields.Ids(), QStringList({ "100003", "100001" }));
    EXPECT_EQ(fields.Names(), QStringList({ "B", "A" }));
    EXPECT_EQ(fields.Values(), QStringList({ "b", "1" }));
    fields.Exchange(0, 2); // out of range: nothing moves
    EXPECT_EQ(fields.Names(), QStringList({ "B", "A" }));

    fields.Clear();
    EXPECT_EQ(fields.Count(), 0);
    // Clear also rewinds the id counter to its start.
    EXPECT_EQ(fields.NextId(), 100001);
}

TEST_F(FeldListeSettings, MissingOrNonPositiveCountGivesTheTwelveDefaults)
{
    // The empty text leaves the key unwritten; the others store zero, a negative and a non-number,
    // and all four end in the defaults.
    for (const char *count : { "", "0", "-3", "zwölf" }) {
        if (*count)
            settings.WriteString("Felder", "Anzahl", QString::fromUtf8(count));
        const TFeldListe fields = loaded();
        EXPECT_EQ(fields.Names(), DefaultNames) << count;
        EXPECT_EQ(fields.Ids().first(), "100001") << count;
        EXPECT_EQ(fields.Ids().last(), "100012") << count;
        EXPECT_EQ(fields.NextId(), 100013) << count;
        EXPECT_EQ(fields.Values(), QStringList(12)) << count;
    }
}

TEST_F(FeldListeSettings, StoreNamesAndLoadNamesRoundTrip)
{
    TFeldListe fields;
    fields.Add("Interpret", "ignored");
    fields.Add(QString::fromUtf8("Länge = 3; [x]"), "");
    fields.Add("Interpret", "");
    // A key beyond the new count must be removed by StoreNames.
    settings.WriteString("Felder", "7", "left over from an older list");
    fields.StoreNames(settings);

    EXPECT_EQ(settings.ReadInteger("Felder", "Anzahl", -1), 3);
    EXPECT_EQ(settings.ReadString("Felder", "7", "gone"), "gone");
    const TFeldListe back = loaded();
    EXPECT_EQ(back.Names(), fields.Names());
    EXPECT_EQ(back.Ids(), QStringList({ "100001", "100002", "100003" }));
    // Only names are stored, so the values come back empty and the ids restart at 100001.
    EXPECT_EQ(back.Values(), QStringList(3));
}

TEST_F(FeldListeSettings, LoadNamesSkipsMissingKeysAndIgnoresKeysBeyondTheCount)
{
    settings.WriteInteger("Felder", "Anzahl", 4);
    settings.WriteString("Felder", "3", "D");
    settings.WriteString("Felder", "0", "A");
    settings.WriteString("Felder", "4", "beyond");
    settings.WriteString("Felder", "01", "not a key StoreNames writes");
    // Key "3" lies below the count and is read, "4" lies beyond it, and "01" is not a plain index;
    // the missing keys 1 and 2 leave no empty entries.
    EXPECT_EQ(loaded().Names(), QStringList({ "A", "D" }));

    // A damaged count costs no time: only the stored keys are visited.
    settings.WriteInteger("Felder", "Anzahl", 2147483647);
    // With the huge count, key "4" now falls inside it and is read.
    EXPECT_EQ(loaded().Names(), QStringList({ "A", "D", "beyond" }));
}
