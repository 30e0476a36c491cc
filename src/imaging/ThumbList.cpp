/*
 * Lists the picture files of a folder, makes an 80-pixel square thumbnail for each, and packs the
 * thumbnails ten to a strip. A thumbnail comes from the cache when its stored time matches the
 * file's time; otherwise it is rendered, and the placeholder is used when rendering fails. Load
 * runs the whole path: ListThumbFolder sorts and trims the names, Begin allocates blank strips,
 * and each ThumbnailOf result is drawn into its cell by SetThumb while progress is reported. Begin
 * and SetThumb can also be called on their own, so thumbnails made elsewhere can fill the strips
 * in any order. Thumb copies one cell out and keeps that copy until another index is asked for or
 * that cell is redrawn.
 */
#include "imaging/ThumbList.h"

#include "imaging/NZMetaFile.h"
#include "imaging/PictureDecoder.h"
#include "imaging/ThumbManager.h"
#include "platform/Canvas.h"
#include "platform/MulDiv.h"
#include "platform/Settings.h"
#include "platform/dib/DibOperations.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The suffix passed in is already lower-cased by RenderThumbnail, so "WMF" and "EMF" files match
// as well.
bool IsMetafileExtension(const QString &suffix)
{
    return suffix == QLatin1String("wmf") || suffix == QLatin1String("emf");
}

QImage WhiteSquare(int side)
{
    QImage image(side, side, QImage::Format_RGB888);
    image.fill(Qt::white);
    return image;
}

QImage RenderMetafile(const QString &path, int side)
{
    TNZMetaFile metafile;
    metafile.LoadFromFile(path);
    // A metafile that failed to load is also empty, so this gives a null image and the caller
    // falls back to the placeholder.
    if (metafile.IsEmpty())
        return {};
    // For example, a 400 x 200 metafile in an 80-pixel box is drawn at 80 x 40.
    const QSize size = FitThumbSize(QSize(metafile.Width(), metafile.Height()), QSize(side, side));
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The canvas is destroyed at the end of this block, before the image is converted and
        // returned.
        TCanvas canvas(&image);
        metafile.Draw(canvas, side / 2, side / 2, size.width(), size.height(), 0);
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

QImage RenderPicture(const QString &path, int side)
{
    // Decodes the file, resamples it to the fitted size and paints it onto a white square. For
    // example, a 1600 x 1200 photo becomes 80 x 60 and is drawn at (0, 10).
    PackedDib dib = PictureDecoder().DecodeFile(path);
    if (dib.isNull())
        return {};
    const QSize size = FitThumbSize(dib.size(), QSize(side, side));
    dib = DibOperations::resampled(dib, size);
    if (dib.isNull())
        return {};
    QImage image = WhiteSquare(side);
    QPainter painter(&image);
    painter.drawImage(QPoint((side - size.width()) / 2, (side - size.height()) / 2), dib.toImage());
    return image;
}

} // namespace

QStringList ThumbSuffixes(bool gif)
{
    QStringList suffixes = PictureDecoder::SupportedSuffixes();
    suffixes << QStringLiteral("wmf") << QStringLiteral("emf");
    if (!gif)
        suffixes.removeAll(QStringLiteral("gif"));
    // Duplicates are removed in case the decoder already lists wmf or emf itself.
    suffixes.removeDuplicates();
    suffixes.sort();
    return suffixes;
}

bool GifPicturesListed()
{
    // Only the exact value 1 enables GIF; a missing setting reads as 0.
    return Settings().ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("GIF"), 0) == 1;
}

