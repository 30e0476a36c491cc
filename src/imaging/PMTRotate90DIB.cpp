#include "imaging/PMTRotate90DIB.h"

#include "core/stream/RawStream.h"
#include "core/stream/StreamError.h"
#include "imaging/BusyCursor.h"
#include "platform/Canvas.h"
#include "platform/PrinterPictureCache.h"
#include "platform/dib/DibOperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryFile>

#include <cstdlib>
#include <limits>

namespace {

const QString BmpExtension = QStringLiteral(".bmp");
constexpr qint64 CopyChunk = 1 << 16;

// A cached rendering is built from a resampled copy when the DIB is more than
// this many times larger than the cache in either direction; below that,
// picking pixels looks the same and is much faster.
constexpr int ResampleRatio = 4;

// The extension as part of a file name: a dot and up to 16 letters or digits.
// Anything else (stored blocks are untrusted) gives no extension at all.
QString safeExtension(const QString &extension)
{
    if (extension.size() < 2 || extension.size() > 17 || extension.front() != QLatin1Char('.'))
        return {};
    for (qsizetype i = 1; i < extension.size(); ++i) {
        const QChar c = extension.at(i);
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return {};
    }
    return extension;
}

std::unique_ptr<QTemporaryFile> newSourceCopy(const QString &extension)
{
    auto file = std::make_unique<QTemporaryFile>(
        QDir::tempPath() + QStringLiteral("/~KVXXXXXX") + safeExtension(extension));
    if (!file->open())
        return nullptr;
    return file;
}

// Copies what is left of |from| into |to|; false on a read or write error.
bool copyRest(QIODevice &from, QIODevice &to)
{
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(CopyChunk);
        if (chunk.isEmpty())
            return false;
        if (to.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

std::unique_ptr<QTemporaryFile> copyOfFile(const QString &path, const QString &extension, qint64 maxBytes)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly) || source.size() > maxBytes)
        return nullptr;
    auto copy = newSourceCopy(extension);
    if (!copy || !copyRest(source, *copy) || !copy->flush())
        return nullptr;
    return copy;
}

QString extensionOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

int normalisedAngle(int angle)
{
    return ((angle % 360) + 360) % 360;
}

} // namespace

TPMTRotate90DIB::TPMTRotate90DIB(PictureDecoder decoder)
    : m_decoder(decoder)
{ }

TPMTRotate90DIB::~TPMTRotate90DIB() = default;

bool TPMTRotate90DIB::ImportFile(const QString &fileName)
{
    Clear();
    const QString extension = extensionOf(fileName);
    auto copy = copyOfFile(fileName, extension, m_decoder.Limits().maxFileBytes);
    if (!copy || !AdoptSource(std::move(copy), extension)) {
        Clear();
        return false;
    }
    return true;
}

bool TPMTRotate90DIB::AdoptSource(std::unique_ptr<QTemporaryFile> copy, const QString &extension)
{
    m_sourceCopy = std::move(copy);
    m_sourceExt = extension;
    if (!m_sourceCopy->seek(0))
        return false;
    SetDib(m_decoder.Decode(*m_sourceCopy, safeExtension(extension).mid(1).toLatin1()));
    return HasPicture();
}

void TPMTRotate90DIB::TakeDIB(PackedDib dib)
{
    Clear();
    SetDib(std::move(dib));
}

void TPMTRotate90DIB::Assign(const TPMTRotate90DIB &other)
{
    if (&other == this)
        return;
    Clear();
    if (other.IsEmpty())
        return;
    m_dib = other.m_dib;
    m_header = other.m_header;
    m_rotation = other.m_rotation;
    if (other.m_sourceCopy) {
        m_sourceExt = other.m_sourceExt;
        m_sourceCopy
            = copyOfFile(other.m_sourceCopy->fileName(), m_sourceExt, std::numeric_limits<qint64>::max());
        // Without a copy of its own the picture saves as a BMP of its pixels.
        if (!m_sourceCopy)
            m_sourceExt.clear();
    }
}

void TPMTRotate90DIB::Clear()
{
    SetDib(PackedDib());
    m_sourceCopy.reset(); // closes and deletes the temporary file
    m_sourceExt.clear();
}

void TPMTRotate90DIB::SetDib(PackedDib dib)
{
    m_dib = std::move(dib);
    m_header = m_dib.header();
    m_rotation = 0;
    m_cache = QImage();
    m_cacheDirty = true;
}

