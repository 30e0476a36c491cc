// Opens arbitrary bytes as a compound file, walks its folders, reads every
// subfile, stores one more and reopens the result. Damaged containers must be
// refused with an exception; nothing may crash, hang or allocate without bound.
#include "core/stream/StreamError.h"
#include "io/KVCompoundFile.h"

#include <QBuffer>

namespace {

constexpr int kMaxDepth = 4;
constexpr int kMaxVisits = 256;

void walk(TKVCompoundFile &container, TCFFolder *folder, int depth, int &visits)
{
    for (qsizetype i = 0; i < folder->EntryCount() && visits < kMaxVisits; ++i, ++visits) {
        const TaaCFDirEntry entry = folder->Entry(i);
        if (entry.Kind == TaaCFDirEntry::FolderKind && depth < kMaxDepth) {
            TCFFolder *child = container.AddFolder(folder, entry.Name);
            walk(container, child, depth + 1, visits);
            container.CloseFolder(child);
        } else if (entry.Kind == TaaCFDirEntry::SubfileKind) {
            container.ReadEntry(entry);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray storage(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&storage);
    buffer.open(QIODevice::ReadWrite);
    try {
        {
            TKVCompoundFile container(buffer);
            int visits = 0;
            walk(container, container.RootFolder(), 0, visits);
            container.PutSubfile(
                QStringLiteral("C:\\fuzz\\new"), QByteArray(3000, 'f'), QDateTime::currentDateTime());
            container.Close();
        }
        TKVCompoundFile again(buffer);
        QByteArray content;
        QDateTime time;
        again.GetSubfile(QStringLiteral("C:\\fuzz\\new"), content, time);
        again.Close();
    } catch (const StreamError &) {
        // A defined refusal of a damaged container.
    }
    return 0;
}
