/*
 * Tests the design file format that TEtikettFiler reads and writes: the exact bytes WriteDocument
 * produces, reading them back with LoadDocument, compact files, damaged and older files, and
 * saving through SafeFileWriter. BytesOf and StockBlock write into a QBuffer in memory, so
 * expected files can be built by joining pieces and offsets can be measured. The DesignFile
 * fixture writes the bytes under test to one temporary file and loads it through a single shared
 * filer, so that filer's Compact, Damaged and Aborted flags always describe the latest load.
 * FailingDevice refuses writes past a byte limit, which drives the save error path. The save tests
 * also list the folder, so any temporary or backup file left behind makes them fail.
 */
#include "io/EtikettFiler.h"

#include "DesignFileFixture.h"
#include "core/fill/FillData.h"
#include "core/localisation/Localizer.h"
#include "core/stream/TypedValueWriter.h"
#include "io/SafeFileWriter.h"
#include "platform/Cp1252.h"
#include "support/FuzzSeed.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace DesignFileFixture;

namespace {

// Runs the same WriteDocument call that a save uses, but into memory, so byte expectations need no
// file on disk.
QByteArray BytesOf(const LabelDocument &document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TEtikettFiler::WriteDocument(document, buffer);
    return bytes;
}

// Writes the stock block alone, in the chosen encoding, so a test can splice it into an expected
// header or use its length in offset sums.
QByteArray StockBlock(const TEtikett &stock, TypedEncoding encoding = TypedEncoding::Current)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer, encoding);
    stock.WriteTo(writer);
    return bytes;
}

// The four-byte little-endian form the tests use for counts and lengths inside a file; for
// example, 2 gives 02 00 00 00.
QByteArray LittleEndian32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A device that passes writes on to |target| until |limit| bytes went through,
// then refuses them, as a full disk does.
class FailingDevice : public QIODevice
{
public:
    FailingDevice(QIODevice &target, qint64 limit)
        : m_target(target)
        , m_limit(limit)
    {
        // The device opens itself, so a caller can hand it straight to a writer.
        open(QIODevice::WriteOnly);
    }

protected:
    // The device is write-only, so any read reports an error.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // A write that would cross the limit is refused as a whole and m_written does not move.
        // With limit 9, a single nine-byte write passes and the next one fails; with limit 0, the
        // first non-empty write fails.
        if (m_written + size > m_limit)
            return -1;
        m_written += size;
        return m_target.write(data, size);
    }

private:
    QIODevice &m_target;
    qint64 m_limit;
    qint64 m_written = 0;
};

class DesignFile : public TempDirTest
{
protected:
    std::unique_ptr<LabelDocument> Load(const QByteArray &bytes)
    {
        // Every call overwrites the same in.rdk, so the expected error texts can name that one
        // path.
        const QString file = path(QStringLiteral("in.rdk"));
        EXPECT_TRUE(WriteAll(file, bytes));
        return filer.LoadDocument(file);
    }

    // The files in the test folder, so leftovers of a save show.
    QStringList Files() const { return QDir(dirPath()).entryList(QDir::Files | QDir::Hidden); }

    // One filer serves all loads in a test; its flags and its status and warning handlers refer to
    // the most recent LoadDocument.
    TEtikettFiler filer;
};

TEST_F(DesignFile, NewEmptyDocumentHasTheStoredLayout)
{
    const auto document = EmptyDocument();
    const QByteArray name = Cp1252::fromUnicode(document->DesignName(0));
    // The header is 9 magic bytes, 9 fixed bytes and the stock marker, which makes 19 bytes before
    // the stock block. The design name follows as a four-byte length and then its Cp1252 bytes,
    // and the file ends with a zero byte.
    const QByteArray expected = QByteArray("VOXA_0101") + QByteArray::fromHex("050000000000000040") + '\x03'
        + StockBlock(document->Stock()) + QByteArray::fromHex("0301000000") + '\x01' + '\x06'
        + LittleEndian32(qint32(name.size())) + name + '\0';
    EXPECT_EQ(BytesOf(*document), expected);
    saveFuzzSeed(QStringLiteral("design_file"), QStringLiteral("empty.rdk"), expected);
}

