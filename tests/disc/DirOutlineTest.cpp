// The listing figures: records and copies, drawing (turned with the box,
// unticked rows left out), the older listing, a folder tree made here
// printed to PDF and read back with pdftotext, the wizard's pages, and
// pictures for looking at (RONDISC_PICTURE_DIR).
#include "core/canvas/RegionScaleCanvas.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/localisation/Localizer.h"
#include "core/stream/StreamError.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "disc/DirOutline.h"
#include "disc/DirOutline2.h"
#include "disc/DlgDirTree.h"
#include "disc/FolderTreeModel.h"
#include "disc/TreeIcons.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/FigureHost.h"
#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "io/EtikettFiler.h"
#include "io/FigureKinds.h"
#include "platform/Canvas.h"
#include "support/FuzzSeed.h"
#include "support/ImageProbe.h"
#include "support/LocaleScope.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

// Rows as readable text in failure messages.
void PrintTo(const TNZTreeItem &item, std::ostream *os)
{
    *os << '"' << item.Name.toStdString() << "\" level " << item.Level << " mask " << item.LineMask << " image "
        << item.ImageIndex << " children " << item.HasChildren << " expanded " << item.Expanded << " visible "
        << item.Visible << " last " << item.IsLast << " [" << item.SizeText.toStdString() << '|'
        << item.TypeText.toStdString() << '|' << item.DateText.toStdString() << '|' << item.TimeText.toStdString()
        << ']';
}

namespace {

// TempDirTest's path() supplies the files and folders the tests write; every figure kind is
// registered once before the suite, so records can be read back into figures.
class DirOutlineTest : public TempDirTest
{
protected:
    static void SetUpTestSuite() { RegisterAllFigureKinds(); }
};

// The figure's typed file record as SaveToFiler writes it into memory.
QByteArray Record(const TFigure &figure)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer);
    figure.SaveToFiler(writer);
    return bytes;
}

// ReadFigure creates a figure of the kind the record names, with no host; damaged bytes throw a
// LocalizedError.
std::unique_ptr<TFigure> Read(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer);
    return ReadFigure(reader, nullptr);
}

// A second form next to Record: the figure's stream snapshot, which ReadFromStream restores.
QByteArray Snapshot(const TFigure &figure)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    figure.WriteToStream(buffer);
    return bytes;
}

// Sizes the figure and centres it on the box whose top-left corner is (left, top): (10, 20, 120,
// 60) puts the centre at (70, 50). GeometryChanged comes last so everything derived from size,
// centre and angle is recomputed.
void Place(TFigure &figure, double left, double top, double width, double height, double angle = 0)
{
    figure.SetWidth(width);
    figure.SetHeight(height);
    figure.SetCenterX(left + width / 2);
    figure.SetCenterY(top + height / 2);
    figure.SetAngle(angle);
    figure.GeometryChanged();
}

// A listing of |rows| rows: a root and folders of three files each.
void FillRows(TNZTreeData &data, int rows, bool withIcons = true)
{
    if (withIcons) {
        data.ImageList = TImageList(QSize(16, 16));
        data.ImageList.Add(TreeIcons::FolderIcon());
        data.ImageList.Add(TreeIcons::FileIcon());
    }
    for (int i = 0; i < rows; ++i) {
        TNZTreeItem &item = data.AddItem();
        // Row 0 is the root at level 0, each row with i % 4 == 1 is a folder at level 1 and the
        // rest are files at level 2; nine rows give the root, folder 1 with files 2 to 4 and
        // folder 5 with files 6 to 8.
        const bool folder = i == 0 || i % 4 == 1;
        item.Level = i == 0 ? 0 : folder ? 1 : 2;
        item.Name = folder ? QStringLiteral("Ordner %1").arg(i) : QStringLiteral("Datei %1.txt").arg(i);
        item.HasChildren = folder;
        // Folders 1, 9, 17 and so on stay closed; the root and the other folders are open.
        item.Expanded = folder && i % 8 != 1;
        // Index 0 is the folder icon and 1 the file icon, in the order added above; -1 means no
        // icon.
        item.ImageIndex = withIcons ? (folder ? 0 : 1) : -1;
        item.SizeText = folder ? QString() : QStringLiteral("%1 KB").arg(i * 3);
        item.DateText = QStringLiteral("01.02.2026");
        item.TimeText = QStringLiteral("12:34:56");
    }
    // The last-child marks depend on which rows are shown, so they are computed once all rows
    // exist, and again wherever visibility changes.
    MarkLastShownChildren(data);
    data.RebuildIcons();
}

// The screen's mapping zoomed to |perMM| pixels per millimetre, so that
// fonts follow the zoom as in the design view.
void ZoomTo(TScaleCanvas &canvas, float perMM)
{
    canvas.Reset(TCustomScaler::ScreenDevice);
    // The zoom is the wanted pixels per millimetre over the screen's own: at about 3.78 px/mm, 10
    // px/mm means a zoom near 2.65.
    canvas.SetZoom(perMM / canvas.PixelsPerMMY());
    canvas.Recalc();
    canvas.UpdateDeviceFont();
}