QString TPMTRotate90DIB::SourceCopy() const
{
    return m_sourceCopy ? m_sourceCopy->fileName() : QString();
}

void TPMTRotate90DIB::SaveToStream(QIODevice &stream) const
{
    if (IsEmpty())
        return;
    if (!m_sourceCopy) {
        StreamWriteString(stream, BmpExtension);
        RawStream::writeBytes(stream, m_dib.toBmpFile());
        return;
    }
    StreamWriteString(stream, m_sourceExt);
    QFile source(m_sourceCopy->fileName());
    if (!source.open(QIODevice::ReadOnly))
        throw StreamError::writeFailed();
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(CopyChunk);
        if (chunk.isEmpty())
            throw StreamError::writeFailed();
        RawStream::writeBytes(stream, chunk);
    }
}

bool TPMTRotate90DIB::LoadFromStream(QIODevice &stream)
{
    Clear();
    if (stream.atEnd())
        return true;
    const QString extension = StreamReadString(stream);
    auto copy = newSourceCopy(extension);
    if (!copy)
        return false;
    if (!copyRest(stream, *copy) || !copy->flush())
        throw StreamError::writeFailed();
    // An undecodable picture keeps its bytes so that the design saves it again.
    return AdoptSource(std::move(copy), extension);
}

void TPMTRotate90DIB::Draw(TCanvas &canvas, int angle, const QRect &destination)
{
    if (m_dib.isNull() || destination.width() == 0 || destination.height() == 0)
        return;
    angle = normalisedAngle(angle);
    if (angle % 90 != 0)
        return;
    if (angle != m_rotation)
        TurnTo(angle);
    if (canvas.deviceCaps().printer)
        DrawOnPrinter(canvas, destination);
    else
        DrawFromCache(canvas, destination);
}

void TPMTRotate90DIB::TurnTo(int angle)
{
    const BusyCursor busy;
    PackedDib turned = DibOperations::rotated(m_dib, angle - m_rotation);
    if (turned.isNull())
        return; // out of memory: keep drawing the picture as it is
    m_dib = std::move(turned);
    m_header = m_dib.header();
    m_rotation = angle;
    m_cacheDirty = true;
}

void TPMTRotate90DIB::DrawOnPrinter(TCanvas &canvas, const QRect &destination) const
{
    // No more pixels than the destination needs on paper (PaperPictureSize),
    // and never more than the picture has.
    const QSize target(std::abs(destination.width()), std::abs(destination.height()));
    const QSize size = m_dib.size().boundedTo(PaperPictureSize(target, canvas.deviceCaps()));
    const auto render = [&](QSize pixels) {
        if (pixels == m_dib.size())
            return m_dib.toImage();
        // The printer would pick pixels; reduce with filtering first.
        const PackedDib reduced = DibOperations::resampled(m_dib, pixels);
        return (reduced.isNull() ? m_dib : reduced).toImage();
    };
    PrinterPictureCache *cache = PrinterPictureCache::of(canvas);
    if (!cache) {
        canvas.StretchDIBits(destination, render(size));
        return;
    }
    // The DIB's bytes name the picture by their address; the cache holds
    // them (shared, not copied) while the entry lives. Turning or replacing
    // the picture makes new bytes and so a new entry.
    const QByteArray &bytes = m_dib.bytes();
    const QByteArray key = "picture " + QByteArray::number(quintptr(bytes.constData())) + ' '
        + QByteArray::number(bytes.size());
    canvas.StretchDIBits(destination, cache->picture(key, size, render, bytes));
}

void TPMTRotate90DIB::DrawFromCache(TCanvas &canvas, const QRect &destination)
{
    // The destination counts both edges (right - left + 1).
    const QSize inclusive(std::abs(destination.width()) + 1, std::abs(destination.height()) + 1);
    const QSize size = inclusive.boundedTo(m_dib.size()).boundedTo(ScreenSize());
    if (size.isEmpty())
        return;
    if (m_cacheDirty || m_cache.size() != size) {
        m_cacheDirty = false;
        const bool farLarger
            = m_dib.width() > ResampleRatio * size.width() || m_dib.height() > ResampleRatio * size.height();
        if (farLarger)
            m_cache = DibOperations::resampled(m_dib, size).toImage();
        else
            m_cache = m_dib.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    canvas.StretchDIBits(destination, m_cache);
}

QSize TPMTRotate90DIB::ScreenSize() const
{
    if (m_screenSize.isValid())
        return m_screenSize;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() * screen->devicePixelRatio() : QSize(1920, 1080);
}
