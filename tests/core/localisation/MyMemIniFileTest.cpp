/*
 * Tests TMyMemIniFile, an in-memory table of sections holding name=value lines, through its text
 * parser, its editing calls and its stream and file round trips. Each test builds a table with
 * parse(), which merges text into an empty table, then checks what the read calls report. The
 * cases fix several rules: sections and names are looked up without regard to case, edits touch
 * only the first line with a given name, and saving writes CR LF lines with an empty line after
 * every section.
 */
#include "core/localisation/MyMemIniFile.h"

#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Merges the text into a fresh table, so each test starts from only the given text; the table is
// returned by value so a test can go on to edit it.
TMyMemIniFile parse(const QByteArray &text)
{
    TMyMemIniFile ini;
    ini.MergeFromText(text);
    return ini;
}

TEST(MyMemIniFile, ParsesByTheTableRules)
{
    // Lines before the first header belong to no section, a header matching an earlier one without
    // regard to case continues that section, and values keep their surrounding spaces.
    const TMyMemIniFile ini = parse("vorher=verloren\n"
                                    "[TMaster]\r\n"
                                    "; Kommentar\n"
                                    "\n"
                                    "cmdNeu.Hint=New|New file\n"
                                    "Leer= zwei Leerzeichen \n"
                                    "[tmaster]\n"
                                    "CMDNEU.hint=zweiter Wert\n"
                                    "mnuDatei.Caption=&File\n"
                                    "ohne Gleichheitszeichen\n");
    EXPECT_EQ(ini.ReadSections(), QStringList { QStringLiteral("TMaster") });
    // Both section and name match regardless of case, and of the two cmdNeu.Hint lines the first
    // wins, so "zweiter Wert" is never returned.
    EXPECT_EQ(ini.ReadString(QStringLiteral("TMASTER"), QStringLiteral("cmdneu.hint"), {}),
        QStringLiteral("New|New file"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("TMaster"), QStringLiteral("Leer"), {}),
        QStringLiteral(" zwei Leerzeichen "));
    EXPECT_EQ(ini.ReadString(QStringLiteral("TMaster"), QStringLiteral("mnuDatei.Caption"), {}),
        QStringLiteral("&File"));
    // vorher stood above the first header, so TMaster has no such name and the default "-" comes
    // back.
    EXPECT_EQ(ini.ReadString(QStringLiteral("TMaster"), QStringLiteral("vorher"), QStringLiteral("-")),
        QStringLiteral("-"));
    // The duplicate CMDNEU.hint line is still stored, so both hint lines count toward the five.
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("TMaster")).size(), 5);
}

TEST(MyMemIniFile, EditsTheFirstLineOfAName)
{
    TMyMemIniFile ini = parse("[A]\nx=1\ny=2\nx=3\n");
    // x occurs twice; only the first x line is replaced in place, taking the new spelling X, while
    // the later x=3 stays where it was.
    ini.WriteString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("neu"));
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("A")),
        (QStringList { QStringLiteral("X=neu"), QStringLiteral("y=2"), QStringLiteral("x=3") }));
    // DeleteKey also removes only the first match (now X=neu), which uncovers x=3 for ReadString.
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("x"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("x"), {}), QStringLiteral("3"));
    // Writing into a section that does not exist appends the section after the existing ones.
    ini.WriteString(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("4"));
    EXPECT_EQ(ini.ReadSections(), (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
    // EraseSection finds A from "a" and removes the whole section, leaving B and its values
    // untouched.
    ini.EraseSection(QStringLiteral("a"));
    EXPECT_EQ(ini.ReadSections(), QStringList { QStringLiteral("B") });
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("z"), {}), QStringLiteral("4"));
}

TEST(MyMemIniFile, SavesSectionsWithCrLfAndBlankLines)
{
    // Each section is written as its header and lines with CR LF, then one empty CR LF line; ü and
    // ß come out as two UTF-8 bytes each.
    const TMyMemIniFile ini = parse("[A]\nx=1\n[B]\ny=Grüße\n");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ini.SaveToStream(buffer));
    EXPECT_EQ(buffer.data(),
        QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=Gr\xc3\xbc\xc3\x9f"
                   "e\r\n\r\n"));

    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    // again already holds section C; loading replaces the table instead of merging, so only A and
    // B remain.
    TMyMemIniFile again = parse("[C]\nalt=1\n");
    ASSERT_TRUE(again.LoadFromStream(buffer));
    EXPECT_EQ(again.ReadSections(), (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
}

class MyMemIniFileOnDisk : public TempDirTest
{
};

TEST_F(MyMemIniFileOnDisk, MissingFileIsAnEmptyTable)
{
    TMyMemIniFile ini = parse("[A]\nx=1\n");
    // A file that does not exist loads successfully as an empty table, and the previous content is
    // dropped.
    EXPECT_TRUE(ini.LoadFromFile(path(QStringLiteral("fehlt.txt"))));
    EXPECT_TRUE(ini.isEmpty());

    ini.WriteString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    ASSERT_TRUE(ini.SaveToFile(path(QStringLiteral("da.txt"))));
    TMyMemIniFile loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path(QStringLiteral("da.txt"))));
    EXPECT_EQ(loaded.ReadString(QStringLiteral("A"), QStringLiteral("x"), {}), QStringLiteral("1"));
}

} // namespace
