/*
 * Tests the RTF parser's event stream of text, control words and group depth, its error messages
 * and its handling of Unicode fallbacks. It also tests how TRTFBasicDrawer turns RTF into tokens,
 * each with a character format. This covers the colour and font tables, code pages, measured
 * sizes, recovery after a failed load, and whole documents read from fixture files. The helpers do
 * the comparison work. Flat joins token texts into one string. FindWord returns the first token
 * with the given text. ParserEvents records each parser callback as a short string.
 */
#include "support/FuzzSeed.h"
#include "support/QtPrinters.h"
#include "text/RTFDrawer.h"
#include "text/RTFParser.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray Fixture(const char *name)
{
    // The path is built from the source folder fixed at build time, so the test can run from any
    // working folder.
    QFile file(QStringLiteral(RONDISC_SOURCE_DIR "/tests/fixtures/rtf/") + QLatin1String(name));
    // A file that fails to open is reported as a failure, and reading goes on anyway.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The words of the tokens, spaces as " ", paragraph ends as "|".
QString Flat(const TRTFBasicDrawer &drawer)
{
    QString out;
    for (const TRTFToken &token : drawer.Tokens())
        out += token.Kind == TRTFToken::Paragraph ? QStringLiteral("|") : token.Text;
    return out;
}

const TRTFToken *FindWord(const TRTFBasicDrawer &drawer, const QString &word)
{
    // Returns the first token whose whole text matches, or null when there is none.
    for (const TRTFToken &token : drawer.Tokens()) {
        if (token.Text == word)
            return &token;
    }
    return nullptr;
}

struct ParserEvents
{
    QStringList events;
    void Attach(TRTFParser &parser)
    {
        // Text arrives as "T:" plus the text of one callback; runs joined from escapes and symbols
        // appear as a single event.
        parser.OnText = [this](TRTFParser &, const QString &text) {
            events << QStringLiteral("T:") + text;
        };
        // A control word is recorded with its numeric parameter, sign included, appended only when
        // one was present.
        parser.OnControl = [this](TRTFParser &, const QString &word, bool hasParam, int param) {
            events << QStringLiteral("C:") + word + (hasParam ? QString::number(param) : QString());
        };
        // Records the depth after each brace: "{" reports the new depth and "}" the depth left
        // after closing.
        parser.OnGroup = [this](TRTFParser &p) {
            events << QStringLiteral("G%1").arg(p.Depth());
        };
    }
};

} // namespace

TEST(RTFParser, ReportsTextControlWordsAndGroups)
{
    struct Case
    {
        const char *input;
        QStringList events;
    };
    // Control words are reported in lower case, as "\B1" becomes "b1". A hidden group still
    // reports its braces, so "{\info{\title T}}" gives G1 G2 G1 G0 with no text.
    const Case cases[] = {
        // A closing brace right after a word ends it and closes the group.
        { "{\\b}", { "G1", "C:b", "G0" } },
        // The space after a word is consumed; the next letter is text.
        { "\\b bold", { "C:b", "T:bold" } },
        { "\\fs-5x", { "C:fs-5", "T:x" } },
        { "\\B1 x", { "C:b1", "T:x" } },
        // Hexadecimal escapes and symbol words give Windows-1252 characters.
        { "\\'e4\\lquote\\emdash\\endash\\bullet", { QStringLiteral("T:\u00E4\u2018\u2014\u2013\u2022") } },
        { "\\LDBLQUOTE x\\RdblQuote", { QStringLiteral("T:\u201Cx\u201D") } },
        { "a\\{b\\}c\\\\d", { "T:a{b}c\\d" } },
        // CR and LF are not text.
        { "a\r\nb", { "T:ab" } },
        // Ignorable destinations and the skip list hide everything to the
        // group's end.
        { "{\\*\\generator x}y", { "G1", "G0", "T:y" } },
        { "{\\info{\\title T}}z", { "G1", "G2", "G1", "G0", "T:z" } },
        // A control symbol is a one-character word.
        { "\\~x", { "C:~", "T:x" } },
        // A sequence cut by the end of the input is dropped.
        { "a\\", { "T:a" } },
        // Binary data is stepped over whole, braces included.
        { "{\\*\\bin3 }{}x}y", { "G1", "G0", "T:y" } },
    };
    // A fresh parser per case keeps depth and skip state from leaking between inputs.
    for (const Case &c : cases) {
        TRTFParser parser;
        ParserEvents events;
        events.Attach(parser);
        parser.Parse(QByteArray(c.input));
        EXPECT_EQ(events.events, c.events) << c.input;
    }
}

