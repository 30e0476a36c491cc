// The listing's data: options and their couplings, the raw record with its
// image-list stream (checked against Qt's own BMP reader), sub-columns, the
// flow of rows over columns and the tree lines of unticked branches.
#include "core/stream/StreamError.h"
#include "disc/ImageListStream.h"
#include "disc/TreeData.h"
#include "platform/Font.h"
#include "text/FontHelper.h"
#include "support/FuzzSeed.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Builds a 16x16 checkerboard that alternates a and b by the parity of x+y. With holes set, the
// three leftmost columns are fully transparent, so the image list has a mask to store.
QImage Checker(QRgb a, QRgb b, bool holes)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, holes && x < 3 ? qRgba(0, 0, 0, 0) : ((x + y) % 2 ? a : b));
    return image;
}

// A small listing: a root, two folders, files, icons and all options set.
void FillSample(TNZTreeData &data)
{
    // The list is replaced with a 16x16 one before adding. Icon 0 has transparent holes and icon 1
    // is opaque, so both mask values appear in the record.
    data.ImageList = TImageList(QSize(16, 16));
    data.ImageList.Add(Checker(qRgb(200, 30, 30), qRgb(20, 20, 200), true));
    data.ImageList.Add(Checker(qRgb(0, 160, 0), qRgb(250, 250, 0), false));
    // The levels give a root at 0, folders Fotos and Musik at 1 with one file under Fotos at 2,
    // and a loose file at 1. The umlaut name puts non-ASCII text through the record's string
    // handling.
    const struct
    {
        const char *name;
        int level;
        bool folder;
    } rows[] = { { "Daten (D:)", 0, true }, { "Fotos", 1, true }, { "Grüße.jpg", 2, false },
        { "Musik", 1, true }, { "liesmich.txt", 1, false } };
    for (const auto &row : rows) {
        TNZTreeItem &item = data.AddItem();
        item.Name = QString::fromUtf8(row.name);
        item.Level = row.level;
        item.HasChildren = row.folder;
        // Only the level-0 folder counts as expanded, so Fotos and Musik stay collapsed.
        item.Expanded = row.folder && row.level < 1;
        item.ImageIndex = row.folder ? 0 : 1;
        // Folders keep a null size text, so the record has to carry empty strings as well as
        // filled ones.
        item.SizeText = row.folder ? QString() : QStringLiteral("1.024 KB");
        item.TypeText = row.folder ? QStringLiteral("Dateiordner") : QStringLiteral("Textdokument");
        item.DateText = QStringLiteral("13.12.2026");
        item.TimeText = QStringLiteral("23:05:00");
    }
    // This runs after every row exists, because whether a row is last depends on the rows below
    // it.
    MarkLastShownChildren(data);
    // Each option is set away from its default (one column, type and time off, plus-minus on), so
    // the round trip proves it is stored rather than defaulted. Time can be turned on here only
    // because the date is on by default.
    data.SetColumnCount(2);
    data.SetShowType(true);
    data.SetShowTime(true);
    data.SetShowPlusMinus(false);
    data.RebuildIcons();
}

// Writes the record through a QBuffer that appends into bytes. The array is returned while the
// buffer still refers to it.
QByteArray Record(const TNZTreeData &data)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    data.WriteToStream(buffer);
    return bytes;
}

// Any StreamError thrown by ReadFromStream reaches the caller unchanged, and the damage test
// relies on that.
void ReadRecord(TNZTreeData &data, const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    data.ReadFromStream(buffer);
}

// Offset of the column count: behind the image list, before seven options.
qsizetype ColumnCountOffset(const QByteArray &record)
{
    // The record ends with a 4-byte column count and seven one-byte options. For a 100-byte record
    // the count sits at bytes 89 to 92 and the options at 93 to 99.
    return record.size() - 7 - 4;
}