TEST_F(DesignFile, RedRectangleRecordSitsInItsDesign)
{
    const auto document = EmptyDocument();
    const QByteArray empty = BytesOf(*document);
    document->Design(0).AddFigure(RedBox(&document->Design(0)), false);
    const QByteArray bytes = BytesOf(*document);
    saveFuzzSeed(QStringLiteral("design_file"), QStringLiteral("redbox.rdk"), bytes);

    // One box adds exactly 138 bytes, placed in front of the closing zero byte, so every byte
    // before that zero stays the same.
    ASSERT_EQ(bytes.size(), empty.size() + 138);
    EXPECT_EQ(bytes.left(empty.size() - 1), empty.chopped(1));
    const QByteArray record = bytes.mid(empty.size() - 1, 138);
    EXPECT_EQ(record.at(0), char(5));
    // Checks a fixed run of 17 bytes starting at offset 85 of the record, taken as written by the
    // current code.
    EXPECT_EQ(record.mid(85, 17),
        QByteArray::fromHex("039cffffff"
                            "65000000"
                            "01000000"
                            "ff000000"));
    EXPECT_EQ(bytes.back(), '\0');

    // Reading the file back gives the same figure kind, fill colour and centre, and writing it
    // again gives identical bytes, so the round trip loses nothing.
    const auto read = Load(bytes);
    ASSERT_EQ(read->Design(0).FigureCount(), 1);
    const auto &box = dynamic_cast<const TRechteck &>(*read->Design(0).FigureAt(0));
    EXPECT_EQ(box.Fill().Color(), TColor(0x0000FF));
    EXPECT_DOUBLE_EQ(box.CenterX(), 20);
    EXPECT_EQ(BytesOf(*read), bytes);
}

TEST_F(DesignFile, CompactFilesStoreShortIntegersAndAnyCaseMagic)
{
    const TEtikett stock;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TypedValueWriter writer(buffer, TypedEncoding::Compact);
        // The file is built by hand: lower-case magic with other version digits, a compact-encoded
        // header, the stock, a design count of 1, the design marker, the name, two lines and the
        // end byte.
        buffer.write("voxa_0196");
        writer.WriteDouble(2.0);
        writer.WriteRaw(3);
        stock.WriteTo(writer);
        writer.WriteLongint(1);
        writer.WriteRaw(1);
        writer.WriteString(QStringLiteral("Alt"));
        // Both lines have no host; only their pen styles differ, so the reader has to handle a
        // value outside a single byte and a negative one.
        for (const int style : { 300, -1 }) {
            TLinie line(nullptr);
            line.PenStyle = style;
            line.SaveToFiler(writer);
        }
        writer.WriteRaw(0);
    }
    // These patterns confirm that the compact writer used the short integer form for both pen
    // styles, so the load below really exercises that form.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("022c01")));
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("02ffff")));
    saveFuzzSeed(QStringLiteral("design_file"), QStringLiteral("compact.rdk"), bytes);

    const auto read = Load(bytes);
    EXPECT_TRUE(filer.Compact());
    EXPECT_FALSE(filer.Damaged());
    EXPECT_EQ(read->DesignName(0), QStringLiteral("Alt"));
    ASSERT_EQ(read->Design(0).FigureCount(), 2);
    EXPECT_EQ(dynamic_cast<const TLinie &>(*read->Design(0).FigureAt(0)).PenStyle, 300);
    EXPECT_EQ(dynamic_cast<const TLinie &>(*read->Design(0).FigureAt(1)).PenStyle, -1);

    // The current magic in lower case is accepted as well.
    auto document = EmptyDocument();
    document->Design(0).AddFigure(RedBox(&document->Design(0)), false);
    QByteArray lower = BytesOf(*document);
    // Only the nine magic bytes change. Compact turning false again shows that the flag is set
    // afresh on each load.
    lower.replace(0, 9, "voxa_0101");
    EXPECT_EQ(Load(lower)->Design(0).FigureCount(), 1);
    EXPECT_FALSE(filer.Compact());
}

