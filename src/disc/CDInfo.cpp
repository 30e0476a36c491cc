/*
 * Implements CD times, checks and parses tables of contents, and answers the TCDInfo queries. A
 * process-wide SharedSource holds a weak pointer to the open TocSource and the factory that makes
 * it. Each TCDInfo constructor reuses a living source or makes one, so the drive stays open only
 * while some TCDInfo holds it. Every query reads the table of contents again through TocOrThrow,
 * which also applies Fault; Toc turns errors into nothing. ComputeDiscId builds the FreeDB
 * identifier, and TocSourceInstallation swaps the factory for its own lifetime.
 */
#include "disc/CDInfo.h"

#include "core/localisation/Localizer.h"
#include "disc/CDDrive.h"
#include "platform/LocalizedError.h"

#include <QRegularExpression>

namespace {

constexpr int MaxTracks = 99;
// Far beyond any disc (the lead-out of a 99-minute disc is below 450,000);
// keeps every sum below of int range.
constexpr int MaxAddress = 100 * TMSF::FramesPerMinute * 10;

// The weak pointer does not keep the source alive; the TCDInfo objects own it jointly.
struct SharedSource
{
    std::weak_ptr<TocSource> source;
    TCDInfo::SourceFactory factory;
};

SharedSource &Shared()
{
    static SharedSource shared;
    return shared;
}

LocalizedError NoAudioCD()
{
    return LocalizedError(GetText(QStringLiteral("IDS_CDINFO2")));
}

QString BadTocText(const QString &detail)
{
    return GetText(QStringLiteral("IDS_CDTOCBAD")) + QLatin1Char(' ') + detail;
}

// Adds decimal digits, so 123 gives 6; zero or a negative value gives 0.
int DigitSum(int value)
{
    int sum = 0;
    for (; value > 0; value /= 10)
        sum += value % 10;
    return sum;
}

// "MM:SS:FF" or a frame count; -1 when it is neither.
int ParseAddress(const QString &word)
{
    static const QRegularExpression msf(QStringLiteral("^(\\d{1,3}):(\\d{1,2}):(\\d{1,2})$"));
    if (const auto match = msf.match(word); match.hasMatch()) {
        const int seconds = match.captured(2).toInt();
        const int frames = match.captured(3).toInt();
        if (seconds >= 60 || frames >= TMSF::FramesPerSecond)
            return -1;
        // "00:02:00" gives 150; at most 999:59:74, which is 4,499,999 frames and stays within
        // MaxAddress.
        return TMSF { match.captured(1).toInt(), seconds, frames }.ToFrames();
    }
    bool ok = false;
    const int frames = word.toInt(&ok);
    // A plain frame count must lie in 0..MaxAddress.
    return ok && frames >= 0 && frames <= MaxAddress ? frames : -1;
}

} // namespace

TMSF TMSF::FromFrames(int frames)
{
    // 150 gives 00:02:00; 4560 gives 01:00:60.
    return TMSF { frames / FramesPerMinute, (frames / FramesPerSecond) % 60, frames % FramesPerSecond };
}

std::optional<QString> TableOfContents::Fault() const
{
    if (TrackStarts.isEmpty() || TrackStarts.size() > MaxTracks)
        return BadTocText(QStringLiteral("(%1 tracks)").arg(TrackStarts.size()));
    int previous = -1;
    for (const int start : TrackStarts) {
        // Starts must rise strictly, so a repeated start fails as well.
        if (start <= previous || start > MaxAddress)
            return BadTocText(QStringLiteral("(track starts)"));
        previous = start;
    }
    if (LeadOut <= previous || LeadOut > MaxAddress)
        return BadTocText(QStringLiteral("(lead-out)"));
    return std::nullopt;
}

TextTocSource::TextTocSource(QString text)
    : m_text(std::move(text))
{
}

std::optional<TableOfContents> TextTocSource::Read()
{
    return Parse(m_text);
}

std::optional<TableOfContents> TextTocSource::Parse(const QString &text)
{
    // Words are split on any whitespace; the last word is the lead-out and every earlier word is a
    // track start.
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    TableOfContents toc;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString word = words[i];
        const bool data = word.startsWith(QLatin1String("data:"));
        if (data)
            word = word.mid(5);
        const int address = ParseAddress(word);
        // A "data:" prefix on the lead-out is rejected, as is any word that is not an address.
        if (address < 0 || (data && i + 1 == words.size()))
            throw LocalizedError(BadTocText(words[i]));
        if (i + 1 == words.size()) {
            toc.LeadOut = address;
        } else {
            // Only the first word's prefix sets FirstTrackIsAudio; the prefix on later starts is
            // accepted and then dropped.
            if (i == 0)
                toc.FirstTrackIsAudio = !data;
            toc.TrackStarts.append(address);
        }
    }
    if (const auto fault = toc.Fault())
        throw LocalizedError(*fault);
    return toc;
}