ThumbFolderListing ListThumbFolder(const QString &folder, bool gif)
{
    QStringList patterns;
    for (const QString &suffix : ThumbSuffixes(gif))
        patterns << QStringLiteral("*.") + suffix;
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(patterns, QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);

    ThumbFolderListing listing;
    for (const QFileInfo &file : files) {
        // Names beginning with "." are skipped even when they match a pattern.
        if (file.fileName().startsWith(QLatin1Char('.')))
            continue;
        listing.Entries.push_back({ file.fileName(), file.lastModified() });
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(false);
    // Names that differ only in case compare equal under the collator, for example "a.jpg" and
    // "A.jpg". The exact QString comparison breaks that tie, so the order is total and repeatable.
    std::sort(listing.Entries.begin(), listing.Entries.end(), [&](const ThumbEntry &a, const ThumbEntry &b) {
        const int order = collator.compare(a.Name, b.Name);
        return order != 0 ? order < 0 : a.Name < b.Name;
    });
    // Found is counted before truncation. For example, 620 files give Found 620 but keep only the
    // first 500 in sort order.
    listing.Found = int(listing.Entries.size());
    if (listing.Found > ThumbFolderListing::MaxPictures)
        listing.Entries.resize(ThumbFolderListing::MaxPictures);
    return listing;
}

QSize FitThumbSize(QSize size, QSize box)
{
    // A degenerate size or an empty box answers the box itself, with each side clamped to at least
    // 1.
    if (size.width() <= 0 || size.height() <= 0 || box.isEmpty())
        return QSize(std::max(1, box.width()), std::max(1, box.height()));
    // m is the larger ratio, so the tighter side fills the box. For example, 40 x 20 in 80 x 80
    // gives m = max(0.5, 0.25) = 0.5, which yields 80 x 40.
    const double m = std::max(double(size.width()) / box.width(), double(size.height()) / box.height());
    return QSize(std::max(1, int(std::lround(size.width() / m))), std::max(1, int(std::lround(size.height() / m))));
}

QImage ThumbPlaceholder(int side)
{
    QImage image = WhiteSquare(side);
    QPainter painter(&image);
    // A pen of width 0 draws one-pixel lines. Ending at side - 1 keeps the frame inside the image.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawRect(0, 0, side - 1, side - 1);
    painter.drawLine(0, 0, side - 1, side - 1);
    painter.drawLine(0, side - 1, side - 1, 0);
    return image;
}

QImage RenderThumbnail(const QString &path, int side)
{
    // Any exception thrown while reading a file is turned into a null image, the same result as an
    // unreadable file.
    try {
        const QString suffix = QFileInfo(path).suffix().toLower();
        return IsMetafileExtension(suffix) ? RenderMetafile(path, side) : RenderPicture(path, side);
    } catch (...) {
        return {};
    }
}

QImage ThumbnailOf(TThumbManager &cache, const QString &path, const QDateTime &time, bool *rendered)
{
    const int side = TThumbList::ThumbSide;
    QImage thumb;
    // A cached entry counts only when it is exactly side x side. An entry of any other size is
    // rendered again and overwritten.
    const bool cached = cache.ReadThumb(path, thumb, time) && thumb.size() == QSize(side, side);
    if (rendered)
        *rendered = !cached;
    if (cached)
        return thumb;
    thumb = RenderThumbnail(path, side);
    if (thumb.isNull())
        thumb = ThumbPlaceholder(side);
    // The placeholder is cached too, so a file that cannot be read is not tried again until its
    // time changes.
    cache.WriteThumb(path, thumb, time);
    return thumb;
}

void TThumbList::Clear()
{
    m_folder.clear();
    m_names.clear();
    m_strips.clear();
    m_current = QImage();
    m_currentIndex = -1;
    m_progress = 0;
    m_rendered = 0;
}

void TThumbList::Begin(const QString &folder, const ThumbFolderListing &listing)
{
    // Clear runs first, so the cached cell copy of a previous folder is dropped.
    Clear();
    m_folder = folder;
    m_names = listing.Entries;
    const int count = Count();
    // This rounds up. For example, 23 pictures give 22 / 10 + 1 = 3 strips, and the last strip has
    // seven cells left white.
    const int strips = count == 0 ? 0 : (count - 1) / StripCells + 1;
    for (int i = 0; i < strips; ++i) {
        QImage strip(StripCells * ThumbSide, ThumbSide, QImage::Format_RGB888);
        strip.fill(Qt::white);
        m_strips.push_back(std::move(strip));
    }
}

QString TThumbList::Path(int index) const
{
    // Avoids a double slash when the folder already ends with '/'.
    if (m_folder.endsWith(QLatin1Char('/')))
        return m_folder + Name(index);
    return m_folder + QLatin1Char('/') + Name(index);
}

void TThumbList::SetThumb(int index, const QImage &thumb)
{
    if (index < 0 || index >= Count())
        return;
    QImage &strip = m_strips[size_t(index / StripCells)];
    QPainter painter(&strip);
    const QRect cell((index % StripCells) * ThumbSide, 0, ThumbSide, ThumbSide);
    // The cell is cleared first so a smaller thumbnail does not leave parts of the previous one
    // visible.
    painter.fillRect(cell, Qt::white);
    painter.drawImage(cell.left() + (ThumbSide - thumb.width()) / 2, (ThumbSide - thumb.height()) / 2, thumb);
    // Drops the cached copy so the next Thumb call copies the redrawn cell.
    if (index == m_currentIndex)
        m_currentIndex = -1;
}

void TThumbList::Load(const QString &folder, TThumbManager &cache)
{
    const ThumbFolderListing listing = ListThumbFolder(folder, GifPicturesListed());
    // OnTooMany is called before Begin, with the full count, while only MaxPictures entries are
    // loaded.
    if (listing.Found > ThumbFolderListing::MaxPictures && OnTooMany)
        OnTooMany(listing.Found);
    Begin(folder, listing);
    // The session keeps the store open for the whole loop, so the cache file is opened once per
    // folder.
    const TThumbManager::Session visit(cache);
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        bool rendered = false;
        SetThumb(i, ThumbnailOf(cache, Path(i), Time(i), &rendered));
        m_rendered += rendered ? 1 : 0;
        // This is the share of pictures done so far; for example, the 5th of 20 gives 25.
        m_progress = MulDiv(i + 1, 100, count);
        if (OnProgress)
            OnProgress(m_progress);
        // The stop check comes after each picture, so the current one is always finished. Cells
        // not reached stay white.
        if (StopRequested && StopRequested())
            break;
    }
}

const QImage &TThumbList::Thumb(int index)
{
    // The reference returned points at m_current, so its content changes when Thumb is next called
    // with another index.
    if (index != m_currentIndex) {
        m_currentIndex = index;
        m_current = m_strips[size_t(index / StripCells)].copy((index % StripCells) * ThumbSide, 0, ThumbSide, ThumbSide);
    }
    return m_current;
}
