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

QImage Solid(QColor colour)
{
    QImage image(80, 80, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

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
    EXPECT_FALSE(ReadsRed(*cache, m_picture, m_time.addSecs(1)));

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
        EXPECT_FALSE(ReadsRed(*cache, m_picture, QDateTime())) << damage.what;
        cache->WriteThumb(m_picture, Solid(Qt::red), m_time);
        EXPECT_TRUE(ReadsRed(*cache, m_picture, m_time)) << damage.what;
        EXPECT_TRUE(ReadsRed(*openCache(), m_picture, m_time)) << damage.what;
    }

    // A cache that lost its tail: the damaged chains are found on reading.
    auto cache = openCache();
    for (int i = 0; i < 20; ++i)
        cache->WriteThumb(QStringLiteral("/p/%1.png").arg(i), Solid(Qt::red), m_time);
    QFile file(cacheFile());
    ASSERT_TRUE(file.resize(file.size() - TKVCompoundFile::SectorSize));
    for (int i = 0; i < 20; ++i) {
        QImage thumb;
        cache->ReadThumb(QStringLiteral("/p/%1.png").arg(i), thumb, m_time);
    }
    cache->WriteThumb(m_picture, Solid(Qt::red), m_time);
    EXPECT_TRUE(ReadsRed(*cache, m_picture, m_time));
}

TEST_F(ThumbCacheFile, AFolderOf500PicturesIsReadFromTheCacheOnTheSecondVisit)
{
    const QString folder = path(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(picture.save(folder + QString::asprintf("/%03d.png", i)));

    auto cache = openCache();
    TThumbList list;
    list.Load(folder, *cache);
    EXPECT_EQ(list.RenderedCount(), 500);
    TThumbList again;
    again.Load(folder, *openCache());
    EXPECT_EQ(again.RenderedCount(), 0);
    EXPECT_EQ(again.Count(), 500);
    const QColor middle = again.Thumb(499).pixelColor(40, 40);
    EXPECT_GT(middle.red(), 230);
    // 60 x 40 becomes 80 x 53, centred: white above it.
    EXPECT_GT(again.Thumb(499).pixelColor(40, 5).green(), 245);
}

TEST(ThumbCacheStore, CacheFileLivesInTheDataFolder)
{
    EXPECT_TRUE(ThumbCacheFileName().endsWith(QStringLiteral("/Korvalind/Rondisc/KVTHUMB.DAT")));
}

} // namespace
