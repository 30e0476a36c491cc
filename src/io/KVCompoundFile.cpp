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
    return toOleDate(QDateTime::currentDateTime());
}

void checkName(const QString &name)
{
    if (name.size() > 255 || !Cp1252::canEncode(name))
        throw CompoundFileError::nameNotStorable(name);
}

} // namespace

TKVCompoundFile::TKVCompoundFile(const QString &fileName, OpenMode mode)
    : m_file(std::make_unique<QFile>(fileName))
{
    const QIODevice::OpenMode flags = mode == OpenMode::Create
        ? QIODevice::ReadWrite | QIODevice::Truncate
        : QIODevice::ReadWrite | QIODevice::ExistingOnly;
    if (!m_file->open(flags))
        throw CompoundFileError::cannotOpen(fileName, m_file->errorString());
    m_stream = m_file.get();
    open();
}

TKVCompoundFile::TKVCompoundFile(QIODevice &device)
    : m_stream(&device)
{
    open();
}

TKVCompoundFile::~TKVCompoundFile()
{
    try {
        Close();
    } catch (...) {
        // The caches give up silently; the file keeps its previous state.
    }
}

template<typename Operation> decltype(auto) TKVCompoundFile::guarded(Operation operation)
{
    try {
        return operation();
    } catch (...) {
        m_failed = true;
        throw;
    }
}

void TKVCompoundFile::open()
{
    m_fileSize = m_stream->size();
    if (m_fileSize == 0)
        format();
    else
        validate();
}

void TKVCompoundFile::format()
{
    m_header = QByteArray(SectorSize, '\0');
    std::memcpy(m_header.data(), Magic, kMagicLength);
    setHeaderInt(m_header, kSectorSizeOffset, SectorSize);
    setHeaderInt(m_header, kLinkSectorCountOffset, 1);
    writeSector(0, m_header);

    QByteArray links(SectorSize, char(0xFF));
    for (int sector = 0; sector < kFirstDataSector; ++sector)
        qToLittleEndian(EndOfChain, links.data() + 2 * sector);
    writeSector(kLinkTableStart, links);
    loadLinkTable();
    writeSector(kRootStart, QByteArray(SectorSize, '\0'));
}

void TKVCompoundFile::validate()
{
    if (m_fileSize < 3 * SectorSize || m_fileSize % SectorSize != 0)
        throw CompoundFileError::wrongSize();
    m_header = readSector(0);
    if (std::memcmp(m_header.constData(), Magic, kMagicLength) != 0
        || headerInt(m_header, kSectorSizeOffset) != SectorSize
        || headerInt(m_header, kLinkSectorCountOffset) < 1)
        throw CompoundFileError::headerInvalid();
    loadLinkTable();
}

void TKVCompoundFile::loadLinkTable()
{
    m_fat.Clear();
    m_fat.SetSorted(false);
    m_fatSectors.Clear();
    m_fatSectors.SetSorted(false);
    int sector = kLinkTableStart;
    while (sector != EndOfChain) {
        if (sector >= MaxSectors || sector >= sectorsInFile() || isLinkTableSector(sector)
            || m_fatSectors.Count() == kMaxLinkTableSectors)
            throw CompoundFileError::damaged();
        m_fatSectors.Add(sector);
        const QByteArray links = readSector(sector);
        m_fat.SetCapacity(m_fat.Count() + LinksPerSector);
        for (int k = 0; k < LinksPerSector; ++k)
            m_fat.Add(qFromLittleEndian<quint16>(links.constData() + 2 * k));
        if (sector >= m_fat.Count())
            throw CompoundFileError::damaged();
        sector = m_fat[sector];
        if (sector == 0 || sector == FreeLink)
            throw CompoundFileError::damaged();
    }
    m_firstMaybeFree = kFirstDataSector;
}

bool TKVCompoundFile::isLinkTableSector(int sector) const
{
    for (qsizetype i = 0; i < m_fatSectors.Count(); ++i) {
        if (m_fatSectors[i] == sector)
            return true;
    }
    return false;
}

QByteArray TKVCompoundFile::readSector(int sector)
{
    const qint64 offset = qint64(sector) * SectorSize;
    if (sector < 0 || offset + SectorSize > m_fileSize)
        throw CompoundFileError::damaged();
    if (!m_stream->seek(offset))
        throw StreamError::truncated();
    return RawStream::readBytes(*m_stream, SectorSize);
}

