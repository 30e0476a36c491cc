/*
 * Tests a container that keeps subfiles and nested folders in 2048-byte sectors. Sector 0 is a
 * header, sector 1 starts a table of 16-bit next-sector links, and sector 2 is the root directory.
 * The helpers decode header fields, links and directory records from the raw bytes, so each test
 * can check the layout on disk after using the container's API and then read content back through
 * a new container. Foreign or damaged bytes must raise CompoundFileError or StreamError and leave
 * the file byte-identical. Several tests save their bytes as "compound_file" fuzz seeds.
 */
#include "io/CompoundFileError.h"
#include "io/KVCompoundFile.h"
#include "io/OleDate.h"
#include "support/FuzzSeed.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Every offset below is a multiple of this; the first test checks that the header stores 2048.
constexpr int kSector = TKVCompoundFile::SectorSize;

// Returns an empty array when the file can't be opened, so a missing file never equals a
// container's bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The ASSERTs here only return from this helper; the calling test goes on but is already marked
// failed.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Sector n starts at n * 2048; mid gives fewer bytes, or none, when the file is shorter.
QByteArray sector(const QByteArray &file, int n)
{
    return file.mid(qsizetype(n) * kSector, kSector);
}

// Little-endian reads with no bounds check on the offset.
quint16 u16(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

qint32 i32(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// Link of sector |n| in a file whose link table is one sector (sector 1).
quint16 link(const QByteArray &file, int n)
{
    // Link n sits at 2048 + 2n, so this reaches only sectors 0..1023; entries in a second table
    // sector are read with u16 directly.
    return u16(file, kSector + 2 * n);
}

void setLink(QByteArray &file, int n, quint16 value)
{
    qToLittleEndian(value, file.data() + kSector + 2 * n);
}

// Counts FreeLink marks in the first table sector only; a fresh container has 1024 - 3 of them.
int freeLinks(const QByteArray &file)
{
    int count = 0;
    for (int n = 0; n < TKVCompoundFile::LinksPerSector; ++n)
        count += link(file, n) == TKVCompoundFile::FreeLink;
    return count;
}

// i * 7 alone repeats every 256 bytes, so every sector would look the same; i / 251 shifts later
// stretches, e.g. byte 2048 is seed + 8 where byte 0 is seed, so a sector read from the wrong
// place fails to match.
QByteArray pattern(qsizetype size, char seed = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

// A parsed directory entry, for checking the bytes on disk.
struct DiskEntry
{
    QByteArray name;
    int kind = 0;
    int firstSector = 0;
    qint32 size = 0;
};

// Each record is a length byte, the name, a kind byte, a 16-bit first sector, a 32-bit size and 12
// more bytes skipped here, after a 32-bit entry count; a one-letter name makes a 21-byte record.
std::vector<DiskEntry> directory(const QByteArray &bytes)
{
    std::vector<DiskEntry> entries;
    qsizetype at = 4;
    for (qint32 i = 0; i < i32(bytes, 0); ++i) {
        DiskEntry e;
        const int length = quint8(bytes[at]);
        e.name = bytes.mid(at + 1, length);
        at += 1 + length;
        e.kind = quint8(bytes[at]);
        e.firstSector = u16(bytes, at + 1);
        e.size = i32(bytes, at + 3);
        at += 1 + 2 + 4 + 8 + 4;
        entries.push_back(e);
    }
    return entries;
}

// Gives the text of a CompoundFileError, or a fixed sentinel if the action returns normally; other
// exception types pass through to gtest.
QString errorText(const std::function<void()> &action)
{
    try {
        action();
    } catch (const CompoundFileError &e) {
        return e.text();
    }
    return QStringLiteral("no CompoundFileError");
}

} // namespace

class CompoundFile : public TempDirTest
{
protected:
    // Every fixture helper works on the same cache.dat in the test's temporary directory.
    QString file() const { return path(QStringLiteral("cache.dat")); }

    // Opens, stores the content stamped with the current time and closes, so each call is one
    // complete session on disk.
    void put(const QString &subfile, const QByteArray &content,
        TKVCompoundFile::OpenMode mode = TKVCompoundFile::OpenMode::OpenReadWrite)
    {
        TKVCompoundFile container(file(), mode);
        container.PutSubfile(subfile, content, QDateTime::currentDateTime());
        container.Close();
    }

    // Fails the test, naming the path, when the subfile is absent; the container is released by
    // its destructor on return.
    QByteArray get(const QString &subfile)
    {
        TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
        QByteArray content;
        QDateTime time;
        EXPECT_TRUE(container.GetSubfile(subfile, content, time)) << qPrintable(subfile);
        return content;
    }

    // Create mode followed by Close yields the three-sector empty container that the first test
    // checks.
    void create() { TKVCompoundFile(file(), TKVCompoundFile::OpenMode::Create).Close(); }
};

TEST_F(CompoundFile, AFreshContainerIsHeaderLinkTableAndEmptyRoot)
{
    create();
    const QByteArray bytes = readAll(file());
    // Three sectors: header 0, link table 1, root directory 2.
    ASSERT_EQ(bytes.size(), 6144);
    EXPECT_EQ(bytes.left(16), QByteArray("KVCompoundFile10"));
    EXPECT_EQ(i32(bytes, 16), 2048);
    EXPECT_EQ(i32(bytes, 20), 1);
    EXPECT_EQ(i32(bytes, 24), 0);
    // The rest of the header sector is zero: 28 + 2020 = 2048.
    EXPECT_EQ(bytes.mid(28, 2020), QByteArray(2020, '\0'));
    for (int n = 0; n < 1024; ++n)
        ASSERT_EQ(link(bytes, n), n < 3 ? 0xFFFE : 0xFFFF) << n;
    // An all-zero root sector means an entry count of 0.
    EXPECT_EQ(sector(bytes, 2), QByteArray(kSector, '\0'));
    saveFuzzSeed(QStringLiteral("compound_file"), QStringLiteral("fresh"), bytes);
}

TEST_F(CompoundFile, ASubfileInAFolderTakesTheNextSectorsInOrder)
{
    create();
    put(QStringLiteral("a\\b"), pattern(100));
    const QByteArray bytes = readAll(file());
    // Sector 3 for the data is taken before sector 4 for folder a's directory.
    ASSERT_EQ(bytes.size(), 5 * kSector);

    // Root (sector 2): folder a, whose directory lives in sector 4.
    const auto root = directory(sector(bytes, 2));
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].name, "a");
    EXPECT_EQ(root[0].kind, 1);
    EXPECT_EQ(root[0].firstSector, 4);
    // a's directory holds one record "b": 4 count bytes + 1 length + 1 name + 1 kind + 2 sector +
    // 4 size + 12 = 25.
    EXPECT_EQ(root[0].size, 4 + 21);
    // Header offset 24 stores the root's size, also 25 because the root too holds one one-letter
    // record.
    EXPECT_EQ(i32(bytes, 24), 4 + 21);

    const auto a = directory(sector(bytes, 4));
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].name, "b");
    EXPECT_EQ(a[0].kind, 2);
    EXPECT_EQ(a[0].firstSector, 3);
    EXPECT_EQ(a[0].size, 100);

    EXPECT_EQ(sector(bytes, 3).left(100), pattern(100));
    // The unused 2048 - 100 = 1948 bytes of a data sector are filled with 0xCC.
    EXPECT_EQ(sector(bytes, 3).mid(100), QByteArray(1948, char(0xCC)));
    EXPECT_EQ(link(bytes, 3), 0xFFFE);
    EXPECT_EQ(link(bytes, 4), 0xFFFE);
    // Sector 5 is past the end of the file, so its link stays free.
    EXPECT_EQ(link(bytes, 5), 0xFFFF);
    EXPECT_EQ(get(QStringLiteral("a\\b")), pattern(100));
    saveFuzzSeed(QStringLiteral("compound_file"), QStringLiteral("a-b"), bytes);
}

