/*
 * Tests applyFormat, which fills the specifiers of a pattern from a QVariantList. It returns no
 * value when pattern and arguments do not fit. The first test runs under a German locale so that
 * decimals can be checked, and the second lists patterns that must be refused.
 */
#include "core/localisation/TextFormat.h"

#include "support/LocaleScope.h"
#include "support/QtPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

TEST(TextFormat, FormatsTheSpecifiersOfTheLanguageTexts)
{
    // Under this locale %.1f prints 2,5 with a comma.
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    struct Case
    {
        const char *pattern;
        QVariantList args;
        const char *expected;
    };
    // An explicit %1:s picks argument 1, and a plain %s after %0:s continues with the next index,
    // 1, so "%1:s %0:s %s" gives "b a b"; %.2d pads 5 to 05, %x prints capitals, a width pads on
    // the left or, with '-', on the right, and %.3s cuts a string.
    const Case cases[] = {
        { "The file %s was not found.", { QStringLiteral("/tmp/a.rdk") },
            "The file /tmp/a.rdk was not found." },
        { "%0:s-file (*.%0:s)|*.%0:s|All files (*.*)|*.*", { QStringLiteral("rdk") },
            "rdk-file (*.rdk)|*.rdk|All files (*.*)|*.*" },
        { "Print design %d on page %d", { 3, 12 }, "Print design 3 on page 12" },
        { "%1:s %0:s %s", { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }, "b a b" },
        { "Version %d.%.2d", { 1, 5 }, "Version 1.05" },
        { "(%x)", { 255 }, "(FF)" },
        { "[%5d|%-4s|%.3s]", { 42, QStringLiteral("ab"), QStringLiteral("abcdef") }, "[   42|ab  |abc]" },
        { "%.1f mm", { 2.5 }, "2,5 mm" },
        { "100 %% %s", { QStringLiteral("x") }, "100 % x" },
    };
    for (const Case &c : cases) {
        const std::optional<QString> result = applyFormat(QString::fromUtf8(c.pattern), c.args);
        ASSERT_TRUE(result.has_value()) << c.pattern;
        EXPECT_EQ(*result, QString::fromUtf8(c.expected)) << c.pattern;
    }
}

TEST(TextFormat, RefusesArgumentsThatDoNotFit)
{
    struct Case
    {
        const char *pattern;
        QVariantList args;
    };
    // In turn: a string for %d, a number for %s, too few arguments, a lone % at the end, an
    // unknown letter, a dot with no precision digits, and an integer for %f.
    const Case cases[] = {
        { "%d", { QStringLiteral("zwei") } },
        { "%s", { 2 } },
        { "%s %s", { QStringLiteral("eins") } },
        { "50 %", {} },
        { "%q", { 1 } },
        { "%.f", { 1.0 } },
        { "%f", { 1 } },
    };
    for (const Case &c : cases)
        EXPECT_FALSE(applyFormat(QString::fromUtf8(c.pattern), c.args).has_value()) << c.pattern;
}

} // namespace
