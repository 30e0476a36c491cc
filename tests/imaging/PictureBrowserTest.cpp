// The picture browser: thumbnails arriving off the user-interface thread,
// selection, Escape, the empty folder, the two entry points and the texts.
#include "imaging/DlgSelGrafik.h"
#include "imaging/ThumbGridWidget.h"
#include "imaging/ThumbLoader.h"
#include "imaging/ThumbManager.h"

#include "MemoryThumbStore.h"
#include "core/localisation/Localizer.h"
#include "platform/Settings.h"
#include "support/ImageProbe.h"
#include "support/ModalDialog.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLocale>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Polls the condition, letting queued events run for up to 20 ms between checks so results from
// the loader can be delivered; returns false once the limit, 15 seconds by default, has passed.
template<typename Condition> bool WaitUntil(Condition done, int milliseconds = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A white picture with an antialiased filled ellipse inset by 2 pixels and a 2-pixel black
// outline, so each thumbnail shows both colour and ink.
QImage Drawing(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawEllipse(QRectF(2, 2, width - 4, height - 4));
    return image;
}

// A folder as users have them: photographs, drawings, a metafile, a file
// that only pretends to be a picture, and things that are no pictures.
void FillMixedFolder(const QDir &dir)
{
    Drawing(320, 200, QColor(200, 40, 40)).save(dir.filePath(QStringLiteral("Sonnenuntergang.jpg")), "JPEG");
    Drawing(120, 240, QColor(40, 160, 40)).save(dir.filePath(QStringLiteral("baum.png")));
    Drawing(64, 64, QColor(40, 40, 200)).save(dir.filePath(QStringLiteral("Logo.bmp")));
    Drawing(200, 100, QColor(230, 200, 0)).save(dir.filePath(QStringLiteral("scan.tif")), "TIFF");
    Drawing(90, 90, QColor(0, 180, 180)).save(dir.filePath(QStringLiteral("icon.webp")), "WEBP");
    QFile svg(dir.filePath(QStringLiteral("stern.svg")));
    if (svg.open(QIODevice::WriteOnly))
        svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                  "<polygon points='50,5 61,38 95,38 67,58 78,92 50,72 22,92 33,58 5,38 39,38' fill='orange' "
                  "stroke='black'/></svg>");
    svg.close();
    QFile::copy(QStringLiteral(RONDISC_SAMPLES_DIR "/metafiles/wmf/ant.wmf"), dir.filePath(QStringLiteral("ameise.wmf")));
    // kaputt.jpg starts like a JPEG file but holds no picture; it is still listed and gets the
    // cross thumbnail.
    QFile broken(dir.filePath(QStringLiteral("kaputt.jpg")));
    if (broken.open(QIODevice::WriteOnly))
        broken.write("\xFF\xD8\xFF this is no picture at all");
    broken.close();
    QFile text(dir.filePath(QStringLiteral("liesmich.txt")));
    if (text.open(QIODevice::WriteOnly))
        text.write("text");
    // The text file and the Urlaub subfolder stay out of the list; Urlaub later serves as an empty
    // folder.
    dir.mkdir(QStringLiteral("Urlaub"));
}

