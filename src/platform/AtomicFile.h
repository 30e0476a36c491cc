#pragma once

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

class QFile;

// Why reading or writing a file failed: the system's error number sorted into
// what a user can act on, or one of the program's own checks. Callers put it
// into the user's language (see FileFaultText in core/localisation).
enum class FileFault {
    None,
    DiskFull, // no space left, quota or file-size limit reached
    NoPermission,
    ReadOnlyFileSystem,
    FolderMissing,
    NotFound,
    NotRegular, // a folder, socket or block device where a file belongs
    NoReader, // a FIFO that nobody reads
    Incomplete, // the content failed the writer's check of its completeness
    Other,
};

FileFault FileFaultOfErrno(int error);

// Whether both paths name one existing file (device and inode), through
// "./", symbolic and hard links alike.
bool IsSameFile(const QString &a, const QString &b);

// Opens |fileName| for reading when it is a regular file. A FIFO or a device
// is refused (NotRegular) without waiting for a writer, as is a folder.
FileFault OpenRegularFile(QFile &file, const QString &fileName);

// Writes a file so that its name holds either the old content or the whole
// new content, never a part. The content goes to a temporary file in the
// target's folder (a hidden name, owner-only until committed); commit()
// checks every write, the flush, fsync and close, and only then renames the
// temporary file over the target and syncs the folder. Whatever fails, the
// temporary file is removed and the target is untouched.
//
// A symbolic link keeps pointing at the file it names; that file is
// replaced. An existing character device or FIFO is written directly (a
// FIFO only when someone reads it); other non-regular targets are refused.
// The new file keeps the old one's permissions and, where allowed, owner.
class AtomicFile
{
public:
    explicit AtomicFile(QString fileName);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // False with fault() set when nothing can be written.
    bool open();
    // What the content is written to; every failed write is remembered.
    QIODevice &device();
    // The path the content goes to, for writers that open it themselves
    // (e.g. a PDF printer): the temporary file, or the device itself.
    QString writingPath() const;
    bool writesDirectly() const { return m_direct; }

    // |complete| may inspect the written file by its path before it
    // replaces the target; false counts as FileFault::Incomplete.
    bool commit(const std::function<bool(const QString &path)> &complete = {});
    // Drops what was written; the target stays as it was.
    void discard();

    FileFault fault() const { return m_fault; }
    // The first failed write to device() so far (FileFault::None if none):
    // when a writer gives up, whether the disk made it.
    FileFault writeFault() const;

    // open(), |write| (false: the writer failed on its own), commit().
    static FileFault Write(const QString &fileName, const std::function<bool(QIODevice &)> &write);

private:
    class Device;

    bool fail(FileFault fault);
    bool failErrno(int error) { return fail(FileFaultOfErrno(error)); }
    bool openDirect(const QByteArray &path);

    QString m_fileName;
    QByteArray m_final; // the target, symbolic links resolved
    QByteArray m_temporary;
    int m_fd = -1;
    bool m_direct = false;
    std::unique_ptr<Device> m_device;
    FileFault m_fault = FileFault::None;
};