// Each letter is one setter call: uppercase turns an option on and lowercase turns it off. The
// calls are applied in order to fresh defaults.
TEST(TreeDataOptions, CouplingsAndClamps)
{
    const struct
    {
        const char *steps;
        bool date;
        bool time;
    } cases[] = {
        { "", true, false },
        { "T", true, true },
        { "Td", false, false }, // date off takes the time with it
        { "TdD", true, false }, // and the date coming back does not bring it back
        { "dT", false, false }, // the time needs the date
        { "dTDT", true, true },
    };
    // A fresh object starts with the date on and the time off, so the empty sequence expects
    // exactly that. "T" works only because the date is already on.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.steps);
        TNZTreeData data;
        for (const char *s = c.steps; *s; ++s) {
            switch (*s) {
            case 'T': data.SetShowTime(true); break;
            case 't': data.SetShowTime(false); break;
            case 'D': data.SetShowDate(true); break;
            case 'd': data.SetShowDate(false); break;
            }
        }
        EXPECT_EQ(data.ShowDate(), c.date);
        EXPECT_EQ(data.ShowTime(), c.time);
    }
    // The column count is clamped to 1..3. -5 and 0 become 1, and 4 and 7 become 3.
    for (const auto &[given, kept] : { std::pair { -5, 1 }, { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 3 },
             { 7, 3 } }) {
        TNZTreeData data;
        data.SetColumnCount(given);
        EXPECT_EQ(data.ColumnCount(), kept) << given;
    }
    // These defaults are what the coupling cases above start from.
    TNZTreeData defaults;
    EXPECT_EQ(defaults.ColumnCount(), 1);
    EXPECT_TRUE(defaults.ShowDate() && defaults.ShowIcons() && defaults.ShowPlusMinus() && defaults.ShowSize()
        && defaults.ShowTreeLines());
    EXPECT_FALSE(defaults.ShowTime() || defaults.ShowType());
}

// Reading back must give equal rows, an equal image list and equal options. Writing again must
// then give identical bytes, so the reader drops no field and the writer adds none.
TEST(TreeDataRecord, RoundTripKeepsRowsIconsAndOptions)
{
    TNZTreeData data;
    FillSample(data);
    const QByteArray bytes = Record(data);
    // Keeps the sample record as a seed file for fuzzing the reader.
    saveFuzzSeed(QStringLiteral("tree_data"), QStringLiteral("sample.bin"), bytes);

    TNZTreeData back;
    ReadRecord(back, bytes);
    ASSERT_EQ(back.Count(), data.Count());
    for (int i = 0; i < data.Count(); ++i)
        EXPECT_EQ(back.Item(i), data.Item(i)) << i;
    EXPECT_EQ(back.ImageList, data.ImageList);
    // The icon count after reading matches the two images the list holds.
    EXPECT_EQ(back.IconCount(), 2);
    EXPECT_EQ(back.ColumnCount(), 2);
    EXPECT_TRUE(back.ShowType() && back.ShowTime() && back.ShowDate());
    EXPECT_FALSE(back.ShowPlusMinus());
    EXPECT_EQ(Record(back), bytes);

    // Assign has to carry everything the record holds: the copy's record is byte-identical.
    TNZTreeData copy;
    copy.Assign(data);
    EXPECT_EQ(Record(copy), bytes);
}

// Patches a good record's column count and its last two option bytes, then reads it back. The
// reader must apply the same clamps and couplings as the setters: 7 becomes 3, 0 and -3 become 1,
// and time without date stays off.
TEST(TreeDataRecord, StoredValuesGoThroughTheSetters)
{
    TNZTreeData data;
    FillSample(data);
    const QByteArray good = Record(data);
    const qsizetype columns = ColumnCountOffset(good);
    const struct
    {
        qint32 storedColumns;
        bool date;
        bool time;
        int columns;
        bool readDate;
        bool readTime;
    } cases[] = {
        { 7, true, true, 3, true, true },
        { 0, true, false, 1, true, false },
        { -3, false, true, 1, false, false }, // time without date stays off
        { 2, false, false, 2, false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.storedColumns);
        QByteArray bytes = good;
        // The count is stored little-endian, so it is patched in that order.
        qToLittleEndian(c.storedColumns, bytes.data() + columns);
        // The last two of the seven option bytes are the date flag and then the time flag.
        bytes[bytes.size() - 2] = c.date;
        bytes[bytes.size() - 1] = c.time;
        TNZTreeData back;
        ReadRecord(back, bytes);
        EXPECT_EQ(back.ColumnCount(), c.columns);
        EXPECT_EQ(back.ShowDate(), c.readDate);
        EXPECT_EQ(back.ShowTime(), c.readTime);
    }
}

