/*
 * Checks TCDInfo against table-of-contents sources that each test installs through
 * TocSourceInstallation before it constructs any TCDInfo. Disc ids are compared with the FreeDB id
 * libdiscid computes from the same offsets, and positions and lengths of the three-track table are
 * checked. Drives without an audio CD must throw their own localized message, and text that is no
 * table must read as no disc. TCDInfo objects share one source that stays open while any of them
 * lives, and the drive search must skip non-drives without leaving a descriptor open.
 */
#include "DiscTestSupport.h"

#include "core/localisation/Localizer.h"
#include "disc/CDDrive.h"
#include "platform/LocalizedError.h"

#include <discid/discid.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// The FreeDB id libdiscid computes from the same offsets.
QString LibDiscIdFreeDBId(const TableOfContents &toc)
{
    // The handle goes through discid_free on both return paths.
    std::unique_ptr<DiscId, decltype(&discid_free)> disc(discid_new(), &discid_free);
    // discid_put takes the lead-out at index 0 followed by each track start, with first track 1
    // and last track the count; the one-track case "150 200000" gives {200000, 150}.
    std::vector<int> offsets { toc.LeadOut };
    offsets.insert(offsets.end(), toc.TrackStarts.begin(), toc.TrackStarts.end());
    // A rejected table returns its error text, which never matches an eight-character id, so the
    // comparison fails with the reason shown.
    if (!discid_put(disc.get(), 1, int(toc.TrackStarts.size()), offsets.data()))
        return QStringLiteral("rejected: ") + QString::fromUtf8(discid_get_error_msg(disc.get()));
    // The test lowercases its own id before comparing with this.
    return QString::fromLatin1(discid_get_freedb_id(disc.get()));
}

// 99 starts 3000 frames apart from 150, then a lead-out 37 frames past where a hundredth track
// would start: the last track starts at 294150 and the lead-out is at 297187.
QString Tracks99()
{
    QStringList starts;
    for (int track = 0; track < 99; ++track)
        starts.append(QString::number(150 + track * 3000));
    starts.append(QString::number(150 + 99 * 3000 + 37));
    return starts.join(QLatin1Char(' '));
}

// Returns the text of a LocalizedError thrown by action, or "no error" when it returns normally;
// other exception types pass through.
std::string TextOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const LocalizedError &error) {
        return error.text().toStdString();
    }
    return "no error";
}

// Counts the living sources, to see when the shared one goes.
struct CountedSource : TextTocSource
{
    // living is held by reference and counts sources not yet destroyed, so it must outlive every
    // source made with it.
    explicit CountedSource(int &living)
        : TextTocSource(ThreeTrackToc)
        , living(living)
    {
        ++living;
    }
    ~CountedSource() override { --living; }
    int &living;
};

} // namespace