void TKVCompoundFile::writeSector(int sector, QByteArrayView data)
{
    Q_ASSERT(data.size() <= SectorSize);
    const qint64 offset = qint64(sector) * SectorSize;
    if (!m_stream->seek(offset))
        throw StreamError::writeFailed();
    RawStream::writeBytes(*m_stream, data);
    if (data.size() < SectorSize)
        RawStream::writeBytes(*m_stream, QByteArray(SectorSize - data.size(), kPadding));
    m_fileSize = std::max(m_fileSize, offset + SectorSize);
}

int TKVCompoundFile::allocateSector()
{
    const qsizetype limit = std::min<qsizetype>(m_fat.Count(), MaxSectors);
    for (qsizetype i = std::max<qsizetype>(m_firstMaybeFree, kFirstDataSector); i < limit; ++i) {
        if (m_fat[i] == FreeLink) {
            // Every sector in use has been written, so the lowest free one
            // lies inside the file or right after it; anything else is a
            // damaged table that would grow the file by a hole.
            if (i > sectorsInFile())
                throw CompoundFileError::damaged();
            m_fat.SetItem(i, EndOfChain);
            m_firstMaybeFree = i + 1;
            return int(i);
        }
    }
    m_firstMaybeFree = limit;
    appendLinkTableSector();
    const int sector = int(m_fat.Count()) - LinksPerSector + 1;
    m_fat.SetItem(sector, EndOfChain);
    m_firstMaybeFree = sector + 1;
    return sector;
}

void TKVCompoundFile::appendLinkTableSector()
{
    // The first sector the table does not describe. In a sound file it is the
    // end of the file, because every described sector is in use; anything
    // beyond is an orphan left by an interrupted session and may be reused.
    const int sector = int(m_fat.Count());
    if (sector + 1 >= MaxSectors)
        throw CompoundFileError::full();
    if (sector > sectorsInFile())
        throw CompoundFileError::damaged();
    writeSector(sector, QByteArray(SectorSize, char(0xFF)));
    m_fat.SetCapacity(m_fat.Count() + LinksPerSector);
    for (int k = 0; k < LinksPerSector; ++k)
        m_fat.Add(FreeLink);
    m_fat.SetItem(m_fatSectors.Last(), sector);
    m_fat.SetItem(sector, EndOfChain);
    m_fatSectors.Add(sector);
    setHeaderInt(m_header, kLinkSectorCountOffset, headerInt(m_header, kLinkSectorCountOffset) + 1);
}

void TKVCompoundFile::checkChainSector(int sector) const
{
    if (sector < 1 || sector >= std::min<qsizetype>(m_fat.Count(), MaxSectors) || isLinkTableSector(sector)
        || m_fat[sector] == FreeLink)
        throw CompoundFileError::damaged();
}

int TKVCompoundFile::checkedLink(int sector) const
{
    const int next = m_fat[sector];
    if (next == EndOfChain)
        return next;
    if (next == 0 || next >= std::min<qsizetype>(m_fat.Count(), MaxSectors) || isLinkTableSector(next)
        || m_fat[next] == FreeLink)
        throw CompoundFileError::damaged();
    return next;
}

void TKVCompoundFile::freeChain(int first, bool keepFirst)
{
    checkChainSector(first);
    int sector = first;
    if (keepFirst) {
        sector = checkedLink(first);
        m_fat.SetItem(first, EndOfChain);
        if (sector == EndOfChain)
            return;
    }
    // A loop comes back to a sector already freed, which checkedLink refuses;
    // only a loop back to a kept first sector needs its own test.
    for (;;) {
        const int next = checkedLink(sector);
        m_fat.SetItem(sector, FreeLink);
        m_firstMaybeFree = std::min<qsizetype>(m_firstMaybeFree, sector);
        if (next == EndOfChain)
            return;
        if (keepFirst && next == first)
            throw CompoundFileError::damaged();
        sector = next;
    }
}

void TKVCompoundFile::writeChain(int first, const QByteArray &bytes)
{
    freeChain(first, true);
    writeSector(first, QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), SectorSize)));
    int previous = first;
    for (qsizetype offset = SectorSize; offset < bytes.size(); offset += SectorSize) {
        const int sector = allocateSector();
        m_fat.SetItem(previous, sector);
        writeSector(sector,
            QByteArrayView(bytes).sliced(offset, std::min<qsizetype>(bytes.size() - offset, SectorSize)));
        previous = sector;
    }
}