TEST_F(CompoundFile, RefusesFilesThatAreNoContainer)
{
    create();
    const QByteArray good = readAll(file());
    QByteArray otherMagic = good;
    otherMagic.replace(0, 16, "KVCompoundFile11");
    QByteArray otherSectorSize = good;
    qToLittleEndian<qint32>(4096, otherSectorSize.data() + 16);
    QByteArray noLinkSectors = good;
    qToLittleEndian<qint32>(0, noLinkSectors.data() + 20);

    const QString wrongSize = QStringLiteral("Stream is not a compound file: wrong size");
    const QString headerInvalid = QStringLiteral("Stream is not a compound file: header invalid");
    // Each case changes one thing in a good file: one byte too many or the root sector cut off
    // gives "wrong size"; another magic, sector size or a zero link-sector count gives "header
    // invalid".
    const std::pair<QByteArray, QString> cases[] = {
        { good + QByteArray(1, '\0'), wrongSize },
        { good.left(4096), wrongSize },
        { otherMagic, headerInvalid },
        { otherSectorSize, headerInvalid },
        { noLinkSectors, headerInvalid },
    };
    for (const auto &[bytes, text] : cases) {
        writeAll(file(), bytes);
        EXPECT_EQ(
            errorText([&] { TKVCompoundFile(file(), TKVCompoundFile::OpenMode::OpenReadWrite); }), text);
        EXPECT_EQ(readAll(file()), bytes) << "a refused file is left alone";
    }
}

