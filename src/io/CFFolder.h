#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One directory entry of a container folder. On disk: name length byte, the
// Windows-1252 name, kind, first sector, size, time and reserved word.
struct TaaCFDirEntry
{
    static constexpr quint8 FolderKind = 1;
    static constexpr quint8 SubfileKind = 2;

    QString Name;
    quint8 Kind = 0;
    quint16 FirstSector = 0; // 0: no chain, the stream is empty
    qint32 Size = 0; // bytes of the entry's stream
    double Time = 0; // days since 1899-12-30, see OleDate.h
    qint32 Reserved = 0; // kept as read
};

// A folder of a compound file in memory: its directory entries, sorted by
// kind (folders first) and then by name without regard to case, and the
// bookkeeping of TKVCompoundFile (parent, open count, modified flag).
class TCFFolder
{
public:
    TCFFolder(QString name, TCFFolder *parent);

    const QString &Name() const { return m_name; }
    // Null for the root.
    TCFFolder *Parent() const { return m_parent; }

    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // Inserts a zeroed entry at its sorted place and marks the folder
    // modified. The reference stays valid until the next AddEntry or Clear.
    TaaCFDirEntry &AddEntry(const QString &name, quint8 kind);
    // Binary search; on equal keys the leftmost entry. Null when absent.
    TaaCFDirEntry *FindEntry(const QString &name, quint8 kind);
    const TaaCFDirEntry *FindEntry(const QString &name, quint8 kind) const;

    qsizetype EntryCount() const { return qsizetype(m_entries.size()); }
    const TaaCFDirEntry &Entry(qsizetype index) const { return m_entries[size_t(index)]; }
    void Clear();

    // Replaces the entries by a directory stream; throws CompoundFileError
    // or StreamError when it is malformed. Entries are re-sorted in this
    // program's order, so look-ups work whatever order the writer used.
    void LoadFromStream(const QByteArray &directory);
    QByteArray SaveToStream() const;

    int RefCount() const { return m_refCount; }
    void AddRef() { ++m_refCount; }
    // Drops one reference and answers whether none is left; the owner of
    // the folder (the container's list of open folders) then frees it.
    bool Release() { return --m_refCount <= 0; }

    // The order of entries: kind, then name without regard to case.
    static int Compare(quint8 kindA, const QString &nameA, quint8 kindB, const QString &nameB);

private:
    std::vector<TaaCFDirEntry>::iterator LowerBound(const QString &name, quint8 kind);

    QString m_name;
    TCFFolder *m_parent;
    std::vector<TaaCFDirEntry> m_entries;
    bool m_modified = false;
    int m_refCount = 1;
};