QByteArray TKVCompoundFile::readChain(int first, qint64 size)
{
    if (size < 0 || size > m_fileSize)
        throw CompoundFileError::damaged();
    if (size == 0)
        return {};
    checkChainSector(first);
    QByteArray bytes;
    bytes.reserve(size);
    std::vector<bool> visited(size_t(m_fat.Count()));
    int sector = first;
    for (;;) {
        if (visited[size_t(sector)])
            throw CompoundFileError::damaged();
        visited[size_t(sector)] = true;
        const QByteArray data = readSector(sector);
        bytes.append(data.constData(), std::min<qint64>(size - bytes.size(), SectorSize));
        if (bytes.size() == size)
            return bytes;
        sector = checkedLink(sector);
        if (sector == EndOfChain)
            throw CompoundFileError::damaged();
    }
}

QByteArray TKVCompoundFile::ReadEntry(const TaaCFDirEntry &entry)
{
    return guarded([&] { return readChain(entry.FirstSector, entry.Size); });
}

TCFFolder *TKVCompoundFile::RootFolder()
{
    return guarded([&] {
        if (!m_root) {
            auto root = std::make_unique<TCFFolder>(QString(), nullptr);
            const qint32 size = headerInt(m_header, kRootSizeOffset);
            if (size != 0)
                root->LoadFromStream(readChain(kRootStart, size));
            m_root = std::move(root);
        }
        return m_root.get();
    });
}

bool TKVCompoundFile::isOpenFolder(const TCFFolder *folder) const
{
    if (folder && folder == m_root.get())
        return true;
    return std::any_of(m_openFolders.begin(), m_openFolders.end(),
        [folder](const auto &open) { return open.get() == folder; });
}

bool TKVCompoundFile::hasOpenChildren(const TCFFolder *folder) const
{
    return std::any_of(m_openFolders.begin(), m_openFolders.end(),
        [folder](const auto &open) { return open->Parent() == folder; });
}

TCFFolder *TKVCompoundFile::AddFolder(TCFFolder *parent, const QString &name)
{
    return guarded([&] {
        if (!isOpenFolder(parent))
            throw CompoundFileError::invalidHandle("AddFolder");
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
            folder = std::make_unique<TCFFolder>(entry->Name, parent);
            if (entry->Size != 0)
                folder->LoadFromStream(readChain(entry->FirstSector, entry->Size));
        } else {
            folder = std::make_unique<TCFFolder>(name, parent);
            folder->SetModified(true);
            parent->AddEntry(name, TaaCFDirEntry::FolderKind);
        }
        parent->AddRef();
        m_openFolders.push_back(std::move(folder));
        return m_openFolders.back().get();
    });
}

TaaCFDirEntry &TKVCompoundFile::UpdateSubfile(
    TCFFolder *folder, const QString &name, const QByteArray &content)
{
    return guarded([&]() -> TaaCFDirEntry & {
        if (!isOpenFolder(folder))
            throw CompoundFileError::invalidHandle("UpdateSubfile");
        checkName(name);
        if (content.size() > qint64(MaxSectors) * SectorSize)
            throw CompoundFileError::full();
        TaaCFDirEntry *entry = folder->FindEntry(name, TaaCFDirEntry::SubfileKind);
        if (!entry)
            entry = &folder->AddEntry(name, TaaCFDirEntry::SubfileKind);
        if (!content.isEmpty()) {
            if (entry->FirstSector == 0)
                entry->FirstSector = quint16(allocateSector());
            writeChain(entry->FirstSector, content);
        } else if (entry->FirstSector != 0) {
            freeChain(entry->FirstSector, false);
            entry->FirstSector = 0;
        }
        entry->Size = qint32(content.size());
        entry->Time = now();
        folder->SetModified(true);
        return *entry;
    });
}