TEST(RTFParser, RaisesTheTwoParseErrorsAndBadHexDigits)
{
    struct Case
    {
        const char *input;
        const char *message;
    };
    // A brace closed with no group open gives StackUnderflow. A group still open at the end gives
    // Unmatched Brace. A hex escape with non-hex digits reports the digits in its message.
    const Case cases[] = {
        { "}", "StackUnderflow" },
        { "{\\rtf1 a}}", "StackUnderflow" },
        { "{\\rtf1 a", "Unmatched Brace" },
        { "{{}", "Unmatched Brace" },
        { "\\'zz", "'$zz' is not a valid integer value" },
    };
    for (const Case &c : cases) {
        TRTFParser parser;
        try {
            parser.Parse(QByteArray(c.input));
            // Reached only when Parse returns normally; an exception of any other type leaves the
            // test.
            ADD_FAILURE() << "no error for " << c.input;
        } catch (const RTFParseException &error) {
            EXPECT_EQ(error.text(), QLatin1String(c.message)) << c.input;
        }
    }
}

TEST(RTFParser, UnicodeCharactersDropTheirFallback)
{
    struct Case
    {
        const char *input;
        QString text;
    };
    const Case cases[] = {
        { "\\u8212-x", QStringLiteral("\u2014x") },
        { "\\u8212\\'97x", QStringLiteral("\u2014x") },
        { "\\uc2\\u1052\\'cc\\'cex", QStringLiteral("\u041Cx") },
        { "\\uc0\\u1052 x", QStringLiteral("\u041Cx") },
        { "\\u-3913?", QString(QChar(char16_t(65536 - 3913))) },
        // The fallback count belongs to the group.
        { "{\\uc2 \\u228 ab}\\u228 ab", QStringLiteral("\u00E4\u00E4b") },
        // A brace ends the fallback early.
        { "{\\u228}b", QStringLiteral("\u00E4b") },
        // A surrogate pair written as two \u.
        { "\\u55357?\\u56832?", QStringLiteral("\U0001F600") },
    };
    for (const Case &c : cases) {
        TRTFParser parser;
        QString text;
        // Joins every text callback, so the result does not depend on how the text was split into
        // events.
        parser.OnText = [&](TRTFParser &, const QString &t) {
            text += t;
        };
        parser.Parse(QByteArray(c.input));
        EXPECT_EQ(text, c.text) << c.input;
    }
}

