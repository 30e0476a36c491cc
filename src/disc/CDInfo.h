#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A time on an audio CD: minutes, seconds and frames of 1/75 second.
struct TMSF
{
    int Minutes = 0;
    int Seconds = 0;
    int Frames = 0;

    static constexpr int FramesPerSecond = 75;
    static constexpr int FramesPerMinute = 60 * FramesPerSecond;

    static TMSF FromFrames(int frames);
    int ToFrames() const { return Minutes * FramesPerMinute + Seconds * FramesPerSecond + Frames; }
    // Minutes and seconds as seconds, frames dropped.
    int WholeSeconds() const { return Minutes * 60 + Seconds; }
    bool operator==(const TMSF &) const = default;
};

// The table of contents of the disc in a drive: the start of every track
// and the lead-out, as absolute disc addresses in frames (the first track of
// a pressed CD starts at 150, after the two-second pre-gap).
struct TableOfContents
{
    QList<int> TrackStarts;
    int LeadOut = 0;
    bool FirstTrackIsAudio = true;

    // An error text when the numbers cannot be those of a disc (no tracks or
    // more than 99, starts not rising, a lead-out not after the last start).
    std::optional<QString> Fault() const;
};

// Where tables of contents come from: a CD drive, or a text for tests.
class TocSource
{
public:
    virtual ~TocSource() = default;
    // The disc's table of contents; nothing when no disc is in the drive.
    // Throws LocalizedError when the drive cannot be read.
    virtual std::optional<TableOfContents> Read() = 0;
};

// A table of contents given as text: the track starts, then the lead-out,
// separated by blanks or line breaks, each as "MM:SS:FF" or as a frame
// count; a start prefixed with "data:" is a data track. The empty text is a
// drive without a disc.
class TextTocSource : public TocSource
{
public:
    explicit TextTocSource(QString text);
    std::optional<TableOfContents> Read() override;

    // Throws LocalizedError for text that is no table of contents.
    static std::optional<TableOfContents> Parse(const QString &text);

private:
    QString m_text;
};

// The audio CD in the first drive that holds one. All objects share one
// source: the first object searches the drives, the last one closes the
// drive again. Without a drive or an audio CD the queries answer zeros and
// DiscId fails with IDS_CDINFO2.
class TCDInfo
{
public:
    TCDInfo();
    ~TCDInfo();
    TCDInfo(const TCDInfo &) = delete;
    TCDInfo &operator=(const TCDInfo &) = delete;

    int TrackCount();
    // The track's start on the disc; tracks count from 1.
    TMSF TrackPosition(int track);
    // Up to the next track's start; the last track ends one frame before the
    // lead-out, as CD drives report it (DiscLength adds the frame back).
    TMSF TrackLength(int track);
    bool MediaPresent();
    bool FirstTrackIsAudio();
    // Seconds from the first track's start to the lead-out.
    int DiscLength();
    // The FreeDB disc identifier; throws LocalizedError (IDS_CDINFO2 without
    // an audio CD, IDS_CDINFO1 when another program holds the drive).
    quint32 DiscId();
    // DiscId as eight hexadecimal digits, upper-case letters.
    QString DiscIdText();
    // Throws as DiscId does unless an audio CD is in the drive.
    void RequireAudioCD();

    // What makes the shared source: by default the search of the CD drives.
    using SourceFactory = std::function<std::unique_ptr<TocSource>()>;
    // Installs |factory| for objects created from now on; an empty one goes
    // back to the drives. Answers the previous factory.
    static SourceFactory SetSourceFactory(SourceFactory factory);
    // Whether a source is open (shared by the living objects).
    static bool SourceOpen();

    static quint32 ComputeDiscId(const TableOfContents &toc);
    static QString DiscIdToText(quint32 id);

private:
    // The table of contents, or nothing (no source, no disc, a drive error).
    std::optional<TableOfContents> Toc();
    std::optional<TableOfContents> TocOrThrow();

    std::shared_ptr<TocSource> m_source;
    std::optional<QString> m_openError;
};

// Makes TCDInfo read |factory|'s sources while this object lives.
class TocSourceInstallation
{
public:
    explicit TocSourceInstallation(TCDInfo::SourceFactory factory);
    ~TocSourceInstallation();
    TocSourceInstallation(const TocSourceInstallation &) = delete;
    TocSourceInstallation &operator=(const TocSourceInstallation &) = delete;

private:
    TCDInfo::SourceFactory m_previous;
};
