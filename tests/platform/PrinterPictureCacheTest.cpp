#include "platform/PrinterPictureCache.h"

#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QImage Square(int side, QRgb colour)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(PrinterPictureCache, RendersEachKeyOnceAndHandsOutTheSamePicture)
{
    PrinterPictureCache cache;
    int renders = 0;
    const auto render = [&] {
        ++renders;
        return Square(10, qRgb(1, 2, 3));
    };
    const QImage first = cache.picture("a", render);
    const QImage again = cache.picture("a", render);
    const QImage other = cache.picture("b", render);
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(cache.renderCount(), 2);
    // The PDF writer stores a picture once per cache key.
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    EXPECT_NE(first.cacheKey(), other.cacheKey());
    EXPECT_EQ(cache.count(), 2);
}

// The same box on another label may be a pixel wider or narrower on the
// device; a picture for it within NearPixels serves, one further off does not.
TEST(PrinterPictureCache, PicturesOfNearlyTheSameSizeServeEachOther)
{
    PrinterPictureCache cache;
    std::vector<QSize> rendered;
    const auto render = [&](QSize size) {
        rendered.push_back(size);
        return QImage(size, QImage::Format_RGB32);
    };
    const QImage first = cache.picture("fill", QSize(100, 50), render);
    const int near = PrinterPictureCache::NearPixels;
    EXPECT_EQ(cache.picture("fill", QSize(100 + near, 50 - near), render).cacheKey(), first.cacheKey());
    EXPECT_EQ(rendered.size(), 1u);
    cache.picture("fill", QSize(100 + near + 1, 50), render);
    cache.picture("other fill", QSize(100, 50), render);
    EXPECT_EQ(rendered, (std::vector<QSize> { { 100, 50 }, { 100 + near + 1, 50 }, { 100, 50 } }));
}

TEST(PrinterPictureCache, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed)
{
    const qint64 picture = Square(10, 0).sizeInBytes();
    PrinterPictureCache cache(nullptr, picture * 2);
    int renders = 0;
    const auto render = [&] {
        ++renders;
        return Square(10, qRgb(renders, 0, 0));
    };
    cache.picture("a", render);
    cache.picture("b", render);
    cache.picture("a", render); // "b" is now the least recently used
    cache.picture("c", render);
    EXPECT_EQ(cache.count(), 2);
    EXPECT_LE(cache.bytes(), picture * 2);
    EXPECT_EQ(renders, 3);
    cache.picture("a", render);
    EXPECT_EQ(renders, 3) << "the picture used last was dropped";
    cache.picture("b", render);
    EXPECT_EQ(renders, 4) << "the least recently used picture was kept";

    // A picture larger than the whole budget is handed out, not kept.
    const QImage large = cache.picture("large", [] { return Square(100, 0); });
    EXPECT_FALSE(large.isNull());
    EXPECT_EQ(cache.count(), 2);
    EXPECT_LE(cache.bytes(), picture * 2);

    // A picture that could not be made is not kept either.
    EXPECT_TRUE(cache.picture("null", [] { return QImage(); }).isNull());
    EXPECT_EQ(cache.count(), 2);
}

TEST(PrinterPictureCache, HoldsPinnedDataWhileItsEntryLives)
{
    PrinterPictureCache cache;
    QByteArray source(1000, 'x');
    const char *address = source.constData();
    cache.picture("picture at address", [] { return Square(4, 0); }, source);
    source.clear();
    source = QByteArray(1000, 'y');
    // The old bytes are still held by the entry, so new data of the same size
    // (which the allocator would put in the freed block) cannot take their
    // address while the key names it.
    EXPECT_NE(source.constData(), address);
}

TEST(PaperPictureSize, NeverFinerThanTheDeviceNorThanPaperNeeds)
{
    struct Case
    {
        QSize device;
        int dpiX, dpiY;
        QSize expected;
    };
    const Case cases[] = {
        { { 1200, 600 }, 1200, 1200, { 300, 150 } }, // a PDF page's 1200 dpi grid
        { { 1200, 600 }, 600, 300, { 600, 600 } }, // 600 x 300 dpi printer
        { { 500, 400 }, 300, 300, { 500, 400 } },
        { { 500, 400 }, 150, 72, { 500, 400 } }, // coarser devices keep their grid
        { { -1201, -10 }, 1200, 1200, { 301, 3 } }, // mirrored boxes; rounded up
        { { 0, 0 }, 1200, 1200, { 1, 1 } },
    };
    for (const Case &c : cases) {
        DeviceCaps caps;
        caps.logPixelsX = c.dpiX;
        caps.logPixelsY = c.dpiY;
        EXPECT_EQ(PaperPictureSize(c.device, caps), c.expected) << c.device.width() << " at " << c.dpiX;
    }
}

TEST(PrinterPictureCache, ServesTheCanvasesOnItsDeviceWhileItLives)
{
    QImage page(20, 20, QImage::Format_RGB32);
    QImage other(20, 20, QImage::Format_RGB32);
    TCanvas onPage(&page);
    TCanvas onOther(&other);
    EXPECT_EQ(PrinterPictureCache::of(onPage), nullptr);
    {
        PrinterPictureCache cache(&page);
        EXPECT_EQ(PrinterPictureCache::of(onPage), &cache);
        EXPECT_EQ(PrinterPictureCache::of(onOther), nullptr);
    }
    EXPECT_EQ(PrinterPictureCache::of(onPage), nullptr);
}
