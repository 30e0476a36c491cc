/*
 * Checks FontLookup::resolve, which maps a requested face name and bold and italic flags to an
 * installed FontFace. The FontFace carries the face's family, file path, style and symbol flag.
 * The tests also check faceCharacter, which maps characters into a symbol face's private range.
 * Common Windows names resolve to Liberation faces, Wine's font folder supplies Wingdings and
 * Tahoma, and unknown or empty names fall back to DejaVu Sans.
 */
#include "platform/FontLookup.h"

#include "support/QtPrinters.h"

#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct FaceCase
{
    const char *windowsName;
    const char *family;
    bool symbol;
};

class FontSubstitution : public ::testing::TestWithParam<FaceCase>
{
};

TEST_P(FontSubstitution, ResolvesToTheFreeFace)
{
    const FaceCase c = GetParam();
    const FontFace face = FontLookup::resolve(QString::fromLatin1(c.windowsName));
    ASSERT_TRUE(face.isValid());
    // requestedFamily keeps the name as given, so lower-case arial resolves like Arial yet is
    // reported unchanged.
    EXPECT_EQ(face.requestedFamily, QString::fromLatin1(c.windowsName));
    EXPECT_EQ(face.family, QString::fromLatin1(c.family));
    // Only Wingdings and Webdings are symbol faces in these cases; the face named Symbol is not.
    EXPECT_EQ(face.symbol, c.symbol);
}

INSTANTIATE_TEST_SUITE_P(WindowsFaces, FontSubstitution,
    ::testing::Values(FaceCase { "Arial", "Liberation Sans", false },
        FaceCase { "arial", "Liberation Sans", false },
        FaceCase { "Times New Roman", "Liberation Serif", false },
        FaceCase { "Courier New", "Liberation Mono", false }, FaceCase { "Wingdings", "Wingdings", true },
        FaceCase { "Webdings", "Webdings", true }, FaceCase { "Tahoma", "Tahoma", false },
        FaceCase { "Symbol", "Symbol", false }, FaceCase { "Unknown Face 12", "DejaVu Sans", false },
        FaceCase { "", "DejaVu Sans", false }));

TEST(FontLookup, WineFacesComeFromWinesFolder)
{
    // The symbol face loads from Wine's font folder.
    EXPECT_TRUE(
        FontLookup::resolve(QStringLiteral("Wingdings")).filePath.startsWith("/usr/share/wine/fonts/"));
    const FontFace bold = FontLookup::resolve(QStringLiteral("Tahoma"), true);
    // A bold request picks the face's bold file and marks the result bold.
    EXPECT_TRUE(bold.filePath.endsWith(QStringLiteral("tahomabd.ttf")));
    EXPECT_TRUE(bold.bold);
    // Qt's own font database knows them too.
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Wingdings")));
}

TEST(FontLookup, StylesPickTheirFaces)
{
    const FontFace boldItalic = FontLookup::resolve(QStringLiteral("Arial"), true, true);
    EXPECT_TRUE(boldItalic.bold);
    EXPECT_TRUE(boldItalic.italic);
    EXPECT_TRUE(boldItalic.filePath.endsWith(QStringLiteral("LiberationSans-BoldItalic.ttf")));
    // Wingdings has no bold: the face stays regular and the canvas simulates.
    EXPECT_FALSE(FontLookup::resolve(QStringLiteral("Wingdings"), true).bold);
}

TEST(FontLookup, SymbolFacesMapBytesIntoTheirPrivateRange)
{
    const FontFace wingdings = FontLookup::resolve(QStringLiteral("Wingdings"));
    // A symbol face adds 0xF000 to a byte-range character: l, 0x6C, becomes 0xF06C.
    EXPECT_EQ(FontLookup::faceCharacter(wingdings, U'l'), char32_t(0xF06C));
    // The Windows-1252 character of byte 0x9E stands for that byte.
    EXPECT_EQ(FontLookup::faceCharacter(wingdings, U'\u017E'), char32_t(0xF09E));
    // A character with no Windows-1252 byte passes through unchanged.
    EXPECT_EQ(FontLookup::faceCharacter(wingdings, U'\u4E00'), char32_t(0x4E00));
    const FontFace arial = FontLookup::resolve(QStringLiteral("Arial"));
    // A non-symbol face leaves characters as they are.
    EXPECT_EQ(FontLookup::faceCharacter(arial, U'l'), char32_t(U'l'));
}

} // namespace
