// The open dialog of the main window with its preview pane.
#include "app/DlgOpenPreview.h"

#include "core/localisation/Localizer.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/Rechteck.h"
#include "imaging/ThumbManager.h"
#include "io/EtikettFiler.h"
#include "io/ThumbCacheFile.h"
#include "support/ImageProbe.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Fixture on a temporary folder: WriteDisc saves a one-design file there, and m_cache holds the
// thumbnail manager that every dialog here is given, so the test can read back what the pane
// stored.
class DesignOpenDialogTest : public TempDirTest
{
protected:
    // A 117 mm disc with a red box in its upper half.
    QString WriteDisc()
    {
        // Square 117 x 117 mm stock; the box is centred across at 58.5 mm and at 30 mm from the
        // top, so it covers 20 to 40 mm down.
        TEtikett stock;
        stock.SetStockId(QStringLiteral("CDRING1"));
        stock.SetLabelWidth(117);
        stock.SetLabelHeight(117);
        LabelDocument document(stock);
        TEinzelEtikett &design = *document.AddDesign();
        auto box = std::make_unique<TRechteck>(&design);
        box->SetCenterX(58.5);
        box->SetCenterY(30);
        box->SetWidth(50);
        box->SetHeight(20);
        // The checks below read this colour as red: a red channel above 200 and a green channel
        // below 60.
        box->SetFillColor(0x0000FF);
        design.AddFigure(std::move(box), false);
        const QString file = path("disc.rdk");
        TEtikettFiler().SaveDocument(document, file);
        return file;
    }

    // Thumbnails go to a store file inside the test's own folder, so each test starts from an
    // empty cache.
    TThumbManager m_cache { std::make_unique<CompoundThumbStore>(path(QStringLiteral("KVTHUMB.DAT"))) };
};

TEST_F(DesignOpenDialogTest, ThePaneShowsTheSelectedDesignAndTheBoxTurnsItOff)
{
    const QString disc = WriteDisc();
    DesignOpenDialog dialog(nullptr, QStringLiteral("Open"), dirPath(), QStringLiteral("Designs (*.rdk)"), true, m_cache);
    DesignPreviewPane &pane = *dialog.Pane();
    pane.ShowFile(disc);
    const QImage preview = pane.Preview();
    // The preview is 20 pixels narrower and 20 pixels lower than the pane that shows it.
    ASSERT_EQ(preview.size(), pane.size() - QSize(20, 20));
    // The label's top edge lies at the top of the preview; the box a quarter down.
    const QColor box = preview.pixelColor(preview.width() / 2, preview.height() * 30 / 117);
    EXPECT_GT(box.red(), 200);
    EXPECT_LT(box.green(), 60);
    QImage cached;
    // Showing the file also stored its thumbnail with the shared manager, so it can be read back
    // under the disc's path.
    EXPECT_TRUE(m_cache.ReadThumb(disc, cached, QDateTime()));

    const QImage shown = pane.grab().toImage();
    // The painted pane carries ink; a file that was never written leaves the preview null and the
    // pane blank.
    EXPECT_GT(ImageProbe::inkedCount(shown), 100);
    pane.ShowFile(path("no-design.rdk"));
    EXPECT_TRUE(pane.Preview().isNull());
    EXPECT_EQ(ImageProbe::inkedCount(pane.grab().toImage()), 0);

    auto *on = dialog.findChild<QCheckBox *>(QStringLiteral("cbPreview"));
    ASSERT_TRUE(on);
    // Unchecking the preview box switches the preview off and hides the pane inside the dialog.
    on->setChecked(false);
    EXPECT_FALSE(dialog.PreviewOn());
    EXPECT_FALSE(pane.isVisibleTo(&dialog));
}

// Every column of the list is wide enough for its heading and for the
// entries of the folder, a long file name and the date among them.
TEST_F(DesignOpenDialogTest, ColumnsAreWideEnoughForTheirTexts)
{
    WriteDisc();
    const QString longName = QStringLiteral("Hochzeitsfotos Sommer 2026 - Etiketten für alle Gäste.rdk");
    // A copy under a long name with spaces and non-ASCII letters gives the folder two entries.
    QFile::copy(path("disc.rdk"), path(longName));
    DesignOpenDialog dialog(
        nullptr, QStringLiteral("Open"), dirPath(), QStringLiteral("Designs (*.rdk)"), true, m_cache);
    dialog.resize(820, 460);
    dialog.show();
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible()); // the list with details
    QAbstractItemModel *model = view->model();
    const auto entriesShown = [&] {
        return model->rowCount(view->rootIndex()) == 2;
    };
    // The list fills after construction, so the test waits up to two seconds for both entries.
    ASSERT_TRUE(QTest::qWaitFor(entriesShown, 2000));
    QTest::qWait(50);
    QHeaderView *header = view->header();
    const QFontMetrics headerFont(header->font());
    const QFontMetrics entryFont(view->font());
    int checked = 0;
    // Each visible column must be wider than its heading in the header's font and than every
    // entry's text in the view's font.
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString heading = model->headerData(column, Qt::Horizontal).toString();
        EXPECT_GT(header->sectionSize(column), headerFont.horizontalAdvance(heading)) << heading.toStdString();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QString text = model->index(row, column, view->rootIndex()).data().toString();
            int wanted = entryFont.horizontalAdvance(text);
            // The name column also holds the file icon; an invalid icon size counts as 16 pixels.
            if (column == 0)
                wanted += view->iconSize().width() > 0 ? view->iconSize().width() : 16;
            EXPECT_GT(header->sectionSize(column), wanted) << text.toStdString();
        }
        ++checked;
    }
    // At least three visible columns must pass, so a list that hides its detail columns fails.
    EXPECT_GE(checked, 3);
}

TEST_F(DesignOpenDialogTest, PhotographedInEnglishAndGerman)
{
    const QString disc = WriteDisc();
    const struct
    {
        int language;
        const char *code, *preview;
    } cases[] = { { 0, "deu", "Vorschau" }, { 1, "eng", "Preview" } };
    for (const auto &c : cases) {
        TLocalizer localizer;
        // The installation lasts for one pass of the loop, so each dialog is built in that pass's
        // language.
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(c.language);
        DesignOpenDialog dialog(nullptr, GetText(QStringLiteral("IDS_MASTERMSG1")), dirPath(),
            QStringLiteral("Rondisc (*.rdk)"), true, m_cache);
        EXPECT_EQ(dialog.findChild<QCheckBox *>(QStringLiteral("cbPreview"))->text(), QString::fromUtf8(c.preview));
        dialog.resize(820, 460);
        dialog.show();
        dialog.selectFile(disc);
        // What the file list reports when the user picks the file.
        emit dialog.currentChanged(disc);
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog.Pane()->Preview().isNull());
        // Pictures are saved only when this variable names a folder; without it the test only
        // checks.
        const QString pictures = qEnvironmentVariable("RONDISC_PICTURE_DIR");
        if (!pictures.isEmpty())
            dialog.grab().save(pictures + QStringLiteral("/open-dialog-") + QLatin1String(c.code) + ".png");
    }
}

} // namespace