TEST_F(DesignFile, DesignsGroupsAndStatusRoundTrip)
{
    TEtikett stock;
    stock.SetColumns(2);
    stock.SetRows(2);
    LabelDocument document(stock);
    // Two designs on a 2 by 2 stock. The first holds a group nested inside a group, followed by a
    // box; the second holds one line.
    TEinzelEtikett &first = *document.AddDesign(QStringLiteral("Vorderseite"));
    first.AddFigure(NestedGroup(&first), false);
    first.AddFigure(RedBox(&first), false);
    TEinzelEtikett &second = *document.AddDesign(QStringLiteral("Rückseite"));
    second.AddFigure(std::make_unique<TLinie>(&second), false);
    const QByteArray bytes = BytesOf(document);
    saveFuzzSeed(QStringLiteral("design_file"), QStringLiteral("groups.rdk"), bytes);

    QStringList status;
    // Collects every status message sent during the load, so the test can count them.
    filer.SetStatusHandler([&status](const QString &text) { status << text; });
    const auto read = Load(bytes);
    ASSERT_EQ(read->DesignCount(), 2);
    EXPECT_EQ(read->CurrentIndex(), 0);
    EXPECT_EQ(read->DesignName(1), QStringLiteral("Rückseite"));
    const TEinzelEtikett &design = read->Design(0);
    ASSERT_EQ(design.FigureCount(), 2);
    const auto &outer = dynamic_cast<const TFigureGroup &>(*design.FigureAt(0));
    ASSERT_EQ(outer.Children.Count(), 2);
    const auto &inner = dynamic_cast<const TFigureGroup &>(*outer.Children.Figure(0));
    EXPECT_EQ(inner.Children.Count(), 2);
    // A freshly loaded design starts with no selection and nothing to undo.
    EXPECT_EQ(design.SelectionCount(), 0);
    EXPECT_FALSE(design.CanUndo());
    EXPECT_EQ(BytesOf(*read), bytes);
    // Three records and two design ends: the top-level records are counted.
    ASSERT_EQ(status.size(), 5);
    EXPECT_EQ(status.back(), FormatText(QStringLiteral("IDS_LOADFILE"), { 5 }));
}

TEST_F(DesignFile, DamagedFilesFailCleanly)
{
    auto document = EmptyDocument();
    document->Design(0).AddFigure(NestedGroup(&document->Design(0)), false);
    const QByteArray bytes = BytesOf(*document);
    const QString cannotRead
        = FormatText(QStringLiteral("IDS_CANNOTREADFILE"), { QDir::toNativeSeparators(path("in.rdk")) });

    // Every cut, inside the header, the stock block or any nested record.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        // Every prefix of a valid file must fail. A cut inside the 9 magic bytes gives
        // InvalidDesignFile; any later cut gives a LocalizedError that starts with the cannot-read
        // text for in.rdk.
        try {
            Load(bytes.left(cut));
            ADD_FAILURE() << "loaded a file cut at " << cut;
        } catch (const InvalidDesignFile &) {
            EXPECT_LT(cut, 9);
        } catch (const LocalizedError &error) {
            EXPECT_TRUE(error.text().startsWith(cannotRead)) << error.text().toStdString();
        }
    }

    struct Case
    {
        const char *what;
        qsizetype at;
        QByteArray bytes;
        bool aborted;
    };
    // Offsets of the design count and of the first figure's tag.
    const qsizetype countAt = 19 + StockBlock(document->Stock()).size();
    const qsizetype tagAt = countAt + 5 + 1 + 5 + Cp1252::fromUnicode(document->DesignName(0)).size();
    // This guards the offset sums: the cases below patch around this byte, so it must be the first
    // figure's tag.
    ASSERT_EQ(bytes.at(tagAt), '\x09');
    // Each case overwrites a few bytes of an intact copy and must fail with a LocalizedError. Only
    // the two figure-tag cases leave Aborted set.
    const Case cases[] = {
        { "no stock marker", 18, QByteArray(1, '\x07'), false },
        { "huge design count", countAt + 1, LittleEndian32(0x7fffffff), false },
        { "negative design count", countAt + 1, LittleEndian32(-3), false },
        { "more designs than labels", countAt + 1, LittleEndian32(2), false },
        { "no design marker", countAt + 5, QByteArray(1, '\x02'), false },
        { "invalid figure tag", tagAt, QByteArray(1, '\x17'), true },
        { "invalid tag inside a group", bytes.indexOf(QByteArray::fromHex("020200000009"), tagAt) + 5,
            QByteArray(1, '\x03'), true },
    };
    for (const Case &c : cases) {
        QByteArray damaged = bytes;
        damaged.replace(c.at, c.bytes.size(), c.bytes);
        EXPECT_THROW(Load(damaged), LocalizedError) << c.what;
        EXPECT_EQ(filer.Aborted(), c.aborted) << c.what;
    }

    QByteArray foreign = bytes;
    // The upper-case magic with a different version counts as a foreign file, while a missing file
    // fails with an ordinary LocalizedError.
    foreign.replace(0, 9, "VOXA_0102");
    EXPECT_THROW(Load(foreign), InvalidDesignFile);
    EXPECT_THROW(filer.LoadDocument(path("missing.rdk")), LocalizedError);
}

