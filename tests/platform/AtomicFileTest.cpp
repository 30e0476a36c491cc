/*
 * Tests writing a file by producing a complete second copy and putting it in place of the old one,
 * along with the same-file check and the regular-file opener. A full disk, a failing writer or a
 * refused completeness check must leave the old content and no stray entries. Symbolic links are
 * written through with the target's permissions kept, while devices and FIFOs are written in place
 * instead of being replaced. Local helpers read and write with plain QFile, make incompressible
 * content and report a path's type without following links.
 */
#include "platform/AtomicFile.h"

#include "support/FullDisk.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>
#include <thread>

namespace {

// An unreadable or missing file yields empty bytes.
QByteArray ReadAll(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

FileFault WriteBytes(const QString &name, const QByteArray &bytes)
{
    // The callback succeeds only when every byte was written; Write turns the whole outcome into a
    // FileFault.
    return AtomicFile::Write(name, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

// Content that does not compress and is larger than the write buffer.
QByteArray Content(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Each byte is the low byte of a 32-bit xorshift state; the fixed seed makes equal sizes give
    // equal content, which the final comparison relies on.
    quint32 x = 2463534242u;
    for (char &c : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = char(x);
    }
    return bytes;
}

mode_t TypeOf(const QString &name)
{
    struct stat info
    {
    };
    // lstat does not follow links, so a symbolic link reports S_IFLNK; a failed call gives 0.
    return ::lstat(QFile::encodeName(name).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

using AtomicFileTest = TempDirTest;

TEST_F(AtomicFileTest, FullDiskKeepsTheOldFileAndSaysSo)
{
    FullDisk disk;
    ASSERT_TRUE(disk.IsValid());
    const QString file = disk.Path(QStringLiteral("keep.rdk"));
    const QByteArray old = Content(1079);
    ASSERT_TRUE(WriteAll(file, old));
    // Nothing left, a part of the buffer, more than one buffer but not all.
    for (const qint64 free : { qint64(0), qint64(4096), qint64(100 * 1024) }) {
        disk.LeaveFree(free);
        // Every amount of free space left is smaller than the 200 KiB content, so each write must
        // end as DiskFull.
        EXPECT_EQ(WriteBytes(file, Content(200 * 1024)), FileFault::DiskFull) << free;
        // A small file that fits only as a second copy beside the old one.
        if (free == 0) {
            EXPECT_EQ(WriteBytes(file, Content(2000)), FileFault::DiskFull);
        }
        disk.Release();
        // After release the old bytes and only the original name remain, so no partial copy
        // survives.
        EXPECT_EQ(ReadAll(file), old) << free;
        EXPECT_EQ(disk.Entries(), QStringList { QStringLiteral("keep.rdk") }) << free;
    }
    // With the space back the same write succeeds.
    EXPECT_EQ(WriteBytes(file, Content(200 * 1024)), FileFault::None);
    EXPECT_EQ(ReadAll(file), Content(200 * 1024));
    EXPECT_EQ(disk.Entries(), QStringList { QStringLiteral("keep.rdk") });
}

TEST_F(AtomicFileTest, ReplacesThroughLinksAndKeepsPermissions)
{
    const QString target = path("real.ini");
    ASSERT_TRUE(WriteAll(target, "old"));
    // Owner read-write plus group read differs from the usual defaults, so a replacement made with
    // default permissions would show.
    ASSERT_TRUE(QFile::setPermissions(
        target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QString link = path("link.ini");
    ASSERT_TRUE(QFile::link(target, link));

    EXPECT_EQ(WriteBytes(link, "new"), FileFault::None);
    // The link is still a link: the write went to its target instead of replacing the link.
    EXPECT_EQ(TypeOf(link), mode_t(S_IFLNK));
    EXPECT_EQ(ReadAll(target), QByteArray("new"));
    // The "user" bits repeat the owner's for the current user; they are left out.
    EXPECT_EQ(QFile::permissions(target) & ~QFileDevice::Permissions(0x0700),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    // Only the two original names remain, hidden entries included.
    EXPECT_EQ(
        QDir(dirPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList({ "link.ini", "real.ini" }));

    // A missing folder and a folder as target are said as such.
    EXPECT_EQ(WriteBytes(path("missing/out.png"), "x"), FileFault::FolderMissing);
    EXPECT_EQ(WriteBytes(dirPath(), "x"), FileFault::NotRegular);
}

TEST_F(AtomicFileTest, SameFileThroughEveryKindOfPath)
{
    const QString file = path("in.rdk");
    ASSERT_TRUE(WriteAll(file, "design"));
    ASSERT_TRUE(QFile::link(file, path("soft.rdk")));
    ASSERT_EQ(
        ::link(QFile::encodeName(file).constData(), QFile::encodeName(path("hard.rdk")).constData()), 0);
    // Equal content under another name must still count as a different file.
    ASSERT_TRUE(WriteAll(path("other.rdk"), "design"));

    struct Case
    {
        QString other;
        bool same;
    };
    // Dot segments, a detour through the parent folder and both link kinds reach the same file; a
    // missing path does not match.
    const Case cases[] = {
        { file, true },
        { dirPath() + QStringLiteral("/./in.rdk"), true },
        { dirPath() + QStringLiteral("/../") + QFileInfo(dirPath()).fileName() + QStringLiteral("/in.rdk"),
            true },
        { path("soft.rdk"), true },
        { path("hard.rdk"), true },
        { path("other.rdk"), false },
        { path("missing.rdk"), false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsSameFile(file, c.other), c.same) << c.other.toStdString();
}

TEST_F(AtomicFileTest, DevicesAreWrittenDirectlyNeverReplaced)
{
    const QByteArray bytes = Content(100 * 1024);
    // /dev/full fails every write for lack of space, so the direct write reports DiskFull.
    EXPECT_EQ(WriteBytes(QStringLiteral("/dev/full"), bytes), FileFault::DiskFull);
    EXPECT_EQ(TypeOf(QStringLiteral("/dev/full")), mode_t(S_IFCHR));
    EXPECT_EQ(WriteBytes(QStringLiteral("/dev/null"), bytes), FileFault::None);
    EXPECT_EQ(TypeOf(QStringLiteral("/dev/null")), mode_t(S_IFCHR));
    // No hidden copies named after either device are left in /dev.
    EXPECT_TRUE(QDir(QStringLiteral("/dev"))
                    .entryList(QStringList { QStringLiteral(".full.*"), QStringLiteral(".null.*") },
                        QDir::Files | QDir::Hidden)
                    .isEmpty());

    // A device or FIFO as input is refused at once.
    QFile input;
    EXPECT_EQ(OpenRegularFile(input, QStringLiteral("/dev/zero")), FileFault::NotRegular);
    EXPECT_EQ(OpenRegularFile(input, dirPath()), FileFault::NotRegular);
    EXPECT_EQ(OpenRegularFile(input, path("missing")), FileFault::NotFound);
}

TEST_F(AtomicFileTest, FifoIsWrittenWhenReadAndRefusedWhenNot)
{
    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // Nobody reads: refused without waiting.
    EXPECT_EQ(WriteBytes(fifo, "lost"), FileFault::NoReader);
    QFile input;
    EXPECT_EQ(OpenRegularFile(input, fifo), FileFault::NotRegular);

    // Somebody reads: the content goes through, the FIFO stays.
    const QByteArray bytes = Content(200 * 1024);
    QByteArray received;
    // Opening a FIFO for reading blocks until a writer opens it, and readAll returns once the
    // writer closes.
    std::thread reader([&] {
        QFile file(fifo);
        if (file.open(QIODevice::ReadOnly))
            received = file.readAll();
    });
    FileFault fault = FileFault::NoReader;
    // The reader opens its end a moment later.
    for (int attempt = 0; attempt < 500 && fault == FileFault::NoReader; ++attempt) {
        fault = WriteBytes(fifo, bytes);
        if (fault == FileFault::NoReader)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    EXPECT_EQ(fault, FileFault::None);
    EXPECT_EQ(received, bytes);
    EXPECT_EQ(TypeOf(fifo), mode_t(S_IFIFO));
    EXPECT_EQ(
        QDir(dirPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("pipe") });
}

TEST_F(AtomicFileTest, WriterFailureLeavesNothingBehind)
{
    const QString file = path("out.bin");
    ASSERT_TRUE(WriteAll(file, "old"));
    // write returns the count written, so the callback returns false after writing part of the
    // content, which becomes Incomplete.
    EXPECT_EQ(AtomicFile::Write(file, [](QIODevice &device) { return device.write("part") < 0; }),
        FileFault::Incomplete);
    EXPECT_EQ(ReadAll(file), QByteArray("old"));
    // A completeness check that fails keeps the old file too.
    AtomicFile atomic(file);
    ASSERT_TRUE(atomic.open());
    atomic.device().write("new");
    // The check refuses, so commit keeps the old file and records Incomplete.
    EXPECT_FALSE(atomic.commit([](const QString &) { return false; }));
    EXPECT_EQ(atomic.fault(), FileFault::Incomplete);
    EXPECT_EQ(ReadAll(file), QByteArray("old"));
    EXPECT_EQ(
        QDir(dirPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("out.bin") });
}

} // namespace
