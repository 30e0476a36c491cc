// The gallery print of the picture browser: page geometry, the entries of a
// folder tree, and folders printed to PDF, rasterised and read back.
#include "imaging/DlgGalerieDruck.h"
#include "imaging/GalleryPrint.h"

#include "core/localisation/Localizer.h"
#include "platform/Settings.h"
#include "platform/printing/PrinterCatalog.h"
#include "platform/printing/PrinterDevice.h"
#include "support/ImageProbe.h"
#include "support/ModalDialog.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Runs pdftotext with -layout, so text on one printed row stays on one output line, and reads the
// result from standard output. Returns an empty string if the process does not finish within 20
// seconds.
QString PdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QColor Colour(int i)
{
    // Hues step by 47 degrees, giving 0, 47, 94, 141, 188, 235 and 282 for the seven pictures.
    // Each is further from the next than the 12-degree tolerance used when the printed page is
    // checked.
    return QColor::fromHsv((i * 47) % 360, 255, 230);
}

TEST(GalleryGeometry, CellsRowsAndPagesFollowTheMarginsAndTheRowCount)
{
    struct Case
    {
        const char *what;
        int perRow, left, top, right, bottom;
        bool names;
        double cw, ch;
        int rows;
        double y0;
        int entries, pages;
    };
    // Columns are: description, pictures per row, margins left, top, right and bottom in mm,
    // names, expected cell width and height, rows, first row's y, entries and pages. Widths follow
    // (210 - left - right) / perRow, e.g. (210 - 20 - 10) / 3 = 60. Heights are 1.25 cell widths
    // with names and 1.05 without, giving 75 and 63. A page holds rows x perRow entries, so 9 fit
    // on one page, 10 need two, and 0 still gives one.
    const Case cases[] = {
        { "defaults with names, 7 pictures", 3, 20, 10, 10, 10, true, 60, 75, 3, 36, 7, 1 },
        { "defaults with names, 10 pictures", 3, 20, 10, 10, 10, true, 60, 75, 3, 36, 10, 2 },
        { "without names", 3, 20, 10, 10, 10, false, 60, 63, 4, 22.5, 13, 2 },
        { "one per row without margins", 1, 0, 0, 0, 0, true, 210, 262.5, 1, 17.25, 2, 2 },
        { "thirty per row", 30, 0, 0, 0, 0, false, 7, 7.35, 39, 5.175, 1171, 2 },
        { "no pictures still one page", 3, 20, 10, 10, 10, true, 60, 75, 3, 36, 0, 1 },
    };
    for (const Case &c : cases) {
        GallerySettings settings;
        settings.PerRow = c.perRow;
        settings.MarginLeft = c.left;
        settings.MarginTop = c.top;
        settings.MarginRight = c.right;
        settings.MarginBottom = c.bottom;
        settings.FileNames = c.names;
        const GalleryGeometry g = GalleryGeometry::For(settings);
        EXPECT_DOUBLE_EQ(g.CellWidth, c.cw) << c.what;
        EXPECT_NEAR(g.CellHeight, c.ch, 1e-9) << c.what;
        EXPECT_EQ(g.Rows, c.rows) << c.what;
        EXPECT_NEAR(g.FirstRowY, c.y0, 1e-9) << c.what;
        EXPECT_EQ(g.Pages(c.entries), c.pages) << c.what;
    }
    GallerySettings defaults;
    const GalleryGeometry g = GalleryGeometry::For(defaults);
    // The fifth cell: second row, middle column; its box is 0.94 cw, inset 0.03 cw.
    EXPECT_EQ(g.Cell(4), QRectF(80, 111, 60, 75));
    // Cell 4 starts at 20 + 60 = 80 and 36 + 75 = 111. The box adds 0.03 x 60 = 1.8 mm, giving
    // 81.8 and 112.8, and measures 0.94 x 60 = 56.4 mm on each side.
    const QRectF box = g.PictureBox(4);
    EXPECT_NEAR(box.left(), 81.8, 1e-9);
    EXPECT_NEAR(box.top(), 112.8, 1e-9);
    EXPECT_NEAR(box.width(), 56.4, 1e-9);
    EXPECT_NEAR(box.height(), 56.4, 1e-9);
}

