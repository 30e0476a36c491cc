/*
 * Implements a small compound file built from fixed-size sectors. Sector 0 is the header, a chain
 * of 16-bit links starting at sector 1 maps each sector to its successor, and the root directory
 * is chained from sector 2. Opening formats an empty stream or validates an existing one, then
 * loads the whole link table into memory. Subfile and folder data are written as sector chains as
 * they change, while the link table, root directory and header reach the stream only in Close.
 * Open folders are reference counted in m_openFolders, and a failure inside a guarded operation
 * makes Close skip its write-back.
 */
#include "io/KVCompoundFile.h"

#include "core/stream/RawStream.h"
#include "io/CompoundFileError.h"
#include "io/OleDate.h"
#include "platform/Cp1252.h"

#include <QFile>
#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Header fields (sector 0).
constexpr int kMagicLength = 16;
constexpr int kSectorSizeOffset = 16;
constexpr int kLinkSectorCountOffset = 20;
// These sizes are little-endian 32-bit integers at the given byte offsets of the header.
constexpr int kRootSizeOffset = 24;

constexpr int kLinkTableStart = 1;
constexpr int kRootStart = 2;
// Sectors 0..2 belong to the container itself and are never handed out.
constexpr int kFirstDataSector = 3;
// 16-bit links address at most this many link-table sectors.
constexpr int kMaxLinkTableSectors = 65536 / TKVCompoundFile::LinksPerSector;
// Filler of the unused tail of a chain's last sector.
constexpr char kPadding = char(0xCC);

qint32 headerInt(const QByteArray &header, int offset)
{
    return qFromLittleEndian<qint32>(header.constData() + offset);
}

void setHeaderInt(QByteArray &header, int offset, qint32 value)
{
    qToLittleEndian(value, header.data() + offset);
}

double now()
{
    // Entry times are kept as OLE date values.
    return toOleDate(QDateTime::currentDateTime());
}

void checkName(const QString &name)
{
    // A name must fit in 255 characters and be encodable in Windows-1252; any other name is
    // refused before an entry is created.
    if (name.size() > 255 || !Cp1252::canEncode(name))
        throw CompoundFileError::NameNotStorable(name);
}

} // namespace

TKVCompoundFile::TKVCompoundFile(const QString &fileName, OpenMode mode)
    : m_file(std::make_unique<QFile>(fileName))
{
    // Create truncates an existing file; otherwise the file must already exist.
    const QIODevice::OpenMode flags = mode == OpenMode::Create
        ? QIODevice::ReadWrite | QIODevice::Truncate
        : QIODevice::ReadWrite | QIODevice::ExistingOnly;
    if (!m_file->open(flags))
        throw CompoundFileError::CannotOpen(fileName, m_file->errorString());
    // m_stream points into m_file, which this object owns; the device constructor leaves m_file
    // null.
    m_stream = m_file.get();
    Open();
}

TKVCompoundFile::TKVCompoundFile(QIODevice &device)
    : m_stream(&device)
{
    Open();
}

TKVCompoundFile::~TKVCompoundFile()
{
    // Runs Close if the caller did not; errors are swallowed, since a destructor must not throw.
    try {
        Close();
    } catch (...) {
        // The caches give up silently; the file keeps its previous state.
    }
}

template<typename Operation> decltype(auto) TKVCompoundFile::Guarded(Operation operation)
{
    try {
        // decltype(auto) keeps a reference result, which UpdateSubfile needs for the entry it
        // returns.
        return operation();
    } catch (...) {
        // Any failure marks the container as failed; Close then skips writing folders, root, link
        // table and header.
        m_failed = true;
        throw;
    }
}

void TKVCompoundFile::Open()
{
    m_fileSize = m_stream->size();
    // An empty stream becomes a fresh container; anything else must already be one.
    if (m_fileSize == 0)
        Format();
    else
        Validate();
}