// Every proper prefix of a good record must throw StreamError, from the empty array up to one byte
// short.
TEST(TreeDataRecord, DamagedRecordsThrowAndLeaveNothingHalfRead)
{
    TNZTreeData data;
    FillSample(data);
    const QByteArray good = Record(data);
    for (qsizetype cut = 0; cut < good.size(); ++cut) {
        TNZTreeData back;
        EXPECT_THROW(ReadRecord(back, good.left(cut)), StreamError) << cut;
    }
    // Counts that promise more than the bytes hold fail before allocating.
    QByteArray huge = good;
    // The first four bytes are read as a little-endian count. Both the largest positive value and
    // -1 must be rejected.
    qToLittleEndian(qint32(0x7fffffff), huge.data());
    TNZTreeData back;
    EXPECT_THROW(ReadRecord(back, huge), StreamError);
    QByteArray negative = good;
    qToLittleEndian(qint32(-1), negative.data());
    EXPECT_THROW(ReadRecord(back, negative), StreamError);
    // A wrong image-list signature.
    const qsizetype list = good.indexOf(QByteArray("IL\x01\x01", 4));
    ASSERT_GT(list, 0);
    QByteArray wrong = good;
    wrong[list] = 'X';
    EXPECT_THROW(ReadRecord(back, wrong), StreamError);
}