class PictureBrowser : public TempDirTest
{
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Every test starts from the mixed folder in its temp directory.
        FillMixedFolder(QDir(dirPath()));
    }

    void Open(TDlgSelGrafik &dialog, const QString &folder)
    {
        // A zero reload delay lets loading start at once; Open then waits until the list reports
        // the new folder and loading is over.
        dialog.SetReloadDelay(0);
        dialog.SetFolder(folder);
        dialog.show();
        ASSERT_TRUE(WaitUntil([&] { return dialog.List().Folder() == folder && !dialog.Loading(); }));
    }

    static void Click(QWidget *widget, QPoint point, QEvent::Type type = QEvent::MouseButtonPress)
    {
        // The event is sent straight to the widget, so it is handled before sendEvent returns,
        // without the event loop.
        QMouseEvent event(type, point, widget->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    static void Key(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(widget, &event);
    }

    // m_store is declared first so it exists before m_cache takes ownership of it through the
    // unique_ptr; the raw pointer stays for looking into the store while m_cache deletes it.
    MemoryThumbStore *m_store = new MemoryThumbStore;
    TThumbManager m_cache { std::unique_ptr<ThumbStore>(m_store) };
};

TEST_F(PictureBrowser, ShowsEveryPictureOfAMixedFolderAndSelectsByClick)
{
    TDlgSelGrafik dialog(m_cache);
    Open(dialog, dirPath());
    // Eight entries, sorted by name without regard to case; the text file and the subfolder do not
    // appear.
    const QStringList expected = { QStringLiteral("ameise.wmf"), QStringLiteral("baum.png"),
        QStringLiteral("icon.webp"), QStringLiteral("kaputt.jpg"), QStringLiteral("Logo.bmp"),
        QStringLiteral("scan.tif"), QStringLiteral("Sonnenuntergang.jpg"), QStringLiteral("stern.svg") };
    QStringList names;
    for (int i = 0; i < dialog.List().Count(); ++i)
        names << dialog.List().Name(i);
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(dialog.pbGrid->isVisible());
    EXPECT_FALSE(dialog.pbProgress->isVisible());

    // Every cell but the damaged file shows a picture, not the cross.
    for (int i = 0; i < dialog.List().Count(); ++i) {
        const QImage thumb = dialog.List().Thumb(i);
        EXPECT_GT(ImageProbe::inkedCount(thumb), 200) << names[i].toStdString();
        // Two dark points near the top edge, at x 1 and 78, mark the cross shown for a file that
        // cannot be read; only kaputt.jpg may have them.
        const bool cross = thumb.pixelColor(1, 1).value() < 60 && thumb.pixelColor(78, 1).value() < 60;
        EXPECT_EQ(cross, names[i] == QLatin1String("kaputt.jpg")) << names[i].toStdString();
    }

    ThumbGridWidget &grid = *dialog.pbGrid;
    // Cells are 100 pixels wide; clicking the middle of cell 2 selects icon.webp, and the status
    // line shows its full path.
    const QRect cell = grid.CellRect(2);
    EXPECT_EQ(cell.width(), 100);
    EXPECT_EQ(cell.height(), grid.CellHeight());
    Click(grid.viewport(), cell.center());
    EXPECT_EQ(dialog.SelectedPath(), dirPath() + QStringLiteral("/icon.webp"));
    EXPECT_EQ(dialog.panStatus->text(), dialog.SelectedPath());
    // Right arrow moves the selection one cell on, to index 3.
    Key(&grid, Qt::Key_Right);
    EXPECT_EQ(dialog.SelectedPath(), dirPath() + QStringLiteral("/kaputt.jpg"));

    // A double click chooses the picture and closes the dialog with OK.
    Click(grid.viewport(), grid.CellRect(1).center(), QEvent::MouseButtonDblClick);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SelectedPath(), dirPath() + QStringLiteral("/baum.png"));
}

TEST_F(PictureBrowser, GridColumnsFollowTheWidthButNeverExceedThePictures)
{
    TDlgSelGrafik dialog(m_cache);
    Open(dialog, dirPath());
    ThumbGridWidget &grid = *dialog.pbGrid;
    struct Case
    {
        int width, columns, rows;
    };
    // With 100-pixel cells, 450 fits 4 columns and 8 pictures need 2 rows; 250 fits 2 and needs 4
    // rows; 60 still gets 1 column; 2000 would fit 20 but stops at the 8 pictures in one row.
    for (const Case c : { Case { 450, 4, 2 }, Case { 250, 2, 4 }, Case { 60, 1, 8 }, Case { 2000, 8, 1 } }) {
        grid.viewport()->resize(c.width, 300);
        EXPECT_EQ(grid.Columns(), c.columns) << c.width;
        EXPECT_EQ(grid.Rows(), c.rows) << c.width;
    }
    grid.viewport()->resize(450, 300);
    // At 450 wide there are 4 columns: x 150 is column 1, so row 0 gives 1 and row 1 gives 4 + 1 =
    // 5; x 420 lies past the fourth column's end at 400 and hits nothing; x 350 in row 1 is 4 + 3
    // = 7.
    EXPECT_EQ(grid.IndexAt(QPoint(150, 10)), 1);
    EXPECT_EQ(grid.IndexAt(QPoint(150, grid.CellHeight() + 10)), 5);
    EXPECT_EQ(grid.IndexAt(QPoint(420, 10)), -1); // right of the last column
    EXPECT_EQ(grid.IndexAt(QPoint(350, grid.CellHeight() + 10)), 7);
}