TEST(CDInfo, DiscIdsAgreeWithLibdiscid)
{
    const struct {
        const char *name;
        QString toc;
        const char *expected; // where the value is known beforehand
    } cases[] = {
        { "three tracks", ThreeTrackToc, "1502EC03" },
        { "one track", QStringLiteral("150 200000"), nullptr },
        { "99 tracks, digit sums beyond 255", Tracks99(), nullptr },
        { "lead-out past 74 minutes", QStringLiteral("00:02:00 20:00:10 41:59:74 60:01:01 79:58:12"), nullptr },
        { "nine tracks", QStringLiteral("00:02:00 09:59:00 19:59:00 29:59:00 39:59:00 49:59:00 59:59:00 "
                                        "69:59:00 78:59:00 79:59:00"),
            nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The installation lasts one iteration, so each case's TCDInfo reads only its own table.
        const TocSourceInstallation drive([&] { return std::make_unique<TextTocSource>(c.toc); });
        TCDInfo cd;
        const QString ours = cd.DiscIdText();
        EXPECT_EQ(ours, ours.toUpper());
        EXPECT_EQ(ours.size(), 8);
        // The same text parsed again feeds libdiscid, so both ids come from identical offsets.
        EXPECT_EQ(ours.toLower().toStdString(), LibDiscIdFreeDBId(*TextTocSource::Parse(c.toc)).toStdString());
        if (c.expected) {
            EXPECT_EQ(ours.toStdString(), c.expected);
        }
    }
}

TEST(CDInfo, TracksAndLengthsOfTheThreeTrackDisc)
{
    const TocSourceInstallation drive([] { return std::make_unique<TextTocSource>(ThreeTrackToc); });
    TCDInfo cd;
    EXPECT_TRUE(cd.MediaPresent());
    EXPECT_TRUE(cd.FirstTrackIsAudio());
    ASSERT_EQ(cd.TrackCount(), 3);
    EXPECT_EQ(cd.TrackPosition(2), (TMSF { 4, 10, 20 }));
    EXPECT_EQ(cd.TrackLength(1), (TMSF { 4, 8, 20 }));
    // The drive reports the last track one frame short.
    EXPECT_EQ(cd.TrackLength(3), (TMSF { 4, 29, 74 }));
    EXPECT_EQ(cd.DiscLength(), 748);
    // Track numbers outside 1 to 3 give an all-zero TMSF.
    EXPECT_EQ(cd.TrackPosition(0), TMSF {});
    EXPECT_EQ(cd.TrackLength(4), TMSF {});
    EXPECT_EQ(TMSF::FromFrames(TMSF { 61, 59, 74 }.ToFrames()), (TMSF { 61, 59, 74 }));
}

TEST(CDInfo, DrivesWithoutAnAudioCDFailWithTheirMessage)
{
    // Both texts come through GetText, so the expectations match whatever language is active.
    const QString noAudio = GetText(QStringLiteral("IDS_CDINFO2"));
    const QString busy = GetText(QStringLiteral("IDS_CDINFO1"));
    const struct {
        const char *name;
        TCDInfo::SourceFactory factory;
        QString message;
        bool media;
    } cases[] = {
        { "no drive", [] { return std::unique_ptr<TocSource>(); }, noAudio, false },
        { "empty drive", [] { return std::make_unique<TextTocSource>(QString()); }, noAudio, false },
        { "data disc", [] { return std::make_unique<TextTocSource>(QStringLiteral("data:150 9000 20000")); },
            noAudio, true },
        { "drive held by another program",
            []() -> std::unique_ptr<TocSource> { throw LocalizedError(GetText(QStringLiteral("IDS_CDINFO1"))); },
            busy, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TocSourceInstallation drive(c.factory);
        TCDInfo cd;
        // Only the data disc reports media: a disc is in, but its first track is not audio.
        EXPECT_EQ(cd.MediaPresent(), c.media);
        EXPECT_FALSE(cd.FirstTrackIsAudio());
        // DiscId and RequireAudioCD throw the same message; for the busy drive it is the one the
        // factory threw.
        EXPECT_EQ(TextOf([&] { cd.DiscId(); }), c.message.toStdString());
        EXPECT_EQ(TextOf([&] { cd.RequireAudioCD(); }), c.message.toStdString());
        // Track count and length are checked only without media, as the data disc's table does
        // have tracks.
        if (!c.media) {
            EXPECT_EQ(cd.TrackCount(), 0);
            EXPECT_EQ(cd.DiscLength(), 0);
        }
    }
}

TEST(CDInfo, TextThatIsNoTableOfContentsIsRejected)
{
    // Each text must fail to parse: among them a lone number, a non-number, starts that fall or
    // repeat, 61 seconds, frame 75, a negative number and an eleven-digit one.
    for (const char *text : { "150", "150 x 9000", "9000 150", "150 150", "150 data:9000", "00:61:00 9000",
             "00:02:75 9000", "-5 9000", "99999999999 1" }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TextTocSource::Parse(QString::fromLatin1(text)), LocalizedError);
        // A drive answering such numbers reads as no disc, never as a crash.
        const TocSourceInstallation drive([&] { return std::make_unique<TextTocSource>(QString::fromLatin1(text)); });
        TCDInfo cd;
        EXPECT_EQ(cd.TrackCount(), 0);
        EXPECT_THROW(cd.DiscId(), LocalizedError);
    }
    QStringList hundred;
    // 101 numbers describe 100 tracks and a lead-out, one track more than the 99 of Tracks99,
    // which parse.
    for (int i = 0; i <= 100; ++i)
        hundred.append(QString::number(150 + i * 100));
    EXPECT_THROW(TextTocSource::Parse(hundred.join(u' ')), LocalizedError);
}

TEST(CDInfo, ObjectsShareOneSourceClosedWithTheLast)
{
    int living = 0;
    int opened = 0;
    // opened counts factory calls, living counts sources still alive.
    const TocSourceInstallation drive([&] {
        ++opened;
        return std::make_unique<CountedSource>(living);
    });
    {
        TCDInfo first;
        {
            TCDInfo second;
            // The second object reuses the source the first one opened; destroying it leaves that
            // source open, and only when the last object goes is the source destroyed, a new
            // object then opening a fresh one.
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(living, 1);
            EXPECT_EQ(second.DiscIdText(), QStringLiteral("1502EC03"));
        }
        EXPECT_EQ(living, 1);
        EXPECT_TRUE(TCDInfo::SourceOpen());
    }
    EXPECT_EQ(living, 0);
    EXPECT_FALSE(TCDInfo::SourceOpen());
    TCDInfo again;
    EXPECT_EQ(opened, 2);
}

TEST(CDInfo, DriveSearchSkipsDevicesThatAreNoCDDrives)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Three entries named like drives: a plain file, a link to /dev/null and a link to a file that
    // does not exist.
    QFile plain(folder.filePath(QStringLiteral("sr0")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a drive");
    plain.close();
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), folder.filePath(QStringLiteral("sr1"))));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("gone")), folder.filePath(QStringLiteral("sr2"))));
    // Counts this process's open descriptors through /proc/self/fd, so any device left open by the
    // search shows as a difference.
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System).size(); };
    const qsizetype before = openFiles();
    EXPECT_EQ(OpenFirstAudioCDDrive(folder.path()), nullptr);
    // A folder that does not exist finds nothing either.
    EXPECT_EQ(OpenFirstAudioCDDrive(folder.filePath(QStringLiteral("missing"))), nullptr);
    EXPECT_EQ(openFiles(), before) << "every device opened is closed again";
}