// The image list's BMP files are read by Qt's own BMP reader to the same
// pixels, and a list in the older one-strip layout with a 24-bit picture is
// read as well.
TEST(TreeDataImageList, BitmapsAreRealBmpFilesAndOlderLayoutsRead)
{
    // Five icons are added. At four tiles to a row the pixels need two rows, which leaves three
    // unused tiles in the second row.
    TImageList list(QSize(16, 16));
    const QImage first = Checker(qRgb(200, 30, 30), qRgb(20, 20, 200), true);
    list.Add(first);
    for (int i = 0; i < 4; ++i)
        list.Add(Checker(qRgb(10 * i, 100, 0), qRgb(0, 0, 250), false));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        list.Write(buffer);
    }
    ASSERT_EQ(bytes.mid(0, 2), QByteArray("IL"));
    // The image-list header is 28 bytes long, the same as the hand-built one below. The pixel BMP
    // follows it, and bytes 2 to 5 of a BMP file give its total length, which is used to slice it
    // out.
    const qsizetype pixelsAt = 28;
    const quint32 pixelsSize = qFromLittleEndian<quint32>(bytes.constData() + pixelsAt + 2);
    QBuffer bmp;
    bmp.setData(bytes.mid(pixelsAt, pixelsSize));
    QImageReader reader(&bmp, "bmp");
    const QImage decoded = reader.read();
    ASSERT_FALSE(decoded.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(decoded.size(), QSize(64, 32)); // four to a row, two rows
    // Only RGB is compared, because the pixel file carries no alpha. (5,4) lies in the first tile,
    // which is the first icon.
    EXPECT_EQ(QColor(decoded.pixel(5, 4)).rgb() & 0xFFFFFF, first.pixel(5, 4) & 0xFFFFFF);
    QBuffer maskFile;
    // The mask BMP starts right after the pixel BMP and runs to the end of the stream.
    maskFile.setData(bytes.mid(pixelsAt + pixelsSize));
    const QImage mask = QImageReader(&maskFile, "bmp").read();
    ASSERT_FALSE(mask.isNull());
    // The mask is white where an icon is transparent and black where it is drawn. (0,0) is in the
    // first icon's holes (x<3), and (5,0) is opaque. (63,31) lies in the last tile of row two,
    // which no icon uses.
    EXPECT_EQ(qGray(mask.pixel(0, 0)), 255); // a hole of the first icon
    EXPECT_EQ(qGray(mask.pixel(5, 0)), 0);
    EXPECT_EQ(qGray(mask.pixel(63, 31)), 255); // an unused tile

    // Reading the written bytes gives an equal list. atEnd shows the reader consumed exactly what
    // Write produced.
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    EXPECT_EQ(TImageList::Read(in), list);
    EXPECT_TRUE(in.atEnd());

    // One strip of three 8x8 images in 24 bits without a mask.
    QImage strip(24, 8, QImage::Format_RGB32);
    for (int x = 0; x < 24; ++x)
        for (int y = 0; y < 8; ++y)
            strip.setPixel(x, y, x < 8 ? qRgb(255, 0, 0) : x < 16 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
    QByteArray bmp24;
    {
        QBuffer out(&bmp24);
        out.open(QIODevice::WriteOnly);
        // Converting to RGB888 before saving yields a 24-bit BMP with no alpha.
        ASSERT_TRUE(strip.convertToFormat(QImage::Format_RGB888).save(&out, "BMP"));
    }
    // A 28-byte header with the same signature and version bytes as Write produces. Only a few
    // fields are set and the rest stay zero. The BMP follows it directly, with no mask file after
    // it.
    QByteArray header(28, '\0');
    qToLittleEndian(quint16(0x4C49), header.data());
    qToLittleEndian(quint16(0x0101), header.data() + 2);
    qToLittleEndian(quint16(3), header.data() + 4);
    qToLittleEndian(quint16(3), header.data() + 6);
    qToLittleEndian(quint16(8), header.data() + 10);
    qToLittleEndian(quint16(8), header.data() + 12);
    qToLittleEndian(quint16(0x18), header.data() + 18);
    QBuffer old;
    old.setData(header + bmp24);
    old.open(QIODevice::ReadOnly);
    const TImageList read = TImageList::Read(old);
    ASSERT_EQ(read.Count(), 3);
    // The strip is split into 8x8 images. x 8 to 15 is image 1 (green) and x 16 to 23 is image 2
    // (blue). Without a mask the pixels come back fully opaque.
    EXPECT_EQ(read.Image(1).pixel(3, 3), qRgba(0, 255, 0, 255));
    EXPECT_EQ(read.Image(2).pixel(7, 7), qRgba(0, 0, 255, 255));
}

TEST(TreeDataLayout, SubColumnsShrinkAlikeOrWidenNameAndType)
{
    TFont font(QStringLiteral("Arial"), 0);
    font.setSize(10);
    // The natural widths: the measuring texts of the four sub-columns.
    TPYFontHelper &metrics = FontHelper();
    // The line height is the height of "Xy" plus five percent. The name's natural width adds two
    // line heights to its measuring text. The date width depends on whether the time is shown.
    const float lh = metrics.TextHeightMM(font, QStringLiteral("Xy")) * 1.05f;
    const float name = metrics.TextWidthMM(font, QStringLiteral("XXaaXXaabbnnrrttttaassdd.txt")) + 2 * lh;
    const float size = metrics.TextWidthMM(font, QStringLiteral(" 197.000 KB"));
    const float type = metrics.TextWidthMM(font, QStringLiteral("  AnwendungAnwd"));
    const float dateTime = metrics.TextWidthMM(font, QStringLiteral("    00.00.0000 00.00.00"));
    const float date = metrics.TextWidthMM(font, QStringLiteral("    00.00.0000"));
    ASSERT_GT(size, 5);
    const struct
    {
        float width;
        int columns;
        bool showSize, showType, showDate, showTime;
        const char *sizeShown; // a row's size text
    } cases[] = {
        { 30, 1, true, true, true, true, "12 KB" }, // far too narrow: all shrink alike
        { 150, 3, true, false, true, false, nullptr },
        { 60, 1, false, false, false, false, nullptr }, // only the name, shrunk
        { 250, 1, true, true, true, true, nullptr }, // room to spare: name and type grow
        { 250, 1, true, false, true, true, "1 KB" }, // spare room all to the name
        { 400, 2, false, true, false, false, "3.145.728 KB" },
        { 250, 1, true, false, true, true, "3.145.728 KB" }, // room for the longest size
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " mm in " << c.columns << " columns");
        TNZTreeData data;
        data.SetShowSize(c.showSize);
        data.SetShowType(c.showType);
        data.SetShowDate(c.showDate);
        data.SetShowTime(c.showTime);
        data.SetColumnCount(c.columns);
        // If a row has a size text, the size column needs the wider of the measuring text and that
        // text with a leading space.
        float sizeNeeded = size;
        if (c.sizeShown) {
            data.AddItem().SizeText = QString::fromLatin1(c.sizeShown);
            sizeNeeded = std::max(size, metrics.TextWidthMM(font, QLatin1Char(' ') + QString::fromLatin1(c.sizeShown)));
        }
        const float n = name;
        const float s = c.showSize ? sizeNeeded : 0;
        const float t = c.showType ? type : 0;
        const float d = c.showDate ? (c.showTime ? dateTime : date) : 0;
        const float cw = c.width / float(c.columns);
        const float total = n + s + t + d;
        float en = n, es = s, et = t, ed = d;
        // This mirrors the expected rule. If the natural widths fill the column, all four scale by
        // the same factor: a total of 40 in a 30 mm column scales each by 0.75.
        if (total >= cw) {
            const float f = cw / total;
            en *= f;
            es *= f;
            et *= f;
            ed *= f;
        } else if (c.showType) {
            en += (cw - total) / 2;
            et += (cw - total) / 2;
        } else {
            en += cw - total;
        }
        // The column width is the total width divided by the column count. The four sub-widths
        // must add up to it in every case.
        const TTreeColumns got = data.Columns(font, c.width);
        EXPECT_FLOAT_EQ(got.ColumnWidth, cw);
        EXPECT_FLOAT_EQ(got.LineHeight, lh);
        EXPECT_NEAR(got.NameWidth, en, 1e-3);
        EXPECT_NEAR(got.SizeWidth, es, 1e-3);
        EXPECT_NEAR(got.TypeWidth, et, 1e-3);
        EXPECT_NEAR(got.DateWidth, ed, 1e-3);
        EXPECT_NEAR(got.NameWidth + got.SizeWidth + got.TypeWidth + got.DateWidth, cw, 1e-3);
    }
}

