/*
 * Prints a folder's pictures as a gallery on A4 portrait pages. CollectGalleryEntries gathers the
 * pictures and the sub-folder headings in browser order. GallerySettings reads and writes the
 * layout in the "Duvuzer" section, and GalleryGeometry turns those millimetre settings into a grid
 * of cells. GalleryPrint::Print walks the entries page by page, opening either one PrintJob for
 * the whole gallery or one per page; for each page a PageDrawer draws the header and footer bands
 * and then every cell. PageMapping converts millimetres into the printer painter's pixels, and
 * LoadPictureFile supplies each picture, drawing metafiles itself and passing other files to
 * LoadBitmapFile.
 */
#include "imaging/GalleryPrint.h"

#include "core/localisation/Localizer.h"
#include "imaging/LoadBitmapFile.h"
#include "imaging/NZMetaFile.h"
#include "imaging/StretchBitmapToCanvas.h"
#include "imaging/ThumbList.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "platform/printing/PrintJob.h"
#include "platform/printing/PrinterDevice.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QString kSection = QStringLiteral("Duvuzer");
constexpr double kMMPerInch = 25.4;
constexpr int kMetafileSide = 200;

// Lists sub-folder names without symbolic links and without names starting with a dot, ordered
// case-insensitively by the locale's collation. Names the collator calls equal, such as "a" and
// "A", fall back to a plain comparison so their order is fixed.
QStringList SortedFolders(const QDir &dir)
{
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(), [](const QString &n) { return n.startsWith(QLatin1Char('.')); }),
        names.end());
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

// Appends |folder|'s pictures, then for each sub-folder a heading followed, recursively, by its
// contents, until |depth| reaches zero. |root| stays the gallery's folder so every heading is
// relative to it: root C:/Pics and sub C:/Pics/2020/May give the heading 2020/May.
void CollectFolder(const QString &root, const QString &folder, bool subDirs, bool gif, int depth,
    std::vector<GalleryEntry> &entries)
{
    const QDir dir(folder);
    // Pictures come in the order and filter of the thumbnail list, with |gif| passed through; only
    // their names are kept, joined to the folder here.
    for (const ThumbEntry &picture : ListThumbFolder(folder, gif).Entries)
        entries.push_back({ dir.filePath(picture.Name), QString() });
    if (!subDirs || depth <= 0)
        return;
    for (const QString &name : SortedFolders(dir)) {
        const QString sub = dir.filePath(name);
        // A heading directly followed by another heading is dropped.
        if (!entries.empty() && entries.back().IsHeading())
            entries.pop_back();
        // Path holds the sub-folder's full path and Heading its path relative to |root|, which is
        // never empty for a sub-folder, so IsHeading holds for this entry.
        entries.push_back({ sub, QDir(root).relativeFilePath(sub) });
        CollectFolder(root, sub, subDirs, gif, depth - 1, entries);
    }
}

// Millimetres on the page to device pixels of the printer's painter, whose
// origin is the printable area's corner.
class PageMapping
{
public:
    explicit PageMapping(const PageGeometry &page)
        : m_page(page)
    { }
    // Millimetres become device pixels by mm × dpi / 25.4, shifted by the printable area's offset.
    // At 600 dpi, 20 mm is 472.4 px; a 50 px left offset makes it 422.4 px.
    double X(double mm) const { return mm * m_page.resolutionX / kMMPerInch - m_page.printable.left(); }
    double Y(double mm) const { return mm * m_page.resolutionY / kMMPerInch - m_page.printable.top(); }
    // Length has no offset and uses the vertical resolution for lengths in either direction, as
    // Resolution does for fonts.
    double Length(double mm) const { return mm * m_page.resolutionY / kMMPerInch; }
    QRect Rect(const QRectF &mm) const
    {
        // Both corners are mapped, and the result is rounded to whole pixels by toRect.
        return QRectF(QPointF(X(mm.left()), Y(mm.top())), QPointF(X(mm.right()), Y(mm.bottom()))).toRect();
    }
    int Resolution() const { return m_page.resolutionY; }

private:
    PageGeometry m_page;
};

// The pixel size comes from points at the printer's resolution: points × dpi / 72, rounded and at
// least 1. For example, 8 pt at 600 dpi is 67 px.
QFont ArialPoints(double points, const PageMapping &map, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, int(std::lround(points * map.Resolution() / 72.0))));
    font.setItalic(italic);
    return font;
}