TEST_F(DesignFile, WrongTagsAreReportedOnceAndReadOver)
{
    auto document = EmptyDocument();
    for (int i = 0; i < 3; ++i)
        document->Design(0).AddFigure(RedBox(&document->Design(0)), false);
    const QByteArray bytes = BytesOf(*document);
    // The record's direction Boolean (tag 0) of every box gets the Integer tag.
    QByteArray damaged = bytes;
    // Searching again from at + 1 finds every occurrence, so the tag byte in each of the three box
    // records is changed.
    for (qsizetype at = damaged.indexOf(QByteArray::fromHex("0000050000")); at >= 0;
         at = damaged.indexOf(QByteArray::fromHex("0000050000"), at + 1))
        damaged[at] = '\x02';
    ASSERT_NE(damaged, bytes);

    int warnings = 0;
    // Only the number of warnings matters; three damaged records must still produce a single
    // warning.
    filer.SetWarningHandler([&warnings](const QString &) { ++warnings; });
    try {
        Load(damaged);
    } catch (const LocalizedError &) {
        // Whether the rest still parses depends on the bytes; it must end.
    }
    EXPECT_EQ(warnings, 1);
    // The Damaged flag is set even when the load then throws, because the check comes after the
    // catch.
    EXPECT_TRUE(filer.Damaged());
}

TEST_F(DesignFile, FieldListBlockOfOlderFilesIsRead)
{
    const auto document = EmptyDocument();
    const QByteArray bytes = BytesOf(*document);
    QByteArray block;
    {
        QBuffer buffer(&block);
        buffer.open(QIODevice::WriteOnly);
        TypedValueWriter writer(buffer);
        // An older field-list block is written: its marker, a count of 2, and then three strings
        // for each entry. The second string is read as the name and the third as the value.
        writer.WriteRaw(13);
        writer.WriteInteger(2);
        for (const char *text : { "100001", "Interpret", "Adele", "100002", "Titel", "25" })
            writer.WriteString(QString::fromLatin1(text));
    }
    QByteArray withFields = bytes;
    // The block goes in front of the design's closing zero byte, where the reader still expects
    // design content.
    withFields.insert(bytes.size() - 1, block);
    saveFuzzSeed(QStringLiteral("design_file"), QStringLiteral("fields.rdk"), withFields);
    const auto read = Load(withFields);
    const TFeldListe &fields = read->Design(0).FieldList();
    EXPECT_EQ(fields.Names(), QStringList({ "Interpret", "Titel" }));
    EXPECT_EQ(fields.Values(), QStringList({ "Adele", "25" }));

    // A count the rest of the file cannot hold fails before any allocation.
    QByteArray huge = withFields;
    // The block starts at index bytes.size() - 1, so this overwrites the five typed count bytes
    // after its marker with a count far beyond what the file can hold.
    huge.replace(bytes.size(), 5, QByteArray::fromHex("02ffffff7f"));
    EXPECT_THROW(Load(huge), LocalizedError);
}

