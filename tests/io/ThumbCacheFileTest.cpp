// The thumbnail cache on its compound file: entries survive a new process,
// damaged files are replaced without a word, and the folder of 500 pictures
// is read from the cache on the second visit.
#include "io/KVCompoundFile.h"
#include "io/ThumbCacheFile.h"

#include "imaging/ThumbList.h"
#include "imaging/ThumbManager.h"
#include "support/FuzzSeed.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// One colour fills the whole 80 × 80 image, so any pixel stands for the thumbnail.
QImage Solid(QColor colour)
{
    QImage image(80, 80, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// True only when an entry exists for this path and this exact file time and its centre pixel is
// still near pure red; the tolerances absorb JPEG error.
bool ReadsRed(TThumbManager &cache, const QString &path, const QDateTime &time)
{
    QImage thumb;
    if (!cache.ReadThumb(path, thumb, time))
        return false;
    const QColor pixel = thumb.pixelColor(40, 40);
    return pixel.red() > 230 && pixel.green() < 25 && pixel.blue() < 25;
}

class ThumbCacheFile : public TempDirTest
{
protected:
    // Every opened cache works on this one file in the temporary folder, so a new manager sees
    // what earlier ones wrote, as a later run of the program would.
    QString cacheFile() const { return path(QStringLiteral("KVTHUMB.DAT")); }
    std::unique_ptr<TThumbManager> openCache() const
    {
        return std::make_unique<TThumbManager>(std::make_unique<CompoundThumbStore>(cacheFile()));
    }
    const QDateTime m_time = QDateTime(QDate(2023, 11, 2), QTime(8, 30, 0, 250));
    const QString m_picture = QStringLiteral("/home/anna/Bilder/Rot.png");
};

TEST_F(ThumbCacheFile, EntriesLiveInTheRootUnderTheFullPathWithTheFileTime)
{
    openCache()->WriteThumb(m_picture, Solid(Qt::red), m_time);
    ASSERT_TRUE(QFile::exists(cacheFile()));

    // Another run of the program finds it.
    auto cache = openCache();
    EXPECT_TRUE(ReadsRed(*cache, m_picture, m_time));
    // A file time one second later counts as stale, so the read misses although the path matches.
    EXPECT_FALSE(ReadsRed(*cache, m_picture, m_time.addSecs(1)));

    // Opening the container directly shows the layout: one subfile in the root, named by the full
    // picture path and holding JPEG bytes that start with the FF D8 marker.
    TKVCompoundFile file(cacheFile(), TKVCompoundFile::OpenMode::OpenReadWrite);
    TCFFolder *root = file.RootFolder();
    ASSERT_EQ(root->EntryCount(), 1);
    const TaaCFDirEntry &entry = root->Entry(0);
    EXPECT_EQ(entry.Name, m_picture);
    EXPECT_EQ(entry.Kind, TaaCFDirEntry::SubfileKind);
    const QByteArray jpeg = file.ReadEntry(entry);
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    EXPECT_EQ(QImage::fromData(jpeg, "JPEG").size(), QSize(80, 80));
    file.Close();

    QFile written(cacheFile());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The valid file is kept as a seed for fuzzing the container reader.
    saveFuzzSeed(QStringLiteral("thumb_cache"), QStringLiteral("one-thumbnail"), written.readAll());
}

TEST_F(ThumbCacheFile, ADamagedFileIsReplacedSilently)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
    } damages[] = {
        { "random bytes", [] {
             QByteArray bytes(9000, '\0');
             QRandomGenerator generator(7);
             for (char &byte : bytes)
                 byte = char(generator.bounded(256));
             return bytes;
         }() },
        { "a header cut short", QByteArray(TKVCompoundFile::Magic) + QByteArray(100, '\0') },
        { "empty sectors", QByteArray(3 * TKVCompoundFile::SectorSize, '\0') },
    };
    for (const auto &damage : damages) {
        // A good cache whose end got lost, or something else under its name.
        QFile::remove(cacheFile());
        QFile file(cacheFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damage.bytes);
        file.close();

        auto cache = openCache();
        // Damage reads as a miss rather than as an error.
        EXPECT_FALSE(ReadsRed(*cache, m_picture, QDateTime())) << damage.what;
        cache->WriteThumb(m_picture, Solid(Qt::red), m_time);
        EXPECT_TRUE(ReadsRed(*cache, m_picture, m_time)) << damage.what;
        // A fresh manager reading the entry shows that the replacement reached the file.
        EXPECT_TRUE(ReadsRed(*openCache(), m_picture, m_time)) << damage.what;
    }

    // A cache that lost its tail: the damaged chains are found on reading.
    auto cache = openCache();
    for (int i = 0; i < 20; ++i)
        cache->WriteThumb(QStringLiteral("/p/%1.png").arg(i), Solid(Qt::red), m_time);
    QFile file(cacheFile());
    // Dropping the last sector leaves sector chains that point past the end of the file.
    ASSERT_TRUE(file.resize(file.size() - TKVCompoundFile::SectorSize));
    for (int i = 0; i < 20; ++i) {
        QImage thumb;
        // Results are not checked: these reads only have to get through the damaged chains.
        cache->ReadThumb(QStringLiteral("/p/%1.png").arg(i), thumb, m_time);
    }
    cache->WriteThumb(m_picture, Solid(Qt::red), m_time);
    EXPECT_TRUE(ReadsRed(*cache, m_picture, m_time));
}