TEST_F(PictureBrowser, ThumbnailsArriveWhileTheDialogKeepsAnswering)
{
    QDir many(path(QStringLiteral("many")));
    ASSERT_TRUE(QDir().mkpath(many.path()));
    // Twenty-four larger JPEGs, each a different hue, so reading them takes long enough to observe
    // the dialog while it loads.
    for (int i = 0; i < 24; ++i)
        Drawing(640, 480, QColor::fromHsv(i * 15, 200, 220)).save(many.filePath(QString::asprintf("bild%02d.jpg", i)));

    TDlgSelGrafik dialog(m_cache);
    dialog.SetReloadDelay(0);
    dialog.show();
    // Unlike Open, show comes before SetFolder here, and only the listing is awaited, not the end
    // of loading.
    dialog.SetFolder(many.path());
    ASSERT_TRUE(WaitUntil([&] { return dialog.List().Folder() == many.path(); }));
    // The folder is listed and the grid shown before the pictures are read.
    EXPECT_TRUE(dialog.Loading());
    EXPECT_TRUE(dialog.pbGrid->isVisible());
    EXPECT_TRUE(dialog.pbProgress->isVisible());
    // The click is handled while thumbnails are still being made.
    Click(dialog.pbGrid->viewport(), dialog.pbGrid->CellRect(0).center());
    EXPECT_EQ(dialog.pbGrid->Selected(), 0);

    ASSERT_TRUE(WaitUntil([&] { return !dialog.Loading(); }, 60000));
    // All 24 were rendered, and the selection made during loading survives: the status line still
    // shows bild00.jpg.
    EXPECT_EQ(dialog.Loader().RenderedCount(), 24);
    EXPECT_EQ(dialog.panStatus->text(), many.filePath(QStringLiteral("bild00.jpg")));

    // The second visit reads every thumbnail from the cache.
    Key(&dialog, Qt::Key_F5);
    ASSERT_TRUE(WaitUntil([&] { return !dialog.Loading(); }));
    Key(&dialog, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return !dialog.Loading(); }));
    EXPECT_EQ(dialog.Loader().RenderedCount(), 24);
    EXPECT_GT(ImageProbe::inkedCount(dialog.List().Thumb(23)), 1000);
}

TEST_F(PictureBrowser, EscapeStopsLoadingAndAnEmptyFolderSaysSo)
{
    QDir many(path(QStringLiteral("many")));
    ASSERT_TRUE(QDir().mkpath(many.path()));
    for (int i = 0; i < 16; ++i)
        Drawing(640, 480, Qt::red).save(many.filePath(QString::asprintf("bild%02d.jpg", i)));

    TDlgSelGrafik dialog(m_cache);
    dialog.SetReloadDelay(0);
    dialog.show();
    dialog.SetFolder(many.path());
    ASSERT_TRUE(WaitUntil([&] { return dialog.List().Folder() == many.path(); }));
    ASSERT_TRUE(dialog.Loading());
    Key(&dialog, Qt::Key_Escape);
    // Escape ends loading at once, while thumbnail events may still be queued.
    EXPECT_FALSE(dialog.Loading());
    EXPECT_TRUE(dialog.isVisible()); // Escape while loading does not close
    EXPECT_FALSE(dialog.pbProgress->isVisible());
    // Thumbnails still on their way are dropped.
    QCoreApplication::processEvents();
    // After the queued events run, fewer than 16 thumbnails exist and the last cell is still
    // blank.
    const int made = dialog.Loader().RenderedCount();
    EXPECT_LT(made, 16);
    EXPECT_EQ(ImageProbe::inkedCount(dialog.List().Thumb(15)), 0);

    // The empty Urlaub folder hides the grid, puts the no-picture text in the status line and
    // leaves nothing selected.
    Open(dialog, path(QStringLiteral("Urlaub")));
    EXPECT_EQ(dialog.List().Count(), 0);
    EXPECT_FALSE(dialog.pbGrid->isVisible());
    EXPECT_EQ(dialog.panStatus->text(), GetText(QStringLiteral("IDS_VIEWERNOGRAPHIC")));
    EXPECT_EQ(dialog.SelectedPath(), QString());
}

TEST_F(PictureBrowser, SelectPictureKeepsTheDialogAndRemembersTheFolder)
{
    // Settings go to an ini file in the temp folder, installed together with the thumbnail cache;
    // LastDir under Duvuzer names the mixed folder, where SelectPicture should open.
    TNZRegIniFile settings(path("settings.ini"));
    const SettingsInstallation installed(settings);
    ThumbCacheInstallation cacheInstalled(m_cache);
    settings.WriteString(QStringLiteral("Duvuzer"), QStringLiteral("LastDir"), dirPath());

    TDlgSelGrafik *first = nullptr;
    // whenShown runs its callback once the next TDlgSelGrafik is shown, acting in place of the
    // user.
    whenShown<TDlgSelGrafik>([&](TDlgSelGrafik &dialog) {
        first = &dialog;
        dialog.SetReloadDelay(0);
        EXPECT_EQ(dialog.CurrentFolder(), dirPath());
        dialog.SetFolder(path(QStringLiteral("Urlaub")));
        dialog.Reload();
        dialog.reject();
    });
    // Rejecting returns an empty path and leaves LastDir as it was, though the dialog had moved to
    // Urlaub.
    EXPECT_EQ(SelectPicture(nullptr), QString());
    EXPECT_EQ(settings.ReadString(QStringLiteral("Duvuzer"), QStringLiteral("LastDir"), {}), dirPath());

    whenShown<TDlgSelGrafik>([&](TDlgSelGrafik &dialog) {
        EXPECT_EQ(&dialog, first); // the same dialog, still in the folder it was left in
        EXPECT_EQ(dialog.CurrentFolder(), path(QStringLiteral("Urlaub")));
        dialog.SetFolder(dirPath());
        dialog.Reload();
        ASSERT_TRUE(WaitUntil([&] { return !dialog.Loading(); }));
        dialog.pbGrid->SetSelected(1);
        dialog.accept();
    });
    // Accepting with cell 1 selected returns baum.png's full path.
    EXPECT_EQ(SelectPicture(nullptr), dirPath() + QStringLiteral("/baum.png"));
    EXPECT_EQ(settings.ReadString(QStringLiteral("Duvuzer"), QStringLiteral("LastDir"), {}), dirPath());
    FreePictureBrowser();

    // Clip art starts in its own folder and stores nothing.
    settings.WriteString(QStringLiteral("Clipart"), QStringLiteral("Dir"), path(QStringLiteral("Urlaub")));
    whenShown<TDlgSelGrafik>([&](TDlgSelGrafik &dialog) {
        EXPECT_EQ(dialog.CurrentFolder(), path(QStringLiteral("Urlaub")));
        dialog.SetFolder(dirPath());
        dialog.accept();
    });
    EXPECT_EQ(SelectClipart(nullptr), QString()); // OK without a selection chooses nothing
    // Clip art opened in Clipart/Dir, and after moving to the mixed folder and accepting, Dir
    // still names Urlaub.
    EXPECT_EQ(settings.ReadString(QStringLiteral("Clipart"), QStringLiteral("Dir"), {}), path(QStringLiteral("Urlaub")));
}