// Arial from 8 points down, point by point, until |sample| fits |width|.
QFont FittingFont(const QString &sample, double width, const PageMapping &map)
{
    // Tries 8 down to 2 points; when even 2 points is too wide, 1 point is answered without a
    // check.
    for (int points = 8; points > 1; --points) {
        const QFont font = ArialPoints(points, map);
        if (QFontMetricsF(font).horizontalAdvance(sample) <= width)
            return font;
    }
    return ArialPoints(1, map);
}

// Draws one page: Bands for the header and footer, then Cell once per slot. It holds references
// only, so the painter, mapping, settings and geometry must outlive it.
class PageDrawer
{
public:
    PageDrawer(QPainter &painter, const PageMapping &map, const GallerySettings &settings,
        const GalleryGeometry &geometry)
        : m_painter(painter)
        , m_map(map)
        , m_settings(settings)
        , m_geometry(geometry)
    { }

    // The header has |title| on the left and the native |folder| path on the right, in italic 8
    // pt, with a 0.25 mm rule 0.7 mm below the text. The footer has |date| on the left and the
    // IDS_DLGSELGRAFIK29 text with the page number on the right, under a rule 1 mm above the text.
    void Bands(const QString &title, const QString &folder, const QString &date, int page)
    {
        const double left = m_settings.MarginLeft;
        const double right = GalleryGeometry::PageWidth - m_settings.MarginRight;
        m_painter.setPen(QPen(Qt::black, m_map.Length(0.25)));
        QFont font = ArialPoints(8, m_map, true);
        m_painter.setFont(font);
        // Gives the text height in millimetres (the font's pixel height divided by the pixels in
        // one millimetre), so the rules can be placed in page coordinates.
        double textHeight = QFontMetricsF(font).height() / m_map.Length(1);
        const double top = m_settings.MarginTop;
        const QRectF header(QPointF(m_map.X(left), m_map.Y(top)), QPointF(m_map.X(right), m_map.Y(top + textHeight)));
        m_painter.drawText(header, Qt::AlignLeft | Qt::AlignTop, title);
        m_painter.drawText(header, Qt::AlignRight | Qt::AlignTop, QDir::toNativeSeparators(folder));
        const double headerLine = top + 0.7 + textHeight;
        m_painter.drawLine(QPointF(m_map.X(left), m_map.Y(headerLine)), QPointF(m_map.X(right), m_map.Y(headerLine)));

        font = ArialPoints(8, m_map);
        m_painter.setFont(font);
        textHeight = QFontMetricsF(font).height() / m_map.Length(1);
        const double bottom = GalleryGeometry::PageHeight - m_settings.MarginBottom;
        const double footerLine = bottom - 1 - textHeight;
        m_painter.drawLine(QPointF(m_map.X(left), m_map.Y(footerLine)), QPointF(m_map.X(right), m_map.Y(footerLine)));
        const QRectF footer(
            QPointF(m_map.X(left), m_map.Y(bottom - textHeight)), QPointF(m_map.X(right), m_map.Y(bottom)));
        m_painter.drawText(footer, Qt::AlignLeft | Qt::AlignBottom, date);
        m_painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom,
            GetText(QStringLiteral("IDS_DLGSELGRAFIK29")) + QLatin1Char(' ') + QString::number(page));
    }

    void Cell(int slot, const GalleryEntry &entry, const QString &folder)
    {
        // The picture box is a square 0.94 of the cell width wide; with the 60 mm cells of the
        // default settings, that is about 56.4 mm.
        const QRect box = m_map.Rect(m_geometry.PictureBox(slot));
        if (m_settings.DrawStyle == GallerySettings::FrameAndShadow) {
            // The shadow is the box shifted right and down by 3% of its width and drawn first, so
            // the white box covers all of it but the offset strip.
            const int offset = int(box.width() * 0.03);
            m_painter.fillRect(box.translated(offset, offset), QColor(0xC0, 0xC0, 0xC0));
        }
        // Plain style frames only headings; Frame and FrameAndShadow frame every cell, filling it
        // white over the shadow.
        if (m_settings.DrawStyle != GallerySettings::Plain || entry.IsHeading()) {
            m_painter.fillRect(box, Qt::white);
            m_painter.setPen(QPen(Qt::black, m_map.Length(0.25)));
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawRect(box);
        }
        // A heading cell shows only the folder text, never a picture or a file name.
        if (entry.IsHeading()) {
            Heading(box, entry.Heading);
            return;
        }
        Picture(box, entry.Path);
        if (m_settings.FileNames)
            FileName(slot, box, QFileInfo(entry.Path).fileName());
        Q_UNUSED(folder);
    }