void TKVCompoundFile::Format()
{
    m_header = QByteArray(SectorSize, '\0');
    std::memcpy(m_header.data(), Magic, kMagicLength);
    setHeaderInt(m_header, kSectorSizeOffset, SectorSize);
    // A new container starts with one link-table sector.
    setHeaderInt(m_header, kLinkSectorCountOffset, 1);
    WriteSector(0, m_header);

    // The first three links mark the header, the link table and the root as chain ends, so they
    // are never allocated.
    QByteArray links(SectorSize, char(0xFF));
    for (int sector = 0; sector < kFirstDataSector; ++sector)
        qToLittleEndian(EndOfChain, links.data() + 2 * sector);
    WriteSector(kLinkTableStart, links);
    // Reloading the table just written builds m_fat and m_fatSectors the same way as for an opened
    // file.
    LoadLinkTable();
    WriteSector(kRootStart, QByteArray(SectorSize, '\0'));
}

void TKVCompoundFile::Validate()
{
    // Requires at least the three fixed sectors and whole sectors only; for example, 1.5 sectors
    // or 2 sectors are refused.
    if (m_fileSize < 3 * SectorSize || m_fileSize % SectorSize != 0)
        throw CompoundFileError::WrongSize();
    m_header = ReadSector(0);
    if (std::memcmp(m_header.constData(), Magic, kMagicLength) != 0
        || headerInt(m_header, kSectorSizeOffset) != SectorSize
        || headerInt(m_header, kLinkSectorCountOffset) < 1)
        throw CompoundFileError::HeaderInvalid();
    LoadLinkTable();
}

void TKVCompoundFile::LoadLinkTable()
{
    m_fat.Clear();
    m_fat.SetSorted(false);
    m_fatSectors.Clear();
    m_fatSectors.SetSorted(false);
    int sector = kLinkTableStart;
    // Follows the link-table chain from sector 1, appending each sector's links to m_fat in chain
    // order, so m_fat[s] is the link of sector s.
    while (sector != EndOfChain) {
        // Refuses sectors beyond the file or the address range, a table sector seen twice (a
        // loop), and more table sectors than 16-bit links can address.
        if (sector >= MaxSectors || sector >= SectorsInFile() || IsLinkTableSector(sector)
            || m_fatSectors.Count() == kMaxLinkTableSectors)
            throw CompoundFileError::Damaged();
        m_fatSectors.Add(sector);
        const QByteArray links = ReadSector(sector);
        m_fat.SetCapacity(m_fat.Count() + LinksPerSector);
        for (int k = 0; k < LinksPerSector; ++k)
            m_fat.Add(qFromLittleEndian<quint16>(links.constData() + 2 * k));
        // The table read so far must already describe its own sector before that sector's link can
        // be followed.
        if (sector >= m_fat.Count())
            throw CompoundFileError::Damaged();
        sector = m_fat[sector];
        // A link back to the header or a free link inside the table's chain means damage;
        // EndOfChain ends the loop.
        if (sector == 0 || sector == FreeLink)
            throw CompoundFileError::Damaged();
    }
    // Allocation scans from the first data sector.
    m_firstMaybeFree = kFirstDataSector;
}

bool TKVCompoundFile::IsLinkTableSector(int sector) const
{
    for (qsizetype i = 0; i < m_fatSectors.Count(); ++i) {
        if (m_fatSectors[i] == sector)
            return true;
    }
    return false;
}

QByteArray TKVCompoundFile::ReadSector(int sector)
{
    const qint64 offset = qint64(sector) * SectorSize;
    // A sector past the known end counts as damage rather than as zeros.
    if (sector < 0 || offset + SectorSize > m_fileSize)
        throw CompoundFileError::Damaged();
    if (!m_stream->seek(offset))
        throw StreamError::truncated();
    return RawStream::readBytes(*m_stream, SectorSize);
}

void TKVCompoundFile::WriteSector(int sector, QByteArrayView data)
{
    Q_ASSERT(data.size() <= SectorSize);
    const qint64 offset = qint64(sector) * SectorSize;
    if (!m_stream->seek(offset))
        throw StreamError::writeFailed();
    RawStream::writeBytes(*m_stream, data);
    // Short data is padded to a whole sector, so the file size stays a multiple of the sector
    // size.
    if (data.size() < SectorSize)
        RawStream::writeBytes(*m_stream, QByteArray(SectorSize - data.size(), kPadding));
    // m_fileSize follows the highest sector written, so later reads of new sectors pass
    // ReadSector's bound.
    m_fileSize = std::max(m_fileSize, offset + SectorSize);
}