// Where the browser was left is stored under its own name and the next
// browser opens there; the numbers are plain integers in any locale.
TEST_F(PictureBrowser, PlacementIsStoredOnCloseAndRestored)
{
    TNZRegIniFile settings(path("settings.ini"));
    const SettingsInstallation installed(settings);
    const QLocale before;
    // The default locale is German while the dialog stores its placement and is restored before
    // the checks, so the written numbers come from the German locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        TDlgSelGrafik dialog(m_cache);
        dialog.SetReloadDelay(0);
        // Rejecting closes the dialog, after which its 612 x 457 geometry is expected in the
        // settings.
        dialog.setGeometry(QRect(40, 30, 612, 457));
        dialog.show();
        dialog.reject();
    }
    QLocale::setDefault(before);
    const QString section = QString::fromLatin1(TDlgSelGrafik::PlacementSection);
    EXPECT_EQ(section, QStringLiteral("DlgSelGrafik"));
    // Width is read back as raw text, so any group separator would show.
    EXPECT_EQ(settings.ReadString(section, QStringLiteral("Width"), {}), QStringLiteral("612"));
    EXPECT_EQ(settings.ReadInteger(section, QStringLiteral("Height"), 0), 457);
    // The default of -1 makes a missing WindowState key fail the check.
    EXPECT_EQ(settings.ReadInteger(section, QStringLiteral("WindowState"), -1), 0);

    settings.WriteInteger(section, QStringLiteral("Width"), 700);
    settings.WriteInteger(section, QStringLiteral("Height"), 480);
    // A new dialog takes its size from the stored width and height as soon as it is built, before
    // it is shown.
    TDlgSelGrafik again(m_cache);
    EXPECT_EQ(again.size(), QSize(700, 480));
}

TEST_F(PictureBrowser, TranslatedAndPhotographedInEnglishAndGerman)
{
    // Language numbers 0 and 1 select German and English; each case lists the expected caption, OK
    // button text and gallery button text with its mnemonic.
    const struct
    {
        int language;
        const char *code, *caption, *ok, *gallery;
    } cases[] = {
        { 0, "deu", "Grafik auswählen", "Übernehmen", "Galerie &drucken..." },
        { 1, "eng", "Select picture", "Apply", "Print &gallery..." },
    };
    for (const auto &c : cases) {
        // Each language gets a fresh localizer, installed only for this pass of the loop.
        TLocalizer localizer;
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(c.language);
        TDlgSelGrafik dialog(m_cache);
        // translateForm applies the current language's texts to the dialog.
        dialog.translateForm();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("BtnOK"))->text(), QString::fromUtf8(c.ok));
        EXPECT_EQ(dialog.BtnGalerie->text(), QString::fromUtf8(c.gallery));
        Open(dialog, dirPath());
        // Cell 6 is Sonnenuntergang.jpg, selected so the screenshot shows a selection.
        dialog.pbGrid->SetSelected(6);
        // Screenshots are written only when RONDISC_PICTURE_DIR is set, one PNG per language code.
        const QString pictures = qEnvironmentVariable("RONDISC_PICTURE_DIR");
        if (!pictures.isEmpty())
            dialog.grab().save(pictures + QStringLiteral("/picture-browser-") + QLatin1String(c.code) + ".png");
    }
}

} // namespace