TEST_F(TempDirTest, GallerySettingsLiveInTheBrowserSectionWithTheirDefaults)
{
    // A fresh file holds no values, so Read returns the defaults.
    TNZRegIniFile settings(path("settings.ini"));
    const GallerySettings defaults = GallerySettings::Read(settings);
    EXPECT_EQ(defaults.MarginLeft, 20);
    EXPECT_EQ(defaults.MarginTop, 10);
    EXPECT_EQ(defaults.PerRow, 3);
    EXPECT_TRUE(defaults.FileNames);
    EXPECT_TRUE(defaults.SubDirs);
    EXPECT_FALSE(defaults.SinglePage);
    EXPECT_EQ(defaults.PictureDpi(), 150);

    GallerySettings changed = defaults;
    changed.PerRow = 5;
    changed.MarginRight = 35;
    changed.DrawStyle = GallerySettings::FrameAndShadow;
    changed.Resolution = 2;
    changed.AskForPage = true;
    changed.Write(settings);
    // Write stores under the Duvuzer section with the keys NumCellsX and RandRechts. Resolution 2
    // reads back as 600 dpi, while the default gives 150.
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Duvuzer"), QStringLiteral("NumCellsX"), 0), 5);
    EXPECT_EQ(settings.ReadInteger(QStringLiteral("Duvuzer"), QStringLiteral("RandRechts"), 0), 35);
    const GallerySettings read = GallerySettings::Read(settings);
    EXPECT_EQ(read.DrawStyle, GallerySettings::FrameAndShadow);
    EXPECT_EQ(read.PictureDpi(), 600);
    EXPECT_TRUE(read.AskForPage);

    // Values no dialog could have written are brought into range.
    settings.WriteInteger(QStringLiteral("Duvuzer"), QStringLiteral("NumCellsX"), 0);
    settings.WriteInteger(QStringLiteral("Duvuzer"), QStringLiteral("Aufloesung"), 9);
    // A per-row count of 0 reads back as 1, and resolution 9 reads as 600 dpi.
    EXPECT_EQ(GallerySettings::Read(settings).PerRow, 1);
    EXPECT_EQ(GallerySettings::Read(settings).PictureDpi(), 600);
}

TEST_F(TempDirTest, GalleryEntriesIntroduceSubFoldersAndDropEmptyHeadings)
{
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QDir root(dirPath());
    for (const char *folder : { "x", "y", "z/w", "z/.hidden" })
        ASSERT_TRUE(root.mkpath(QString::fromLatin1(folder)));
    for (const char *file : { "b.png", "A.jpg", "x/p.png", "z/w/q.bmp", "z/.hidden/h.png" })
        ASSERT_TRUE(picture.save(root.filePath(QString::fromLatin1(file))));

    // Headings are shown in brackets and pictures as paths relative to the root.
    auto describe = [&](const std::vector<GalleryEntry> &entries) {
        QStringList shown;
        for (const GalleryEntry &e : entries)
            shown << (e.IsHeading() ? QLatin1Char('[') + e.Heading + QLatin1Char(']') : root.relativeFilePath(e.Path));
        return shown.join(QLatin1Char(' '));
    };
    // The root holds two pictures, x one, y none, z none of its own but z/w one, and z/.hidden
    // one. Headings appear only before folders that have pictures, so y and z get none and the
    // hidden folder is left out. With subfolders off, only the root's pictures remain. With 1 as
    // the last argument, z/w, two levels down, is dropped.
    EXPECT_EQ(describe(CollectGalleryEntries(dirPath(), true, false)), QStringLiteral("A.jpg b.png [x] x/p.png [z/w] z/w/q.bmp"));
    EXPECT_EQ(describe(CollectGalleryEntries(dirPath(), false, false)), QStringLiteral("A.jpg b.png"));
    EXPECT_EQ(describe(CollectGalleryEntries(dirPath(), true, false, 1)), QStringLiteral("A.jpg b.png [x] x/p.png"));
}

