/*
 * Finds a Linux CD drive holding an audio CD. OpenFirstAudioCDDrive lists the sr* device nodes in
 * a folder, opens each one non-blocking and wraps the descriptor in a LinuxCDDrive. It keeps the
 * first drive whose table of contents reads with an audio first track and no Fault; every other
 * drive object is destroyed, which closes its descriptor. LinuxCDDrive::Read asks for the drive
 * status, the header, each track entry and the lead-out, all in MSF form. On other platforms the
 * search returns null.
 */
#include "disc/CDDrive.h"

#include "core/localisation/Localizer.h"
#include "platform/LocalizedError.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef __linux__
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

#ifdef __linux__

// EBUSY becomes the localized IDS_CDINFO1 text; any other errno becomes the device path followed
// by the system's message.
LocalizedError DriveError(const QString &device, int error)
{
    if (error == EBUSY)
        return LocalizedError(GetText(QStringLiteral("IDS_CDINFO1")));
    return LocalizedError(device + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}

// The table of contents through the CD-ROM ioctls, read anew on every call
// so that a changed disc is seen.
class LinuxCDDrive : public TocSource
{
public:
    LinuxCDDrive(QString device, int fd)
        : m_device(std::move(device))
        , m_fd(fd)
    {
    }
    // The object owns the descriptor and closes it once; copying is deleted so that no second
    // close can happen.
    ~LinuxCDDrive() override { ::close(m_fd); }
    LinuxCDDrive(const LinuxCDDrive &) = delete;
    LinuxCDDrive &operator=(const LinuxCDDrive &) = delete;

    std::optional<TableOfContents> Read() override
    {
        // Drives that cannot tell (CDS_NO_INFO, an error) are simply read.
        const int status = ::ioctl(m_fd, CDROM_DRIVE_STATUS, CDSL_CURRENT);
        if (status == CDS_NO_DISC || status == CDS_TRAY_OPEN || status == CDS_DRIVE_NOT_READY)
            return std::nullopt;
        cdrom_tochdr header {};
        if (::ioctl(m_fd, CDROMREADTOCHDR, &header) != 0) {
            const int error = errno;
            // A missing medium or an I/O error on the header counts as an empty drive rather than
            // an error.
            if (error == ENOMEDIUM || error == EIO)
                return std::nullopt;
            throw DriveError(m_device, error);
        }
        // Track numbers outside 1..99, or a last track before the first, give no table of contents
        // instead of a fault.
        if (header.cdth_trk0 < 1 || header.cdth_trk1 < header.cdth_trk0 || header.cdth_trk1 > 99)
            return std::nullopt;
        TableOfContents toc;
        for (int track = header.cdth_trk0; track <= header.cdth_trk1; ++track) {
            const cdrom_tocentry entry = readEntry(track);
            // Only the first track's control bits decide FirstTrackIsAudio.
            if (track == header.cdth_trk0)
                toc.FirstTrackIsAudio = (entry.cdte_ctrl & CDROM_DATA_TRACK) == 0;
            toc.TrackStarts.append(frames(entry));
        }
        toc.LeadOut = frames(readEntry(CDROM_LEADOUT));
        return toc;
    }

private:
    cdrom_tocentry readEntry(int track) const
    {
        cdrom_tocentry entry {};
        entry.cdte_track = quint8(track);
        // MSF format asks for minute, second and frame; frames() turns 00:02:00 into 150.
        entry.cdte_format = CDROM_MSF;
        if (::ioctl(m_fd, CDROMREADTOCENTRY, &entry) != 0)
            throw DriveError(m_device, errno);
        return entry;
    }

    static int frames(const cdrom_tocentry &entry)
    {
        const cdrom_msf0 &msf = entry.cdte_addr.msf;
        return TMSF { msf.minute, msf.second, msf.frame }.ToFrames();
    }

    QString m_device;
    int m_fd;
};

#endif

} // namespace

std::unique_ptr<TocSource> OpenFirstAudioCDDrive(const QString &deviceFolder)
{
#ifdef __linux__
    const QDir folder(deviceFolder);
    QStringList devices = folder.entryList({ QStringLiteral("sr*") }, QDir::System | QDir::Files);
    // Shorter names come first, then alphabetical order, so sr2 is tried before sr10.
    std::sort(devices.begin(), devices.end(), [](const QString &a, const QString &b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    bool busy = false;
    for (const QString &name : devices) {
        const QString device = folder.filePath(name);
        const int fd = ::open(QFile::encodeName(device).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // A drive that cannot be opened because it is busy is remembered, so the error can be
            // thrown once no other drive holds an audio CD.
            busy = busy || errno == EBUSY;
            continue;
        }
        auto drive = std::make_unique<LinuxCDDrive>(device, fd);
        try {
            const auto toc = drive->Read();
            if (toc && toc->FirstTrackIsAudio && !toc->Fault())
                return drive;
        } catch (const LocalizedError &) {
            // The errno left by the failed ioctl decides whether this drive counts as busy.
            busy = busy || errno == EBUSY; // else unreadable: try the next drive
        }
        // A data CD or an empty drive is closed again right here.
    }
    // Busy is reported only after every drive was tried, so an audio CD found in another drive
    // wins.
    if (busy)
        throw LocalizedError(GetText(QStringLiteral("IDS_CDINFO1")));
#endif
    return nullptr;
}
