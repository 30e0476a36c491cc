/*
 * Checks the Cp1252 conversions: decoding bytes to Unicode, a lossless round trip of every byte
 * value, and how characters outside the code page are replaced and reported through the lossless
 * flag and canEncode.
 */
#include "platform/Cp1252.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(Cp1252, DecodesTheWindowsRangeAndLatin1)
{
    const QByteArray bytes("\x80\x8A\x9F\xE4\xFC\xDF\x41", 7);
    EXPECT_EQ(Cp1252::toUnicode(bytes), QStringLiteral(u"€ŠŸäüßA"));
}

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Starts false so only the call can make it true.
    bool lossless = false;
    EXPECT_EQ(Cp1252::fromUnicode(Cp1252::toUnicode(all), &lossless), all);
    EXPECT_TRUE(lossless);
}

TEST(Cp1252, CharactersOutsideTheCodePageAreReportedAndReplaced)
{
    // Starts true so only the call can clear it.
    bool lossless = true;
    // Polish ł and an emoji outside the basic plane: each becomes one '?'.
    EXPECT_EQ(Cp1252::fromUnicode(QStringLiteral(u"Łódź 😀"), &lossless), QByteArray("?\xF3" "d? ?"));
    EXPECT_FALSE(lossless);
    EXPECT_FALSE(Cp1252::canEncode(QStringLiteral(u"ł")));
    EXPECT_TRUE(Cp1252::canEncode(QStringLiteral(u"Größe €")));
}