private:
    void Picture(const QRect &box, const QString &path)
    {
        const QImage picture = LoadPictureFile(path);
        if (picture.isNull())
            return;
        // Finds the scale that fits the picture into the box, then shrinks by 1.05 more to leave a
        // margin. A 1200 × 800 picture in a 600 px box gives m = 2 and 571 × 380 px, centred.
        const double m
            = std::max(double(picture.width()) / box.width(), double(picture.height()) / box.height());
        const int width = int(picture.width() / m / 1.05);
        const int height = int(picture.height() / m / 1.05);
        if (width <= 0 || height <= 0)
            return;
        const QRect printed(box.left() + (box.width() - width) / 2, box.top() + (box.height() - height) / 2, width,
            height);
        // The bitmap sent carries the chosen resolution, not the printer's.
        const double perPixel = double(m_map.Resolution()) / m_settings.PictureDpi();
        // With a 600 dpi printer and 150 dpi chosen there are 4 printer pixels per bitmap pixel,
        // so the 571 × 380 area is sent as a 142 × 95 bitmap and stretched back up.
        const QSize sent(std::max(1, int(width / perPixel)), std::max(1, int(height / perPixel)));
        const QImage bitmap = picture.scaled(sent, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The canvas wraps the job's painter, so StretchBitmapToCanvas draws straight onto the
        // page.
        TCanvas canvas(&m_painter);
        StretchBitmapToCanvas(canvas, bitmap, printed);
    }

    // The name goes between 2 mm below the picture box and the cell's bottom. It uses the largest
    // font up to 8 pt in which 16 X's fit the box width, and is cut with an ellipsis when longer.
    void FileName(int slot, const QRect &box, const QString &name)
    {
        const QRectF cell = m_geometry.Cell(slot);
        const QFont font = FittingFont(QStringLiteral("XXXXXXXXXXXXXXXX"), box.width(), m_map);
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        const QRectF area(QPointF(box.left(), box.bottom() + m_map.Length(2)),
            QPointF(box.right(), m_map.Y(cell.bottom())));
        const QString shown = QFontMetricsF(font).elidedText(name, Qt::ElideRight, area.width());
        m_painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, shown);
    }

    void Heading(const QRect &box, const QString &relative)
    {
        QString text = QDir::toNativeSeparators(relative);
        // Each separator gets a line break after it, so every folder level starts a line; wrapping
        // anywhere still breaks a single level too long for the box.
        text.replace(QDir::separator(), QString(QDir::separator()) + QLatin1Char('\n'));
        const QFont font = FittingFont(QStringLiteral("XXXXXXXXXX.XXX"), box.width(), m_map);
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        m_painter.drawText(box, Qt::AlignCenter | Qt::TextWrapAnywhere, text);
    }

    QPainter &m_painter;
    const PageMapping &m_map;
    const GallerySettings &m_settings;
    const GalleryGeometry &m_geometry;
};

} // namespace

// Reads each value with its default and clamps it: margins to 0–50 mm, Resolution and DrawStyle to
// 0–2, PerRow to 1–30. Stored values out of range are clamped, not rejected.
GallerySettings GallerySettings::Read(const TNZRegIniFile &settings)
{
    GallerySettings s;
    s.MarginLeft = std::clamp(settings.ReadInteger(kSection, QStringLiteral("RandLinks"), 20), 0, 50);
    s.MarginTop = std::clamp(settings.ReadInteger(kSection, QStringLiteral("RandOben"), 10), 0, 50);
    s.MarginRight = std::clamp(settings.ReadInteger(kSection, QStringLiteral("RandRechts"), 10), 0, 50);
    s.MarginBottom = std::clamp(settings.ReadInteger(kSection, QStringLiteral("RandUnten"), 10), 0, 50);
    s.Resolution = std::clamp(settings.ReadInteger(kSection, QStringLiteral("Aufloesung"), 0), 0, 2);
    s.PerRow = std::clamp(settings.ReadInteger(kSection, QStringLiteral("NumCellsX"), 3), 1, 30);
    s.DrawStyle = std::clamp(settings.ReadInteger(kSection, QStringLiteral("DrawStyle"), 0), 0, 2);
    s.FileNames = settings.ReadBool(kSection, QStringLiteral("FileNames"), true);
    s.SubDirs = settings.ReadBool(kSection, QStringLiteral("SubDirs"), true);
    s.SinglePage = settings.ReadBool(kSection, QStringLiteral("SinglePage"), false);
    s.AskForPage = settings.ReadBool(kSection, QStringLiteral("AskForPage"), false);
    return s;
}