TEST_F(TempDirTest, PrintedFolderShowsPicturesNamesHeaderAndFooterWhereTheGeometrySays)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QDir pictures(path(QStringLiteral("Urlaub")));
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    // Seven pictures, 200 to 440 pixels wide and 150 high, each in its own colour, fill seven of
    // the nine cells of the default page.
    for (int i = 0; i < 7; ++i) {
        QImage image(200 + 40 * i, 150, QImage::Format_RGB32);
        image.fill(Colour(i));
        ASSERT_TRUE(image.save(pictures.filePath(QString::asprintf("bild%d.png", i + 1))));
    }

    // Each drawing style is printed to its own PDF, named after the style's integer value.
    for (const int style : { int(GallerySettings::Plain), int(GallerySettings::FrameAndShadow) }) {
        PrinterDevice printer(PrinterCatalog::PdfPrinterName);
        const QString pdf = path(QString::asprintf("gallery%d.pdf", style));
        printer.setOutputFileName(pdf);
        GallerySettings settings;
        settings.DrawStyle = style;
        const std::vector<GalleryEntry> entries = CollectGalleryEntries(pictures.path(), true, false);
        ASSERT_EQ(entries.size(), 7u);
        GalleryPrint print;
        std::vector<int> progress;
        // Called once per entry with the 1-based entry number. All seven entries fit on one page,
        // so page and page count stay 1.
        print.OnProgress = [&](int entry, int count, int page, int pages) {
            EXPECT_EQ(count, 7);
            EXPECT_EQ(page, 1);
            EXPECT_EQ(pages, 1);
            progress.push_back(entry);
        };
        ASSERT_TRUE(print.Print(printer, pictures.path(), entries, settings, QStringLiteral("Rondisc"),
            QStringLiteral("24.12.2026")));
        EXPECT_EQ(progress, std::vector<int>({ 1, 2, 3, 4, 5, 6, 7 }));

        constexpr int dpi = 40;
        const QImage page = ImageProbe::rasterisePdf(pdf, dpi);
        ASSERT_FALSE(page.isNull());
        EXPECT_TRUE(ImageProbe::rasterisePdf(pdf, dpi, 2).isNull()) << "one page only";
        // Converts millimetres to pixels at 40 dpi; for example, 25 mm gives 25 x 40 / 25.4 =
        // 39.4, rounded to 39.
        const auto px = [&](double mm) { return int(std::lround(mm * dpi / 25.4)); };
        const GalleryGeometry g = GalleryGeometry::For(settings);
        // The centre of each picture box must show that picture's hue at high saturation. White
        // paper or a neighbour's colour would fail the check.
        for (int i = 0; i < 7; ++i) {
            const QPointF centre = g.PictureBox(i).center();
            const QColor seen = page.pixelColor(px(centre.x()), px(centre.y()));
            const QColor wanted = Colour(i);
            EXPECT_NEAR(seen.hue(), wanted.hue(), 12) << "picture " << i;
            EXPECT_GT(seen.saturation(), 150) << "picture " << i;
        }
        // Cells eight and nine stay empty; below the last row is only the footer.
        EXPECT_EQ(ImageProbe::inkedCount(page,
                      QRect(QPoint(px(g.Cell(7).left() + 2), px(g.Cell(7).top() + 2)),
                          QPoint(px(g.Cell(8).right() - 2), px(g.Cell(8).bottom() - 2)))),
            0);
        // The header and footer lines run inside the margins.
        EXPECT_GT(ImageProbe::inkedCount(page, QRect(px(25), px(10), px(180), px(6))), px(150));
        // The footer band runs from 280 to 287 mm. As for the header, more than px(150) = 236
        // inked pixels are needed, which is the length of a 150 mm line one pixel thick.
        EXPECT_GT(ImageProbe::inkedCount(page, QRect(px(25), px(280), px(180), px(7))), px(150));
        // The spot lies 1.2 mm right of the first picture box, inside the 1.8 mm inset between the
        // box and its cell edge. A shadow turns it grey near 0xC0 in red and blue; the plain style
        // leaves it white.
        const QColor shadowSpot = page.pixelColor(px(g.PictureBox(0).right() + 1.2), px(g.PictureBox(0).center().y()));
        if (style == GallerySettings::FrameAndShadow)
            EXPECT_TRUE(std::abs(shadowSpot.red() - 0xC0) < 30 && std::abs(shadowSpot.blue() - 0xC0) < 30);
        else
            EXPECT_EQ(shadowSpot, QColor(Qt::white));
    }

    // Text is checked in one of the two PDFs: the title, the folder name, the date, the page
    // label, and the first and last file names.
    const QString text = PdfText(path(QStringLiteral("gallery0.pdf")));
    for (const char *word : { "Rondisc", "Urlaub", "24.12.2026", "Seite 1", "bild1.png", "bild7.png" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
    // Names sit under their pictures: bild1, bild2, bild3 on one line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto lineOf = [&](const QString &word) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(word))
                return i;
        return -1;
    };
    // With -layout, the names of one row share a line, so bild1 and bild3 sit on one line and
    // bild4 on a later one. The title lies above the names and the page label below the last name.
    EXPECT_EQ(lineOf(QStringLiteral("bild1.png")), lineOf(QStringLiteral("bild3.png")));
    EXPECT_LT(lineOf(QStringLiteral("bild3.png")), lineOf(QStringLiteral("bild4.png")));
    EXPECT_LT(lineOf(QStringLiteral("Rondisc")), lineOf(QStringLiteral("bild1.png")));
    EXPECT_GT(lineOf(QStringLiteral("Seite 1")), lineOf(QStringLiteral("bild7.png")));
}