TEST(RTFReader, RedHiThereExample)
{
    TRTFBasicDrawer drawer;
    drawer.LoadRTF(QByteArray(
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs24\\cf1 Hi there\\par}"));
    // The tokens are "Hi", one space and "there". The closing \par adds no token.
    ASSERT_EQ(drawer.Tokens().size(), 3u);
    EXPECT_EQ(Flat(drawer), QStringLiteral("Hi there"));
    EXPECT_EQ(drawer.Tokens()[1].Kind, TRTFToken::Space);
    for (const TRTFToken &token : drawer.Tokens()) {
        EXPECT_EQ(token.Format.FontName, QStringLiteral("Arial"));
        // \fs counts half points, so \fs24 gives size 12.
        EXPECT_EQ(token.Format.Size, 12);
        EXPECT_EQ(token.Format.Color, makeColor(255, 0, 0));
    }
    ASSERT_EQ(drawer.Colors().size(), 2u);
    // The colour table's empty first entry is kept as black, with the text "0 0 0" and colour 0.
    EXPECT_EQ(drawer.Colors()[0].Text, QStringLiteral("0 0 0"));
    EXPECT_EQ(drawer.Colors()[1].Text, QStringLiteral("255 0 0"));
    EXPECT_EQ(drawer.Colors()[0].Color, 0u);
}

TEST(RTFReader, CharacterFormatTable)
{
    struct Case
    {
        const char *rtf;
        const char *word;
        int size;
        TFontStyles style;
    };
    const TFontStyles none;
    // Sizes default to 10, and an odd half-point value rounds down (\fs21 gives 10). \plain and
    // \pard both reset size and style. Sizes are clamped to the range 1..1638.
    const Case cases[] = {
        { "\\b x", "x", 10, TFontStyle::Bold },
        { "\\b\\b0 x", "x", 10, none },
        { "\\i\\ul\\strike x", "x", 10, TFontStyle::Italic | TFontStyle::Underline | TFontStyle::StrikeOut },
        { "\\ul\\ulnone x", "x", 10, none },
        { "\\i\\i0 x", "x", 10, none },
        { "\\fs21 x", "x", 10, none },
        { "\\fs24\\b\\plain x", "x", 10, none },
        { "\\fs24\\b\\pard x", "x", 10, none },
        // A group restores the format it started with.
        { "\\fs30{\\b\\fs20 y}x", "x", 15, none },
        // Sizes stay within what word processors offer.
        { "\\fs0 x", "x", 1, none },
        { "\\fs999999999 x", "x", 1638, none },
    };
    for (const Case &c : cases) {
        TRTFBasicDrawer drawer;
        drawer.LoadRTF(QByteArray("{\\rtf1 ") + c.rtf + "}");
        const TRTFToken *token = FindWord(drawer, QLatin1String(c.word));
        ASSERT_TRUE(token) << c.rtf;
        EXPECT_EQ(token->Format.Size, c.size) << c.rtf;
        EXPECT_EQ(token->Format.Style, c.style) << c.rtf;
    }
}

TEST(RTFReader, TokensOfSpacesTabsAndParagraphs)
{
    TRTFBasicDrawer drawer;
    drawer.LoadRTF(QByteArray("{\\rtf1 a\\tab b  c\\par\\par d\\par\\par}"));
    // A tab becomes a space token. The two \par in the middle stay, and the two at the end are
    // dropped.
    EXPECT_EQ(Flat(drawer), QStringLiteral("a b  c||d"));
    EXPECT_EQ(drawer.Tokens()[1].Kind, TRTFToken::Space);

    // With PerCharacter each character is a token of its own: a, b, space, c, and the surrogate
    // pair as one token.
    drawer.PerCharacter = true;
    drawer.LoadRTF(QByteArray("{\\rtf1 ab c\\u55357?\\u56832?}"));
    ASSERT_EQ(drawer.Tokens().size(), 5u);
    EXPECT_EQ(drawer.Tokens()[2].Kind, TRTFToken::Space);
    EXPECT_EQ(drawer.Tokens()[4].Text, QStringLiteral("\U0001F600"));
}

TEST(RTFReader, FontTableEntriesWithNestedGroupsAndCodePages)
{
    TRTFBasicDrawer drawer;
    // Nested groups inside an entry (\*\falt, \*\panose) do not enter the name. An entry without a
    // closing semicolon still counts. \fcharset204 and \fcharset161 make \' escapes decode as
    // Cyrillic and Greek.
    drawer.LoadRTF(QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman{\\*\\falt Times};}"
                              "{\\f1\\fswiss\\fcharset204{\\*\\panose 020b0604020202020204}Arial;}"
                              "{\\f2\\fcharset161 Arial Greek}}"
                              "\\f0 Tim\\'e4 \\f1 \\'cf\\'f0\\'e8 {\\f2 \\'e1} \\f5 x}"));
    ASSERT_EQ(drawer.FontNames().size(), 3u);
    EXPECT_EQ(drawer.FontNames()[0].second, QStringLiteral("Times New Roman"));
    EXPECT_EQ(drawer.FontNames()[1].second, QStringLiteral("Arial"));
    EXPECT_EQ(drawer.FontNames()[2].second, QStringLiteral("Arial Greek"));
    EXPECT_EQ(drawer.FontCharsets()[1].second, 204);
    EXPECT_EQ(Flat(drawer), QStringLiteral("Tim\u00E4 \u041F\u0440\u0438 \u03B1 x"));
    // An unknown font number takes the first entry.
    EXPECT_EQ(FindWord(drawer, QStringLiteral("x"))->Format.FontName, QStringLiteral("Times New Roman"));

    // Without a font charset, \ansicpg sets the code page for \' escapes.
    drawer.LoadRTF(QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0}"));
    EXPECT_EQ(Flat(drawer), QStringLiteral("\u041F\u0440"));
    // With no code page given, \' escapes decode as Windows-1252, where 0x80 is the euro sign.
    drawer.LoadRTF(QByteArray("{\\rtf1 \\'80\\'e4}"));
    EXPECT_EQ(Flat(drawer), QStringLiteral("\u20AC\u00E4"));
}