// Writes the fields as they are, unclamped; Read clamps them again when they are read back.
void GallerySettings::Write(TNZRegIniFile &settings) const
{
    settings.WriteInteger(kSection, QStringLiteral("RandLinks"), MarginLeft);
    settings.WriteInteger(kSection, QStringLiteral("RandOben"), MarginTop);
    settings.WriteInteger(kSection, QStringLiteral("RandRechts"), MarginRight);
    settings.WriteInteger(kSection, QStringLiteral("RandUnten"), MarginBottom);
    settings.WriteInteger(kSection, QStringLiteral("Aufloesung"), Resolution);
    settings.WriteInteger(kSection, QStringLiteral("NumCellsX"), PerRow);
    settings.WriteInteger(kSection, QStringLiteral("DrawStyle"), DrawStyle);
    settings.WriteBool(kSection, QStringLiteral("FileNames"), FileNames);
    settings.WriteBool(kSection, QStringLiteral("SubDirs"), SubDirs);
    settings.WriteBool(kSection, QStringLiteral("SinglePage"), SinglePage);
    settings.WriteBool(kSection, QStringLiteral("AskForPage"), AskForPage);
}

int GallerySettings::PictureDpi() const
{
    static constexpr int dpi[] = { 150, 300, 600 };
    // Resolution is clamped here too, so a value set directly on the field still picks one of the
    // three rates.
    return dpi[std::clamp(Resolution, 0, 2)];
}

GalleryGeometry GalleryGeometry::For(const GallerySettings &settings)
{
    GalleryGeometry g;
    g.PerRow = std::clamp(settings.PerRow, 1, 30);
    g.Left = settings.MarginLeft;
    // Cells share the width between the margins evenly; they are 25% taller than wide with file
    // names and 5% without. With the defaults (margins 20/10/10/10 mm, 3 per row, names), cells
    // are 60 × 75 mm and usable height is 277 mm. That gives int((277 − 10) / 75) = 3 rows,
    // centred from y = 10 + (277 − 225) / 2 = 36 mm.
    g.CellWidth = (PageWidth - settings.MarginLeft - settings.MarginRight) / g.PerRow;
    g.CellHeight = g.CellWidth * (settings.FileNames ? 1.25 : 1.05);
    const double usable = PageHeight - settings.MarginTop - settings.MarginBottom;
    // At least one row, however large the margins make the cells.
    g.Rows = std::max(1, int((usable - 2 * BandHeight) / g.CellHeight));
    g.FirstRowY = settings.MarginTop + (usable - g.Rows * g.CellHeight) / 2;
    return g;
}

int GalleryGeometry::Pages(int entries) const
{
    // Ceiling division, with an empty gallery still one page: at 9 cells per page, 9 entries give
    // 1 page, 10 give 2 and 0 give 1.
    return entries <= 0 ? 1 : (entries - 1) / PerPage() + 1;
}

QRectF GalleryGeometry::Cell(int slot) const
{
    // Slots run left to right, then down: with 3 per row, slot 4 is the second column of the
    // second row.
    return QRectF(Left + (slot % PerRow) * CellWidth, FirstRowY + (slot / PerRow) * CellHeight, CellWidth,
        CellHeight);
}

QRectF GalleryGeometry::PictureBox(int slot) const
{
    const QRectF cell = Cell(slot);
    // The box is square, its height also taken from the cell width; in a cell with names, the
    // space left below it holds the file name.
    return QRectF(cell.left() + 0.03 * CellWidth, cell.top() + 0.03 * CellWidth, 0.94 * CellWidth, 0.94 * CellWidth);
}

