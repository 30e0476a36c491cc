/*
 * Tests for how a label stock TEtikett is stored: as a definition text of fourteen comma-separated
 * items in the settings, and as a block of typed values in a stream, current or older, full or
 * compact. It also covers CommaText, which joins and splits those items, and UserStock, which
 * checks a user's definition against the paper and picks keys and ids. written and readBack pass a
 * stock through TypedValueWriter and TypedValueReader. BlockBuilder writes blocks value by value,
 * so tests can build layouts and damage that the writer never produces.
 */
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "core/localisation/Localizer.h"
#include "document/CommaText.h"
#include "document/Etikett.h"
#include "document/UserStock.h"
#include "platform/Settings.h"
#include "support/LocaleScope.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <optional>

#include <QBuffer>
#include <QLocale>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray written(const TEtikett &stock)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer);
    stock.WriteTo(writer);
    return buffer.data();
}

TEtikett readBack(const QByteArray &bytes, TypedEncoding encoding = TypedEncoding::Current)
{
    // QBuffer reads through a pointer to a non-const array, hence the copy of the const input.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer, encoding);
    TEtikett stock;
    stock.ReadFrom(reader);
    return stock;
}

// Typed values written by hand, for blocks the program no longer writes.
class BlockBuilder
{
public:
    explicit BlockBuilder(TypedEncoding encoding = TypedEncoding::Current)
        : m_encoding(encoding)
    { }
    BlockBuilder &string(const QByteArray &s)
    {
        // Each value is a tag byte followed by its data; a string's length takes one byte in the
        // compact encoding and four little-endian bytes otherwise.
        m_bytes += char(6);
        if (m_encoding == TypedEncoding::Compact)
            m_bytes += char(s.size());
        else
            m_bytes += le<qint32>(qint32(s.size()));
        m_bytes += s;
        return *this;
    }
    BlockBuilder &integer(int v)
    {
        m_bytes += char(2);
        // Integers take two bytes in the compact encoding and four otherwise, both little-endian.
        m_bytes += m_encoding == TypedEncoding::Compact ? le<qint16>(qint16(v)) : le<qint32>(v);
        return *this;
    }
    BlockBuilder &single(float v)
    {
        m_bytes += char(4);
        m_bytes += le<float>(v);
        return *this;
    }
    BlockBuilder &boolean(bool v)
    {
        m_bytes += char(0);
        m_bytes += char(v ? 1 : 0);
        return *this;
    }
    BlockBuilder &sizes(float w, float h)
    {
        // The two given sizes are followed by four zero floats.
        return single(w).single(h).single(0).single(0).single(0).single(0);
    }
    // A whole "<EtiVersion2>" block: portrait, no flags, an A4 sheet.
    BlockBuilder &currentBlock(
        const QByteArray &name, const QByteArray &id, float w, float h, int columns, int rows)
    {
        // LayoutOfTheCurrentBlock compares this sequence byte for byte with the writer's output,
        // so the two must change together.
        string("<EtiVersion2>").string(name).string(id).sizes(w, h);
        integer(columns).integer(rows).integer(0);
        boolean(false).boolean(false).boolean(false);
        return single(210).single(297);
    }
    QByteArray bytes() const { return m_bytes; }

private:
    template<typename T> static QByteArray le(T v)
    {
        QByteArray b(sizeof(T), 0);
        qToLittleEndian(v, b.data());
        return b;
    }

    TypedEncoding m_encoding;
    QByteArray m_bytes;
};

QByteArray olderBlock(const QByteArray &id)
{
    // An older block has no "<EtiVersion2>" marker and ends after a single flag; this one has
    // sizes 210 and 297 and one column and one row.
    return BlockBuilder()
        .string("CD-Etiketten")
        .string(id)
        .sizes(210, 297)
        .integer(1)
        .integer(1)
        .integer(0)
        .boolean(false)
        .bytes();
}

} // namespace

