/*
 * Holds the file helpers of the program on POSIX: mapping error numbers to FileFault, an identity
 * test, a read opener that refuses non-regular files, and AtomicFile. AtomicFile::open picks one
 * of two paths. Character devices and FIFOs are written directly. Anything else goes to a hidden
 * temporary file beside the target. Writes pass through Device, a buffered, write-only QIODevice
 * whose first error sticks. commit then flushes, fsyncs, runs the caller's completeness check,
 * closes and renames the file. Every failure goes through fail(), which records the fault and
 * discards the temporary file.
 */
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileFault FileFaultOfErrno(int error)
{
    switch (error) {
    case 0:
        return FileFault::None;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileFault::DiskFull;
    case EACCES:
    case EPERM:
        return FileFault::NoPermission;
    case EROFS:
        return FileFault::ReadOnlyFileSystem;
    case ENOENT:
        return FileFault::NotFound;
    case ENOTDIR:
        return FileFault::FolderMissing;
    case EISDIR:
        return FileFault::NotRegular;
    case ENXIO:
        return FileFault::NoReader;
    default:
        return FileFault::Other;
    }
}

bool IsSameFile(const QString &a, const QString &b)
{
    struct stat first
    {
    };
    struct stat second
    {
    };
    // If either path cannot be stat'ed, for example because it does not exist, the result is
    // false.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

FileFault OpenRegularFile(QFile &file, const QString &fileName)
{
    // Non-blocking, so that opening a FIFO without a writer returns at once;
    // the type is checked on what was opened, not on the name.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileFaultOfErrno(errno);
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileFault::NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle, the QFile owns the descriptor from here on.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileFault::Other;
    }
    return FileFault::None;
}

namespace {

// Writes |size| bytes, resuming after signals and short writes; the error
// number, or 0.
int WriteAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write that makes no progress is treated as a full disk rather than looping for ever.
        if (done == 0)
            return ENOSPC;
        data += done;
        size -= done;
    }
    return 0;
}

void SyncFolder(const QByteArray &folder)
{
    // Syncing the folder writes the rename itself to disk; failures here are ignored.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

mode_t NewFileMode()
{
    // The umask can only be read by setting it, so it is restored at once; for example, a mask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

// The writer's device: buffered writes straight to the descriptor. The first
// failure sticks, so a later write that happens to succeed cannot hide it.
class AtomicFile::Device : public QIODevice
{
public:
    Device(int fd, bool sequential)
        : m_fd(fd)
        , m_sequential(sequential)
    {
        // Unbuffered keeps QIODevice's own buffer out of the way, so the only buffering is
        // m_buffer, whose errors this class tracks.
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return m_sequential; }
    int error() const { return m_error; }

    bool flushBuffer()
    {
        if (!m_buffer.isEmpty() && m_error == 0)
            m_error = WriteAll(m_fd, m_buffer.constData(), m_buffer.size());
        // The buffer is cleared even after a failed write, because those bytes are lost and the
        // error is already recorded.
        m_buffer.clear();
        return m_error == 0;
    }

    bool seek(qint64 pos) override
    {
        // Buffered bytes are written at the old position before moving. A sequential (direct)
        // device cannot seek.
        if (m_sequential || !flushBuffer() || ::lseek(m_fd, pos, SEEK_SET) != pos)
            return false;
        return QIODevice::seek(pos);
    }

protected:
    // The device is write-only.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_error != 0)
            return -1;
        // For example, with 60 KiB buffered, a 10 KiB write first flushes the 60 KiB and then
        // buffers the 10 KiB. A 100 KiB write flushes the buffer and is then written straight
        // through.
        if (m_buffer.size() + size > BufferSize && !flushBuffer())
            return -1;
        if (size >= BufferSize) {
            m_error = WriteAll(m_fd, data, size);
            return m_error == 0 ? size : -1;
        }
        m_buffer.append(data, size);
        return size;
    }

private:
    static constexpr qint64 BufferSize = 64 * 1024;
    int m_fd;
    bool m_sequential;
    int m_error = 0;
    QByteArray m_buffer;
};

AtomicFile::AtomicFile(QString fileName)
    : m_fileName(std::move(fileName))
{ }

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::fail(FileFault fault)
{
    // The fault is recorded before discard, so fault() still reports it afterwards.
    m_fault = fault;
    discard();
    return false;
}

bool AtomicFile::openDirect(const QByteArray &path)
{
    // A FIFO without a reader fails with ENXIO instead of waiting.
    m_fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return failErrno(errno);
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    m_direct = true;
    m_final = path;
    m_device = std::make_unique<Device>(m_fd, true);
    return true;
}

bool AtomicFile::open()
{
    // Reopening drops anything left from an earlier open, including its temporary file.
    discard();
    m_fault = FileFault::None;
    m_direct = false;
    const QByteArray named = QFile::encodeName(QFileInfo(m_fileName).absoluteFilePath());
    struct stat existing
    {
    };
    const bool exists = ::stat(named.constData(), &existing) == 0;
    // A missing target is fine, since a new file is made; any other stat error ends here.
    if (!exists && errno != ENOENT)
        return failErrno(errno);
    if (exists && (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)))
        return openDirect(named);
    if (exists && !S_ISREG(existing.st_mode))
        return fail(FileFault::NotRegular);

    // Through a symbolic link the file it names is replaced, not the link.
    m_final = exists ? QFile::encodeName(QFileInfo(m_fileName).canonicalFilePath()) : named;
    const QFileInfo finalInfo(QFile::decodeName(m_final));
    const QString folder = finalInfo.absolutePath();
    if (!QFileInfo(folder).isDir())
        return fail(FileFault::FolderMissing);

    // The temporary file is named ".<target>.XXXXXX" in the target's own folder, so the final
    // rename stays within one file system.
    QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/.") + finalInfo.fileName()) + ".XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        return failErrno(errno);
    m_temporary = pattern;
    if (exists) {
        // Only root may give the file away; for others the owner is theirs anyway.
        if (::fchown(m_fd, existing.st_uid, existing.st_gid) != 0) { }
        ::fchmod(m_fd, existing.st_mode & 07777);
    } else {
        ::fchmod(m_fd, NewFileMode());
    }
    m_device = std::make_unique<Device>(m_fd, false);
    return true;
}