TCDInfo::TCDInfo()
{
    SharedSource &shared = Shared();
    // Another living object's source is shared, and no drive search happens.
    m_source = shared.source.lock();
    if (m_source)
        return;
    try {
        // If the factory or the search yields null, m_source stays null and the weak pointer stays
        // expired, so the next object searches again.
        std::unique_ptr<TocSource> source = shared.factory ? shared.factory() : OpenFirstAudioCDDrive();
        m_source = std::shared_ptr<TocSource>(std::move(source));
        shared.source = m_source;
    } catch (const LocalizedError &error) {
        // Reported by DiscId, as the drive search of the first object found it.
        m_openError = error.text();
    }
}

TCDInfo::~TCDInfo() = default;

TCDInfo::SourceFactory TCDInfo::SetSourceFactory(SourceFactory factory)
{
    // Returns the old factory so that a caller can put it back later.
    return std::exchange(Shared().factory, std::move(factory));
}

bool TCDInfo::SourceOpen()
{
    return !Shared().source.expired();
}

std::optional<TableOfContents> TCDInfo::TocOrThrow()
{
    if (!m_source) {
        if (m_openError)
            throw LocalizedError(*m_openError);
        // With no source and no stored error, the object answers as a drive without a disc.
        return std::nullopt;
    }
    std::optional<TableOfContents> toc = m_source->Read();
    if (toc) {
        if (const auto fault = toc->Fault())
            throw LocalizedError(*fault);
    }
    return toc;
}

std::optional<TableOfContents> TCDInfo::Toc()
{
    try {
        return TocOrThrow();
    } catch (const LocalizedError &) {
        return std::nullopt;
    }
}

int TCDInfo::TrackCount()
{
    const auto toc = this->Toc();
    return toc ? int(toc->TrackStarts.size()) : 0;
}

TMSF TCDInfo::TrackPosition(int track)
{
    const auto toc = this->Toc();
    if (!toc || track < 1 || track > toc->TrackStarts.size())
        return {};
    return TMSF::FromFrames(toc->TrackStarts[track - 1]);
}

TMSF TCDInfo::TrackLength(int track)
{
    const auto toc = this->Toc();
    if (!toc || track < 1 || track > toc->TrackStarts.size())
        return {};
    const int start = toc->TrackStarts[track - 1];
    // The last track ends one frame before the lead-out: a start of 150 with a lead-out of 1000
    // gives a length of 849 frames.
    const int end = track < toc->TrackStarts.size() ? toc->TrackStarts[track] : toc->LeadOut - 1;
    return TMSF::FromFrames(end - start);
}

bool TCDInfo::MediaPresent()
{
    return Toc().has_value();
}

bool TCDInfo::FirstTrackIsAudio()
{
    const auto toc = this->Toc();
    return toc && toc->FirstTrackIsAudio;
}

int TCDInfo::DiscLength()
{
    const int n = TrackCount();
    if (n == 0)
        return 0;
    // Rebuilds the lead-out as the last start plus its length plus one: 150 + 849 + 1 = 1000
    // frames is 13 whole seconds, and minus the first start's 2 seconds gives 11. Each call reads
    // the table of contents again.
    const TMSF leadOut = TMSF::FromFrames(TrackPosition(n).ToFrames() + TrackLength(n).ToFrames() + 1);
    return leadOut.WholeSeconds() - TrackPosition(1).WholeSeconds();
}

void TCDInfo::RequireAudioCD()
{
    const auto toc = TocOrThrow();
    if (!toc || !toc->FirstTrackIsAudio)
        throw NoAudioCD();
}

quint32 TCDInfo::DiscId()
{
    const auto toc = TocOrThrow();
    if (!toc || !toc->FirstTrackIsAudio)
        throw NoAudioCD();
    return ComputeDiscId(*toc);
}

QString TCDInfo::DiscIdText()
{
    return DiscIdToText(DiscId());
}

quint32 TCDInfo::ComputeDiscId(const TableOfContents &toc)
{
    int total = 0;
    for (const int start : toc.TrackStarts)
        total += DigitSum(TMSF::FromFrames(start).WholeSeconds());
    const int length = TMSF::FromFrames(toc.LeadOut).WholeSeconds()
        - TMSF::FromFrames(toc.TrackStarts.value(0)).WholeSeconds();
    // Digit sum mod 255 in the top byte, the length in seconds in the next 16 bits, and the track
    // count in the low byte. One track at 150 with a lead-out of 1000 has a digit sum of 2, a
    // length of 11 and a count of 1, giving 0x02000B01.
    return (quint32(total % 255) << 24) | ((quint32(length) & 0xFFFF) << 8) | quint32(toc.TrackStarts.size());
}

QString TCDInfo::DiscIdToText(quint32 id)
{
    // Zero-padded to eight hexadecimal digits, so 0x02000B01 becomes "02000B01".
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper();
}

TocSourceInstallation::TocSourceInstallation(TCDInfo::SourceFactory factory)
    : m_previous(TCDInfo::SetSourceFactory(std::move(factory)))
{
}

TocSourceInstallation::~TocSourceInstallation()
{
    TCDInfo::SetSourceFactory(std::move(m_previous));
}