TEST_F(ThumbCacheFile, AFolderOf500PicturesIsReadFromTheCacheOnTheSecondVisitOpeningTheFileOnce)
{
    const QString folder = path(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(picture.save(folder + QString::asprintf("/%03d.png", i)));

    // Each visit opens the container once and writes it at its end.
    const auto visit = [&](TThumbList &list, int &opens) {
        // The raw pointer lets the open count be read after loading; the manager owns the store
        // and destroys it when the lambda returns.
        auto *store = new CompoundThumbStore(cacheFile());
        TThumbManager cache { std::unique_ptr<ThumbStore>(store) };
        list.Load(folder, cache);
        opens = store->OpenCount();
    };
    TThumbList list;
    int opens = 0;
    visit(list, opens);
    // With no cache every picture is rendered, yet the container is opened once for all 500.
    EXPECT_EQ(list.RenderedCount(), 500);
    EXPECT_EQ(opens, 1);
    TThumbList again;
    visit(again, opens);
    // Unchanged file times let the second visit take every thumbnail from the cache.
    EXPECT_EQ(again.RenderedCount(), 0);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(again.Count(), 500);
    // Scaled to 80 × 53, the picture leaves about (80 − 53) / 2 = 13 white rows above it, so row
    // 40 is red and row 5 is white.
    const QColor middle = again.Thumb(499).pixelColor(40, 40);
    EXPECT_GT(middle.red(), 230);
    // 60 x 40 becomes 80 x 53, centred: white above it.
    EXPECT_GT(again.Thumb(499).pixelColor(40, 5).green(), 245);

    // A touched picture is read again, and only that one.
    QFile touched(folder + QStringLiteral("/123.png"));
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // A modification time a minute ahead no longer matches the cached time.
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    TThumbList third;
    visit(third, opens);
    EXPECT_EQ(third.RenderedCount(), 1);
    TThumbList fourth;
    visit(fourth, opens);
    // The third visit stored the new thumbnail, so the fourth renders none.
    EXPECT_EQ(fourth.RenderedCount(), 0);
}

TEST_F(ThumbCacheFile, ASessionOnADamagedFileStartsAnewAndKeepsWhatItWrote)
{
    QFile file(cacheFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The magic followed by filler bytes makes the file look like a container until its contents
    // are read.
    file.write(QByteArray(TKVCompoundFile::Magic) + QByteArray(5000, '\x17'));
    file.close();

    auto *store = new CompoundThumbStore(cacheFile());
    TThumbManager cache { std::unique_ptr<ThumbStore>(store) };
    {
        // Reads and writes inside the session share one opening of the file.
        const TThumbManager::Session visit(cache);
        for (int i = 0; i < 30; ++i) {
            QImage thumb;
            EXPECT_FALSE(cache.ReadThumb(QStringLiteral("/p/%1.png").arg(i), thumb, m_time));
            cache.WriteThumb(QStringLiteral("/p/%1.png").arg(i), Solid(Qt::red), m_time);
            EXPECT_TRUE(ReadsRed(cache, QStringLiteral("/p/%1.png").arg(i), m_time));
        }
        // Nested sessions share the open file.
        const TThumbManager::Session inner(cache);
        EXPECT_TRUE(ReadsRed(cache, QStringLiteral("/p/0.png"), m_time));
    }
    // The damaged file is tried once, then replaced once.
    EXPECT_EQ(store->OpenCount(), 2);
    // A separate manager confirms that every entry written in the session is on disk.
    auto reopened = openCache();
    for (int i = 0; i < 30; ++i)
        EXPECT_TRUE(ReadsRed(*reopened, QStringLiteral("/p/%1.png").arg(i), m_time)) << i;
}

TEST(ThumbCacheStore, CacheFileLivesInTheDataFolder)
{
    // Only the tail is checked because the data folder in front of it depends on the platform and
    // user.
    EXPECT_TRUE(ThumbCacheFileName().endsWith(QStringLiteral("/Korvalind/Rondisc/KVTHUMB.DAT")));
}

} // namespace