int TKVCompoundFile::AllocateSector()
{
    // Only sectors that the table describes and that are addressable are scanned.
    const qsizetype limit = std::min<qsizetype>(m_fat.Count(), MaxSectors);
    // m_firstMaybeFree is a lower bound with no free sector below it; FreeChain keeps this true by
    // lowering it.
    for (qsizetype i = std::max<qsizetype>(m_firstMaybeFree, kFirstDataSector); i < limit; ++i) {
        if (m_fat[i] == FreeLink) {
            // Every sector in use has been written, so the lowest free one
            // lies inside the file or right after it; anything else is a
            // damaged table that would grow the file by a hole.
            if (i > SectorsInFile())
                throw CompoundFileError::Damaged();
            m_fat.SetItem(i, EndOfChain);
            m_firstMaybeFree = i + 1;
            return int(i);
        }
    }
    // Nothing free below the table's end, so the table grows by one sector.
    m_firstMaybeFree = limit;
    AppendLinkTableSector();
    // The new table sector is the first one it describes, and the sector after it is handed out.
    // For example, with 512 links before the growth, the table takes sector 512 and 513 is
    // returned.
    const int sector = int(m_fat.Count()) - LinksPerSector + 1;
    m_fat.SetItem(sector, EndOfChain);
    m_firstMaybeFree = sector + 1;
    return sector;
}

void TKVCompoundFile::AppendLinkTableSector()
{
    // The first sector the table does not describe. In a sound file it is the
    // end of the file, because every described sector is in use; anything
    // beyond is an orphan left by an interrupted session and may be reused.
    const int sector = int(m_fat.Count());
    // Two sectors are needed, the table sector and the one handed out, and both must stay below
    // MaxSectors.
    if (sector + 1 >= MaxSectors)
        throw CompoundFileError::Full();
    if (sector > SectorsInFile())
        throw CompoundFileError::Damaged();
    WriteSector(sector, QByteArray(SectorSize, char(0xFF)));
    m_fat.SetCapacity(m_fat.Count() + LinksPerSector);
    for (int k = 0; k < LinksPerSector; ++k)
        m_fat.Add(FreeLink);
    // Links the previous last table sector to the new one and ends the table chain there.
    m_fat.SetItem(m_fatSectors.Last(), sector);
    m_fat.SetItem(sector, EndOfChain);
    m_fatSectors.Add(sector);
    // The header's count reaches the file only in Close.
    setHeaderInt(m_header, kLinkSectorCountOffset, headerInt(m_header, kLinkSectorCountOffset) + 1);
}

void TKVCompoundFile::CheckChainSector(int sector) const
{
    // A chain start must be a sector the table describes, not the header, not part of the table
    // and not free.
    if (sector < 1 || sector >= std::min<qsizetype>(m_fat.Count(), MaxSectors) || IsLinkTableSector(sector)
        || m_fat[sector] == FreeLink)
        throw CompoundFileError::Damaged();
}

int TKVCompoundFile::CheckedLink(int sector) const
{
    const int next = m_fat[sector];
    if (next == EndOfChain)
        return next;
    // Refuses the header and sectors outside the table as successors, so a damaged link cannot
    // send a walk off the table.
    if (next == 0 || next >= std::min<qsizetype>(m_fat.Count(), MaxSectors) || IsLinkTableSector(next)
        || m_fat[next] == FreeLink)
        throw CompoundFileError::Damaged();
    return next;
}

void TKVCompoundFile::FreeChain(int first, bool keepFirst)
{
    CheckChainSector(first);
    int sector = first;
    // Keeping the first sector lets a rewritten chain stay at the same start, which a directory
    // entry or the root at sector 2 points to.
    if (keepFirst) {
        sector = CheckedLink(first);
        m_fat.SetItem(first, EndOfChain);
        if (sector == EndOfChain)
            return;
    }
    // A loop comes back to a sector already freed, which checkedLink refuses;
    // only a loop back to a kept first sector needs its own test.
    for (;;) {
        const int next = CheckedLink(sector);
        m_fat.SetItem(sector, FreeLink);
        // Freed sectors lower the allocation scan start, so they are reused first.
        m_firstMaybeFree = std::min<qsizetype>(m_firstMaybeFree, sector);
        if (next == EndOfChain)
            return;
        if (keepFirst && next == first)
            throw CompoundFileError::Damaged();
        sector = next;
    }
}