std::vector<GalleryEntry> CollectGalleryEntries(const QString &folder, bool subDirs, bool gif, int maxDepth)
{
    std::vector<GalleryEntry> entries;
    CollectFolder(folder, folder, subDirs, gif, maxDepth, entries);
    // CollectFolder removes a heading only when another heading follows it, so a heading left last
    // is dropped here; |folder| itself never gets a heading.
    if (!entries.empty() && entries.back().IsHeading())
        entries.pop_back();
    return entries;
}

QImage LoadPictureFile(const QString &fileName)
{
    // Only .wmf and .emf files, in any letter case, are drawn as metafiles; every other file goes
    // through LoadBitmapFile.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != QLatin1String("wmf") && suffix != QLatin1String("emf"))
        return LoadBitmapFile(fileName);
    // Any exception while loading or drawing the metafile yields the placeholder, so it never
    // reaches the print loop.
    try {
        TNZMetaFile metafile;
        metafile.LoadFromFile(fileName);
        if (metafile.IsEmpty())
            return CrossedPlaceholder();
        QSize size(metafile.Width(), metafile.Height());
        if (size.width() <= 0 || size.height() <= 0)
            return CrossedPlaceholder();
        // Metafiles larger than 200 px on either side are fitted into 200 × 200; smaller ones keep
        // their own size.
        size = size.width() > kMetafileSide || size.height() > kMetafileSide
            ? FitThumbSize(size, QSize(kMetafileSide, kMetafileSide))
            : size;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            TCanvas canvas(&image);
            metafile.Draw(canvas, size.width() / 2, size.height() / 2, size.width(), size.height(), 0);
        }
        return image;
    } catch (...) {
        return CrossedPlaceholder();
    }
}

// Forces A4 portrait, then for each page opens or continues a job and draws the bands and that
// page's entries. Answers false when a job cannot start, a new page fails, the user declines a
// page or printing is cancelled.
bool GalleryPrint::Print(PrinterDevice &printer, const QString &folder, const std::vector<GalleryEntry> &entries,
    const GallerySettings &settings, const QString &title, const QString &date)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOrientation(QPageLayout::Portrait);
    const GalleryGeometry geometry = GalleryGeometry::For(settings);
    const PageMapping map(printer.pageGeometry());
    const int count = int(entries.size());
    const int pages = geometry.Pages(count);
    const bool jobPerPage = settings.SinglePage || settings.AskForPage;

    std::unique_ptr<PrintJob> job;
    // Per-page jobs are named with the title, the IDS_DLGSELGRAFIK29 text and the page number; a
    // single job has just the title.
    auto jobTitle = [&](int page) {
        return jobPerPage ? title + QLatin1Char(' ') + GetText(QStringLiteral("IDS_DLGSELGRAFIK29")) + QLatin1Char(' ')
                + QString::number(page)
                          : title;
    };
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) {
            if (jobPerPage) {
                // In per-page mode the previous page's job is finished and dropped before asking,
                // so that page prints whatever the answer, and a refusal keeps the pages already
                // done.
                job->finish();
                job.reset();
                if (settings.AskForPage && AskNextPage && !AskNextPage(page))
                    return false;
            } else if (!job->newPage()) {
                return false;
            }
        }
        // A new job starts on the first page and after each reset in per-page mode.
        if (!job) {
            job = std::make_unique<PrintJob>(printer, jobTitle(page));
            if (!job->isActive())
                return false;
        }
        PageDrawer drawer(job->painter(), map, settings, geometry);
        drawer.Bands(title, folder, date, page);
        // Selects the page's entries: with 9 per page, page 2 covers entries 9 to 17, or up to the
        // last one.
        const int first = (page - 1) * geometry.PerPage();
        const int last = std::min(count, first + geometry.PerPage());
        for (int i = first; i < last; ++i) {
            drawer.Cell(i - first, entries[size_t(i)], folder);
            // Progress counts entries 1-based across the whole gallery, not within the page.
            if (OnProgress)
                OnProgress(i + 1, count, page, pages);
            // Cancelling still finishes the open job, so the cells drawn so far are printed.
            if (Cancelled && Cancelled()) {
                job->finish();
                return false;
            }
        }
    }
    // The last job is finished here, and its result is the answer.
    return job && job->finish();
}
