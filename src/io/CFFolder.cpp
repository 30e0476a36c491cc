/*
 * Holds the directory entries of one compound-file folder, kept sorted by Compare: kind first,
 * then name without regard to case. AddEntry keeps that order by inserting at LowerBound, and
 * FindEntry relies on it for its binary search. LoadFromStream parses the little-endian directory,
 * rejects counts that cannot fit the remaining bytes, and re-sorts the entries. SaveToStream
 * writes the same layout back. The Time double is carried as its raw eight bytes both ways.
 */
#include "io/CFFolder.h"

#include "core/stream/RawStream.h"
#include "io/CompoundFileError.h"
#include "platform/Cp1252.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <bit>

namespace {

// Length byte, kind, first sector, size, time and reserved word.
constexpr qint64 kFixedEntryBytes = 1 + 1 + 2 + 4 + 8 + 4;

bool entryLess(const TaaCFDirEntry &a, const TaaCFDirEntry &b)
{
    return TCFFolder::Compare(a.Kind, a.Name, b.Kind, b.Name) < 0;
}

template<typename T> T readLittle(QIODevice &stream)
{
    char bytes[sizeof(T)];
    RawStream::readInto(stream, bytes, sizeof(T));
    return qFromLittleEndian<T>(bytes);
}

template<typename T> void appendLittle(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

TaaCFDirEntry readEntry(QIODevice &stream)
{
    TaaCFDirEntry entry;
    // The single length byte limits names to 0..255 bytes.
    const quint8 nameLength = readLittle<quint8>(stream);
    entry.Name = Cp1252::toUnicode(RawStream::readBytes(stream, nameLength));
    entry.Kind = readLittle<quint8>(stream);
    entry.FirstSector = readLittle<quint16>(stream);
    entry.Size = readLittle<qint32>(stream);
    // bit_cast keeps the exact bits of the stored double.
    entry.Time = std::bit_cast<double>(readLittle<quint64>(stream));
    entry.Reserved = readLittle<qint32>(stream);
    return entry;
}

} // namespace

TCFFolder::TCFFolder(QString name, TCFFolder *parent)
    : m_name(std::move(name))
    , m_parent(parent)
{ }

int TCFFolder::Compare(quint8 kindA, const QString &nameA, quint8 kindB, const QString &nameB)
{
    // Kind decides first, so folders (1) sort before subfiles (2).
    if (kindA != kindB)
        return kindA < kindB ? -1 : 1;
    return nameA.compare(nameB, Qt::CaseInsensitive);
}

std::vector<TaaCFDirEntry>::iterator TCFFolder::LowerBound(const QString &name, quint8 kind)
{
    // partition_point returns the first entry not less than the key, the leftmost of any equal
    // entries. AddEntry therefore inserts a new entry before existing equals.
    return std::partition_point(m_entries.begin(), m_entries.end(),
        [&](const TaaCFDirEntry &e) { return Compare(e.Kind, e.Name, kind, name) < 0; });
}

TaaCFDirEntry &TCFFolder::AddEntry(const QString &name, quint8 kind)
{
    TaaCFDirEntry entry;
    entry.Name = name;
    entry.Kind = kind;
    m_modified = true;
    return *m_entries.insert(LowerBound(name, kind), std::move(entry));
}

TaaCFDirEntry *TCFFolder::FindEntry(const QString &name, quint8 kind)
{
    const auto at = LowerBound(name, kind);
    // Equal under Compare means the same kind and names that match without regard to case.
    if (at == m_entries.end() || Compare(at->Kind, at->Name, kind, name) != 0)
        return nullptr;
    return &*at;
}

const TaaCFDirEntry *TCFFolder::FindEntry(const QString &name, quint8 kind) const
{
    return const_cast<TCFFolder *>(this)->FindEntry(name, kind);
}

void TCFFolder::Clear()
{
    m_entries.clear();
}

void TCFFolder::LoadFromStream(const QByteArray &directory)
{
    QBuffer stream;
    stream.setData(directory);
    stream.open(QIODevice::ReadOnly);
    const qint32 count = readLittle<qint32>(stream);
    // Each entry needs at least 20 fixed bytes plus its name, so 100 remaining bytes allow at most
    // 5 entries. This rejects impossible counts before reserve allocates.
    if (count < 0 || count > RawStream::remaining(stream) / kFixedEntryBytes)
        throw CompoundFileError::Damaged();
    std::vector<TaaCFDirEntry> entries;
    entries.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i)
        entries.push_back(readEntry(stream));
    // A stable sort keeps the written order among entries with equal keys, so FindEntry finds the
    // first one written.
    std::stable_sort(entries.begin(), entries.end(), entryLess);
    m_entries = std::move(entries);
}

QByteArray TCFFolder::SaveToStream() const
{
    QByteArray out;
    appendLittle<qint32>(out, qint32(m_entries.size()));
    for (const TaaCFDirEntry &entry : m_entries) {
        // The name is cut to 255 bytes so its length fits the single length byte.
        const QByteArray name = Cp1252::fromUnicode(entry.Name).left(255);
        appendLittle<quint8>(out, quint8(name.size()));
        out.append(name);
        appendLittle<quint8>(out, entry.Kind);
        appendLittle<quint16>(out, entry.FirstSector);
        appendLittle<qint32>(out, entry.Size);
        appendLittle<quint64>(out, std::bit_cast<quint64>(entry.Time));
        appendLittle<qint32>(out, entry.Reserved);
    }
    return out;
}