void TKVCompoundFile::flushFolder(TCFFolder *folder)
{
    if (!folder->Modified())
        return;
    TCFFolder *parent = folder->Parent();
    TaaCFDirEntry *entry = parent->FindEntry(folder->Name(), TaaCFDirEntry::FolderKind);
    if (!entry)
        throw CompoundFileError::damaged();
    if (folder->EntryCount() == 0) {
        if (entry->FirstSector != 0)
            freeChain(entry->FirstSector, false);
        entry->FirstSector = 0;
        entry->Size = 0;
    } else {
        const QByteArray directory = folder->SaveToStream();
        if (entry->FirstSector == 0)
            entry->FirstSector = quint16(allocateSector());
        writeChain(entry->FirstSector, directory);
        entry->Size = qint32(directory.size());
    }
    entry->Time = now();
    parent->SetModified(true);
    folder->SetModified(false);
}

void TKVCompoundFile::releaseFolder(TCFFolder *folder)
{
    if (!folder->Release())
        return;
    // Children keep a pointer to their parent; it lives until they are gone.
    if (hasOpenChildren(folder)) {
        folder->AddRef();
        return;
    }
    std::erase_if(m_openFolders, [folder](const auto &open) { return open.get() == folder; });
}

void TKVCompoundFile::CloseFolder(TCFFolder *folder)
{
    guarded([&] {
        if (!folder || folder == m_root.get() || !isOpenFolder(folder))
            return;
        TCFFolder *parent = folder->Parent();
        flushFolder(folder);
        releaseFolder(folder);
        if (parent != m_root.get()) {
            flushFolder(parent);
            releaseFolder(parent);
        }
    });
}

void TKVCompoundFile::flushRoot()
{
    if (!m_root || !m_root->Modified())
        return;
    const QByteArray directory = m_root->SaveToStream();
    writeChain(kRootStart, directory);
    setHeaderInt(m_header, kRootSizeOffset, qint32(directory.size()));
    m_root->SetModified(false);
}

void TKVCompoundFile::writeLinkTable()
{
    QByteArray links(SectorSize, '\0');
    for (qsizetype i = 0; i < m_fatSectors.Count(); ++i) {
        for (int k = 0; k < LinksPerSector; ++k)
            qToLittleEndian(quint16(m_fat[i * LinksPerSector + k]), links.data() + 2 * k);
        writeSector(m_fatSectors[i], links);
    }
}

void TKVCompoundFile::Close()
{
    if (m_closed)
        return;
    m_closed = true;
    const auto closeFile = qScopeGuard([this] {
        m_openFolders.clear();
        if (m_file)
            m_file->close();
    });
    if (m_failed)
        return;
    guarded([&] {
        for (qsizetype i = qsizetype(m_openFolders.size()) - 1; i >= 0; --i) {
            if (i < qsizetype(m_openFolders.size()))
                CloseFolder(m_openFolders[size_t(i)].get());
        }
        // Folders still referenced (opened more often than closed): children
        // come after their parents in the list, so flush from the back.
        for (auto it = m_openFolders.rbegin(); it != m_openFolders.rend(); ++it)
            flushFolder(it->get());
        flushRoot();
        writeLinkTable();
        writeSector(0, m_header);
        if (m_file && !m_file->flush())
            throw StreamError::writeFailed();
    });
}

QStringList TKVCompoundFile::SplitPath(const QString &path)
{
    QString normal = path;
    normal.remove(QLatin1Char(':'));
    normal.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return normal.split(QLatin1Char('\\'));
}

TCFFolder *TKVCompoundFile::folderOfPath(const QStringList &parts)
{
    TCFFolder *folder = RootFolder();
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        folder = AddFolder(folder, parts[i]);
    return folder;
}

void TKVCompoundFile::PutSubfile(const QString &path, const QByteArray &content, const QDateTime &time)
{
    guarded([&] {
        const QStringList parts = SplitPath(path);
        TaaCFDirEntry &entry = UpdateSubfile(folderOfPath(parts), parts.last(), content);
        entry.Time = toOleDate(time);
    });
}

bool TKVCompoundFile::GetSubfile(const QString &path, QByteArray &content, QDateTime &time)
{
    return guarded([&] {
        const QStringList parts = SplitPath(path);
        const TCFFolder *folder = folderOfPath(parts);
        const TaaCFDirEntry *entry = folder->FindEntry(parts.last(), TaaCFDirEntry::SubfileKind);
        if (!entry)
            return false;
        content = readChain(entry->FirstSector, entry->Size);
        time = fromOleDate(entry->Time);
        return true;
    });
}
