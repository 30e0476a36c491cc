#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

class PrinterDevice;
class TNZRegIniFile;

// The gallery settings of the picture browser (section "Duvuzer").
struct GallerySettings
{
    enum Style { Plain = 0, Frame = 1, FrameAndShadow = 2 };

    int MarginLeft = 20; // mm
    int MarginTop = 10;
    int MarginRight = 10;
    int MarginBottom = 10;
    int Resolution = 0; // 0 low, 1 medium, 2 high
    int PerRow = 3; // 1..30
    int DrawStyle = Plain;
    bool FileNames = true;
    bool SubDirs = true;
    bool SinglePage = false; // one print job per page
    bool AskForPage = false; // ask before each page

    static GallerySettings Read(const TNZRegIniFile &settings);
    void Write(TNZRegIniFile &settings) const;
    // Dots per inch the pictures are sent with: 150, 300 or 600.
    int PictureDpi() const;
};

// Where the cells of a gallery lie on an A4 portrait page, in millimetres.
struct GalleryGeometry
{
    static constexpr double PageWidth = 210;
    static constexpr double PageHeight = 297;
    static constexpr double BandHeight = 5; // header and footer

    double CellWidth = 0;
    double CellHeight = 0;
    int Rows = 0;
    int PerRow = 1;
    double FirstRowY = 0;
    double Left = 0;

    static GalleryGeometry For(const GallerySettings &settings);
    int PerPage() const { return Rows * PerRow; }
    // Pages for |entries| cells (at least one).
    int Pages(int entries) const;
    // The cell of the |slot|-th entry of a page, row by row.
    QRectF Cell(int slot) const;
    // The square picture box inside a cell: 0.94 of its width, inset by 0.03.
    QRectF PictureBox(int slot) const;
};

// One cell of a gallery: a picture, or a heading that introduces the
// pictures of a sub-folder.
struct GalleryEntry
{
    QString Path; // the picture's full path, or the folder's
    QString Heading; // a heading's folder relative to the gallery's folder; empty for pictures
    bool IsHeading() const { return !Heading.isEmpty(); }
};

// The pictures of |folder| (sorted as the browser sorts them) and, with
// |subDirs|, those of every sub-folder in sorted order after a heading of
// their own, to |maxDepth| levels; a heading followed directly by another
// heading (or by nothing) is dropped.
std::vector<GalleryEntry> CollectGalleryEntries(const QString &folder, bool subDirs, bool gif, int maxDepth = 16);

// A picture for printing: Windows metafiles drawn into at most 200 x 200
// pixels on white keeping their aspect, everything else as the picture
// decoder reads it (the crossed placeholder when it cannot).
QImage LoadPictureFile(const QString &fileName);

// Prints a gallery of |entries| from |folder| on the current printer. The
// callbacks are optional.
class GalleryPrint
{
public:
    // After each cell: the entry number (1-based), their count, the page and
    // the page count.
    std::function<void(int entry, int entries, int page, int pages)> OnProgress;
    // Asked after each picture; true stops the print after it.
    std::function<bool()> Cancelled;
    // With "ask for each page": asked before every page after the first;
    // false stops.
    std::function<bool(int page)> AskNextPage;

    // |title| names the print jobs (the application title) and heads every
    // page; |date| is printed in the footer. Answers whether every page was
    // printed.
    bool Print(PrinterDevice &printer, const QString &folder, const std::vector<GalleryEntry> &entries,
        const GallerySettings &settings, const QString &title, const QString &date);
};