TEST_F(CompoundFile, ShrinkingASubfileFreesItsTail)
{
    create();
    // 5000 bytes take three sectors (4096 < 5000 <= 6144) and 100 bytes take one, so two links
    // become free.
    put(QStringLiteral("x"), pattern(5000));
    const int freeBefore = freeLinks(readAll(file()));
    put(QStringLiteral("x"), pattern(100, 9));
    const QByteArray bytes = readAll(file());
    EXPECT_EQ(freeLinks(bytes), freeBefore + 2);
    const auto root = directory(sector(bytes, 2));
    ASSERT_EQ(root.size(), 1u);
    // The rewritten chain is one sector long.
    EXPECT_EQ(link(bytes, root[0].firstSector), 0xFFFE);
    EXPECT_EQ(get(QStringLiteral("x")), pattern(100, 9));
}

TEST_F(CompoundFile, AnEmptySubfileHasNoChain)
{
    create();
    put(QStringLiteral("x"), pattern(3000));
    put(QStringLiteral("x"), QByteArray());
    const QByteArray bytes = readAll(file());
    const auto root = directory(sector(bytes, 2));
    ASSERT_EQ(root.size(), 1u);
    // An empty subfile records first sector 0 and size 0.
    EXPECT_EQ(root[0].firstSector, 0);
    EXPECT_EQ(root[0].size, 0);
    // Both sectors of the 3000-byte chain are freed, leaving only the header, table and root in
    // use.
    EXPECT_EQ(freeLinks(bytes), 1024 - 3);

    TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
    // Prefilled so the test sees GetSubfile clear it for an empty subfile.
    QByteArray content("stale");
    QDateTime time;
    EXPECT_TRUE(container.GetSubfile(QStringLiteral("x"), content, time));
    EXPECT_TRUE(content.isEmpty());
    // A missing name returns false rather than throwing.
    EXPECT_FALSE(container.GetSubfile(QStringLiteral("y"), content, time));
}

TEST_F(CompoundFile, FoldersComeFirstAndNamesIgnoreCase)
{
    create();
    {
        TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
        const QDateTime now = QDateTime::currentDateTime();
        container.PutSubfile(QStringLiteral("beta"), pattern(10), now);
        container.PutSubfile(QStringLiteral("Foo"), pattern(20), now);
        container.PutSubfile(QStringLiteral("zeta\\inner"), pattern(30), now);
        container.PutSubfile(QStringLiteral("Alpha"), pattern(40), now);
        container.Close();
    }
    std::vector<QByteArray> names;
    for (const DiskEntry &e : directory(sector(readAll(file()), 2)))
        names.push_back(e.name);
    // Folder zeta comes before all subfiles; subfiles sort ignoring case, and each name keeps the
    // spelling it was stored with.
    EXPECT_EQ(names, (std::vector<QByteArray> { "zeta", "Alpha", "beta", "Foo" }));
    EXPECT_EQ(get(QStringLiteral("FOO")), pattern(20));
    EXPECT_EQ(get(QStringLiteral("ZETA\\INNER")), pattern(30));
    saveFuzzSeed(QStringLiteral("compound_file"), QStringLiteral("sorted"), readAll(file()));
}

TEST_F(CompoundFile, TheSameFolderUnderTwoSpellingsKeepsBothSubfiles)
{
    create();
    {
        TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
        container.PutSubfile(QStringLiteral("Pics\\one"), pattern(10), QDateTime::currentDateTime());
        container.PutSubfile(QStringLiteral("PICS\\two"), pattern(20), QDateTime::currentDateTime());
        container.Close();
    }
    // PICS matched the existing Pics, so the root holds one folder with both subfiles.
    EXPECT_EQ(directory(sector(readAll(file()), 2)).size(), 1u);
    EXPECT_EQ(get(QStringLiteral("pics\\one")), pattern(10));
    EXPECT_EQ(get(QStringLiteral("pics\\two")), pattern(20));
}