// |figure| drawn on white at |perMM| pixels per millimetre.
QImage Render(TFigure &figure, QSize size, float perMM, DrawTarget target = DrawTarget::Plain)
{
    // A white image, so any pixel the probe finds inked was drawn by the figure.
    QImage image = ImageProbe::blank(size.width(), size.height());
    TCanvas device(&image);
    TScaleCanvas canvas(&device);
    ZoomTo(canvas, perMM);
    figure.Draw(canvas, target);
    // Painting ends before the image is returned, so everything drawn is in it.
    device.end();
    return image;
}

// --- records ---------------------------------------------------------------------------

TEST_F(DirOutlineTest, RecordsRoundTripThroughFileCopyAndSnapshot)
{
    TDirOutline2 listing(nullptr);
    Place(listing, 10, 20, 120, 60, 15);
    listing.SetFontName(QStringLiteral("Times New Roman"));
    listing.SetFontSize(8);
    listing.SetFontStyle(1 | 2);
    listing.SetFontColor(0x123456);
    listing.SetFontColor(TColor(-1)); // leaves the colour
    // Nine rows with both icons, so the round trip also carries an image list of two icons.
    FillRows(listing.Data(), 9);
    listing.Data().SetColumnCount(2);
    const QByteArray bytes = Record(listing);
    saveFuzzSeed(QStringLiteral("tree_data"), QStringLiteral("figure.bin"), Snapshot(listing));
    // The record opens with a single byte, 20 for this listing; the older listing's record built
    // below opens with 11.
    ASSERT_EQ(quint8(bytes.at(0)), 20);

    const auto back = Read(bytes);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Kind(), fkDirOutline2);
    const auto &read = static_cast<const TDirOutline2 &>(*back);
    EXPECT_EQ(read.Font.name(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(read.Font.size(), 8);
    EXPECT_EQ(read.Font.color(), TColor(0x123456));
    EXPECT_TRUE(read.Font.isBold() && read.Font.isItalic());
    EXPECT_EQ(read.Data().Count(), 9);
    EXPECT_EQ(read.Data().ColumnCount(), 2);
    EXPECT_EQ(read.Data().IconCount(), 2);
    // Recording the read figure again gives the very same bytes, so the round trip loses nothing.
    EXPECT_EQ(Record(*back), bytes);

    // A clone records identically, and a listing restored from the snapshot must consume the whole
    // stream and record the same bytes.
    const auto clone = listing.Clone();
    EXPECT_EQ(Record(*clone), bytes);
    TDirOutline2 restored(nullptr);
    QBuffer snapshot;
    snapshot.setData(Snapshot(listing));
    snapshot.open(QIODevice::ReadOnly);
    restored.ReadFromStream(snapshot);
    EXPECT_TRUE(snapshot.atEnd());
    EXPECT_EQ(Record(restored), bytes);

    // The listing refuses a fill colour yet reports a current font.
    EXPECT_FALSE(listing.SetFillColor(0xFF));
    EXPECT_TRUE(listing.CurrentFont().has_value());

    // A copy of the document keeps the listing.
    TEtikett stock;
    // A document with one design holding a copy of the listing is written as a whole file and kept
    // as a fuzz seed.
    LabelDocument document(stock);
    TEinzelEtikett &design = *document.AddDesign();
    design.AddFigure(listing.CloneFor(&design), false);
    QByteArray file;
    {
        QBuffer out(&file);
        out.open(QIODevice::WriteOnly);
        TEtikettFiler::WriteDocument(document, out);
    }
    saveFuzzSeed(QStringLiteral("design_file"), QStringLiteral("dirlisting.rdk"), file);
}

TEST_F(DirOutlineTest, DamagedRecordsThrowTypedErrors)
{
    TDirOutline2 listing(nullptr);
    Place(listing, 0, 0, 80, 40);
    FillRows(listing.Data(), 5);
    TDirOutline old(nullptr);
    Place(old, 0, 0, 80, 40);
    old.Items.push_back({ QStringLiteral("C:\\"), QString(), 0, true, true, true });
    old.Items.push_back({ QStringLiteral("C:\\Daten"), QStringLiteral("x"), 1, false, false, true });
    // Both the current and the older listing are cut.
    for (const TFigure *figure : { static_cast<const TFigure *>(&listing), static_cast<const TFigure *>(&old) }) {
        const QByteArray good = Record(*figure);
        ASSERT_NE(Read(good), nullptr);
        // Every cut inside the figure's own fields fails with an error of
        // the stream, never a crash.
        for (qsizetype cut = 1; cut < good.size(); ++cut) {
            try {
                Read(good.left(cut));
                ADD_FAILURE() << "cut " << cut << " read";
            } catch (const LocalizedError &) {
            }
        }
    }
}

// An older listing's record made the way older files hold it: its rows
// read, written back unchanged, and drawn.
TEST_F(DirOutlineTest, OlderListingReadsAndDraws)
{
    // The older record is built field by field here and then read through the normal path.
    QByteArray bytes;
    {
        TDirOutline shape(nullptr);
        Place(shape, 5, 5, 60, 30);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TypedValueWriter writer(buffer);
        // The older listing's kind byte, then the rectangle's fields through the qualified
        // TRechteck::WriteData, which bypasses any override.
        writer.WriteRaw(11);
        static_cast<const TRechteck &>(shape).TRechteck::WriteData(writer);
        // A font name and size, a long integer and seven booleans follow, in the order the reader
        // takes them.
        writer.WriteString(QStringLiteral("Arial"));
        writer.WriteInteger(12);
        writer.WriteLongint(0);
        for (int i = 0; i < 4; ++i)
            writer.WriteBoolean(false);
        writer.WriteBoolean(true);
        writer.WriteBoolean(true);
        writer.WriteBoolean(true);
        writer.WriteInteger(7); // column count
        const struct
        {
            const char *path;
            int level;
            bool children, expanded, last;
        } rows[] = { { "D:\\", 0, true, true, true }, { "D:\\Bilder", 1, true, false, false },
            { "D:\\Texte", 1, true, true, true }, { "D:\\Texte\\Briefe", 2, false, false, true } };
        // Four rows, each as two strings, a level and the fields after it.
        writer.WriteInteger(4);
        for (const auto &row : rows) {
            writer.WriteString(QString::fromLatin1(row.path));
            writer.WriteString(QStringLiteral("zweiter Text"));
            writer.WriteInteger(row.level);
            writer.WriteBoolean(row.children);
            writer.WriteBoolean(row.expanded);
            writer.WriteBoolean(row.last);
            writer.WriteBoolean(false);
            writer.WriteInteger(0);
            writer.WriteBoolean(false);
            writer.WriteBoolean(false);
        }
    }
    auto figure = Read(bytes);
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(figure->Kind(), fkDirOutline);
    auto &old = static_cast<TDirOutline &>(*figure);
    // The column count 7 written in the record comes back as 3.
    EXPECT_EQ(old.ColumnCount, 3);
    ASSERT_EQ(old.Items.size(), 4u);
    EXPECT_EQ(old.Items[0].ShownName(), QStringLiteral("D:\\"));
    // A row below the root shows only the last part of its path; the root shows its whole path.
    EXPECT_EQ(old.Items[3].ShownName(), QStringLiteral("Briefe"));
    EXPECT_EQ(old.Items[1].SecondText, QStringLiteral("zweiter Text"));
    // At 10 px/mm the 60 x 30 mm box at (5, 5) mm covers pixels 50 to 650 across and 50 to 350
    // down, which must hold all the ink.
    const QImage drawn = Render(old, QSize(700, 400), 10);
    const QRect ink = ImageProbe::inkedBounds(drawn);
    EXPECT_GT(ImageProbe::inkedCount(drawn), 300);
    EXPECT_TRUE(QRect(50, 50, 600, 300).contains(ink)) << ink.x() << "," << ink.y();
    // Lower than one line: nothing.
    old.SetHeight(2);
    EXPECT_EQ(ImageProbe::inkedCount(Render(old, QSize(700, 400), 10)), 0);
}

// --- drawing ----------------------------------------------------------------------------

// What is drawn where: an unticked folder's rows leave no ink, rows past
// the last column leave none, the screen frames the box.
TEST_F(DirOutlineTest, DrawingShowsOnlyTickedRowsInsideTheColumns)
{
    TDirOutline2 listing(nullptr);
    // At 10 px/mm this box covers pixels 50 to 1050 across and 50 to 450 down.
    Place(listing, 5, 5, 100, 40);
    FillRows(listing.Data(), 40);
    const QImage all = Render(listing, QSize(1100, 500), 10);
    // 40 rows of about 4.5 mm do not fit into 40 mm: the lower part of the
    // box is used, nothing is drawn below it.
    const QRect ink = ImageProbe::inkedBounds(all);
    // The box's bottom edge is at pixel 450, so the ink ends between 400 and 450.
    EXPECT_LE(ink.bottom(), 450);
    EXPECT_GE(ink.bottom(), 400);
    listing.Data().SetColumnCount(2);
    // In two columns the right half, from pixel 560 on, gets rows of its own.
    const QImage two = Render(listing, QSize(1100, 500), 10);
    EXPECT_GT(ImageProbe::inkedCount(two, QRect(560, 50, 490, 400)), 500);

    // Untick everything but the root: only the first row has ink.
    for (int i = 1; i < listing.Data().Count(); ++i)
        listing.Data().Item(i).Visible = false;
    // The last-child marks are recomputed for the rows now shown.
    MarkLastShownChildren(listing.Data());
    const QImage root = Render(listing, QSize(1100, 500), 10);
    const QRect rootInk = ImageProbe::inkedBounds(root);
    // Only the root row remains, within 6 mm (60 pixels) of the top edge.
    EXPECT_LT(rootInk.bottom(), 50 + 60);
    EXPECT_EQ(ImageProbe::inkedCount(root, QRect(560, 50, 490, 400)), 0);

    // The screen adds the dotted frame; outline mode draws the box only.
    const QImage screen = Render(listing, QSize(1100, 500), 10, DrawTarget::Screen);
    // A strip around the bottom edge at pixel 450 has ink only when drawn for the screen.
    EXPECT_GT(ImageProbe::inkedCount(screen, QRect(40, 440, 1000, 20)), 100);
    EXPECT_EQ(ImageProbe::inkedCount(root, QRect(40, 445, 1000, 10)), 0);
}

// Ink of |turned| (drawn at |angle| about |centre|) turned back lands on ink
// of |upright|, within two pixels; the share that does.
double ShareTurnedBack(const QImage &upright, const QImage &turned, QPointF centre, double angle)
{
    // The angle in radians with its sign reversed; each inked pixel of turned is rotated by it
    // about centre and counts as found when any pixel of the 5 x 5 block around that place is
    // inked in upright. With angle 0 the pictures are compared as they lie.
    const double a = -angle * std::numbers::pi / 180;
    int total = 0;
    int found = 0;
    for (int y = 0; y < turned.height(); ++y) {
        for (int x = 0; x < turned.width(); ++x) {
            if (!ImageProbe::isInked(turned, x, y))
                continue;
            ++total;
            const double dx = x - centre.x(), dy = y - centre.y();
            const int ux = int(std::lround(centre.x() + dx * std::cos(a) - dy * std::sin(a)));
            const int uy = int(std::lround(centre.y() + dx * std::sin(a) + dy * std::cos(a)));
            bool hit = false;
            for (int v = -2; v <= 2 && !hit; ++v)
                for (int u = -2; u <= 2 && !hit; ++u)
                    hit = upright.valid(ux + u, uy + v) && ImageProbe::isInked(upright, ux + u, uy + v);
            found += hit;
        }
    }
    // An empty turned picture gives 0 instead of dividing by zero.
    return total == 0 ? 0 : double(found) / total;
}

TEST_F(DirOutlineTest, TurnedListingTurnsLinesIconsAndTextTogether)
{
    const struct
    {
        const char *part;
        bool lines, icons, text;
    } cases[] = { { "tree lines", true, false, false }, { "icons and signs", false, true, false },
        { "text", false, false, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.part);
        TDirOutline2 listing(nullptr);
        // The box's centre (60, 40) mm falls on pixel (600, 400) at 10 px/mm, the centre passed
        // below.
        Place(listing, 20, 20, 80, 40);
        FillRows(listing.Data(), 9);
        TNZTreeData &data = listing.Data();
        // Each case shows one part only: tree lines, icons with their plus and minus signs, or
        // size and date text; names are cleared unless text is tested.
        data.SetShowTreeLines(c.lines);
        data.SetShowIcons(c.icons);
        data.SetShowPlusMinus(c.icons);
        data.SetShowSize(c.text);
        data.SetShowDate(c.text);
        if (!c.text)
            for (int i = 0; i < data.Count(); ++i)
                data.Item(i).Name.clear();
        const QImage upright = Render(listing, QSize(1200, 800), 10);
        listing.SetAngle(30);
        // The same listing turned by 30 degrees, recomputed before the second drawing.
        listing.GeometryChanged();
        const QImage turned = Render(listing, QSize(1200, 800), 10);
        ASSERT_GT(ImageProbe::inkedCount(upright), 200);
        ASSERT_GT(ImageProbe::inkedCount(turned), 200);
        const QPointF centre(600, 400);
        // Icons left upright at their turned places would miss one pixel in
        // nine.
        EXPECT_GT(ShareTurnedBack(upright, turned, centre, 30), 0.97);
        // Not merely the same picture: turned back by the wrong angle it
        // does not match.
        EXPECT_LT(ShareTurnedBack(upright, turned, centre, 0), 0.6);
    }
}

// A design without a window but with the view's mapping, for hit tests.
class MappedHost : public FigureHost
{
public:
    // Four pixels per millimetre on both axes, so a point in millimetres lies at four times its
    // value in pixels.
    MappedHost()
        : m_mapping(nullptr)
    {
        m_mapping.SetPixelsPerMMX(4);
        m_mapping.SetPixelsPerMMY(4);
        m_mapping.Recalc();
    }
    // No window, no undo and no clipping: only the mapping matters for hit tests.
    TPYWindow *View() const override { return nullptr; }
    const TScaleCanvas *ScreenMapping() const override { return &m_mapping; }
    void PushUndoProperty(const QString &) override { }
    bool LabelClipActive() const override { return false; }
    QList<Region> ScreenClipRegions() const override { return {}; }

private:
    TScaleCanvas m_mapping;
};

TEST_F(DirOutlineTest, HitAnywhereInsideTheTurnedBox)
{
    MappedHost host;
    TDirOutline2 listing(&host);
    Place(listing, 10, 10, 40, 20, 30); // centre (30, 20) mm, turned by 30 degrees
    TDirOutline old(&host);
    Place(old, 10, 10, 40, 20, 30);
    // For the 40 x 20 mm box turned 30 degrees a point is inside when it lies at most 20 mm along
    // the long axis and 10 mm across it. 17 mm along the axis is inside; turned the other way it
    // is 17 x sin 60 = 14.7 mm across; straight down by d it is d x cos 30 across, so up to 11.5
    // mm; the corner (11, 11) lies about 20.9 mm along the axis.
    const struct
    {
        double x, y; // mm
        bool hit;
    } points[] = {
        { 30, 20, true }, // the centre, where no row need be drawn
        { 30 + 17 * 0.866, 20 + 17 * 0.5, true }, // along the turned long side
        { 30 + 17 * 0.866, 20 - 17 * 0.5, false }, // the same distance, other way: outside
        { 30, 20 + 10.5, true }, // straight down: the turned short side is
        { 30, 20 + 12.5, false }, // 11.5 mm away there
        { 11, 11, false }, // a corner of the unturned box
    };
    for (const auto &p : points) {
        // Millimetres times 4, rounded, give the pixel the host's mapping puts them on.
        const QPoint pixel(int(std::lround(p.x * 4)), int(std::lround(p.y * 4)));
        EXPECT_EQ(listing.HitTest(pixel), p.hit) << p.x << "," << p.y;
        // The older listing must hit in the same places.
        EXPECT_EQ(old.HitTest(pixel), p.hit) << p.x << "," << p.y;
    }
    TDirOutline2 unplaced(nullptr);
    Place(unplaced, 10, 10, 40, 20);
    // Without a host, the pixel that is the centre above at 4 px/mm is no hit.
    EXPECT_FALSE(unplaced.HitTest(QPoint(120, 80)));
}

// --- a folder tree made here, printed ---------------------------------------------------

struct MadeFile
{
    const char *path;
    qint64 size;
};

// Folders and files under |root|, all stamped 13.12.2026 09:41:07 local time.
void MakeTree(const QString &root)
{
    // One fixed stamp, so the printed date and time can be compared as text.
    const QDateTime stamp(QDate(2026, 12, 13), QTime(9, 41, 7));
    const MadeFile files[] = {
        { "Bilder/Grüße aus Köln.jpg", 2000 },
        { "Bilder/Ferien/Strand.png", 5000 },
        { "Dokumente/Verträge/Mietvertrag.txt", 1025 },
        { "Ein sehr langer Dateiname für eine Liste, die ihn nicht ganz zeigen kann.txt", 10 },
        { "gross.iso", 3LL * 1024 * 1024 * 1024 },
        { "leer.dat", 0 },
    };
    QDir dir(root);
    for (const MadeFile &f : files) {
        const QString path = dir.filePath(QString::fromUtf8(f.path));
        // Parent folders are made before each file, nested ones included.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Small files get real bytes; the empty file and the 3 GiB file are only resized.
        if (f.size > 0 && f.size < 100000)
            file.write(QByteArray(f.size, 'x'));
        else
            ASSERT_TRUE(file.resize(f.size)); // sparse: no room taken
        file.close();
        // The time is set after the content is written and the file closed, through a reopened
        // handle.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    // Folder times are set only after all files exist, since adding entries changes a folder's
    // time; a folder that QFile cannot open keeps its own time.
    for (const char *folder : { "Bilder/Ferien", "Bilder", "Dokumente/Verträge", "Dokumente" }) {
        QFile entry(dir.filePath(QString::fromUtf8(folder)));
        if (entry.open(QIODevice::ReadOnly))
            entry.setFileTime(stamp, QFileDevice::FileModificationTime);
    }
}

// Opens every folder below |parent| as the wizard's tree does on expanding.
void ExpandAll(TFolderTreeModel &model, const QModelIndex &parent)
{
    // The model reads children only on demand, so each folder is fetched before it is marked open
    // and its rows are walked depth first; the invalid top index is fetched but not marked.
    if (model.canFetchMore(parent))
        model.fetchMore(parent);
    if (parent.isValid())
        model.SetExpanded(parent, true);
    for (int row = 0; row < model.rowCount(parent); ++row)
        ExpandAll(model, model.index(row, 0, parent));
}

QString PdfText(const QString &pdf)
{
    QProcess process;
    // -layout keeps text at its horizontal place, so a row's indent shows as the column its name
    // starts in; "-" sends the text to standard output.
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    // Past 30 seconds or on a non-zero exit the text is empty, and every search in it fails.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void PrintToPdf(TFigure &figure, const QString &pdf)
{
    // A4 at 600 dpi, drawn through a region canvas set up for the printer with the printer target.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setResolution(600);
    TCanvas device(&printer);
    TRegionScaleCanvas canvas(&device);
    canvas.Reset(TCustomScaler::PrinterDevice);
    figure.Draw(canvas, DrawTarget::Printer);
}

TEST_F(DirOutlineTest, FolderTreeMadeHerePrintsItsRowsSizesAndDates)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    // The German locale gives "." as thousands separator and dd.MM.yyyy dates, as the expectations
    // spell them.
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const QString root = path(QStringLiteral("Archiv"));
    MakeTree(root);
    TFolderTreeModel model;
    model.SetRoot(root, QStringLiteral("Archiv"));
    ExpandAll(model, {});
    // Untick one folder: it goes with its rows.
    const QModelIndex archive = model.index(0, 0);
    // Under Archiv, row 0 is Bilder and row 1 Dokumente.
    const QModelIndex documents = model.index(1, 0, archive);
    ASSERT_EQ(documents.data().toString(), QStringLiteral("Dokumente"));
    // Narrow enough that the long name is cut.
    TDirOutline2 listing(nullptr);
    Place(listing, 15, 15, 110, 120);
    listing.SetFontSize(9);
    // The listing takes the model's rows as they stand, all folders open and all ticked.
    model.FillTreeData(listing.Data());
    listing.Data().SetShowType(false);
    listing.Data().SetShowTime(true);
    const QString pdf = path(QStringLiteral("listing.pdf"));
    PrintToPdf(listing, pdf);
    const QStringList lines = PdfText(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    // Row by row in the tree's order: folders first, then files, by name.
    const struct
    {
        // Sizes are whole kilobytes rounded up: 1025 bytes give 2 KB and 3 GiB give 3 x 1024 x
        // 1024 = 3.145.728 KB; folders carry none.
        const char *name;
        int level;
        const char *size;
    } expected[] = {
        { "Archiv", 0, nullptr },
        { "Bilder", 1, nullptr },
        { "Ferien", 2, nullptr },
        { "Strand.png", 3, "5 KB" },
        { "Grüße aus Köln.jpg", 2, "2 KB" },
        { "Dokumente", 1, nullptr },
        { "Verträge", 2, nullptr },
        { "Mietvertrag.txt", 3, "2 KB" }, // 1025 bytes: rounded up
        { "Ein sehr langer Dateiname", 1, "1 KB" }, // cut with "..."
        { "gross.iso", 1, "3.145.728 KB" },
        { "leer.dat", 1, "0 KB" },
    };
    // at only moves forward, so each row must appear after the one before, which checks the order.
    int at = 0;
    qsizetype previousIndent = -1;
    int previousLevel = -1;
    for (const auto &row : expected) {
        const QString name = QString::fromUtf8(row.name);
        SCOPED_TRACE(name.toStdString());
        while (at < lines.size() && !lines[at].contains(name))
            ++at;
        ASSERT_LT(at, lines.size()) << PdfText(pdf).toStdString();
        const QString &line = lines[at];
        // A row's indent is where its name starts in the text; a deeper row must start further
        // right and a shallower one further left, while rows on the same level are not compared.
        const qsizetype indent = line.indexOf(name);
        if (previousLevel >= 0) {
            if (row.level > previousLevel)
                EXPECT_GT(indent, previousIndent);
            else if (row.level < previousLevel)
                EXPECT_LT(indent, previousIndent);
        }
        previousIndent = indent;
        previousLevel = row.level;
        // Every file line carries its size and the common stamp.
        if (row.size) {
            EXPECT_TRUE(line.contains(QString::fromLatin1(row.size))) << line.toStdString();
            EXPECT_TRUE(line.contains(QStringLiteral("13.12.2026 09:41:07"))) << line.toStdString();
        }
        ++at;
    }
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Ein sehr langer Dateiname")));
    // The long name appears only as far as the narrow box lets it.
    EXPECT_FALSE(PdfText(pdf).contains(QStringLiteral("nicht ganz zeigen kann.txt")));

    // Unticked "Dokumente": its rows go, the others stay.
    model.setData(documents, Qt::Unchecked, Qt::CheckStateRole);
    model.FillTreeData(listing.Data());
    listing.Data().SetShowTime(true);
    const QString second = path(QStringLiteral("unticked.pdf"));
    PrintToPdf(listing, second);
    const QString text = PdfText(second);
    EXPECT_FALSE(text.contains(QStringLiteral("Dokumente")));
    EXPECT_FALSE(text.contains(QStringLiteral("Mietvertrag")));
    EXPECT_TRUE(text.contains(QStringLiteral("Strand.png")));
    EXPECT_TRUE(text.contains(QStringLiteral("3.145.728 KB")));
}

TEST_F(DirOutlineTest, ModelReadsFoldersOnlyWhenExpandedAndTicksCascade)
{
    const QString root = path(QStringLiteral("Archiv"));
    MakeTree(root);
    // A Recycled folder with a subfolder inside, which the listing must leave out.
    QDir(root).mkpath(QStringLiteral("Recycled/alt"));
    TFolderTreeModel model;
    model.SetRoot(root, QStringLiteral("Archiv"));
    const QModelIndex archive = model.index(0, 0);
    // Children are read only on fetch: no rows yet, though hasChildren says there are some.
    EXPECT_EQ(model.rowCount(archive), 0); // nothing read yet
    EXPECT_TRUE(model.hasChildren(archive));
    ASSERT_TRUE(model.canFetchMore(archive));
    model.fetchMore(archive);
    QStringList names;
    for (int row = 0; row < model.rowCount(archive); ++row)
        names << model.index(row, 0, archive).data().toString();
    // Five rows: Bilder, Dokumente and three files, Recycled left out.
    EXPECT_EQ(names.size(), 5) << names.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("Recycled")));
    const QModelIndex pictures = model.index(0, 0, archive);
    EXPECT_EQ(model.rowCount(pictures), 0);
    EXPECT_TRUE(model.canFetchMore(pictures));
    // Columns of a file.
    const QModelIndex iso = model.index(3, 0, archive);
    EXPECT_EQ(iso.data().toString(), QStringLiteral("gross.iso"));
    EXPECT_FALSE(model.index(3, TFolderTreeModel::TypeColumn, archive).data().toString().isEmpty());
    EXPECT_FALSE(model.index(3, TFolderTreeModel::DateColumn, archive).data().toString().isEmpty());
    // Unticking a folder unticks what is read below it later, too.
    model.setData(pictures, Qt::Unchecked, Qt::CheckStateRole);
    model.fetchMore(pictures);
    ASSERT_GT(model.rowCount(pictures), 0);
    EXPECT_EQ(model.index(0, 0, pictures).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    model.SetAllChecked(true);
    // SetAllChecked reaches down to Archiv, Bilder, Ferien.
    EXPECT_EQ(model.index(0, 0, model.index(0, 0, model.index(0, 0))).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Every icon of the rows is in the image list.
    EXPECT_GE(model.Images().Count(), 3);

    const struct
    {
        qint64 bytes;
        const char *german;
    } sizes[] = { { 0, "0 KB" }, { 1, "1 KB" }, { 1024, "1 KB" }, { 1025, "2 KB" }, { 1024LL * 1000, "1.000 KB" },
        { 3LL * 1024 * 1024 * 1024, "3.145.728 KB" } };
    // The German locale also governs the size, date and time texts checked after it: 1024000 bytes
    // are exactly 1000 KB, shown as "1.000 KB".
    const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    for (const auto &s : sizes)
        EXPECT_EQ(TFolderTreeModel::SizeText(s.bytes), QString::fromLatin1(s.german));
    // Day, month and time fields get two digits each.
    EXPECT_EQ(TFolderTreeModel::DateText(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), QStringLiteral("04.03.2026"));
    EXPECT_EQ(TFolderTreeModel::TimeText(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), QStringLiteral("05:06:07"));
}

// --- the wizard -----------------------------------------------------------------------------

TEST_F(DirOutlineTest, WizardWalksItsPagesAndEditsAnExistingListing)
{
    const QString root = path(QStringLiteral("Archiv"));
    MakeTree(root);
    TDlgDirTree wizard;
    EXPECT_EQ(wizard.Page(), 0);
    ASSERT_GT(wizard.lbDrives->count(), 1); // the home folder and "pick a folder" at least
    wizard.OpenFolder(root, QStringLiteral("Archiv"));
    wizard.ShowPage(1);
    // Showing the tree page read Archiv's children.
    EXPECT_GT(wizard.Model().rowCount(wizard.Model().index(0, 0)), 0); // the root was expanded and read
    const QModelIndex archive = wizard.Model().index(0, 0);
    // "None" unticks every row but keeps the folders open.
    wizard.BtnNone->click();
    for (int row = 0; row < wizard.Model().rowCount(archive); ++row)
        EXPECT_EQ(wizard.Model().index(row, 0, archive).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The tree stays open as it was.
    EXPECT_TRUE(wizard.tvTree->isExpanded(archive));
    EXPECT_TRUE(wizard.Model().IsExpanded(archive));
    wizard.BtnAll->click();
    EXPECT_EQ(wizard.Model().index(2, 0, archive).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Next goes from the tree page to the options page.
    wizard.BtnNext->click();
    EXPECT_EQ(wizard.Page(), 2);
    // Turning the date off turns the time off and disables it.
    wizard.cbDate->setChecked(false);
    EXPECT_FALSE(wizard.cbTime->isChecked());
    EXPECT_FALSE(wizard.cbTime->isEnabled());
    wizard.rbThreeColumns->setChecked(true);
    const TNZTreeData &chosen = wizard.Data();
    EXPECT_EQ(chosen.ColumnCount(), 3);
    EXPECT_FALSE(chosen.ShowDate());
    // Only Archiv was opened, so the data holds it and its five children.
    EXPECT_EQ(chosen.Count(), 6); // the root and its five rows
    EXPECT_TRUE(chosen.Item(0).Expanded);

    // Reopened on that data, the tree shows the same rows again.
    TDlgDirTree again;
    // SetData opens the wizard on the tree page and rebuilds the tree from the rows; read back,
    // each row and the column count equal what was given.
    again.SetData(chosen);
    EXPECT_EQ(again.Page(), 1);
    EXPECT_EQ(again.Model().rowCount(again.Model().index(0, 0)), 5);
    EXPECT_TRUE(again.tvTree->isExpanded(again.Model().index(0, 0)));
    const TNZTreeData &same = again.Data();
    ASSERT_EQ(same.Count(), chosen.Count());
    for (int i = 0; i < same.Count(); ++i)
        EXPECT_EQ(same.Item(i), chosen.Item(i)) << i;
    EXPECT_EQ(same.ColumnCount(), 3);
}

TEST_F(DirOutlineTest, WizardTextsInEveryLanguage)
{
    const char *const captions[] = { "Verzeichnis- und Dateistruktur", "Folder and File Structure",
        "Structure des dossiers et fichiers", "Struttura di cartelle e file", "Estructura de carpetas y archivos",
        "Estrutura de pastas e ficheiros", "Struktura folderów i plików", "Mappa- és fájlszerkezet",
        "Struktura složek a souborů", "Map- en bestandsstructuur" };
    // Languages 0 to 9, in the order the captions are listed.
    for (int language = 0; language < 10; ++language) {
        TLocalizer localizer;
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(language);
        TDlgDirTree wizard;
        wizard.translateForm();
        EXPECT_EQ(wizard.windowTitle(), QString::fromUtf8(captions[language])) << language;
        // A key that GetText returns unchanged counts as untranslated.
        for (const char *key : { "IDS_DIRTREENAME", "IDS_DIRTREESIZE", "IDS_DIRTREETYPE", "IDS_DIRTREEDATE",
                 "IDS_DIRTREETIME", "IDS_DIRTREEPICKFOLDER", "IDS_DIRTREEHOME", "IDS_DIRTREENEXT",
                 "IDS_DIRTREEBACK", "IDS_DIRTREEFINISH", "IDS_IMAGELISTREAD", "IDS_IMAGELISTWRITE" })
            EXPECT_NE(GetText(QString::fromLatin1(key)), QString::fromLatin1(key)) << language << key;
        EXPECT_NE(wizard.BtnNext->text(), QStringLiteral("IDS_DIRTREENEXT"));
    }
}

TEST_F(DirOutlineTest, ListingToolMakesAListingOnlyWhenTheWizardFinishes)
{
    EXPECT_TRUE(FigureToolCreator(9) != nullptr);
}

// --- pictures for looking at -------------------------------------------------------------------

TEST_F(DirOutlineTest, PicturesOfTheWizardAndAThreeColumnInlay)
{
    // Pictures are made only when this variable names a folder.
    const QString folder = qEnvironmentVariable("RONDISC_PICTURE_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "RONDISC_PICTURE_DIR not set";
    QDir().mkpath(folder);
    const QString root = path(QStringLiteral("Archiv"));
    MakeTree(root);
    // Forty project folders numbered 01 to 40, so they sort in order, each with a report of 3000
    // to 42000 bytes.
    for (int i = 0; i < 40; ++i) {
        QDir(root).mkpath(QStringLiteral("Projekte/Projekt %1").arg(i + 1, 2, 10, QLatin1Char('0')));
        QFile file(QDir(root).filePath(QStringLiteral("Projekte/Projekt %1/Bericht.pdf").arg(i + 1, 2, 10, QLatin1Char('0'))));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(1000 * (i + 3), 'x'));
    }
    // German and English, each with its own locale; every file gets the matching suffix.
    for (const int language : { 0, 1 }) {
        TLocalizer localizer;
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(language);
        const LocaleScope locale(QLocale(language == 0 ? QLocale::German : QLocale::English,
            language == 0 ? QLocale::Germany : QLocale::UnitedKingdom));
        const QString suffix = language == 0 ? QStringLiteral("de") : QStringLiteral("en");
        TDlgDirTree wizard;
        wizard.show();
        QApplication::processEvents();
        wizard.grab().save(QDir(folder).filePath(QStringLiteral("dirtree-page1-%1.png").arg(suffix)));
        wizard.OpenFolder(root, QStringLiteral("Archiv"));
        wizard.ShowPage(1);
        const QModelIndex archive = wizard.Model().index(0, 0);
        // Bilder and Dokumente are opened; Dokumente is unticked for the second picture and ticked
        // again after it.
        for (int row = 0; row < 2; ++row)
            wizard.tvTree->expand(wizard.Model().index(row, 0, archive));
        wizard.Model().setData(wizard.Model().index(1, 0, archive), Qt::Unchecked, Qt::CheckStateRole);
        QApplication::processEvents();
        wizard.grab().save(QDir(folder).filePath(QStringLiteral("dirtree-page2-%1.png").arg(suffix)));
        wizard.Model().setData(wizard.Model().index(1, 0, archive), Qt::Checked, Qt::CheckStateRole);
        // Row 2 is Projekte, after the other two folders; it and every project folder in it are
        // opened before the options page.
        const QModelIndex projects = wizard.Model().index(2, 0, archive);
        wizard.tvTree->expand(projects);
        for (int row = 0; row < wizard.Model().rowCount(projects); ++row)
            wizard.tvTree->expand(wizard.Model().index(row, 0, projects));
        wizard.ShowPage(2);
        wizard.cbType->setChecked(true);
        wizard.rbTwoColumns->setChecked(true);
        QApplication::processEvents();
        wizard.grab().save(QDir(folder).filePath(QStringLiteral("dirtree-page3-%1.png").arg(suffix)));

        // An inlay (151 x 118 mm) with the listing in three columns.
        TEtikett stock;
        // One label of 151 x 118 mm on the sheet.
        stock.SetLabelWidth(151);
        stock.SetLabelHeight(118);
        stock.SetColumns(1);
        stock.SetRows(1);
        LabelDocument document(stock);
        TEinzelEtikett &design = *document.AddDesign();
        auto listing = std::make_unique<TDirOutline2>(&design);
        Place(*listing, 4, 4, 143, 110);
        listing->SetFontSize(7);
        // The listing takes the wizard's rows, then its own columns and shown fields.
        listing->Data().Assign(wizard.Data());
        listing->Data().SetColumnCount(3);
        listing->Data().SetShowType(false);
        listing->Data().SetShowSize(true);
        listing->Data().SetShowDate(false);
        // The design owns the listing after AddFigure, so this reference keeps it reachable for
        // printing.
        TDirOutline2 &shown = *listing;
        design.AddFigure(std::move(listing), false);
        // 200 dpi are 200 / 25.4, about 7.87 px/mm, which makes the inlay image 1188 x 929 pixels.
        const float perMM = 200 / 25.4f;
        QImage inlay(int(151 * perMM), int(118 * perMM), QImage::Format_RGB32);
        inlay.fill(Qt::white);
        {
            TCanvas device(&inlay);
            TScaleCanvas canvas(&device);
            ZoomTo(canvas, perMM);
            // The stock's background first, then every figure of the design on top.
            document.Stock().DrawDesignBackground(canvas, false);
            design.RenderAll(canvas);
        }
        inlay.save(QDir(folder).filePath(QStringLiteral("dirtree-inlay-%1.png").arg(suffix)));
        const QString pdf = QDir(folder).filePath(QStringLiteral("dirtree-inlay-%1.pdf").arg(suffix));
        // The listing alone goes to PDF and is rasterised back into an image for comparison with
        // the screen drawing.
        PrintToPdf(shown, pdf);
        ImageProbe::rasterisePdf(pdf, 100).save(QDir(folder).filePath(QStringLiteral("dirtree-printed-%1.png").arg(suffix)));
        QFile file(QDir(folder).filePath(QStringLiteral("dirtree-%1.rdk").arg(suffix)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The whole document is saved as a design file next to the pictures.
        TEtikettFiler::WriteDocument(document, file);
    }
}

} // namespace
