// The label products in the stock chooser: grouped by brand and group, found
// by the search as the user types, chosen like any stock, imported from a
// file; and the chooser without any database.
#include "core/localisation/Localizer.h"
#include "document/DlgSelEtikett.h"
#include "document/StockPreview.h"
#include "document/TemplateLibrary.h"
#include "platform/Settings.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Five templates, one brand spelled two ways. Alpha's CD-2 and CD-3 are in the media group, AD-10
// (alias AD-10X) and AD-11 (brand written ALPHA) in the mail group, and Zeta's Z-9 stands alone.
// CD-3 has two Layout elements, which no single grid of rows and columns can hold.
const QByteArray ShelfXml = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Zeta" part="Z-9" size="A4" _description="Round stickers">
    <Meta category="round-label"/>
    <Label-round radius="20mm"><Layout nx="4" ny="6" x0="10mm" y0="10mm" dx="48mm" dy="46mm"/></Label-round>
  </Template>
  <Template brand="Alpha" part="CD-2" size="A4" _description="CD/DVD labels">
    <Meta category="media"/>
    <Label-cd radius="58.5mm" hole="8.5mm"><Layout nx="1" ny="2" x0="46.5mm" y0="21.5mm" dy="137mm"/></Label-cd>
  </Template>
  <Template brand="Alpha" part="AD-10" size="A4" _description="Address labels">
    <Meta category="mail"/>
    <Alias brand="Alpha" part="AD-10X"/>
    <Label-rectangle width="99.1mm" height="38.1mm" round="2mm">
      <Layout nx="2" ny="7" x0="4.65mm" y0="15.15mm" dx="101.6mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="ALPHA" part="AD-11" size="A4" _description="Address labels">
    <Meta category="mail"/>
    <Label-rectangle width="50mm" height="20mm"><Layout nx="1" ny="1" x0="5mm" y0="5mm"/></Label-rectangle>
  </Template>
  <Template brand="Alpha" part="CD-3" size="A4" _description="Three CDs">
    <Meta category="media"/>
    <Label-cd radius="58.5mm" hole="8.5mm">
      <Layout nx="1" ny="2" x0="10mm" y0="10mm" dy="160mm"/><Layout nx="1" ny="1" x0="90mm" y0="90mm"/>
    </Label-cd>
  </Template>
</Glabels-templates>
)";