TEST_F(CompoundFile, AFullLinkTableSectorGrowsASecondOne)
{
    create();
    // Sectors 3..1023 hold the big subfile, so the first table sector is full.
    const QByteArray big = pattern(qsizetype(1021) * kSector, 3);
    put(QStringLiteral("big"), big);
    ASSERT_EQ(freeLinks(readAll(file())), 0);
    // No link is free, so the container adds table sector 1024, chained from link 1, and puts the
    // data in 1025.
    put(QStringLiteral("small"), pattern(10));

    const QByteArray bytes = readAll(file());
    EXPECT_EQ(bytes.size(), 1026 * kSector);
    // Header offset 20 counts link-table sectors.
    EXPECT_EQ(i32(bytes, 20), 2);
    EXPECT_EQ(link(bytes, 1), 1024);
    EXPECT_EQ(u16(bytes, 1024 * kSector), 0xFFFE) << "sector 1024 ends the table's chain";
    EXPECT_EQ(u16(bytes, 1024 * kSector + 2), 0xFFFE) << "sector 1025 ends the small subfile";
    const auto root = directory(sector(bytes, 2));
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root[1].name, "small");
    // "small" sorts after "big".
    EXPECT_EQ(root[1].firstSector, 1025);
    EXPECT_EQ(get(QStringLiteral("big")), big);
    EXPECT_EQ(get(QStringLiteral("small")), pattern(10));
}

TEST_F(CompoundFile, DriveLettersAndDoubledSeparatorsInPaths)
{
    // Splitting is on backslashes: "C:" becomes "C", a leading pair gives one empty part, and
    // three backslashes between a and b also give a single empty part.
    const std::pair<QString, QStringList> cases[] = {
        { QStringLiteral("C:\\pics\\x.jpg"), { "C", "pics", "x.jpg" } },
        { QStringLiteral("\\\\server\\share\\y"), { "", "server", "share", "y" } },
        { QStringLiteral("a\\\\\\b"), { "a", "", "b" } },
        { QStringLiteral("plain"), { "plain" } },
    };
    for (const auto &[path, parts] : cases)
        EXPECT_EQ(TKVCompoundFile::SplitPath(path), parts) << qPrintable(path);

    create();
    put(QStringLiteral("C:\\pics\\x.jpg"), pattern(50));
    TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
    TCFFolder *root = container.RootFolder();
    ASSERT_EQ(root->EntryCount(), 1);
    EXPECT_EQ(root->Entry(0).Name, QStringLiteral("C"));
    TCFFolder *pics
        = container.AddFolder(container.AddFolder(root, QStringLiteral("C")), QStringLiteral("pics"));
    ASSERT_EQ(pics->EntryCount(), 1);
    EXPECT_EQ(pics->Entry(0).Name, QStringLiteral("x.jpg"));
    EXPECT_EQ(pics->Entry(0).Kind, TaaCFDirEntry::SubfileKind);
    EXPECT_EQ(container.ReadEntry(pics->Entry(0)), pattern(50));
}

TEST_F(CompoundFile, ManySubfilesInNestedFoldersSurviveReopening)
{
    create();
    // The stamp has milliseconds, so read-back checks the stored time to the millisecond.
    const QDateTime stamp(QDate(2024, 2, 29), QTime(13, 14, 15, 678));
    {
        TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
        for (int i = 0; i < 60; ++i)
            container.PutSubfile(QStringLiteral("d%1\\sub\\f%2").arg(i % 4).arg(i), pattern(i * 211, char(i)),
                stamp.addSecs(i));
        container.Close();
    }
    TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
    for (int i = 0; i < 60; ++i) {
        QByteArray content;
        QDateTime time;
        // Upper-case lookups find the lower-case names.
        ASSERT_TRUE(container.GetSubfile(QStringLiteral("D%1\\SUB\\F%2").arg(i % 4).arg(i), content, time));
        EXPECT_EQ(content, pattern(i * 211, char(i))) << i;
        EXPECT_EQ(time, stamp.addSecs(i)) << i;
    }
    saveFuzzSeed(QStringLiteral("compound_file"), QStringLiteral("nested"), readAll(file()));
}

