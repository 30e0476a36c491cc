/*
 * Checks CommandLine::Parse against a table of argument lists, comparing the action, the file to
 * open and the text-dump flag for each case.
 */
#include "app/CommandLine.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(CommandLine, RecognisesEachForm)
{
    struct Case
    {
        QStringList args;
        CommandLine::Action action;
        QString file;
        bool dump;
    };
    // The first argument is the program name. --version wins even with a file. /reswrite sets the
    // dump flag only before the file. A switch after the file, or two files, leaves no file.
    // --no-splash still opens its file, and an unknown option is an Error.
    const Case cases[] = {
        { { "rondisc" }, CommandLine::Action::Run, {}, false },
        { { "rondisc", "--help" }, CommandLine::Action::ShowHelp, {}, false },
        { { "rondisc", "--version", "x.rdk" }, CommandLine::Action::ShowVersion, {}, false },
        { { "rondisc", "disc.rdk" }, CommandLine::Action::Run, "disc.rdk", false },
        { { "rondisc", "/reswrite", "a.rdk" }, CommandLine::Action::Run, "a.rdk", true },
        { { "rondisc", "a.rdk", "/RESWRITE" }, CommandLine::Action::Run, {}, false },
        { { "rondisc", "a.rdk", "b.rdk" }, CommandLine::Action::Run, {}, false },
        { { "rondisc", "--no-splash", "a.rdk" }, CommandLine::Action::Run, "a.rdk", false },
        { { "rondisc", "--frobnicate" }, CommandLine::Action::Error, {}, false },
    };
    // Each mismatch prints the joined arguments, so the failing case can be identified.
    for (const Case &c : cases) {
        const CommandLine parsed = CommandLine::Parse(c.args);
        EXPECT_EQ(parsed.action, c.action) << c.args.join(' ').toStdString();
        EXPECT_EQ(parsed.fileToOpen, c.file) << c.args.join(' ').toStdString();
        EXPECT_EQ(parsed.dumpTexts, c.dump) << c.args.join(' ').toStdString();
    }
}