TEST(RTFReader, MeasuresAt720PixelsPerInch)
{
    TRTFBasicDrawer drawer;
    drawer.LoadRTF(QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Wide iii}"));
    const TRTFToken *wide = FindWord(drawer, QStringLiteral("Wide"));
    const TRTFToken *narrow = FindWord(drawer, QStringLiteral("iii"));
    ASSERT_TRUE(wide && narrow);
    ASSERT_EQ(wide->CharRight.size(), 4u);
    // CharRight holds each character's right edge counted from the word's start, so the last entry
    // equals the width.
    EXPECT_FLOAT_EQ(wide->CharRight.back(), wide->Width);
    for (size_t i = 1; i < wide->CharRight.size(); ++i)
        EXPECT_GT(wide->CharRight[i], wide->CharRight[i - 1]);
    EXPECT_GT(wide->Width, narrow->Width);
    // Arial 12 pt: the cell is about 1.15 em = 4.9 mm, the ascent 0.905 em.
    EXPECT_NEAR(wide->Height, 12 * 25.4 / 72 * 1.15, 0.1);
    EXPECT_NEAR(wide->Ascent, 12 * 25.4 / 72 * 0.905, 0.05);
    // The space token between the words has no per-character edges.
    EXPECT_EQ(drawer.Tokens()[1].CharRight.size(), 0u);
}

TEST(RTFReader, ParseErrorsPropagateAndKeepTheCurrentFormat)
{
    TRTFBasicDrawer drawer;
    drawer.LoadRTF(QByteArray("{\\rtf1 \\b x}"));
    // The format after loading "\b x" is bold at the default size.
    const TRTFFormat before = drawer.CurrentFont();
    EXPECT_THROW(drawer.LoadRTF(QByteArray("{\\rtf1 \\fs40 {\\i x")), RTFParseException);
    // The failed load raised at the unclosed group and did not keep its \fs40 or \i.
    EXPECT_EQ(drawer.CurrentFont(), before);
    EXPECT_THROW(drawer.LoadRTF(QByteArray("x}")), RTFParseException);
    // The drawer still loads normally after two failed loads.
    drawer.LoadRTF(QByteArray("{\\rtf1 y}"));
    EXPECT_EQ(Flat(drawer), QStringLiteral("y"));
}