TEST_F(CompoundFile, NamesItCannotHoldAreRefusedAndNothingChanges)
{
    create();
    put(QStringLiteral("keep"), pattern(10));
    const QByteArray before = readAll(file());
    // 256 characters is one more than the one-byte length holds; "Łódź" and a 300-character folder
    // inside a path are also refused.
    const QString names[] = { QString(256, QLatin1Char('n')), QStringLiteral(u"Łódź"),
        QStringLiteral("ok\\") + QString(300, QLatin1Char('d')) + QStringLiteral("\\x") };
    for (const QString &name : names) {
        TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
        EXPECT_THROW(
            container.PutSubfile(name, pattern(10), QDateTime::currentDateTime()), CompoundFileError);
        container.Close();
        // Even with Close after the throw, nothing of the failed put reaches the file.
        EXPECT_EQ(readAll(file()), before);
    }
    // 255 is accepted and found under another case.
    put(QString(255, QLatin1Char('n')), pattern(5));
    EXPECT_EQ(get(QString(255, QLatin1Char('N'))), pattern(5));
}

TEST_F(CompoundFile, MoreThan65534SectorsIsAnError)
{
    // Hand-made: 64 link-table sectors (1 and 3..65) that mark every sector
    // 0..65533 as used, so the next allocation would need sector 65536.
    QByteArray bytes(66 * kSector, '\0');
    bytes.replace(0, 16, "KVCompoundFile10");
    qToLittleEndian<qint32>(kSector, bytes.data() + 16);
    qToLittleEndian<qint32>(64, bytes.data() + 20);
    // The table's chain order: 1, then 3..65, which is 64 sectors holding 64 * 1024 = 65536 links.
    std::vector<int> tableSectors { 1 };
    for (int s = 3; s <= 65; ++s)
        tableSectors.push_back(s);
    std::vector<quint16> links(65536, 0xFFFE);
    // Only links 65534 and 65535 are free, both beyond the 65534-sector limit.
    links[65534] = links[65535] = 0xFFFF;
    for (size_t i = 0; i + 1 < tableSectors.size(); ++i)
        links[size_t(tableSectors[i])] = quint16(tableSectors[i + 1]);
    for (size_t i = 0; i < tableSectors.size(); ++i) {
        for (int k = 0; k < 1024; ++k)
            qToLittleEndian(links[i * 1024 + size_t(k)], bytes.data() + tableSectors[i] * kSector + 2 * k);
    }
    writeAll(file(), bytes);

    TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
    EXPECT_EQ(errorText([&] {
        container.PutSubfile(QStringLiteral("x"), pattern(1), QDateTime::currentDateTime());
    }),
        QStringLiteral("The compound file is full: it holds at most 65534 sectors."));
    container.Close();
    // The refused put leaves the hand-made bytes untouched.
    EXPECT_EQ(readAll(file()), bytes);
}

TEST_F(CompoundFile, DamagedLinksAreRefusedWithoutHangingOrChangingTheFile)
{
    create();
    put(QStringLiteral("x"), pattern(5000)); // chain 3 -> 4 -> 5
    const QByteArray good = readAll(file());
    const auto withLink = [&](int n, quint16 value) {
        QByteArray bytes = good;
        setLink(bytes, n, value);
        return bytes;
    };
    const auto withRootSize = [&](qint32 size) {
        QByteArray bytes = good;
        qToLittleEndian(size, bytes.data() + 24);
        return bytes;
    };
    // Each case changes one link or the root size of the good six-sector file: 700 and sector 6
    // lie past its end, 0xFFF0 lies past the 1024 links of one table sector, and 900 is free.
    const std::pair<const char *, QByteArray> cases[] = {
        { "chain loops back", withLink(4, 3) },
        { "chain points past the end of the file", withLink(4, 700) },
        { "chain points past the link table", withLink(4, 0xFFF0) },
        { "chain runs into a free sector", withLink(4, 900) },
        { "chain runs into the link table", withLink(4, 1) },
        { "chain ends early", withLink(4, 0xFFFE) },
        { "sector past the end in use", withLink(6, 0xFFFE) },
        { "link table loops", withLink(1, 1) },
        { "link table points past the end", withLink(1, 40) },
        { "root size beyond the file", withRootSize(1 << 30) },
        { "negative root size", withRootSize(-5) },
    };
    // Seeds are named damaged-1, damaged-2 and so on, in case order.
    int seedNumber = 0;
    for (const auto &[name, bytes] : cases) {
        writeAll(file(), bytes);
        saveFuzzSeed(QStringLiteral("compound_file"), QStringLiteral("damaged-%1").arg(++seedNumber), bytes);
        try {
            // Any step from opening to Close may throw; reaching the end means the damage went
            // unnoticed.
            TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
            QByteArray content;
            QDateTime time;
            container.GetSubfile(QStringLiteral("x"), content, time);
            container.PutSubfile(QStringLiteral("y"), pattern(9000), QDateTime::currentDateTime());
            container.Close();
            ADD_FAILURE() << name << ": accepted";
        } catch (const CompoundFileError &) {
        } catch (const StreamError &) { }
        // Whichever step threw, the file must be byte-identical.
        EXPECT_EQ(readAll(file()), bytes) << name;
    }
}

