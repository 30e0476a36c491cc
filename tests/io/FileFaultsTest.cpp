// Design files against faults from outside: a full disk, special files,
// figure kinds of newer versions and characters the format cannot hold.
#include "DesignFileFixture.h"
#include "core/fill/FillData.h"
#include "core/localisation/FileFaultText.h"
#include "core/localisation/Localizer.h"
#include "core/stream/StreamError.h"
#include "io/EtikettFiler.h"
#include "io/SafeFileWriter.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace DesignFileFixture;

namespace {

// The same bytes the filer writes to disk, used as the expected content of a successful save.
QByteArray DocumentBytes(const LabelDocument &document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TEtikettFiler::WriteDocument(document, buffer);
    return bytes;
}

// A document of about |boxes| x 140 bytes.
std::unique_ptr<LabelDocument> DocumentOfBoxes(int boxes)
{
    auto document = EmptyDocument();
    // The two extra arguments cycle through 0 to 49 and 0 to 29, so box 37 gets 37 and 7.
    for (int i = 0; i < boxes; ++i)
        document->Design(0).AddFigure(RedBox(&document->Design(0), i % 50, i % 30), false);
    return document;
}

// Builds the complete expected text from a message key, the file and the fault kind, so each test
// compares the whole message.
QString Message(const char *key, const QString &file, FileFault fault)
{
    return FileFaultMessage(QString::fromLatin1(key), file, fault);
}

using DesignFileFaults = TempDirTest;

TEST_F(DesignFileFaults, AFullDiskKeepsTheDesignAndSaysSo)
{
    // FullDisk provides a location whose free space the test controls; IsValid must hold before
    // anything is written there.
    FullDisk disk;
    ASSERT_TRUE(disk.IsValid());
    const QString file = disk.Path(QStringLiteral("keep.rdk"));
    const auto small = DocumentOfBoxes(1);
    TEtikettFiler().SaveDocument(*small, file);
    const QByteArray old = ReadAll(file);
    ASSERT_GT(old.size(), 0);

    const auto large = DocumentOfBoxes(800); // over 100 KB
    // Each free amount is below the size of the large document, so every attempt must fail as
    // DiskFull and leave the earlier small file unchanged.
    for (const qint64 free : { qint64(0), qint64(4096), qint64(64 * 1024) }) {
        disk.LeaveFree(free);
        try {
            TEtikettFiler().SaveDocument(*large, file);
            ADD_FAILURE() << "saved on a full disk, " << free << " bytes free";
        } catch (const LocalizedError &error) {
            EXPECT_EQ(error.text(), Message("IDS_CANNOTSAVEFILE", file, FileFault::DiskFull)) << free;
        }
        // Space is released before the checks. Once space is released, the final save of the same
        // document succeeds and writes exactly DocumentBytes.
        disk.Release();
        EXPECT_EQ(ReadAll(file), old) << free;
        // No temporary file and no backup left beside it.
        EXPECT_EQ(disk.Entries(), QStringList { QStringLiteral("keep.rdk") }) << free;
    }
    TEtikettFiler().SaveDocument(*large, file);
    EXPECT_EQ(ReadAll(file), DocumentBytes(*large));
}

TEST_F(DesignFileFaults, SpecialFilesAreNeitherReadNorReplaced)
{
    const QString fifo = path("pipe.rdk");
    // A FIFO with owner-only access, so the loader meets a special file inside the test folder.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case
    {
        QString file;
        FileFault fault;
    };
    // A pipe, a character device and a directory each count as not regular and must be refused
    // without being read; a missing path counts as NotFound.
    const Case inputs[] = {
        { fifo, FileFault::NotRegular },
        { QStringLiteral("/dev/zero"), FileFault::NotRegular },
        { dirPath(), FileFault::NotRegular },
        { path("missing.rdk"), FileFault::NotFound },
    };
    for (const Case &c : inputs) {
        try {
            TEtikettFiler().LoadDocument(c.file);
            ADD_FAILURE() << "loaded " << c.file.toStdString();
        } catch (const LocalizedError &error) {
            EXPECT_EQ(error.text(), Message("IDS_CANNOTREADFILE", c.file, c.fault));
        }
    }
    // A design saved to /dev/full reports the full disk; the device stays.
    try {
        TEtikettFiler().SaveDocument(*DocumentOfBoxes(500), QStringLiteral("/dev/full"));
        ADD_FAILURE() << "saved to /dev/full";
    } catch (const LocalizedError &error) {
        EXPECT_EQ(
            error.text(), Message("IDS_CANNOTSAVEFILE", QStringLiteral("/dev/full"), FileFault::DiskFull));
    }
    // Zero-initialised, so that stat alone fills it.
    struct stat info
    {
    };
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    // If the save had replaced /dev/full with a regular file, this check would fail.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(DesignFileFaults, ForeignAndEmptyFilesAreNamed)
{
    const QString invalid = GetText(QStringLiteral("IDS_INVALIDFILE"));
    // An empty file and a file with a zip signature must both fail as InvalidDesignFile. The
    // message is the cannot-read line, a newline, and then the invalid-file text.
    for (const QByteArray &bytes : { QByteArray(), QByteArray("PK\x03\x04 a zip file") }) {
        const QString file = path("foreign.rdk");
        ASSERT_TRUE(WriteAll(file, bytes));
        try {
            TEtikettFiler().LoadDocument(file);
            ADD_FAILURE() << "loaded a foreign file";
        } catch (const InvalidDesignFile &error) {
            EXPECT_EQ(error.text(),
                FormatText(QStringLiteral("IDS_CANNOTREADFILE"), { QDir::toNativeSeparators(file) })
                    + QLatin1Char('\n') + invalid);
        }
    }
}

TEST_F(DesignFileFaults, FigureKindsOfNewerVersionsAreNamed)
{
    auto document = EmptyDocument();
    // The figure's record goes in before the design's end byte.
    const qsizetype tagAt = DocumentBytes(*document).size() - 1;
    document->Design(0).AddFigure(RedBox(&document->Design(0)), false);
    const QByteArray bytes = DocumentBytes(*document);
    ASSERT_EQ(bytes.at(tagAt), '\x05');
    struct Case
    {
        char tag;
        QString expected;
    };
    const Case cases[] = {
        // A tag past every kind this version knows.
        { '\x40', FormatText(QStringLiteral("IDS_NEWERVERSION"), { QStringLiteral("64") }) },
        // Tag 3 is the stock block, never a figure: the file is damaged.
        { '\x03', GetText(QStringLiteral("IDS_INVALIDELEMENT")) },
    };
    // Only the figure tag changes. The message must end with the newer-version text naming the tag
    // (64), or with the invalid-element text for tag 3.
    for (const Case &c : cases) {
        QByteArray changed = bytes;
        changed[tagAt] = c.tag;
        const QString file = path("newer.rdk");
        ASSERT_TRUE(WriteAll(file, changed));
        try {
            TEtikettFiler().LoadDocument(file);
            ADD_FAILURE() << "loaded tag " << int(c.tag);
        } catch (const LocalizedError &error) {
            EXPECT_TRUE(error.text().endsWith(c.expected)) << error.text().toStdString();
        }
    }
}

TEST_F(DesignFileFaults, NamesOutsideTheCodePageAreFoundBeforeSaving)
{
    auto document = EmptyDocument();
    EXPECT_TRUE(TEtikettFiler::LossyTexts(*document).isEmpty());
    // The design name has characters that Windows-1252 cannot encode; so does the stock name.
    document->SetDesignName(0, QStringLiteral("Dä→Ω€"));
    document->Stock().SetName(QStringLiteral("Nł"));
    // The returned list puts the stock name before the design name.
    EXPECT_EQ(
        TEtikettFiler::LossyTexts(*document), QStringList({ QStringLiteral("Nł"), QStringLiteral("Dä→Ω€") }));
    // What Windows-1252 holds is no loss.
    document->SetDesignName(0, QStringLiteral("Dä€"));
    document->Stock().SetName(QStringLiteral("N"));
    EXPECT_TRUE(TEtikettFiler::LossyTexts(*document).isEmpty());
}

TEST_F(DesignFileFaults, AHugeGradientIsRefusedAtOnce)
{
    auto document = EmptyDocument();
    auto box = RedBox(&document->Design(0));
    // A gradient fill with one added palette stop at position 50.
    TFillData fill;
    fill.SetKind(fkGradient);
    fill.Palette().AddEntry(50, 0x123456);
    box->SetFill(fill);
    document->Design(0).AddFigure(std::move(box), false);
    QByteArray bytes = DocumentBytes(*document);
    // The palette block: three stops, black at 0, 0x123456 at 50, white at 100.
    const QByteArray stops = QByteArray::fromHex("03000000"
                                                 "00000000"
                                                 "00000000"
                                                 "32000000"
                                                 "56341200"
                                                 "64000000"
                                                 "ffffff00");
    const qsizetype at = bytes.indexOf(stops);
    ASSERT_GT(at, 0);
    QByteArray many;
    constexpr qint32 Count = 100000;
    // Four bytes for the count followed by eight bytes for each stop: 800,004 bytes in total.
    many.resize(4 + qsizetype(Count) * 8);
    qToLittleEndian<qint32>(Count, many.data());
    // Every position lies between 0 and 100 and colours vary from stop to stop, so the refusal
    // must come from the count, not from a bad stop.
    for (qint32 i = 0; i < Count; ++i) {
        qToLittleEndian<qint32>(i % 101, many.data() + 4 + 8 * i);
        qToLittleEndian<qint32>(i * 2654435761u, many.data() + 8 + 8 * i);
    }
    bytes.replace(at, stops.size(), many);
    ASSERT_TRUE(WriteAll(path("stops.rdk"), bytes));
    try {
        TEtikettFiler().LoadDocument(path("stops.rdk"));
        ADD_FAILURE() << "loaded 100,000 stops";
    } catch (const LocalizedError &error) {
        // The error text must end with the invalid-length message for this count.
        EXPECT_TRUE(error.text().endsWith(StreamError::invalidLength(Count).text()))
            << error.text().toStdString();
    }
}

} // namespace
