// The thumbnail cache, the thumbnail list and their rendering: sizes and
// placement, the cache's time rule, the 500-picture limit and the worker
// that makes thumbnails off the user-interface thread.
#include "imaging/ThumbJpeg.h"
#include "imaging/ThumbList.h"
#include "imaging/ThumbLoader.h"
#include "imaging/ThumbManager.h"
#include "imaging/NZMetaFile.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"

#include "MemoryThumbStore.h"
#include "support/ImageProbe.h"
#include "support/TempDir.h"

#include <QBuffer>
#include <QDir>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>


namespace {

// An opaque single-colour picture; RGB32 keeps alpha out of the later colour comparisons.
QImage Solid(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// ASSERT inside a void helper only returns from the helper, so a failed save marks the test failed
// but lets the caller carry on.
void WritePicture(const QString &path, const QImage &image)
{
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// Compares colours per channel, ignoring alpha; a tolerance of 0 demands exact RGB.
bool Near(QColor a, QColor b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The sample directory is fixed at build time through RONDISC_SAMPLES_DIR; the tests that use it
// skip when a sample file is absent.
QString SamplePath(const char *relative)
{
    return QStringLiteral(RONDISC_SAMPLES_DIR "/metafiles/") + QString::fromLatin1(relative);
}

// Runs the event loop until |done| holds or |milliseconds| have passed.
template<typename Condition> bool WaitFor(Condition done, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        // Processing events in slices of at most 20 ms lets queued signals from other threads be
        // delivered while waiting. The false return on timeout lets callers ASSERT on the result.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void SetFileTime(const QString &path, const QDateTime &time)
{
    // The file must be open before its modification time can be set, hence the read-write open.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

TEST(ThumbFitting, ScalesToTheLargerRatioAndEnlargesSmallPictures)
{
    struct Case
    {
        QSize picture, box, expected;
    };
    // Each case gives the picture, the box and the expected fitted size; the scale comes from the
    // larger of the width and height ratios. For 800x600 in 80x80, max(800/80, 600/80) = 10,
    // giving 80x60. For 20x10 the ratio is 0.25, so the picture grows to 80x40, and 1x1 fills the
    // box.
    const Case cases[] = {
        { { 20, 10 }, { 80, 80 }, { 80, 40 } },
        { { 10, 20 }, { 80, 80 }, { 40, 80 } },
        { { 800, 600 }, { 80, 80 }, { 80, 60 } },
        { { 1, 1 }, { 80, 80 }, { 80, 80 } },
        { { 3000, 2 }, { 80, 80 }, { 80, 1 } }, // never below one pixel
        { { 199, 100 }, { 80, 80 }, { 80, 40 } }, // 100 / 2.4875 = 40.2 rounds down
        { { 0, 10 }, { 80, 80 }, { 80, 80 } }, // no size: the whole box
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitThumbSize(c.picture, c.box), c.expected) << c.picture.width() << "x" << c.picture.height();
}

// A 20x10 picture fits to 80x40 inside an 80x80 thumbnail, leaving (80 - 40) / 2 = 20 rows of
// white above and below it; that gives inked bounds (0, 20, 80, 40). The probes at y = 10 and y =
// 70 fall in those margins and must be exactly white.
TEST_F(TempDirTest, ThumbOfAWidePictureIsCentredVertically)
{
    WritePicture(path("wide.png"), Solid(20, 10, Qt::red));
    const QImage thumb = RenderThumbnail(path("wide.png"), 80);
    ASSERT_EQ(thumb.size(), QSize(80, 80));
    EXPECT_EQ(ImageProbe::inkedBounds(thumb), QRect(0, 20, 80, 40));
    EXPECT_TRUE(Near(thumb.pixelColor(40, 40), Qt::red));
    EXPECT_TRUE(Near(thumb.pixelColor(40, 10), Qt::white, 0));
    EXPECT_TRUE(Near(thumb.pixelColor(40, 70), Qt::white, 0));
}

// Demands pixel equality between the thumbnail and TNZMetaFile::Draw output for the same fitted
// size, drawn at (40, 40) on a blank 80x80 image. That ties metafile thumbnails to exactly what
// the player draws.
TEST(ThumbRendering, WindowsMetafilesComeFromTheMetafilePlayer)
{
    const QString wmf = SamplePath("wmf/ant.wmf");
    if (!QFile::exists(wmf))
        GTEST_SKIP() << "no sample metafiles at " << RONDISC_SAMPLES_DIR;
    const QImage thumb = RenderThumbnail(wmf, 80);
    ASSERT_EQ(thumb.size(), QSize(80, 80));

    // What the player draws when asked for the same box.
    TNZMetaFile metafile;
    metafile.LoadFromFile(wmf);
    const QSize fitted = FitThumbSize(QSize(metafile.Width(), metafile.Height()), QSize(80, 80));
    QImage player = ImageProbe::blank(80, 80);
    {
        // The canvas lives only in this block, so it no longer holds player when the images are
        // compared.
        TCanvas canvas(&player);
        metafile.Draw(canvas, 40, 40, fitted.width(), fitted.height(), 0);
    }
    EXPECT_EQ(thumb.convertToFormat(QImage::Format_RGB32), player.convertToFormat(QImage::Format_RGB32));

    // Fitted into the box: the drawing spans most of one side, centred.
    const QRect ink = ImageProbe::inkedBounds(thumb);
    // 64 of 80 pixels is 80 percent: the drawing must fill most of its longer side, with its
    // centre within 6 pixels of the thumbnail's centre.
    EXPECT_GE(std::max(ink.width(), ink.height()), 64);
    EXPECT_NEAR(ink.center().x(), 40, 6);
    EXPECT_NEAR(ink.center().y(), 40, 6);
}

// Only checks that some picture came out, one that differs from the placeholder cross and holds at
// least one inked pixel.
TEST(ThumbRendering, EnhancedMetafilesGiveAPictureNotThePlaceholder)
{
    const QString emf = SamplePath("emf/EA-test-file-001.emf");
    if (!QFile::exists(emf))
        GTEST_SKIP() << "no sample metafiles at " << RONDISC_SAMPLES_DIR;
    const QImage thumb = RenderThumbnail(emf, 80);
    ASSERT_FALSE(thumb.isNull());
    EXPECT_NE(thumb.convertToFormat(QImage::Format_RGB32), ThumbPlaceholder(80).convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(ImageProbe::inkedCount(thumb), 0);
}

// The file starts with the eight-byte PNG signature but no valid data follows, so rendering gives
// a null image. ThumbnailOf then returns and stores the placeholder cross. The second call reads
// it back without rendering, leaving one put in total.
TEST_F(TempDirTest, UnreadablePicturesGetTheCrossAndItIsCachedToo)
{
    QFile broken(path("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG\r\n\x1a\n this is not a picture");
    broken.close();
    EXPECT_TRUE(RenderThumbnail(path("broken.png"), 80).isNull());

    auto *store = new MemoryThumbStore;
    TThumbManager cache { std::unique_ptr<ThumbStore>(store) };
    const QDateTime time = QFileInfo(path("broken.png")).lastModified();
    bool rendered = false;
    const QImage first = ThumbnailOf(cache, path("broken.png"), time, &rendered);
    EXPECT_TRUE(rendered);
    const QImage cross = ThumbPlaceholder(80);
    EXPECT_EQ(first, cross);
    // The cross reaches all four corners and meets at the centre, while (40, 20) lies off both
    // diagonals and stays white.
    for (const QPoint corner : { QPoint(0, 0), QPoint(79, 79), QPoint(40, 40), QPoint(0, 79), QPoint(79, 0) })
        EXPECT_TRUE(Near(cross.pixelColor(corner), Qt::black, 0)) << corner.x() << "," << corner.y();
    EXPECT_TRUE(Near(cross.pixelColor(40, 20), Qt::white, 0));

    const QImage second = ThumbnailOf(cache, path("broken.png"), time, &rendered);
    EXPECT_FALSE(rendered);
    EXPECT_EQ(store->puts, 1);
    // The copy read back from the store is only required to be near black at its centre, within
    // 60, not equal to the cross.
    EXPECT_TRUE(Near(second.pixelColor(40, 40), Qt::black, 60));
}

TEST(ThumbCache, ATimeMustMatchToTheMillisecondUnlessNoneIsAsked)
{
    auto *store = new MemoryThumbStore;
    TThumbManager cache { std::unique_ptr<ThumbStore>(store) };
    const QString picture = QStringLiteral("/pictures/Red.png");
    // The stamp carries milliseconds, so a time just one millisecond off can be shown to miss; a
    // null QDateTime skips the time check altogether.
    const QDateTime stamp = QDateTime(QDate(2024, 5, 17), QTime(13, 14, 15, 123));
    cache.WriteThumb(picture, Solid(80, 80, Qt::red), stamp);

    struct Case
    {
        const char *what;
        QString path;
        QDateTime time;
        bool hit;
    };
    const Case cases[] = {
        { "same time", picture, stamp, true },
        { "no time asked", picture, QDateTime(), true },
        { "one millisecond later", picture, stamp.addMSecs(1), false },
        { "a day earlier", picture, stamp.addDays(-1), false },
        { "another file", QStringLiteral("/pictures/Blue.png"), stamp, false },
        // The store ignores case; the file system does not.
        { "same name in another case", QStringLiteral("/pictures/red.png"), stamp, false },
    };
    for (const Case &c : cases) {
        QImage thumb;
        EXPECT_EQ(cache.ReadThumb(c.path, thumb, c.time), c.hit) << c.what;
        // Only on a hit is the output image checked, for its 80x80 size and for red within 8.
        if (c.hit) {
            ASSERT_EQ(thumb.size(), QSize(80, 80)) << c.what;
            EXPECT_TRUE(Near(thumb.pixelColor(40, 40), Qt::red, 8)) << c.what;
        }
    }
}

// EntryName keeps an ordinary ASCII path as it is. A 300-character path, or one with Greek
// letters, becomes a name of at most 255 characters starting with '#', and that name changes when
// one more character is appended.
TEST(ThumbCache, NamesTheStoreCannotHoldAreStoredUnderADigest)
{
    const QString plain = QStringLiteral("/home/anna/Bilder/Sommer.jpg");
    const QString longPath = QStringLiteral("/p/") + QString(300, QLatin1Char('a')) + QStringLiteral(".png");
    const QString greek = QStringLiteral("/home/anna/\u03b1\u03b2\u03b3.png");
    EXPECT_EQ(TThumbManager::EntryName(plain), plain);
    for (const QString &path : { longPath, greek }) {
        const QString name = TThumbManager::EntryName(path);
        EXPECT_LE(name.size(), 255);
        EXPECT_TRUE(name.startsWith(QLatin1Char('#')));
        EXPECT_NE(name, TThumbManager::EntryName(path + QLatin1Char('x')));
    }

    auto *store = new MemoryThumbStore;
    TThumbManager cache { std::unique_ptr<ThumbStore>(store) };
    // Write and read both go through the same digest name, so the entry is found again.
    cache.WriteThumb(greek, Solid(80, 80, Qt::blue), QDateTime());
    QImage thumb;
    EXPECT_TRUE(cache.ReadThumb(greek, thumb, QDateTime()));
}

TEST(ThumbCache, DamagedEntriesAreMissesAndAStorelessCacheKeepsNothing)
{
    auto *store = new MemoryThumbStore;
    TThumbManager cache { std::unique_ptr<ThumbStore>(store) };
    const QString picture = QStringLiteral("/p/a.png");
    cache.WriteThumb(picture, Solid(80, 80, Qt::green), QDateTime());
    // A reference into the store's first entry lets the test rewrite the stored bytes in place
    // between reads.
    QByteArray &bytes = store->entries.begin()->second.first;
    const QByteArray whole = bytes;
    for (const qsizetype cut : { qsizetype(0), qsizetype(2), qsizetype(20), whole.size() / 2 }) {
        bytes = whole.left(cut);
        QImage thumb;
        // A cut-short JPEG may still decode (grey below the cut), but never crashes.
        cache.ReadThumb(picture, thumb, QDateTime());
    }
    // 200 bytes of 'x' have no JPEG start marker, so this read must miss.
    bytes = QByteArray(200, 'x');
    QImage thumb;
    EXPECT_FALSE(cache.ReadThumb(picture, thumb, QDateTime()));

    // A manager built without a store keeps nothing, so the read straight after the write misses.
    TThumbManager keepsNothing;
    keepsNothing.WriteThumb(picture, Solid(80, 80, Qt::green), QDateTime());
    EXPECT_FALSE(keepsNothing.ReadThumb(picture, thumb, QDateTime()));
}

// The encoded thumbnail must start with the JPEG start-of-image marker FF D8. It must carry the
// path in its comment with non-ASCII letters intact, and decode back to colours within 12 per
// channel.
TEST(ThumbJpegFiles, KeepTheirCommentAndCloseColoursAndRefuseHugePictures)
{
    QImage picture = Solid(80, 40, Qt::white);
    {
        QPainter painter(&picture);
        painter.fillRect(0, 0, 40, 40, QColor(200, 30, 30));
    }
    const QString comment = QStringLiteral("/home/jörg/Ä.png");
    const QByteArray jpeg = EncodeThumbJpeg(picture, 75, comment);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    const ThumbJpeg decoded = DecodeThumbJpeg(jpeg);
    ASSERT_EQ(decoded.image.size(), QSize(80, 40));
    EXPECT_EQ(decoded.comment, comment);
    EXPECT_TRUE(Near(decoded.image.pixelColor(10, 20), QColor(200, 30, 30), 12));
    EXPECT_TRUE(Near(decoded.image.pixelColor(70, 20), Qt::white, 12));
    // Qt's own reader agrees that it is a JPEG of that size.
    EXPECT_EQ(QImage::fromData(jpeg, "JPEG").size(), QSize(80, 40));

    // The second argument is a pixel limit: 80 * 40 - 1 = 3199 is one below the picture's 3200
    // pixels, so the decode is refused.
    EXPECT_TRUE(DecodeThumbJpeg(jpeg, 80 * 40 - 1).image.isNull());
    EXPECT_TRUE(DecodeThumbJpeg(QByteArray()).image.isNull());
    // A valid start marker and APP0 marker followed by garbage must still decode to a null image.
    EXPECT_TRUE(DecodeThumbJpeg(QByteArray("\xFF\xD8\xFF\xE0 garbage")).image.isNull());
    EXPECT_TRUE(EncodeThumbJpeg(QImage(), 75, {}).isEmpty());
}

TEST_F(TempDirTest, FolderListingSortsSkipsHiddenFilesAndStopsAt500)
{
    const QByteArray png = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        Solid(4, 4, Qt::blue).save(&buffer, "PNG");
        return bytes;
    }();
    auto write = [&](const QString &name) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
    };
    // 501 pictures in mixed case, listed in reverse of their sorted order.
    for (int i = 500; i >= 0; --i)
        write(QString::asprintf(i % 2 ? "Pic%03d.png" : "pic%03d.PNG", i));
    write(QStringLiteral(".hidden.png"));
    write(QStringLiteral("notes.txt"));
    write(QStringLiteral("anim.gif"));

    // Writing the names in descending order means the listing's own case-insensitive sort has to
    // put them in place. Found counts all 501 pictures, but Entries keeps only the first 500, so
    // pic500 is dropped. The hidden .png and notes.txt are never counted.
    const ThumbFolderListing listing = ListThumbFolder(dirPath(), false);
    EXPECT_EQ(listing.Found, 501);
    ASSERT_EQ(listing.Entries.size(), 500u);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(listing.Entries[size_t(i)].Name.toLower(), QString::asprintf("pic%03d.png", i));
    EXPECT_TRUE(listing.Entries.front().Time.isValid());

    // With GIFs allowed, anim.gif raises Found to 502 and sorts first, as 'a' comes before 'p'.
    const ThumbFolderListing withGif = ListThumbFolder(dirPath(), true);
    EXPECT_EQ(withGif.Found, 502);
    EXPECT_EQ(withGif.Entries.front().Name, QStringLiteral("anim.gif"));

    // Load reports the full count of 501 through OnTooMany, then keeps 500 cells in 500 / 10 = 50
    // strips and ends at progress 100.
    TThumbList list;
    int reported = 0;
    list.OnTooMany = [&](int found) { reported = found; };
    TThumbManager cache;
    list.Load(dirPath(), cache);
    EXPECT_EQ(reported, 501);
    EXPECT_EQ(list.Count(), 500);
    EXPECT_EQ(list.Strips().size(), 50u);
    EXPECT_EQ(list.Progress(), 100);
}

TEST_F(TempDirTest, GifPicturesAreListedOnlyWhenTheSettingSaysSo)
{
    TNZRegIniFile settings(path("settings.ini"));
    // The ini file is installed as the settings source, so GifPicturesListed reads it; writing 1
    // under the GIF key turns GIF listing on.
    const SettingsInstallation installed(settings);
    EXPECT_FALSE(GifPicturesListed());
    EXPECT_FALSE(ThumbSuffixes(false).contains(QStringLiteral("gif")));
    settings.WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("GIF"), 1);
    EXPECT_TRUE(GifPicturesListed());
    for (const char *suffix : { "png", "jpg", "bmp", "tif", "pcx", "wmf", "emf", "gif", "webp", "svg" })
        EXPECT_TRUE(ThumbSuffixes(true).contains(QString::fromLatin1(suffix))) << suffix;
}

// Writes thirteen solid pictures, p00 to p12, each 30 + i wide and 30 high (p12 is 42x30), so each
// has its own shape and colour. m_colors keeps the colours in file order for the checks.
class ThumbListFolder : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        const QColor colours[] = { Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta, Qt::black,
            Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkYellow, Qt::darkCyan, Qt::gray };
        for (int i = 0; i < 13; ++i) {
            m_colors.push_back(colours[i]);
            WritePicture(path(QString::asprintf("p%02d.png", i)), Solid(30 + i, 30, colours[i]));
        }
    }
    std::vector<QColor> m_colors;
};

TEST_F(ThumbListFolder, CellsHoldTheirPicturesInStripsOfTen)
{
    TThumbList list;
    auto *store = new MemoryThumbStore;
    TThumbManager cache { std::unique_ptr<ThumbStore>(store) };
    std::vector<int> progress;
    list.OnProgress = [&](int value) { progress.push_back(value); };
    list.Load(dirPath(), cache);
    ASSERT_EQ(list.Count(), 13);
    // Thirteen cells need ceil(13 / 10) = 2 strips, each ten cells of 80 by 80, hence 800x80.
    ASSERT_EQ(list.Strips().size(), 2u);
    EXPECT_EQ(list.Strips()[0].size(), QSize(800, 80));
    EXPECT_EQ(list.Path(3), dirPath() + QStringLiteral("/p03.png"));
    for (int i = 0; i < 13; ++i) {
        const QImage &thumb = list.Thumb(i);
        ASSERT_EQ(thumb.size(), QSize(80, 80));
        EXPECT_TRUE(Near(thumb.pixelColor(40, 40), m_colors[size_t(i)], 12)) << i;
    }
    // The strip's empty cells stay white.
    EXPECT_TRUE(Near(list.Strips()[1].pixelColor(5 * 80 + 40, 40), Qt::white, 0));
    EXPECT_EQ(progress.back(), 100);
    // 1 * 100 / 13 is 7.69, which becomes 8, not the truncated 7.
    EXPECT_EQ(progress.front(), 8); // MulDiv(1, 100, 13) rounds
    EXPECT_EQ(list.RenderedCount(), 13);
}

// StopRequested turns true after the fourth progress call, so cells 0 to 3 hold their pictures
// while cells 4 to 12 stay without ink; Count still reports all 13 entries.
TEST_F(ThumbListFolder, EscapeLeavesTheRemainingCellsBlank)
{
    TThumbList list;
    TThumbManager cache;
    int made = 0;
    list.OnProgress = [&](int) { ++made; };
    list.StopRequested = [&] { return made == 4; };
    list.Load(dirPath(), cache);
    EXPECT_EQ(list.Count(), 13);
    EXPECT_EQ(made, 4);
    EXPECT_TRUE(Near(list.Thumb(3).pixelColor(40, 40), m_colors[3], 12));
    EXPECT_EQ(ImageProbe::inkedCount(list.Thumb(4)), 0);
    EXPECT_EQ(ImageProbe::inkedCount(list.Thumb(12)), 0);
}

TEST_F(ThumbListFolder, TouchingAFileRebuildsOnlyItsThumbnail)
{
    TThumbList list;
    auto *store = new MemoryThumbStore;
    TThumbManager cache { std::unique_ptr<ThumbStore>(store) };
    // The first Load renders all 13 cells; the second finds each one in the store with a matching
    // time and renders none.
    list.Load(dirPath(), cache);
    EXPECT_EQ(list.RenderedCount(), 13);
    list.Load(dirPath(), cache);
    EXPECT_EQ(list.RenderedCount(), 0);
    EXPECT_TRUE(Near(list.Thumb(5).pixelColor(40, 40), m_colors[5], 12));
    // Each visit is one session of the store.
    EXPECT_EQ(store->sessionsBegun, 2);
    EXPECT_EQ(store->sessionsEnded, 2);

    // New content with a new time: the next visit reads this one file again.
    WritePicture(path("p05.png"), Solid(40, 40, QColor(255, 128, 0)));
    // Moving the time a minute ahead makes sure the stored time cannot match. Only p05 is rendered
    // again and put once more.
    SetFileTime(path("p05.png"), QFileInfo(path("p05.png")).lastModified().addSecs(60));
    const int putsBefore = store->puts;
    list.Load(dirPath(), cache);
    EXPECT_EQ(list.RenderedCount(), 1);
    EXPECT_EQ(store->puts, putsBefore + 1);
    EXPECT_TRUE(Near(list.Thumb(5).pixelColor(40, 40), QColor(255, 128, 0), 12));
}

TEST_F(ThumbListFolder, TheLoaderHandsBackEveryThumbnailInOrderFromAnotherThread)
{
    auto *store = new MemoryThumbStore;
    TThumbManager cache { std::unique_ptr<ThumbStore>(store) };
    ThumbLoader loader(cache);
    const ThumbFolderListing listing = ListThumbFolder(dirPath(), false);
    TThumbList list;
    list.Begin(dirPath(), listing);
    std::vector<ThumbJob> jobs;
    // Each job carries the cell index, path and time taken from the list that Begin filled from
    // the listing.
    for (int i = 0; i < list.Count(); ++i)
        jobs.push_back({ i, list.Path(i), list.Time(i) });

    std::vector<int> order;
    std::vector<Qt::HANDLE> threads;
    // The loader is the context object, so results emitted on the worker thread are delivered on
    // this thread, where they are recorded and placed in the list.
    QObject::connect(&loader, &ThumbLoader::ThumbReady, &loader, [&](int, int index, const QImage &thumb) {
        order.push_back(index);
        threads.push_back(QThread::currentThreadId());
        list.SetThumb(index, thumb);
    });
    std::vector<int> finished;
    QObject::connect(&loader, &ThumbLoader::Finished, &loader, [&](int r) { finished.push_back(r); });
    // Start returns a request number that Finished and ThumbReady carry, so each result can be
    // matched to its request.
    const int request = loader.Start(jobs);
    // WaitFor pumps the event loop; queued results reach this thread only while events are being
    // processed.
    ASSERT_TRUE(WaitFor([&] { return !finished.empty(); }));
    EXPECT_EQ(finished.front(), request);
    ASSERT_EQ(order.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(order[size_t(i)], i);
        // Results arrive on the thread that owns the loader, by queued signal.
        EXPECT_EQ(threads[size_t(i)], QThread::currentThreadId());
        EXPECT_TRUE(Near(list.Thumb(i).pixelColor(40, 40), m_colors[size_t(i)], 12)) << i;
    }
    EXPECT_EQ(loader.RenderedCount(), 13);
    // The whole request was one cache session, ended once the folder was done.
    ASSERT_TRUE(WaitFor([&] { return store->sessionsEnded == 1; }));
    EXPECT_EQ(store->sessionsBegun, 1);

    // A second request is served from the cache; a replaced one is told apart.
    std::vector<int> requests;
    // Adds a second handler next to the first, which keeps recording the order and placing
    // thumbnails.
    QObject::connect(
        &loader, &ThumbLoader::ThumbReady, &loader, [&](int r, int, const QImage &) { requests.push_back(r); });
    // Starting again at once replaces the stale request, and only the fresh request must deliver
    // all 13 thumbnails.
    const int stale = loader.Start(jobs);
    const int fresh = loader.Start(jobs);
    EXPECT_NE(stale, fresh);
    ASSERT_TRUE(WaitFor([&] { return finished.back() == fresh; }));
    EXPECT_EQ(loader.RenderedCount(), 13);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), fresh), 13);
    ASSERT_TRUE(WaitFor([&] { return store->sessionsEnded == store->sessionsBegun; }));
    // At most three sessions: one for the first request and at most one each for the stale and the
    // fresh request.
    EXPECT_LE(store->sessionsBegun, 3);

    // Stopping ends the session too.
    loader.Start(jobs);
    loader.Stop();
    ASSERT_TRUE(WaitFor([&] { return store->sessionsEnded == store->sessionsBegun; }));
}