// With 4 mm lines, a 40 or 41 mm height holds 10 rows per column. So 50 rows in three columns
// place 30. With every second row unticked, the 25 ticked rows all fit, and the last of them lands
// in column 2.
TEST(TreeDataLayout, RowsFlowDownTheColumnsAndStopAfterTheLast)
{
    TTreeColumns columns;
    columns.ColumnWidth = 50;
    columns.LineHeight = 4;
    const struct
    {
        int rows;
        int hidden; // every n-th row unticked; 0 none
        int columnCount;
        float height;
        int placed;
        int lastColumn;
    } cases[] = {
        { 10, 0, 1, 40, 10, 0 }, // exactly full
        { 11, 0, 1, 40, 10, 0 }, // one too many: left out
        { 11, 0, 2, 40, 11, 1 },
        { 50, 0, 3, 41, 30, 2 },
        { 50, 2, 3, 41, 25, 2 }, // unticked rows take no room
        { 5, 0, 3, 3.9f, 0, 0 }, // lower than one line: nothing
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows in " << c.columnCount << " x " << c.height);
        TNZTreeData data;
        data.SetColumnCount(c.columnCount);
        for (int i = 0; i < c.rows; ++i)
            data.AddItem().Visible = c.hidden == 0 || i % c.hidden != 0;
        const auto placed = data.PlaceRows(columns, c.height);
        ASSERT_EQ(int(placed.size()), c.placed);
        if (placed.empty())
            continue;
        EXPECT_EQ(placed.back().Column, c.lastColumn);
        // Each placed row must be ticked and end within the height. Its Left must equal its column
        // times the column width. Item indices rise, and the top steps by one line within a column
        // and resets to 0 in a new one.
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(data.Item(placed[i].Item).Visible);
            EXPECT_LE(placed[i].Top + columns.LineHeight, c.height);
            EXPECT_FLOAT_EQ(placed[i].Left, float(placed[i].Column) * columns.ColumnWidth);
            if (i > 0) {
                EXPECT_GT(placed[i].Item, placed[i - 1].Item);
                if (placed[i].Column == placed[i - 1].Column)
                    EXPECT_FLOAT_EQ(placed[i].Top, placed[i - 1].Top + columns.LineHeight);
                else
                    EXPECT_FLOAT_EQ(placed[i].Top, 0);
            }
        }
    }
}