TEST_F(DesignFile, SavingReplacesTheFileAndLeavesNoBackup)
{
    const QString file = path("disc.rdk");
    const QString backup = path("disc.BAK");
    ASSERT_TRUE(WriteAll(file, "old content"));
    ASSERT_TRUE(WriteAll(backup, "stale backup"));
    // Group read access is set to a non-default value, so the check after saving shows that the
    // replacement file kept it.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, permissions));
    auto document = EmptyDocument();
    document->Design(0).AddFigure(RedBox(&document->Design(0)), false);

    filer.SaveDocument(*document, file);
    EXPECT_EQ(ReadAll(file), BytesOf(*document));
    // The stale disc.BAK is gone as well; the save leaves no backup behind.
    EXPECT_EQ(Files(), QStringList({ "disc.rdk" }));
    // The owner, group and other bits the user chose are kept.
    EXPECT_EQ(QFile::permissions(file) & ~QFileDevice::Permissions(0x0700), permissions);
    // Only the last suffix is replaced: a.tar.rdk becomes a.tar.BAK, and a name with no suffix
    // just gets .BAK added.
    EXPECT_EQ(SafeFileWriter::BackupName(path("a.tar.rdk")), path("a.tar.BAK"));
    EXPECT_EQ(SafeFileWriter::BackupName(path("plain")), path("plain.BAK"));
}

TEST_F(DesignFile, ReadOnlyFileIsLeftAlone)
{
    const QString file = path("locked.rdk");
    ASSERT_TRUE(WriteAll(file, "keep me"));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    try {
        filer.SaveDocument(*EmptyDocument(), file);
        ADD_FAILURE() << "saved over a read-only file";
    } catch (const LocalizedError &error) {
        // Refusing a read-only file uses its own message, which differs from the general
        // cannot-save text.
        EXPECT_EQ(error.text(),
            FormatText(QStringLiteral("IDS_CANNOTSAVEFILE2"), { QDir::toNativeSeparators(file) }));
    }
    EXPECT_EQ(ReadAll(file), QByteArray("keep me"));
    EXPECT_EQ(Files(), QStringList({ "locked.rdk" }));
}

TEST_F(DesignFile, WriteErrorAtAnyByteKeepsTheOriginal)
{
    const QString file = path("disc.rdk");
    const QByteArray original = "the user's only copy";
    ASSERT_TRUE(WriteAll(file, original));
    auto document = EmptyDocument();
    document->Design(0).AddFigure(NestedGroup(&document->Design(0)), false);
    const qint64 size = BytesOf(*document).size();

    // The limits make the write fail at the very first byte, right after the 9 magic bytes, in the
    // middle, and just before the last byte.
    for (const qint64 limit : { qint64(0), qint64(1), qint64(9), size / 2, size - 1 }) {
        try {
            SafeFileWriter::Save(file, [&](QIODevice &target) {
                // The callback's target is the device that SafeFileWriter writes to, so wrapping
                // it makes the failure happen partway through a real save.
                FailingDevice failing(target, limit);
                TEtikettFiler::WriteDocument(*document, failing);
            });
            ADD_FAILURE() << "no error at byte " << limit;
        } catch (const LocalizedError &error) {
            EXPECT_EQ(error.text(),
                FormatText(QStringLiteral("IDS_CANNOTSAVEFILE"), { QDir::toNativeSeparators(file) }));
        }
        // After each failed attempt, the original file and the folder listing must be exactly as
        // before.
        EXPECT_EQ(ReadAll(file), original) << limit;
        EXPECT_EQ(Files(), QStringList({ "disc.rdk" })) << limit;
    }
}

} // namespace
