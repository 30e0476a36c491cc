#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// A folder on a file system that runs full, to see what a writer does when
// the disk fails rather than the writer itself. As root it is a small tmpfs
// mounted for the test and unmounted afterwards: a real full file system
// (ENOSPC from write, the page-granular accounting of a real one). Without
// root, writes fail once a file reaches the chosen size through
// RLIMIT_FSIZE with SIGXFSZ ignored (EFBIG), restored afterwards.
class FullDisk
{
public:
    static constexpr qint64 Capacity = 512 * 1024;

    FullDisk()
    {
        if (!m_dir.isValid())
            return;
        m_tmpfs = ::geteuid() == 0
            && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                   QByteArray("size=" + QByteArray::number(Capacity)).constData())
                == 0;
    }
    ~FullDisk()
    {
        Release();
        if (m_tmpfs)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool IsValid() const { return m_dir.isValid(); }
    bool IsTmpfs() const { return m_tmpfs; }
    QString Folder() const { return m_dir.path(); }
    QString Path(const QString &name) const { return m_dir.filePath(name); }

    // From now on only about |bytes| more can be written: the tmpfs is
    // filled up to that (whole pages), or files may grow to |bytes| at most.
    void LeaveFree(qint64 bytes)
    {
        if (m_tmpfs) {
            const QByteArray filler = QFile::encodeName(Path(QString::fromLatin1(FillerName)));
            const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            const QByteArray chunk(4096, 'f');
            qint64 written = 0;
            while (::write(fd, chunk.constData(), size_t(chunk.size())) == chunk.size())
                written += chunk.size();
            const qint64 keep = std::max<qint64>(0, written - ((bytes + 4095) / 4096) * 4096);
            ASSERT_EQ(::ftruncate(fd, keep), 0);
            ::close(fd);
            return;
        }
        if (!m_limited) {
            ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
            m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            m_limited = true;
        }
        rlimit limit = m_oldLimit;
        limit.rlim_cur = rlim_t(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

    // Undoes LeaveFree: the space (or the size limit) is back.
    void Release()
    {
        if (m_tmpfs)
            QFile::remove(Path(QString::fromLatin1(FillerName)));
        if (m_limited) {
            ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            std::signal(SIGXFSZ, m_oldHandler);
            m_limited = false;
        }
    }

    // The folder's entries, hidden ones included, without the filler.
    QStringList Entries() const
    {
        QStringList names
            = QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeAll(QString::fromLatin1(FillerName));
        return names;
    }

private:
    static constexpr const char *FillerName = "filler.bin";

    QTemporaryDir m_dir;
    bool m_tmpfs = false;
    bool m_limited = false;
    rlimit m_oldLimit {};
    void (*m_oldHandler)(int) = SIG_DFL;
};