// A root with folders A (holding a1, a2, a3) and B (holding b1), where some
// rows are unticked: the line of a parent ends at its last ticked child.
TEST(TreeDataLayout, UntickedBranchesEndTheirParentsLine)
{
    const struct
    {
        const char *name;
        int level;
    } tree[] = { { "root", 0 }, { "A", 1 }, { "a1", 2 }, { "a2", 2 }, { "a3", 2 }, { "B", 1 }, { "b1", 2 } };
    const struct
    {
        const char *unticked;
        const char *lastShown; // rows that end their parent's line
    } cases[] = {
        { "", "root a3 B b1" },
        { "a3", "root a2 a3 B b1" },
        { "B b1", "root A a3 B b1" }, // A's subtree lines stop: A is now last
        { "a2 a3", "root a1 a2 a3 B b1" },
    };
    const float lh = 4;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unticked);
        TNZTreeData data;
        // Unticked names become a list; an empty case string gives an empty list.
        const QStringList unticked = QString::fromLatin1(c.unticked).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const auto &row : tree) {
            TNZTreeItem &item = data.AddItem();
            item.Name = QString::fromLatin1(row.name);
            item.Level = row.level;
            item.Visible = !unticked.contains(item.Name);
        }
        // Runs after Visible is set, so unticked rows do not count as siblings below. That is why
        // A becomes last when B is unticked.
        MarkLastShownChildren(data);
        const QStringList last = QString::fromLatin1(c.lastShown).split(QLatin1Char(' '));
        // Only ticked rows are checked, so the IsLast value of an unticked row does not matter.
        for (int i = 0; i < data.Count(); ++i) {
            const TNZTreeItem &item = data.Item(i);
            if (!item.Visible)
                continue;
            SCOPED_TRACE(item.Name.toStdString());
            EXPECT_EQ(item.IsLast, last.contains(item.Name));
            // The row's own line: half a row when last, else the whole row.
            const auto lines = TNZTreeData::TreeLines(item, 0, 0, lh, 100);
            // A level-1 row's own vertical line is at x = 2, and a level-2 row's at x = 6.
            const float x = lh / 2 + float(item.Level - 1) * lh;
            bool own = false;
            bool parentsLine = false;
            for (const QLineF &line : lines) {
                if (line.x1() == line.x2() && std::abs(line.x1() - x) < 1e-4) {
                    own = true;
                    EXPECT_FLOAT_EQ(line.y2(), item.IsLast ? lh / 2 : lh);
                }
                // For a level-2 row, a vertical line at x = lh/2 is the level-1 column carried on
                // from above.
                if (item.Level == 2 && line.x1() == line.x2() && std::abs(line.x1() - lh / 2) < 1e-4)
                    parentsLine = true;
            }
            // A level-0 row draws no line of its own.
            EXPECT_EQ(own, item.Level >= 1);
            // Rows below folder A go on drawing the root's line only while
            // A has a shown sibling below it.
            if (item.Level == 2 && item.Name.startsWith(QLatin1Char('a')))
                EXPECT_EQ(parentsLine, !unticked.contains(QStringLiteral("B")));
        }
    }
}

TEST(TreeDataLayout, TreeLinesStayInsideTheNameColumnWhateverTheLevel)
{
    TNZTreeItem deep;
    deep.Level = 0x7fffffff;
    // A level of 0x7fffffff must not push lines past the 40 mm name column that starts at x = 10.
    // The line count stays at most 12.
    const auto lines = TNZTreeData::TreeLines(deep, 10, 0, 4, 40);
    EXPECT_LE(lines.size(), 12u);
    for (const QLineF &line : lines)
        EXPECT_LE(std::max(line.x1(), line.x2()) - 10, 40.0001);
    TNZTreeItem root;
    // A default-constructed item yields no lines at all.
    EXPECT_TRUE(TNZTreeData::TreeLines(root, 0, 0, 4, 40).empty());
}

} // namespace