void TKVCompoundFile::WriteChain(int first, const QByteArray &bytes)
{
    FreeChain(first, true);
    // The first sector is overwritten in place, and each further SectorSize slice goes into a
    // newly allocated sector linked from the previous one. For example, with 512-byte sectors,
    // 1300 bytes take 512, 512 and 276 bytes, the last padded.
    WriteSector(first, QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), SectorSize)));
    int previous = first;
    for (qsizetype offset = SectorSize; offset < bytes.size(); offset += SectorSize) {
        const int sector = AllocateSector();
        // The last sector of the chain keeps the EndOfChain link that AllocateSector gave it.
        m_fat.SetItem(previous, sector);
        WriteSector(sector,
            QByteArrayView(bytes).sliced(offset, std::min<qsizetype>(bytes.size() - offset, SectorSize)));
        previous = sector;
    }
}

QByteArray TKVCompoundFile::ReadChain(int first, qint64 size)
{
    // Bounding the size by the file size also bounds what reserve allocates below.
    if (size < 0 || size > m_fileSize)
        throw CompoundFileError::Damaged();
    if (size == 0)
        return {};
    CheckChainSector(first);
    QByteArray bytes;
    bytes.reserve(size);
    // visited catches a loop that CheckedLink alone would follow without end.
    std::vector<bool> visited(size_t(m_fat.Count()));
    int sector = first;
    for (;;) {
        if (visited[size_t(sector)])
            throw CompoundFileError::Damaged();
        visited[size_t(sector)] = true;
        const QByteArray data = ReadSector(sector);
        // The last sector adds only what the size still lacks; its padding is dropped.
        bytes.append(data.constData(), std::min<qint64>(size - bytes.size(), SectorSize));
        if (bytes.size() == size)
            return bytes;
        sector = CheckedLink(sector);
        // A chain shorter than the recorded size counts as damage.
        if (sector == EndOfChain)
            throw CompoundFileError::Damaged();
    }
}

QByteArray TKVCompoundFile::ReadEntry(const TaaCFDirEntry &entry)
{
    return Guarded([&] { return ReadChain(entry.FirstSector, entry.Size); });
}

TCFFolder *TKVCompoundFile::RootFolder()
{
    return Guarded([&] {
        if (!m_root) {
            // The root is read once and cached; a size of 0 in the header means an empty root.
            auto root = std::make_unique<TCFFolder>(QString(), nullptr);
            const qint32 size = headerInt(m_header, kRootSizeOffset);
            if (size != 0)
                root->LoadFromStream(ReadChain(kRootStart, size));
            m_root = std::move(root);
        }
        return m_root.get();
    });
}

bool TKVCompoundFile::IsOpenFolder(const TCFFolder *folder) const
{
    if (folder && folder == m_root.get())
        return true;
    return std::any_of(m_openFolders.begin(), m_openFolders.end(),
        [folder](const auto &open) { return open.get() == folder; });
}

bool TKVCompoundFile::HasOpenChildren(const TCFFolder *folder) const
{
    return std::any_of(m_openFolders.begin(), m_openFolders.end(),
        [folder](const auto &open) { return open->Parent() == folder; });
}