class StockProductsDialog : public TempDirTest
{
protected:
    // Writes the shelf file into the system folder before the library is built, so the library
    // finds it. The user folder is searched as well and is where imports go.
    void SetUp() override
    {
        TempDirTest::SetUp();
        QDir().mkpath(path("system"));
        QFile file(path("system/shelf-templates.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ShelfXml);
        file.close();
        settings = std::make_unique<TNZRegIniFile>(path("Rondisc.ini"));
        library = std::make_unique<TemplateLibrary>(QStringList { path("system"), path("user") }, path("user"));
    }

    // Opens the chooser on the settings, the built-in catalogue and the library. Notices go into
    // the notices list instead of to the user, so tests can count and read them.
    std::unique_ptr<TDlgSelEtikett> open()
    {
        auto dialog
            = std::make_unique<TDlgSelEtikett>(nullptr, *settings, StockCatalogue::builtIn(), library.get());
        dialog->SetNotice([this](const QString &message) { notices << message; });
        return dialog;
    }

    // Returns the position in the library's product list of the product with that name, brand and
    // part joined by a space as in "Alpha AD-10", or -1.
    int indexOf(const QString &name)
    {
        const std::vector<TemplateProduct> &products = library->Products();
        for (size_t i = 0; i < products.size(); ++i) {
            if (products[i].Name() == name)
                return int(i);
        }
        return -1;
    }

    std::unique_ptr<TNZRegIniFile> settings;
    std::unique_ptr<TemplateLibrary> library;
    QStringList notices;
};

QStringList childTexts(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

} // namespace

TEST_F(StockProductsDialog, ProductsFollowTheCatalogueGroupedByBrandAndGroup)
{
    auto dialog = open();
    // With no user stocks in the fresh settings the stock list holds only the catalogue rows, and
    // its first row is chosen.
    EXPECT_EQ(dialog->lbEtikett->count(), StockCatalogue::builtIn().rows().size()) << "the catalogue comes first";
    EXPECT_EQ(dialog->SelectedIndex(), 0);
    QTreeWidget *tree = dialog->tvProdukte;
    // Two brands, not three: AD-11's brand ALPHA is filed under Alpha.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    const QTreeWidgetItem *alpha = tree->topLevelItem(0);
    EXPECT_EQ(alpha->text(0), "Alpha");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Zeta");
    // Groups in their order, captions in the user's language.
    EXPECT_EQ(childTexts(alpha),
        (QStringList { GetText("IDS_GLCAT_MEDIA"), GetText("IDS_GLCAT_MAIL") }));
    EXPECT_EQ(childTexts(alpha->child(0)), (QStringList { "CD-2 \u2013 CD/DVD labels", "CD-3 \u2013 Three CDs" }));
    EXPECT_EQ(childTexts(alpha->child(1)),
        (QStringList { "AD-10 \u2013 Address labels", "AD-11 \u2013 Address labels" }))
        << "one maker however the files spell it";

    // The sheet no grid can hold is listed, cannot be chosen and says why.
    const QTreeWidgetItem *threeCds = alpha->child(0)->child(1);
    // CD-3 is the second product of Alpha's media group; it stays in the tree but cannot be
    // selected.
    EXPECT_FALSE(threeCds->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(threeCds->text(1), GetText("IDS_GLABELS_NOTUSABLE"));
    EXPECT_EQ(threeCds->toolTip(0), GetText("IDS_GLABELS_IRREGULAR"));
    EXPECT_FALSE(dialog->SelectProduct(indexOf("Alpha CD-3")));
    EXPECT_EQ(dialog->SelectedIndex(), 0) << "the catalogue entry stays chosen";
}

// Every typed word must match, without regard to case, somewhere in brand, part, alias or
// description. "AD-10X" finds AD-10 only through its alias. "alpha labels" finds the three Alpha
// products whose description holds "labels", but not CD-3 ("Three CDs") or Zeta's Z-9.
TEST_F(StockProductsDialog, SearchShowsWhatThePartAliasOrDescriptionFinds)
{
    auto dialog = open();
    struct Case
    {
        const char *typed;
        QStringList visible;
    };
    const Case cases[] = {
        { "cd", { "CD-2 \u2013 CD/DVD labels", "CD-3 \u2013 Three CDs" } },
        { "AD-10X", { "AD-10 \u2013 Address labels" } },
        { "round stick", { "Z-9 \u2013 Round stickers" } },
        { "alpha labels",
            { "CD-2 \u2013 CD/DVD labels", "AD-10 \u2013 Address labels", "AD-11 \u2013 Address labels" } },
        { "nothing like it", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dialog->edSuche->setText(QString::fromUtf8(c.typed));
        QStringList visible;
        // Only items that are not hidden are walked; leaves are products, and every other item is
        // a brand or group that the search leaves expanded.
        for (QTreeWidgetItemIterator it(dialog->tvProdukte, QTreeWidgetItemIterator::NotHidden); *it; ++it) {
            if ((*it)->childCount() == 0)
                visible << (*it)->text(0);
            else
                EXPECT_TRUE((*it)->isExpanded()) << "what the search found is open";
        }
        EXPECT_EQ(visible, c.visible);
        // VisibleProductCount counts products only, not brand or group rows; with an empty search
        // it is back to all five, the unusable CD-3 included.
        EXPECT_EQ(dialog->VisibleProductCount(), c.visible.size());
    }
    dialog->SetSearchText(QString());
    EXPECT_EQ(dialog->VisibleProductCount(), 5);
    EXPECT_FALSE(dialog->tvProdukte->topLevelItem(0)->isExpanded()) << "an empty search shows the brands closed";
}

TEST_F(StockProductsDialog, AChosenProductIsTheStockUntilACatalogueEntryIsChosen)
{
    auto dialog = open();
    // The last catalogue row is chosen first, so the product below has to take over from it.
    dialog->lbEtikett->setCurrentRow(dialog->lbEtikett->count() - 1);
    const int address = indexOf("Alpha AD-10");
    // A click on the product's row chooses it.
    dialog->tvProdukte->setCurrentItem(dialog->tvProdukte->topLevelItem(0)->child(1)->child(0));
    EXPECT_EQ(dialog->SelectedProduct(), address);
    // While a product is chosen no list row is, SelectedStock is the product's stock named by
    // brand and part, and the preview shows that very object.
    EXPECT_EQ(dialog->SelectedIndex(), -1);
    ASSERT_NE(dialog->SelectedStock(), nullptr);
    EXPECT_EQ(dialog->SelectedStock()->Name(), "Alpha AD-10");
    EXPECT_EQ(dialog->pbVorschau->Stock(), dialog->SelectedStock());
    // Edit and delete stay off for a product, while orientation can still be set.
    EXPECT_FALSE(dialog->cmdAendern->isEnabled());
    EXPECT_FALSE(dialog->cmdLoeschen->isEnabled());
    EXPECT_TRUE(dialog->rgAusrichtung->isEnabled());

    // Orientation 1 comes back as Landscape() 1 after accept; size and grid come from the XML,
    // 99.1 mm wide on 2 by 7.
    dialog->SetOrientation(1);
    dialog->accept();
    const TEtikett chosen = *dialog->SelectedStock();
    EXPECT_EQ(chosen.Landscape(), 1);
    EXPECT_FLOAT_EQ(chosen.LabelWidth(), 99.1f);
    EXPECT_EQ(chosen.Columns(), 2);
    EXPECT_EQ(chosen.Rows(), 7);

    // The chooser opened on that stock finds the product again.
    auto again = open();
    // Presetting the stock looks the product up again and makes its tree row current.
    again->PresetStock(chosen);
    EXPECT_EQ(again->SelectedProduct(), address);
    EXPECT_EQ(again->tvProdukte->currentItem()->text(0), "AD-10 \u2013 Address labels");

    // Picking list row 2 drops the product: SelectedProduct falls to -1, no tree row is current,
    // and SelectedStock points into the dialog's own stock list.
    again->lbEtikett->setCurrentRow(2);
    EXPECT_EQ(again->SelectedProduct(), -1);
    EXPECT_EQ(again->SelectedStock(), &again->Stocks().Stock(2));
    EXPECT_EQ(again->tvProdukte->currentItem(), nullptr);
}

TEST_F(StockProductsDialog, ImportedFileJoinsTheProductsAndIsKeptForTheNextStart)
{
    const QByteArray own = R"(<Glabels-templates>
  <Template brand="Beta" part="B-1" size="US-Letter" _description="Own labels">
    <Label-rectangle width="2in" height="1in"><Layout nx="4" ny="10" x0="0.25in" y0="0.5in" dx="2in" dy="1in"/></Label-rectangle>
  </Template></Glabels-templates>)";
    QFile file(path("own.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(own);
    file.close();
    QFile broken(path("broken.xml"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<Glabels-templates><Template brand=");
    broken.close();

    auto dialog = open();
    QString answer = path("broken.xml");
    // The file question is answered by this lambda, which captures answer by reference, so setting
    // answer below changes what the next import reads.
    dialog->SetFileQuestion([&answer](QWidget *) { return answer; });
    dialog->ImportTemplateFile();
    ASSERT_EQ(notices.size(), 1);
    // section("%s", 0, 0) keeps the message text before its first %s, so the check does not depend
    // on what is filled in there.
    EXPECT_TRUE(notices[0].startsWith(GetText("IDS_GLABELS_IMPORTFAILED").section("%s", 0, 0)));
    // A failed import leaves the tree at two brands and copies nothing into the user folder.
    EXPECT_EQ(dialog->tvProdukte->topLevelItemCount(), 2);
    EXPECT_FALSE(QFile::exists(path("user/broken.xml")));

    answer = path("own.xml");
    dialog->ImportTemplateFile();
    // The good file adds no notice, and its product becomes the chosen stock.
    EXPECT_EQ(notices.size(), 1) << notices.join("\n").toStdString();
    ASSERT_NE(dialog->SelectedStock(), nullptr);
    EXPECT_EQ(dialog->SelectedStock()->Name(), "Beta B-1");
    // US-Letter gives a 215.9 mm sheet width, and x0 of 0.25 in becomes 0.25 × 25.4 = 6.35 mm of
    // left margin.
    EXPECT_FLOAT_EQ(dialog->SelectedStock()->SheetWidth(), 215.9f);
    EXPECT_FLOAT_EQ(dialog->SelectedStock()->MarginLeft(), 6.35f);
    EXPECT_EQ(dialog->tvProdukte->topLevelItemCount(), 3);
    EXPECT_TRUE(QFile::exists(path("user/own.xml")));

    // The next start reads it from the user's folder.
    TemplateLibrary next({ path("system"), path("user") }, path("user"));
    // A second library over the same folders finds the imported product; "own labels" matches "Own
    // labels" without regard to case.
    EXPECT_EQ(next.Search("own labels").size(), 1);
}

TEST_F(StockProductsDialog, WithoutADatabaseTheCatalogueIsAllThereIs)
{
    // Neither folder is created, so the library has no products and the stock list is the only
    // source.
    TemplateLibrary empty({ path("nowhere") }, path("nowhere-user"));
    TDlgSelEtikett dialog(nullptr, *settings, StockCatalogue::builtIn(), &empty);
    EXPECT_EQ(dialog.tvProdukte->topLevelItemCount(), 0);
    dialog.SetSearchText("L7163");
    EXPECT_EQ(dialog.VisibleProductCount(), 0);
    dialog.lbEtikett->setCurrentRow(1);
    ASSERT_NE(dialog.SelectedStock(), nullptr);
    EXPECT_EQ(dialog.SelectedStock(), &dialog.Stocks().Stock(1));

    // A document whose product is not on this machine opens on the first
    // entry, as any unknown stock does.
    TEtikett product = TemplateStock::MakeStock("Avery", "L7163", ProductGeometry { 99.1, 38.1, 4.65, 15.15, 2.5, 0, 2, 7, 210, 297 });
    dialog.PresetStock(product);
    EXPECT_EQ(dialog.SelectedIndex(), 0);
}
