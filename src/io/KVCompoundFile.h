#pragma once

#include "io/CFFolder.h"
#include "io/aaIntList.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <memory>
#include <vector>

class QFile;
class QIODevice;

// Many named byte streams (subfiles) in nested folders inside one disk file,
// cut into 2048-byte sectors chained by a table of 16-bit links: sector 0 is
// the header, sector 1 starts the link table, sector 2 the root directory.
//
// Open it for one access and close it right after: data sectors are written
// at once, but the link table, directories and header reach the disk only in
// Close() (or the destructor), so an interrupted session leaves the previous
// state. After any error the container is considered failed and Close()
// writes no bookkeeping, keeping the file as it was before the session.
//
// Damaged containers (wrong size or magic, links that loop, point outside
// the file or into the link table) throw CompoundFileError; so do names that
// cannot be stored and a container that would need more than 65534 sectors.
class TKVCompoundFile
{
public:
    enum class OpenMode {
        OpenReadWrite, // the file must exist
        Create, // any file of that name is replaced
    };

    static constexpr int SectorSize = 2048;
    static constexpr int LinksPerSector = SectorSize / 2;
    static constexpr int MaxSectors = 65534; // sector numbers 0..65533
    static constexpr quint16 FreeLink = 0xFFFF;
    static constexpr quint16 EndOfChain = 0xFFFE;
    static constexpr char Magic[] = "KVCompoundFile10";

    TKVCompoundFile(const QString &fileName, OpenMode mode);
    // Works on a device opened for reading and writing, which the caller owns
    // and keeps alive; the fuzzers and tests use buffers.
    explicit TKVCompoundFile(QIODevice &device);
    // Closes as Close() does, swallowing errors: the caches never fail on it.
    ~TKVCompoundFile();

    TKVCompoundFile(const TKVCompoundFile &) = delete;
    TKVCompoundFile &operator=(const TKVCompoundFile &) = delete;

    // Closes every open folder from the last opened to the first, writes the
    // root directory, the link table and the header, and closes the file.
    void Close();

    TCFFolder *RootFolder();
    // Opens or creates the folder |name| below |parent| (the root or an open
    // folder). The result stays valid until it is closed or the container is.
    TCFFolder *AddFolder(TCFFolder *parent, const QString &name);
    // Creates or replaces the subfile |name| of |folder|; its time is now.
    // The reference stays valid until the folder gets another entry.
    TaaCFDirEntry &UpdateSubfile(TCFFolder *folder, const QString &name, const QByteArray &content);
    // Flushes and releases a folder; the root and unknown handles are ignored.
    void CloseFolder(TCFFolder *folder);
    // The bytes of an entry's stream.
    QByteArray ReadEntry(const TaaCFDirEntry &entry);

    // Stores |content| under a "\"-separated path, creating the folders on
    // the way, with |time| as the entry's time.
    void PutSubfile(const QString &path, const QByteArray &content, const QDateTime &time);
    // False when the path names no subfile; else |content| gets its bytes and
    // |time| its time. Missing folders along the path are created, empty.
    bool GetSubfile(const QString &path, QByteArray &content, QDateTime &time);

    // "C:\pics\x.jpg" -> C, pics, x.jpg: every ':' is dropped and each "\\"
    // pair becomes one "\" (one pass) before splitting; an empty part is a
    // folder with an empty name.
    static QStringList SplitPath(const QString &path);

    qint64 FileSize() const { return m_fileSize; }

private:
    void Open();
    void Format();
    void Validate();
    void LoadLinkTable();

    QByteArray ReadSector(int sector);
    void WriteSector(int sector, QByteArrayView data);
    int AllocateSector();
    void AppendLinkTableSector();
    void FreeChain(int first, bool keepFirst);
    void WriteChain(int first, const QByteArray &bytes);
    QByteArray ReadChain(int first, qint64 size);
    int CheckedLink(int sector) const;
    void CheckChainSector(int sector) const;
    bool IsLinkTableSector(int sector) const;
    qint64 SectorsInFile() const { return m_fileSize / SectorSize; }

    bool IsOpenFolder(const TCFFolder *folder) const;
    bool HasOpenChildren(const TCFFolder *folder) const;
    void ReleaseFolder(TCFFolder *folder);
    void FlushFolder(TCFFolder *folder);
    void FlushRoot();
    void WriteLinkTable();
    TCFFolder *FolderOfPath(const QStringList &parts);

    template<typename Operation> decltype(auto) Guarded(Operation operation);

    std::unique_ptr<QFile> m_file;
    QIODevice *m_stream = nullptr;
    qint64 m_fileSize = 0;
    TaaIntList m_fat;
    TaaIntList m_fatSectors;
    QByteArray m_header;
    std::vector<std::unique_ptr<TCFFolder>> m_openFolders;
    std::unique_ptr<TCFFolder> m_root;
    qsizetype m_firstMaybeFree = 0; // no free link lies below this index
    bool m_failed = false;
    bool m_closed = false;
};
