// The two stock dialogs in German and English: each shows something and its
// texts in the language chosen. With RONDISC_PICTURE_DIR naming a folder the
// pictures are kept there for looking at the layout (run under a real
// display with RONDISC_TEST_DISPLAY=1 to see the desktop's fonts).
#include "core/localisation/Localizer.h"
#include "document/DlgDefEtikett.h"
#include "document/DlgSelEtikett.h"
#include "document/TemplateLibrary.h"
#include "platform/Settings.h"
#include "support/LocaleScope.h"
#include "support/TempDir.h"
#include "support/WidgetPicture.h"

#include <QDir>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

// The dialog on screen: not blank and showing its texts; kept when a
// picture folder is set.
void save(QWidget &dialog, const QString &name)
{
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(50);
    WidgetPicture::Check(dialog, name);
    dialog.hide();
}

} // namespace

class StockDialogPictures : public TempDirTest
{
};

TEST_F(StockDialogPictures, GermanAndEnglish)
{
    TNZRegIniFile settings(path("Rondisc.ini"));
    const SettingsInstallation installedSettings(settings);
    TEtikett own;
    own.SetName(QStringLiteral("Adressetiketten 70 x 50,8"));
    own.SetLabelWidth(70);
    own.SetLabelHeight(50.8f);
    own.SetMarginTop(8.5f);
    own.SetColumns(3);
    own.SetRows(5);

    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    std::map<QString, QString> titles; // by picture name
    for (const char *code : { "deu", "eng" }) {
        const LocaleScope locale(qstrcmp(code, "deu") == 0 ? QLocale::German : QLocale::English);
        // Settings numbers follow the user's locale.
        own.StoreDefinition(settings, QStringLiteral("Vorlagen"), QStringLiteral("101"));
        for (int i = 0; i < TLocalizer::LanguageCount; ++i) {
            if (qstrcmp(TLocalizer::Languages[size_t(i)].code, code) == 0)
                localizer.SwitchLanguage(i);
        }
        TDlgSelEtikett chooser(nullptr, settings);
        chooser.SetOpenOffered(true);
        chooser.lbEtikett->setCurrentRow(8);
        save(chooser, QStringLiteral("stock-chooser-%1").arg(QLatin1String(code)));
        chooser.lbEtikett->setCurrentRow(chooser.lbEtikett->count() - 1);
        chooser.SetOrientation(1);
        save(chooser, QStringLiteral("stock-chooser-user-%1").arg(QLatin1String(code)));

        TDlgDefEtikett definition;
        definition.SetDefinition(StockList::DefinitionOf(own));
        save(definition, QStringLiteral("stock-definition-%1").arg(QLatin1String(code)));
        titles[QStringLiteral("stock-definition-") + QLatin1String(code)] = definition.windowTitle();
        titles[QStringLiteral("stock-chooser-") + QLatin1String(code)] = chooser.windowTitle();
    }
    localizer.SwitchLanguage(0);
    // Each dialog's title is translated: German and English differ.
    for (const char *dialog : { "stock-chooser-", "stock-definition-" }) {
        const QString german = titles[QLatin1String(dialog) + QStringLiteral("deu")];
        const QString english = titles[QLatin1String(dialog) + QStringLiteral("eng")];
        EXPECT_FALSE(german.isEmpty()) << dialog;
        EXPECT_FALSE(english.isEmpty()) << dialog;
        EXPECT_NE(german, english) << dialog << " title in both languages";
    }
}

// The chooser with the installed label products: the brands, a search, and
// a CD product with its preview.
TEST_F(StockDialogPictures, LabelProductsGermanAndEnglish)
{
    const QString system = QStringLiteral("/usr/share/libglabels-3.0/templates");
    if (!QDir(system).exists())
        GTEST_SKIP() << "the gLabels template database (glabels-data) is not installed";
    TNZRegIniFile settings(path("Rondisc.ini"));
    const SettingsInstallation installedSettings(settings);
    TemplateLibrary library({ system }, path("user"));

    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    for (const char *code : { "deu", "eng" }) {
        const LocaleScope locale(qstrcmp(code, "deu") == 0 ? QLocale::German : QLocale::English);
        for (int i = 0; i < TLocalizer::LanguageCount; ++i) {
            if (qstrcmp(TLocalizer::Languages[size_t(i)].code, code) == 0)
                localizer.SwitchLanguage(i);
        }
        TDlgSelEtikett chooser(nullptr, settings, StockCatalogue::builtIn(), &library);
        chooser.SetOpenOffered(true);
        save(chooser, QStringLiteral("stock-products-brands-%1").arg(QLatin1String(code)));
        chooser.SetSearchText(QStringLiteral("avery cd"));
        save(chooser, QStringLiteral("stock-products-search-%1").arg(QLatin1String(code)));
        const QList<int> found = library.Search(QStringLiteral("L7676"));
        ASSERT_FALSE(found.isEmpty());
        ASSERT_TRUE(chooser.SelectProduct(found.first()));
        save(chooser, QStringLiteral("stock-products-cd-%1").arg(QLatin1String(code)));
        const QList<int> cards = library.Search(QStringLiteral("HandiCD-R"));
        ASSERT_FALSE(cards.isEmpty());
        chooser.SetSearchText(QStringLiteral("business card cd"));
        ASSERT_TRUE(chooser.SelectProduct(cards.first()));
        save(chooser, QStringLiteral("stock-products-cardcd-%1").arg(QLatin1String(code)));
    }
    localizer.SwitchLanguage(0);
}
