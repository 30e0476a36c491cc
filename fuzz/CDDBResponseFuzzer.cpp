// Feeds arbitrary bytes to the CDDB response reader and the entry parser, and
// opens them as a FreeDB cache file and reads an entry from it. Nothing may
// crash, hang or allocate without bound; the cache swallows every error.
#include "disc/CDDBConnect.h"
#include "disc/CDDBEntry.h"
#include "io/FreeDBCacheFile.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const CDDBResponse response = CDDBResponse::FromBody(bytes);
    TCDDBEntry entry;
    entry.Parse(response.Lines, QStringLiteral("1502EC03"));
    for (int i = 0; i < entry.TitleCount(); ++i)
        (void)entry.TrackTitle(i);

    QByteArray storage = bytes;
    QBuffer buffer(&storage);
    buffer.open(QIODevice::ReadWrite);
    TFreeDBCacheFile cache(buffer);
    QStringList lines;
    if (cache.ReadEntry(QStringLiteral("1502EC03"), lines))
        entry.Parse(lines, QStringLiteral("1502EC03"));
    cache.WriteEntry(QStringLiteral("0A0B0C01"), response.Lines.mid(0, 64));
    return 0;
}