TEST(CommaText, QuotesWhatWouldSplitAndReadsItBack)
{
    const QStringList items { "210", "50,8", "", "DIN A4 Seite", "say \"hi\"", "plain" };
    const QString text = CommaText::join(items);
    // Items with a comma, a blank, a quote or no text are quoted and their inner quotes doubled,
    // while "210" and "plain" stay bare.
    EXPECT_EQ(text, R"(210,"50,8","","DIN A4 Seite","say ""hi""",plain)");
    EXPECT_EQ(CommaText::split(text), items);
    // Unquoted blanks separate items too; a trailing comma adds an empty item.
    EXPECT_EQ(CommaText::split(" a b,c,"), QStringList({ "a", "b", "c", "" }));
    // An unclosed quote runs to the end of the text.
    EXPECT_EQ(CommaText::split("\"open"), QStringList({ "open" }));
    EXPECT_TRUE(CommaText::split("").isEmpty());
}

// A user's stock defined under one language is the same stock under every
// other: the lengths are stored with a decimal point.
TEST(EtikettDefinition, FourteenItemsInOneFormatWhateverTheLanguage)
{
    // Held in an optional so the German locale can be ended midway with reset.
    std::optional<LocaleScope> german(std::in_place, QLocale::German);
    TEtikett stock;
    stock.SetName("Meine Etiketten");
    stock.SetStockId("70,0 x 50,8 mm");
    stock.SetLabelWidth(70);
    stock.SetLabelHeight(50.8f);
    stock.SetMarginLeft(0.125f);
    stock.SetColumns(3);
    stock.SetRows(5);
    stock.SetStoredOption(true);
    // The items are the sheet 210 by 297, the label 70 by 50.8, the margin rounded to two places
    // (0.125 becomes 0.13), columns 3, rows 5, orientation 0, the stored option 1, and then the
    // name and id, quoted for their comma and blanks.
    EXPECT_EQ(stock.DefinitionText(),
        R"(210,297,70,50.8,0.13,0,0,0,3,5,0,1,"Meine Etiketten","70,0 x 50,8 mm")");
    const QString stored = stock.DefinitionText();
    german.reset();

    const LocaleScope english(QLocale::English);
    // The same text comes out under English, so the format does not follow the locale.
    EXPECT_EQ(stock.DefinitionText(), stored);
    TEtikett loaded;
    ASSERT_TRUE(loaded.LoadDefinitionText(stock.DefinitionText()));
    EXPECT_EQ(loaded.Name(), "Meine Etiketten");
    EXPECT_EQ(loaded.StockId(), "70,0 x 50,8 mm");
    EXPECT_FLOAT_EQ(loaded.LabelHeight(), 50.8f);
    EXPECT_FLOAT_EQ(loaded.MarginLeft(), 0.13f);
    EXPECT_EQ(loaded.Columns(), 3);
    EXPECT_TRUE(loaded.StoredOption());

    // What a German desktop wrote before is read in English too.
    TEtikett old;
    ASSERT_TRUE(old.LoadDefinitionText(
        R"(210,297,"63,5","38,1","7,21","15,15","2,54",0,3,7,0,1,"My address labels","63,5 x 38,1 mm")"));
    EXPECT_FLOAT_EQ(old.LabelWidth(), 63.5f);
    EXPECT_FLOAT_EQ(old.LabelHeight(), 38.1f);
    EXPECT_FLOAT_EQ(old.GapX(), 2.54f);
}

TEST(EtikettDefinition, AnythingButFourteenValidItemsGivesTheDefault)
{
    LocaleScope english(QLocale::English);
    const QString good = "210,297,70,50.8,0,0,0,0,3,5,1,0,Name,Id";
    TEtikett probe;
    ASSERT_TRUE(probe.LoadDefinitionText(good));
    // The eleventh item, 1, sets landscape.
    EXPECT_EQ(probe.Landscape(), 1);
    const QString bad[] = {
        "210,297,70,50.8,0,0,0,0,3,5,1,0,Name", // 13 items
        good + ",extra",
        "210,297,70,fifty,0,0,0,0,3,5,1,0,Name,Id",
        "210,297,70,50.8,0,0,0,0,3.5,5,1,0,Name,Id",
        "210,297,70,\"1,234.5\",0,0,0,0,3,5,1,0,Name,Id", // no digit grouping
        "210,297,70,50.8,0,0,0,0,0,5,1,0,Name,Id", // no column
        "210,297,70,50.8,0,0,0,0,100,100,1,0,Name,Id", // 10000 labels
        "210,297,70,inf,0,0,0,0,3,5,1,0,Name,Id",
        "",
    };
    // Each bad text fails, and the stock is reset to the default A4 page rather than keeping its
    // earlier id "CDRING3" and its 4 columns.
    for (const QString &text : bad) {
        TEtikett stock;
        stock.SetStockId("CDRING3");
        stock.SetColumns(4);
        EXPECT_FALSE(stock.LoadDefinitionText(text)) << text.toStdString();
        EXPECT_EQ(stock.StockId(), "DIN A4 Seite");
        EXPECT_EQ(stock.Columns(), 1);
        EXPECT_EQ(stock.LabelHeight(), 297.0f);
    }
}

TEST(EtikettDefinition, LockedStockLoadsInPortrait)
{
    TEtikett stock;
    ASSERT_TRUE(stock.LoadDefinitionText("210,297,210,297,0,0,0,0,1,1,1,0,Rings,CDRING3"));
    // The locked three-ring stock ignores the landscape item and loads in portrait.
    EXPECT_EQ(stock.Landscape(), 0);
    EXPECT_EQ(stock.Capabilities(), 3);
}

class EtikettSettingsTest : public TempDirTest
{
};

TEST_F(EtikettSettingsTest, StoresUnderSectionAndKey)
{
    TNZRegIniFile settings(path("Rondisc.ini"));
    TEtikett stock;
    stock.SetName("Cards, large");
    stock.SetLabelWidth(85);
    // The name holds a comma and a blank, so it must survive quoting through the ini file.
    stock.StoreDefinition(settings, UserStock::Section, "101");
    TEtikett loaded;
    ASSERT_TRUE(loaded.LoadDefinition(settings, UserStock::Section, "101"));
    EXPECT_TRUE(loaded.SameLayout(stock));
    // A key with no entry fails to load.
    EXPECT_FALSE(loaded.LoadDefinition(settings, UserStock::Section, "102"));
}

TEST(EtikettBlock, WrittenAndReadBackIsIdentical)
{
    // Row 3 is the turned rings; the radius, flag and gap are set so the optional parts of the
    // block are written too.
    TEtikett stock = TEtikett::FromCatalogue(StockCatalogue::builtIn().rows()[3]); // turned rings
    stock.SetName("Drei Ringe, gedreht");
    stock.SetCornerRadius(2.5f);
    stock.SetStoredOption(true);
    stock.SetGapX(0.1f);
    const QByteArray bytes = written(stock);
    const TEtikett back = readBack(bytes);
    EXPECT_TRUE(back.SameLayout(stock));
    EXPECT_EQ(back.CornerRadius(), 2.5f);
    EXPECT_TRUE(back.Turned());
    EXPECT_TRUE(back.StoredOption());
    EXPECT_FALSE(back.BackSide());
    EXPECT_EQ(back.GapX(), 0.1f);
    // Writing the read-back stock gives the same bytes, so a round trip neither loses nor adds
    // anything.
    EXPECT_EQ(written(back), bytes);

    TEtikett inlay = TEtikett::FromCatalogue(StockCatalogue::builtIn().rows()[1]);
    // Catalogue row 1 comes back with the back-side flag.
    EXPECT_TRUE(readBack(written(inlay)).BackSide());
}

TEST(EtikettBlock, LayoutOfTheCurrentBlock)
{
    TEtikett stock;
    const QByteArray bytes = written(stock);
    const QByteArray start
        = BlockBuilder().currentBlock("Standard", "DIN A4 Seite@@@Eckradius=0", 210, 297, 1, 1).bytes();
    EXPECT_EQ(bytes, start);
}

TEST(EtikettBlock, ExtrasGiveTheCornerRadiusOrZero)
{
    struct Case
    {
        QByteArray id;
        const char *stockId;
        float radius;
    };
    // The radius is taken from the extras after "@@@"; a value that does not parse, no extras, or
    // a second "@@@" give 0, while the id before the first "@@@" is still used.
    const Case cases[] = {
        { "X@@@Eckradius=2.5", "X", 2.5f },
        { "X@@@\"Eckradius=2,5\"", "X", 2.5f }, // written with a German separator
        { "X@@@Other=1,Eckradius=4", "X", 4.0f },
        { "X@@@Eckradius=abc", "X", 0.0f },
        { "X", "X", 0.0f },
        { "X@@@Eckradius=1@@@Y", "X", 0.0f },
    };
    for (const Case &c : cases) {
        const QByteArray block = BlockBuilder().currentBlock("N", c.id, 50, 30, 2, 3).bytes();
        const TEtikett stock = readBack(block);
        EXPECT_EQ(stock.StockId(), c.stockId) << c.id.toStdString();
        EXPECT_EQ(stock.CornerRadius(), c.radius) << c.id.toStdString();
        // Rows comes out as 3 in every case, so the integers after the id are read correctly
        // whatever the extras held.
        EXPECT_EQ(stock.Rows(), 3);
    }
}

TEST(EtikettBlock, OlderBlockWithTheThreeRingIdTurned)
{
    // In an older block the id "CD3ER" becomes CDRING3, and the "|S" suffix marks the stock as
    // turned.
    const TEtikett stock = readBack(olderBlock("CD3ER|S"));
    EXPECT_EQ(stock.Name(), "CD-Etiketten");
    EXPECT_EQ(stock.StockId(), "CDRING3");
    EXPECT_TRUE(stock.Turned());
    EXPECT_FALSE(stock.BackSide());
    EXPECT_EQ(stock.SheetWidth(), 210.0f);
    // The block holds no outlines, yet six come back for the rings.
    ASSERT_EQ(stock.Outlines().Count(), 6);
    // Ring 1 is the mirror of the unturned Ring 3 through the sheet centre.
    EXPECT_EQ(stock.Outlines().Items(0).Left, 91.5f);
    EXPECT_EQ(stock.Outlines().Items(0).Top, 10.5f);

    const TEtikett plain = readBack(olderBlock("CD3ER"));
    EXPECT_EQ(plain.StockId(), "CDRING3");
    EXPECT_FALSE(plain.Turned());
    // Unturned, ring 1 sits 5.5 from the left.
    EXPECT_EQ(plain.Outlines().Items(0).Left, 5.5f);

    const TEtikett inlay = readBack(olderBlock("CDEINLEGER|S"));
    // For "CDEINLEGER" the same suffix means back side instead of turned, and the id becomes
    // CDINLAY.
    EXPECT_EQ(inlay.StockId(), "CDINLAY");
    EXPECT_TRUE(inlay.BackSide());
    EXPECT_FALSE(inlay.Turned());

    // Extras in an older block are taken apart, so saving writes them once.
    const TEtikett rounded = readBack(olderBlock("Round@@@Eckradius=3"));
    EXPECT_EQ(rounded.StockId(), "Round");
    EXPECT_EQ(rounded.CornerRadius(), 3.0f);

    const TEtikett other = readBack(olderBlock("Something|S"));
    // For other ids the suffix is dropped without setting either flag.
    EXPECT_EQ(other.StockId(), "Something");
    EXPECT_FALSE(other.Turned());
}

TEST(EtikettBlock, CompactVariantReadsTwoByteIntegers)
{
    // 300 rows need more than one byte, so the compact two-byte integer is exercised; the byte
    // check confirms the builder wrote it that way before reading.
    const QByteArray block = BlockBuilder(TypedEncoding::Compact)
                                 .currentBlock("Small", "S@@@Eckradius=0", 10, 0.5f, 1, 300)
                                 .bytes();
    ASSERT_TRUE(block.contains(QByteArray::fromHex("022c01"))); // Integer 300
    const TEtikett stock = readBack(block, TypedEncoding::Compact);
    EXPECT_EQ(stock.Rows(), 300);
    EXPECT_EQ(stock.Name(), "Small");
}

TEST(EtikettBlock, DamagedBlocksAreRefused)
{
    const QByteArray good = written(TEtikett());
    // Cutting three bytes leaves the last float short, and the reader throws StreamError.
    EXPECT_THROW(readBack(good.left(good.size() - 3)), StreamError);

    const QByteArray noColumns = BlockBuilder().currentBlock("N", "X", 50, 30, 0, 3).bytes();
    // Zero columns is refused as a damaged block rather than loaded.
    EXPECT_THROW(readBack(noColumns), StreamError);
    // QByteArray::replace changes every match, so the older block's columns and its rows both
    // become 100000.
    EXPECT_THROW(readBack(olderBlock("X").replace(
                     QByteArray::fromHex("0201000000"), QByteArray::fromHex("02a0860100"))),
        StreamError); // 100000 columns
}

TEST(UserStock, ChecksRunInOrderAndAllReport)
{
    struct Case
    {
        UserStockDefinition d;
        QStringList messages;
    };
    // Each case lists every expected message in check order; widths are checked against A4 plus
    // one millimetre, so 3 * 70.5 = 211.5 exceeds 211, and 26 * 11.5 = 299 exceeds 298 down the
    // page; 40 columns fit at 200 mm yet report MSG5; zero sizes and counts report MSG1 and MSG2
    // together.
    const Case cases[] = {
        { { 70, 50, 0, 0, 0, 0, 3, 5, "" }, {} },
        { { 70.5, 50, 0, 0, 0, 0, 3, 5, "" }, { "IDS_DLGDEFETIKETTMSG3" } },
        { { 70, 50, 1, 0, 0, 0, 3, 5, "" }, {} }, // 211 mm is still accepted
        { { 5, 11.5, 0, 0, 0, 0, 1, 26, "" }, { "IDS_DLGDEFETIKETTMSG4" } },
        { { 5, 10, 0, 0, 0, 0, 40, 26, "" }, { "IDS_DLGDEFETIKETTMSG5" } },
        { { 0, 10, 0, 0, 0, 0, 0, 0, "" }, { "IDS_DLGDEFETIKETTMSG1", "IDS_DLGDEFETIKETTMSG2" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(UserStock::Validate(c.d), c.messages) << c.d.labelWidth << " x " << c.d.columns;
}

// The layout is checked against the chosen paper plus one millimetre; the
// messages name the paper's width or height in the user's locale.
TEST(UserStock, ChecksFollowThePaper)
{
    struct Case
    {
        UserStockDefinition d;
        QStringList messages;
    };
    // Letter is 215.9 by 279.4: 3 * 72 = 216 fits within 216.9 but not A4's 211, and 5 * 56.2 =
    // 281 exceeds 280.4; on A5, 2 * 74.5 = 149 just fits while 5 * 42.5 = 212.5 exceeds 211; a
    // zero paper rejects even a 10 mm label in both directions.
    const Case cases[] = {
        { { 72, 50, 0, 0, 0, 0, 3, 5, "", 215.9, 279.4 }, {} }, // 216 mm on Letter
        { { 72, 50, 0, 0, 0, 0, 3, 5, "" }, { "IDS_DLGDEFETIKETTMSG3" } }, // the same on A4
        { { 50, 56, 0, 0, 0, 0, 3, 5, "", 215.9, 279.4 }, {} }, // 280 mm down
        { { 50, 56.2, 0, 0, 0, 0, 3, 5, "", 215.9, 279.4 }, { "IDS_DLGDEFETIKETTMSG4" } }, // 281 mm
        { { 74, 42, 0, 0, 0, 0, 2, 5, "", 148, 210 }, {} }, // A5, exactly
        { { 74.5, 42.5, 0, 0, 0, 0, 2, 5, "", 148, 210 }, { "IDS_DLGDEFETIKETTMSG4" } }, // 149 x 212.5
        { { 75, 42.5, 0, 0, 0, 0, 2, 5, "", 148, 210 },
            { "IDS_DLGDEFETIKETTMSG3", "IDS_DLGDEFETIKETTMSG4" } },
        { { 10, 10, 0, 0, 0, 0, 1, 1, "", 0, 0 }, { "IDS_DLGDEFETIKETTMSG3", "IDS_DLGDEFETIKETTMSG4" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(UserStock::Validate(c.d), c.messages) << c.d.labelWidth << " on " << c.d.sheetWidth;

    const UserStockDefinition letter { 72, 50, 0, 0, 0, 0, 3, 5, "", 215.9, 279.4 };
    const QString wide = QStringLiteral("IDS_DLGDEFETIKETTMSG3");
    {
        const LocaleScope german(QLocale::German);
        // The message carries the paper's width, written 215,9 under German and 215.9 under
        // English.
        EXPECT_TRUE(UserStock::MessageText(wide, letter).contains("215,9"))
            << UserStock::MessageText(wide, letter).toStdString();
        EXPECT_TRUE(UserStock::MessageText("IDS_DLGDEFETIKETTMSG4", letter).contains("279,4"));
    }
    const LocaleScope english(QLocale::English);
    EXPECT_TRUE(UserStock::MessageText(wide, letter).contains("215.9"));
    // A message that names no paper size stays the plain localized text.
    EXPECT_EQ(UserStock::MessageText("IDS_DLGDEFETIKETTMSG5", letter), GetText("IDS_DLGDEFETIKETTMSG5"));
    EXPECT_EQ(UserStock::PaperSizeIndex(215.9, 279.4), 1);
    // A Letter size rounded to float still gives index 1, so the match allows for rounding; a
    // turned A4 matches no entry.
    EXPECT_EQ(UserStock::PaperSizeIndex(float(215.9), float(279.4)), 1); // as a stock stores it
    EXPECT_EQ(UserStock::PaperSizeIndex(210, 297), 0);
    EXPECT_EQ(UserStock::PaperSizeIndex(297, 210), -1);
}

TEST(UserStock, IdAndKey)
{
    {
        LocaleScope german(QLocale::German);
        // The generated id uses the locale's decimal separator and one decimal place.
        EXPECT_EQ(UserStock::StockIdFor(70, 50.8), "70,0 x 50,8 mm");
    }
    EXPECT_EQ(UserStock::NextKey({}), "101");
    EXPECT_EQ(UserStock::NextKey({ "1", "10" }), "101");
    // Keys start at 101 and smaller keys are ignored; with 101 and 102 taken, the next is 103.
    EXPECT_EQ(UserStock::NextKey({ "10", "101", "102" }), "103");
}

// Every single byte of a valid block replaced by a handful of values: the
// reader either gets a stock or refuses the block, never more.
TEST(EtikettBlock, SurvivesDamageToAnyByte)
{
    TEtikett source = TEtikett::FromCatalogue(StockCatalogue::builtIn().rows()[3]);
    source.SetCornerRadius(1.5f);
    const QByteArray good = written(source);
    for (qsizetype i = 0; i < good.size(); ++i) {
        // The values include the tag bytes 0 and 6 and both ends of the byte range, so the damage
        // falls on tags, lengths and numbers alike.
        for (char value : { '\x00', '\x01', '\x06', '\x7f', '\x80', '\xff' }) {
            QByteArray damaged = good;
            damaged[i] = value;
            try {
                const TEtikett stock = readBack(damaged);
                // Any exception other than StreamError, or a stock that is not a usable layout,
                // fails the test.
                EXPECT_TRUE(stock.IsUsableLayout());
            } catch (const StreamError &) { }
        }
    }
}