TCFFolder *TKVCompoundFile::AddFolder(TCFFolder *parent, const QString &name)
{
    return Guarded([&] {
        // Only the root, or a folder this container opened and still holds, is accepted as a
        // parent.
        if (!IsOpenFolder(parent))
            throw CompoundFileError::InvalidHandle("AddFolder");
        checkName(name);
        std::unique_ptr<TCFFolder> folder;
        if (const TaaCFDirEntry *entry = parent->FindEntry(name, TaaCFDirEntry::FolderKind)) {
            // The same folder opened again, under any spelling of its name,
            // must share one directory, or the last one flushed would drop
            // the other's entries.
            for (const auto &open : m_openFolders) {
                if (open->Parent() == parent
                    && TCFFolder::Compare(
                           TaaCFDirEntry::FolderKind, open->Name(), TaaCFDirEntry::FolderKind, name)
                        == 0) {
                    open->AddRef();
                    parent->AddRef();
                    return open.get();
                }
            }
            // The folder takes the entry's stored name, not the spelling asked for.
            folder = std::make_unique<TCFFolder>(entry->Name, parent);
            if (entry->Size != 0)
                folder->LoadFromStream(ReadChain(entry->FirstSector, entry->Size));
        } else {
            folder = std::make_unique<TCFFolder>(name, parent);
            // A new folder is marked modified, so FlushFolder writes its entry even when the
            // folder stays empty.
            folder->SetModified(true);
            parent->AddEntry(name, TaaCFDirEntry::FolderKind);
        }
        // Each open takes a reference on the parent; CloseFolder releases it unless the parent is
        // the root.
        parent->AddRef();
        m_openFolders.push_back(std::move(folder));
        return m_openFolders.back().get();
    });
}

TaaCFDirEntry &TKVCompoundFile::UpdateSubfile(
    TCFFolder *folder, const QString &name, const QByteArray &content)
{
    return Guarded([&]() -> TaaCFDirEntry & {
        if (!IsOpenFolder(folder))
            throw CompoundFileError::InvalidHandle("UpdateSubfile");
        checkName(name);
        // Content larger than all addressable sectors is refused before any sector is touched.
        if (content.size() > qint64(MaxSectors) * SectorSize)
            throw CompoundFileError::Full();
        TaaCFDirEntry *entry = folder->FindEntry(name, TaaCFDirEntry::SubfileKind);
        if (!entry)
            entry = &folder->AddEntry(name, TaaCFDirEntry::SubfileKind);
        if (!content.isEmpty()) {
            // FirstSector 0 means no chain, since sector 0 is the header.
            if (entry->FirstSector == 0)
                entry->FirstSector = quint16(AllocateSector());
            WriteChain(entry->FirstSector, content);
        } else if (entry->FirstSector != 0) {
            FreeChain(entry->FirstSector, false);
            entry->FirstSector = 0;
        }
        entry->Size = qint32(content.size());
        entry->Time = now();
        // The folder's directory reaches the file only when the folder is flushed.
        folder->SetModified(true);
        return *entry;
    });
}

void TKVCompoundFile::FlushFolder(TCFFolder *folder)
{
    if (!folder->Modified())
        return;
    TCFFolder *parent = folder->Parent();
    TaaCFDirEntry *entry = parent->FindEntry(folder->Name(), TaaCFDirEntry::FolderKind);
    if (!entry)
        throw CompoundFileError::Damaged();
    // An empty folder keeps its entry, with size 0 and no chain.
    if (folder->EntryCount() == 0) {
        if (entry->FirstSector != 0)
            FreeChain(entry->FirstSector, false);
        entry->FirstSector = 0;
        entry->Size = 0;
    } else {
        const QByteArray directory = folder->SaveToStream();
        if (entry->FirstSector == 0)
            entry->FirstSector = quint16(AllocateSector());
        WriteChain(entry->FirstSector, directory);
        entry->Size = qint32(directory.size());
    }
    entry->Time = now();
    parent->SetModified(true);
    folder->SetModified(false);
}

void TKVCompoundFile::ReleaseFolder(TCFFolder *folder)
{
    // While other references remain, the folder stays open.
    if (!folder->Release())
        return;
    // Children keep a pointer to their parent; it lives until they are gone.
    if (HasOpenChildren(folder)) {
        // A folder with open children takes its reference back and stays in the list.
        folder->AddRef();
        return;
    }
    std::erase_if(m_openFolders, [folder](const auto &open) { return open.get() == folder; });
}

void TKVCompoundFile::CloseFolder(TCFFolder *folder)
{
    Guarded([&] {
        // A null, root or unknown folder is left alone.
        if (!folder || folder == m_root.get() || !IsOpenFolder(folder))
            return;
        TCFFolder *parent = folder->Parent();
        FlushFolder(folder);
        ReleaseFolder(folder);
        // The root is not released here; FlushRoot writes it in Close.
        if (parent != m_root.get()) {
            FlushFolder(parent);
            ReleaseFolder(parent);
        }
    });
}