TEST_F(TempDirTest, OneJobPerPageAsksBeforeEachAndStopsWhenToldTo)
{
    const QDir pictures(path(QStringLiteral("viele")));
    ASSERT_TRUE(pictures.mkpath(QStringLiteral(".")));
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Twenty pictures at the default nine per page need three pages, so there is a next page to
    // ask about.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(image.save(pictures.filePath(QString::asprintf("p%02d.png", i))));
    PrinterDevice printer(PrinterCatalog::PdfPrinterName);
    printer.setOutputFileName(path(QStringLiteral("pages.pdf")));
    GallerySettings settings;
    settings.AskForPage = true;
    GalleryPrint print;
    std::vector<int> asked;
    // Called before the second page only. Returning false ends the print and makes Print return
    // false.
    print.AskNextPage = [&](int page) {
        asked.push_back(page);
        return false;
    };
    EXPECT_FALSE(print.Print(printer, pictures.path(), CollectGalleryEntries(pictures.path(), false, false),
        settings, QStringLiteral("Rondisc"), QString()));
    EXPECT_EQ(asked, std::vector<int>({ 2 }));
    // The first page's job was complete before the question.
    EXPECT_FALSE(ImageProbe::rasterisePdf(path(QStringLiteral("pages.pdf")), 20).isNull());

    int printed = 0;
    print.AskNextPage = nullptr;
    print.OnProgress = [&](int, int, int, int) { ++printed; };
    // Cancelled is consulted between entries. It turns true after the fourth progress call, and no
    // fifth call follows.
    print.Cancelled = [&] { return printed == 4; };
    EXPECT_FALSE(print.Print(printer, pictures.path(), CollectGalleryEntries(pictures.path(), false, false),
        GallerySettings(), QStringLiteral("Rondisc"), QString()));
    EXPECT_EQ(printed, 4);
}

TEST(GalleryPictures, MetafilesBecomeSmallBitmapsAndBrokenFilesTheCross)
{
    const QString wmf = QStringLiteral(RONDISC_SAMPLES_DIR "/metafiles/wmf/ant.wmf");
    if (!QFile::exists(wmf))
        GTEST_SKIP() << "no sample metafiles";
    // Metafiles become bitmaps no larger than 200 pixels on their longer side. A missing file
    // gives the 50 x 50 placeholder whatever its suffix.
    const QImage picture = LoadPictureFile(wmf);
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(std::max(picture.width(), picture.height()), 200);
    EXPECT_GT(ImageProbe::inkedCount(picture), 100);
    EXPECT_EQ(LoadPictureFile(QStringLiteral("/no/such/file.wmf")).size(), QSize(50, 50));
    EXPECT_EQ(LoadPictureFile(QStringLiteral("/no/such/file.png")).size(), QSize(50, 50));
}

TEST_F(TempDirTest, GallerySettingsDialogShowsAndReturnsTheSettingsInEnglishAndGerman)
{
    GalleryPrinterChoice &printer = GalleryPrinter();
    ASSERT_TRUE(printer.Select(PrinterCatalog::PdfPrinterName));
    GallerySettings settings;
    settings.PerRow = 4;
    settings.MarginLeft = 25;
    settings.DrawStyle = GallerySettings::Frame;
    settings.Resolution = 1;
    settings.SubDirs = false;
    const struct
    {
        int language;
        const char *code, *caption, *names;
    } cases[] = {
        { 0, "deu", "Drucken", " Dateinamen mitdrucken" },
        { 1, "eng", "Print", " Print file names" },
    };
    for (const auto &c : cases) {
        TLocalizer localizer;
        // The localizer is installed only for the scope of this iteration.
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(c.language);
        TDlgGalerieDruck dialog(printer, settings);
        dialog.translateForm();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.cbFileNames->text().trimmed(), QString::fromUtf8(c.names).trimmed());
        EXPECT_EQ(dialog.cbPrinter->currentData().toString(), PrinterCatalog::PdfPrinterName);
        // The margin fields show centimetres, so the stored 25 mm appears as 2.5.
        EXPECT_DOUBLE_EQ(dialog.edLeft->value(), 2.5);
        const GallerySettings shown = dialog.Settings();
        EXPECT_EQ(shown.PerRow, 4);
        EXPECT_EQ(shown.MarginLeft, 25);
        EXPECT_EQ(shown.DrawStyle, GallerySettings::Frame);
        EXPECT_EQ(shown.Resolution, 1);
        EXPECT_FALSE(shown.SubDirs);
        dialog.edRight->setValue(9); // the field allows 0 to 5 cm
        // The 9 is held to the field's 5 cm maximum and reads back as 50 mm.
        EXPECT_EQ(dialog.Settings().MarginRight, 50);
        const QString pictures = qEnvironmentVariable("RONDISC_PICTURE_DIR");
        // Screenshots are saved only when RONDISC_PICTURE_DIR is set, one per language code.
        if (!pictures.isEmpty()) {
            dialog.adjustSize();
            dialog.grab().save(pictures + QStringLiteral("/gallery-settings-") + QLatin1String(c.code) + ".png");
        }
    }
}