TEST(RTFReader, PandocDocument)
{
    // Both fixtures must give the same text and styles. Only the full document is also checked for
    // its font names and its three colour entries.
    for (const char *name : { "pandoc.rtf", "pandoc-fragment.rtf" }) {
        const QByteArray rtf = Fixture(name);
        // Each fixture is also stored as a seed for the rtf_reader fuzzer.
        saveFuzzSeed(QStringLiteral("rtf_reader"), QLatin1String(name), rtf);
        TRTFBasicDrawer drawer;
        drawer.LoadRTF(rtf);
        EXPECT_EQ(Flat(drawer),
            QStringLiteral("Summer Tour|Live in Berlin \u2014 Acoustic Set and encore|"
                           "\u041C\u043E\u0441\u043A\u0432\u0430 and \u0395\u03BB\u03BB\u03AC\u03B4\u03B1"))
            << name;
        const TRTFToken *title = FindWord(drawer, QStringLiteral("Summer"));
        const TRTFToken *berlin = FindWord(drawer, QStringLiteral("Berlin"));
        const TRTFToken *acoustic = FindWord(drawer, QStringLiteral("Acoustic"));
        const TRTFToken *live = FindWord(drawer, QStringLiteral("Live"));
        ASSERT_TRUE(title && berlin && acoustic && live);
        EXPECT_EQ(title->Format.Size, 18);
        EXPECT_TRUE(title->Format.Style.testFlag(TFontStyle::Bold));
        EXPECT_EQ(berlin->Format.Style, TFontStyles(TFontStyle::Bold));
        EXPECT_EQ(acoustic->Format.Style, TFontStyles(TFontStyle::Italic));
        EXPECT_EQ(live->Format.Style, TFontStyles());
        if (QByteArray(name) == "pandoc.rtf") {
            EXPECT_EQ(live->Format.FontName, QStringLiteral("Helvetica"));
            EXPECT_EQ(FindWord(drawer, QStringLiteral("encore"))->Format.FontName, QStringLiteral("Courier"));
            EXPECT_EQ(drawer.Colors().size(), 3u);
        }
    }
}

TEST(RTFReader, WordProcessorDocument)
{
    const QByteArray rtf = Fixture("writer.rtf");
    saveFuzzSeed(QStringLiteral("rtf_reader"), QStringLiteral("writer.rtf"), rtf);
    TRTFBasicDrawer drawer;
    drawer.LoadRTF(rtf);
    EXPECT_EQ(Flat(drawer),
        QStringLiteral("Greatest Hits|Live \u2014 Stra\u00DFe|\u041C\u043E\u0441\u043A\u0432\u0430 and "
                       "\u041F\u0440\u0438\u0432\u0435\u0442"));
    // Seven font table entries are read, and the entries at indexes 3 and 4 carry the names
    // checked below.
    ASSERT_EQ(drawer.FontNames().size(), 7u);
    EXPECT_EQ(drawer.FontNames()[3].second, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(drawer.FontNames()[4].second, QStringLiteral("Liberation Sans"));

    const TRTFToken *greatest = FindWord(drawer, QStringLiteral("Greatest"));
    ASSERT_TRUE(greatest);
    EXPECT_EQ(greatest->Format.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(greatest->Format.Size, 16);
    EXPECT_EQ(greatest->Format.Style, TFontStyles(TFontStyle::Bold));
    EXPECT_EQ(greatest->Format.Color, makeColor(255, 0, 0));

    // The dash stands alone as a word token because spaces surround it.
    const TRTFToken *dash = FindWord(drawer, QStringLiteral("\u2014"));
    ASSERT_TRUE(dash);
    EXPECT_EQ(dash->Format.FontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(dash->Format.Size, 11);
    EXPECT_EQ(dash->Format.Style, TFontStyles(TFontStyle::Italic));
    EXPECT_EQ(dash->Format.Color, makeColor(0, 0, 255));

    const TRTFToken *moscow = FindWord(drawer, QStringLiteral("\u041C\u043E\u0441\u043A\u0432\u0430"));
    ASSERT_TRUE(moscow);
    EXPECT_EQ(moscow->Format.FontName, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(moscow->Format.Color, makeColor(0, 128, 0));
    const TRTFToken *privet = FindWord(drawer, QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442"));
    ASSERT_TRUE(privet);
    // Charset 204 is carried into the token's format from its font entry.
    EXPECT_EQ(privet->Format.Charset, 204);
    EXPECT_EQ(privet->Format.Style, TFontStyles(TFontStyle::Underline));
    EXPECT_EQ(privet->Format.Color, 0u);
}
