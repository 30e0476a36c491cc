// The design window's command table: one entry per command, found by its
// menu item and its context-menu item alike.
#include "app/ChildCommandTable.h"

#include <gtest/gtest.h>

// Both names given to Add lead to one entry, so Find returns the same pointer for either. The
// state rule captures fillable by reference and runs on each StateOf call, so changing fillable
// later changes the answer without adding the entry again.
TEST(ChildCommandTable, OneEntryServesTheMenuAndTheContextMenu)
{
    ChildCommandTable table;
    int runs = 0;
    bool fillable = false;
    table.Add({ QStringLiteral("mnuFormatPinsel"), QStringLiteral("mnuPinsel"), [&runs] { ++runs; },
        [&fillable] {
            CommandState state;
            state.enabled = fillable;
            return state;
        } });
    // This entry has an empty context-menu name and no state rule, and its action adds 10. A
    // lookup that reached it instead of the first entry would leave runs at something other than
    // 1.
    table.Add({ QStringLiteral("mnuNeuZeichnen"), QString(), [&runs] { runs += 10; }, {} });

    ASSERT_NE(table.Find(QStringLiteral("mnuPinsel")), nullptr);
    EXPECT_EQ(table.Find(QStringLiteral("mnuPinsel")), table.Find(QStringLiteral("mnuFormatPinsel")));
    table.Find(QStringLiteral("mnuPinsel"))->run();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(table.StateOf(QStringLiteral("mnuFormatPinsel")).enabled);
    fillable = true;
    EXPECT_TRUE(table.StateOf(QStringLiteral("mnuPinsel")).enabled);

    // Without a state rule a command is always available; an unknown name
    // shows disabled.
    EXPECT_TRUE(table.StateOf(QStringLiteral("mnuNeuZeichnen")).enabled);
    EXPECT_FALSE(table.StateOf(QStringLiteral("mnuGibtEsNicht")).enabled);
    EXPECT_FALSE(table.Contains(QStringLiteral("mnuGibtEsNicht")));
}

TEST(ChildCommandTable, AddingAgainReplacesTheEntryAndItsContextMenuItem)
{
    ChildCommandTable table;
    int first = 0, second = 0;
    table.Add({ QStringLiteral("mnuFormatGroesse"), QStringLiteral("mnuGroesse"), [&first] { ++first; }, {} });
    // Adding under a menu name that is already present replaces that entry. The count stays 1, the
    // old context name is no longer found, and both new names reach the second action, so second
    // ends at 2 and first at 0.
    table.Add({ QStringLiteral("mnuFormatGroesse"), QStringLiteral("mnuGroesseNeu"), [&second] { ++second; }, {} });
    EXPECT_EQ(table.Entries().size(), 1u);
    EXPECT_FALSE(table.Contains(QStringLiteral("mnuGroesse")));
    table.Find(QStringLiteral("mnuGroesseNeu"))->run();
    table.Find(QStringLiteral("mnuFormatGroesse"))->run();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}