TEST_F(CompoundFile, FolderHandlesMustBeOpen)
{
    create();
    TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
    // A folder built by hand rather than returned by the container is refused by both AddFolder
    // and UpdateSubfile.
    TCFFolder stray(QStringLiteral("stray"), nullptr);
    EXPECT_EQ(errorText([&] { container.AddFolder(&stray, QStringLiteral("x")); }),
        QStringLiteral("TKVCompoundFile.AddFolder: parent is not valid handle"));
    EXPECT_EQ(errorText([&] { container.UpdateSubfile(&stray, QStringLiteral("x"), "y"); }),
        QStringLiteral("TKVCompoundFile.UpdateSubfile: parent is not valid handle"));
}

TEST_F(CompoundFile, ClosedFoldersAreWrittenAndReleased)
{
    create();
    const QByteArray fresh = readAll(file());
    {
        TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
        TCFFolder *outer = container.AddFolder(container.RootFolder(), QStringLiteral("outer"));
        TCFFolder *inner = container.AddFolder(outer, QStringLiteral("inner"));
        container.UpdateSubfile(inner, QStringLiteral("leaf"), pattern(70));
        // outer counts its own handle plus its open child inner.
        EXPECT_EQ(outer->RefCount(), 2);
        container.CloseFolder(inner);
        EXPECT_EQ(outer->RefCount(), 1);
        container.CloseFolder(outer);
        // A closed handle is refused.
        EXPECT_THROW(container.UpdateSubfile(outer, QStringLiteral("late"), "z"), CompoundFileError);
    }
    // The error above made the session fail: its data sectors were written,
    // but header, link table and root are as before, so they stay unused.
    EXPECT_EQ(readAll(file()).left(3 * kSector), fresh);

    {
        TKVCompoundFile container(file(), TKVCompoundFile::OpenMode::OpenReadWrite);
        TCFFolder *outer = container.AddFolder(container.RootFolder(), QStringLiteral("outer"));
        TCFFolder *inner = container.AddFolder(outer, QStringLiteral("inner"));
        container.UpdateSubfile(inner, QStringLiteral("leaf"), pattern(70));
        container.CloseFolder(inner);
        container.CloseFolder(outer);
    } // the destructor stores the root
    EXPECT_EQ(get(QStringLiteral("outer\\inner\\leaf")), pattern(70));
}

TEST_F(CompoundFile, OpeningAMissingFileFails)
{
    // Read-write on a path that doesn't exist throws instead of creating the file.
    EXPECT_THROW(
        TKVCompoundFile(path(QStringLiteral("missing.dat")), TKVCompoundFile::OpenMode::OpenReadWrite),
        CompoundFileError);
}

TEST_F(CompoundFile, WorksOnABufferToo)
{
    QByteArray storage;
    QBuffer buffer(&storage);
    buffer.open(QIODevice::ReadWrite);
    {
        // The buffer starts empty; the sizes below show that the container builds the same layout
        // there as create and put do on disk.
        TKVCompoundFile container(buffer);
        container.PutSubfile(QStringLiteral("a\\b"), pattern(100), QDateTime::currentDateTime());
        container.Close();
    }
    create();
    put(QStringLiteral("a\\b"), pattern(100));
    // Equal but for the two directory time stamps.
    EXPECT_EQ(storage.size(), readAll(file()).size());
    // Sector 3 holds the subfile's data in both, and it carries no time stamp.
    EXPECT_EQ(sector(storage, 3), sector(readAll(file()), 3));
}