// The printer choice the program installs: the dialog lists its printers
// under their shown names, picking one selects it at once, Cancel puts the
// printer and its settings back, and a print whose output question was
// cancelled prints nothing.
class FakeGalleryPrinter : public GalleryPrinterChoice
{
public:
    PrinterDevice &Device() override { return device; }
    QStringList PrinterNames() const override { return { QStringLiteral("Laser"), PrinterCatalog::PdfPrinterName }; }
    QString DisplayName(const QString &name) const override { return QStringLiteral("Shown ") + name; }
    bool Select(const QString &name) override
    {
        selected << name;
        // Every request is recorded, but only the PDF printer can really be selected. Selecting it
        // resets the device to the driver's defaults.
        return name == PrinterCatalog::PdfPrinterName && device.select(name);
    }
    void ShowProperties(QWidget *) override { ++properties; }
    bool PrepareOutput(QWidget *) override
    {
        // Counts the calls and returns answer. answer is false by default, so the output question
        // counts as cancelled.
        ++prepared;
        return answer;
    }

    PrinterDevice device { PrinterCatalog::PdfPrinterName };
    QStringList selected;
    int properties = 0;
    int prepared = 0;
    bool answer = false;
};

TEST_F(TempDirTest, GallerySettingsChooseThePrinterThroughTheInstalledChoice)
{
    FakeGalleryPrinter printer;
    // While this object lives, GalleryPrinter() returns the fake.
    const GalleryPrinterInstallation installed(printer);
    EXPECT_EQ(&GalleryPrinter(), &printer);
    printer.device.setCopyCount(3);
    {
        TDlgGalerieDruck dialog(printer, GallerySettings());
        ASSERT_EQ(dialog.cbPrinter->count(), 2);
        EXPECT_EQ(dialog.cbPrinter->itemText(0), QStringLiteral("Shown Laser"));
        EXPECT_EQ(dialog.cbPrinter->currentData().toString(), PrinterCatalog::PdfPrinterName);
        dialog.cbPrinter->setCurrentIndex(0);
        // Filling the list and preselecting the PDF printer do not call Select. Only the change to
        // index 0 does, as the recorded list shows.
        EXPECT_EQ(printer.selected, QStringList { QStringLiteral("Laser") });
        dialog.cbPrinter->setCurrentIndex(1);
        EXPECT_EQ(printer.device.copyCount(), 1); // the driver's defaults
        dialog.findChild<QPushButton *>(QStringLiteral("BtnEinrichten"))->click();
        EXPECT_EQ(printer.properties, 1);
        dialog.reject();
    }
    // Rejecting the dialog puts back the copy count of 3 set before it opened, even though
    // reselecting the PDF printer had reset it to 1.
    EXPECT_EQ(printer.device.copyCount(), 3);

    // Confirmed, but the PDF file question cancelled: nothing is printed.
    TNZRegIniFile settings(path("settings.ini"));
    // Settings go to the temporary file while this object lives.
    const SettingsInstallation settingsInstalled(settings);
    ASSERT_TRUE(QDir().mkpath(path("pictures")));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path("pictures/a.png")));
    printer.device.setOutputFileName(path("gallery.pdf"));
    // The dialog is accepted as soon as it is shown, so PrintGallery goes on to the output
    // question, which the fake answers with false.
    whenShown<TDlgGalerieDruck>([](TDlgGalerieDruck &dialog) { dialog.accept(); });
    PrintGallery(nullptr, printer, path("pictures"));
    EXPECT_EQ(printer.prepared, 1);
    EXPECT_FALSE(QFile::exists(path("gallery.pdf")));
}

} // namespace
