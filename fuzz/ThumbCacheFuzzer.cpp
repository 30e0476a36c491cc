// Takes arbitrary bytes as the thumbnail cache file: looks thumbnails up,
// decodes every entry's JPEG, writes one more and reads it back. A damaged
// cache is a miss or is replaced; nothing may crash, hang or leak.
#include "imaging/ThumbJpeg.h"
#include "imaging/ThumbManager.h"
#include "io/KVCompoundFile.h"
#include "io/ThumbCacheFile.h"

#include <QBuffer>

namespace {

constexpr int kMaxEntries = 64;

void DecodeEveryEntry(QBuffer &buffer)
{
    try {
        TKVCompoundFile container(buffer);
        TCFFolder *root = container.RootFolder();
        for (qsizetype i = 0; i < root->EntryCount() && i < kMaxEntries; ++i) {
            const TaaCFDirEntry entry = root->Entry(i);
            if (entry.Kind == TaaCFDirEntry::SubfileKind)
                DecodeThumbJpeg(container.ReadEntry(entry));
        }
    } catch (...) {
        // A damaged container: the cache treats it as empty.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // The same bytes as a thumbnail on their own.
    DecodeThumbJpeg(input, 1 << 20);

    QByteArray storage = input;
    QBuffer buffer(&storage);
    buffer.open(QIODevice::ReadWrite);
    DecodeEveryEntry(buffer);

    TThumbManager cache(std::make_unique<CompoundThumbStore>(buffer));
    QImage thumb;
    cache.ReadThumb(QStringLiteral("/fuzz/a.png"), thumb, QDateTime());
    cache.ReadThumb(QStringLiteral("/fuzz/a.png"), thumb, QDateTime(QDate(2020, 1, 1), QTime(12, 0)));
    QImage picture(80, 80, QImage::Format_RGB888);
    picture.fill(Qt::red);
    cache.WriteThumb(QStringLiteral("/fuzz/b.png"), picture, QDateTime(QDate(2021, 2, 3), QTime(4, 5)));
    cache.ReadThumb(QStringLiteral("/fuzz/b.png"), thumb, QDateTime());
    return 0;
}