void TKVCompoundFile::FlushRoot()
{
    if (!m_root || !m_root->Modified())
        return;
    const QByteArray directory = m_root->SaveToStream();
    // The root chain always starts at sector 2, and its size goes into the header.
    WriteChain(kRootStart, directory);
    setHeaderInt(m_header, kRootSizeOffset, qint32(directory.size()));
    m_root->SetModified(false);
}

void TKVCompoundFile::WriteLinkTable()
{
    // Table sector i is written from links i * LinksPerSector through (i + 1) * LinksPerSector - 1
    // of m_fat.
    QByteArray links(SectorSize, '\0');
    for (qsizetype i = 0; i < m_fatSectors.Count(); ++i) {
        for (int k = 0; k < LinksPerSector; ++k)
            qToLittleEndian(quint16(m_fat[i * LinksPerSector + k]), links.data() + 2 * k);
        WriteSector(m_fatSectors[i], links);
    }
}

void TKVCompoundFile::Close()
{
    if (m_closed)
        return;
    // Set first, so a second Close, including the destructor's, does nothing even if this one
    // throws.
    m_closed = true;
    // The guard clears the folders and closes the file on every path, also when writing fails.
    const auto closeFile = qScopeGuard([this] {
        m_openFolders.clear();
        if (m_file)
            m_file->close();
    });
    if (m_failed)
        return;
    Guarded([&] {
        // Goes from the back; the size test is needed because one CloseFolder can remove two
        // entries, the folder and its parent.
        for (qsizetype i = qsizetype(m_openFolders.size()) - 1; i >= 0; --i) {
            if (i < qsizetype(m_openFolders.size()))
                CloseFolder(m_openFolders[size_t(i)].get());
        }
        // Folders still referenced (opened more often than closed): children
        // come after their parents in the list, so flush from the back.
        for (auto it = m_openFolders.rbegin(); it != m_openFolders.rend(); ++it)
            FlushFolder(it->get());
        FlushRoot();
        // Folders come before the root so their entries reach the root directory, the link table
        // after all allocations, and the header last with the root size and table count.
        WriteLinkTable();
        WriteSector(0, m_header);
        if (m_file && !m_file->flush())
            throw StreamError::writeFailed();
    });
}

QStringList TKVCompoundFile::SplitPath(const QString &path)
{
    QString normal = path;
    // Colons are dropped and doubled backslashes collapsed; for example, x:\y and x\\y both split
    // into x and y.
    normal.remove(QLatin1Char(':'));
    normal.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return normal.split(QLatin1Char('\\'));
}

TCFFolder *TKVCompoundFile::FolderOfPath(const QStringList &parts)
{
    TCFFolder *folder = RootFolder();
    // Every part but the last is opened or created as a folder, and the last names the subfile;
    // folders opened here stay open until Close.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        folder = AddFolder(folder, parts[i]);
    return folder;
}

void TKVCompoundFile::PutSubfile(const QString &path, const QByteArray &content, const QDateTime &time)
{
    Guarded([&] {
        const QStringList parts = SplitPath(path);
        TaaCFDirEntry &entry = UpdateSubfile(FolderOfPath(parts), parts.last(), content);
        // The caller's time replaces the one that UpdateSubfile stamped.
        entry.Time = toOleDate(time);
    });
}

bool TKVCompoundFile::GetSubfile(const QString &path, QByteArray &content, QDateTime &time)
{
    return Guarded([&] {
        const QStringList parts = SplitPath(path);
        // Even a read goes through AddFolder, which creates missing folders that Close then
        // writes.
        const TCFFolder *folder = FolderOfPath(parts);
        const TaaCFDirEntry *entry = folder->FindEntry(parts.last(), TaaCFDirEntry::SubfileKind);
        if (!entry)
            return false;
        content = ReadChain(entry->FirstSector, entry->Size);
        time = fromOleDate(entry->Time);
        return true;
    });
}
