#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TThumbManager;

// One picture file of a folder with its modification time.
struct ThumbEntry
{
    QString Name;
    QDateTime Time;
};

// The picture files of a folder as the browser lists them.
struct ThumbFolderListing
{
    static constexpr int MaxPictures = 500;

    std::vector<ThumbEntry> Entries; // sorted without regard to case, at most MaxPictures
    int Found = 0; // how many the folder holds; more than MaxPictures means some were left out
};

// Lower-case suffixes of the files the browser shows: every format the
// picture decoder reads, Windows metafiles, and GIF only when |gif| is set.
QStringList ThumbSuffixes(bool gif);
// True when the setting "Allgemein"/"GIF" lets GIF files be listed.
bool GifPicturesListed();

// The picture files directly in |folder| (names beginning with "." skipped).
ThumbFolderListing ListThumbFolder(const QString &folder, bool gif);

// (w, h) scaled by the same factor to the largest size inside |box|; small
// pictures are enlarged. Each side is rounded and at least 1.
QSize FitThumbSize(QSize size, QSize box);

// A white square of |side| pixels with a black frame and both diagonals: the
// thumbnail of a file that cannot be read.
QImage ThumbPlaceholder(int side);

// The picture of |path| fitted and centred into a white square of |side|
// pixels: Windows metafiles through the metafile player, everything else
// through the picture decoder. Null when the file cannot be read. Safe to call
// from any thread.
QImage RenderThumbnail(const QString &path, int side);

// The thumbnail of |path| from |cache| when it is there with |time|, else
// rendered (the placeholder when that fails) and written to the cache.
// |rendered| is set to whether the file had to be read.
QImage ThumbnailOf(TThumbManager &cache, const QString &path, const QDateTime &time, bool *rendered = nullptr);

// The thumbnails of one folder, packed ten to a strip of 800 x 80 pixels.
class TThumbList
{
public:
    static constexpr int ThumbSide = 80;
    static constexpr int StripCells = 10;

    // Stops a running Load before the next picture when it answers true.
    std::function<bool()> StopRequested;
    // Called after each picture with Progress (0..100).
    std::function<void(int)> OnProgress;
    // Called once when the folder holds more than MaxPictures pictures.
    std::function<void(int found)> OnTooMany;

    void Clear();
    // Lists |folder| and makes every thumbnail, reading the cache first.
    void Load(const QString &folder, TThumbManager &cache);

    // The first half of Load: the names and blank strips, no thumbnails.
    void Begin(const QString &folder, const ThumbFolderListing &listing);
    // Draws thumbnail |index| centred into its cell.
    void SetThumb(int index, const QImage &thumb);
    // The full path of picture |index|.
    QString Path(int index) const;

    int Count() const { return int(m_names.size()); }
    QString Name(int index) const { return m_names[size_t(index)].Name; }
    QDateTime Time(int index) const { return m_names[size_t(index)].Time; }
    // The 80 x 80 cell of picture |index|, copied from its strip.
    const QImage &Thumb(int index);
    const QString &Folder() const { return m_folder; }
    int Progress() const { return m_progress; }
    // How many pictures the last Load had to read (the rest came from the cache).
    int RenderedCount() const { return m_rendered; }
    const std::vector<QImage> &Strips() const { return m_strips; }

private:
    QString m_folder;
    std::vector<ThumbEntry> m_names;
    std::vector<QImage> m_strips;
    QImage m_current;
    int m_currentIndex = -1;
    int m_progress = 0;
    int m_rendered = 0;
};