QIODevice &AtomicFile::device()
{
    Q_ASSERT(m_device);
    return *m_device;
}

QString AtomicFile::writingPath() const
{
    return QFile::decodeName(m_direct ? m_final : m_temporary);
}

bool AtomicFile::commit(const std::function<bool(const QString &path)> &complete)
{
    // Without a device, open failed or the file was already discarded; the earlier fault is kept
    // if there was one.
    if (!m_device)
        return fail(m_fault == FileFault::None ? FileFault::Other : m_fault);
    if (!m_device->flushBuffer())
        return failErrno(m_device->error());
    if (m_direct) {
        const int fd = std::exchange(m_fd, -1);
        m_device.reset();
        // EINTR from close is not counted as a failure.
        if (::close(fd) != 0 && errno != EINTR)
            return failErrno(errno);
        return true;
    }
    // Data that only reached the page cache is not yet on the disk: fsync
    // reports what writing it back met (a full disk on network and
    // copy-on-write file systems shows only here).
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        return failErrno(errno);
    // The check runs while the temporary file is complete and still open, before it can replace
    // the target.
    if (complete && !complete(QFile::decodeName(m_temporary)))
        return fail(FileFault::Incomplete);
    const int fd = std::exchange(m_fd, -1);
    m_device.reset();
    if (::close(fd) != 0 && errno != EINTR)
        return failErrno(errno);
    if (::rename(m_temporary.constData(), m_final.constData()) != 0)
        return failErrno(errno);
    // After the rename the temporary name no longer exists, so clearing it stops discard from
    // unlinking a name that is gone.
    m_temporary.clear();
    SyncFolder(QFile::encodeName(QFileInfo(QFile::decodeName(m_final)).absolutePath()));
    return true;
}

FileFault AtomicFile::writeFault() const
{
    // Before open, or after a commit or discard, there is no device and no write fault.
    return m_device ? FileFaultOfErrno(m_device->error()) : FileFault::None;
}

void AtomicFile::discard()
{
    // The device is destroyed first because it only borrows m_fd, which is closed here.
    m_device.reset();
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

FileFault AtomicFile::Write(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    AtomicFile file(fileName);
    if (!file.open())
        return file.fault();
    if (!write(file.device())) {
        // A writer stopped by a full disk reports that, not its own failure.
        const FileFault fault = file.writeFault();
        file.discard();
        // A writer that failed without any write error is reported as Incomplete.
        return fault != FileFault::None ? fault : FileFault::Incomplete;
    }
    // The result of commit is taken from fault(), which stays None on success.
    file.commit();
    return file.fault();
}
