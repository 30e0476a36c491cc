/*
 * Checks the tool panel and the texts behind the controls. The panel keeps one tool down and emits
 * toolChosen only on a click on an enabled button. Buttons are stacked in the order of
 * ToolPanel::Tools(), and hidden buttons close up. A shift-click on the free area asks for the
 * designed size. The language tests install a TLocalizer for the test's scope, switch the language
 * and deliver the posted LanguageChange events before reading tool tips or checking that every key
 * exists in each language table.
 */
#include "app/controls/ToolPanel.h"

#include "app/controls/ColorColumn.h"
#include "app/controls/FlatToolButton.h"
#include "core/localisation/Localizer.h"

#include <QCoreApplication>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ToolPanel, OneToolIsDownAndUnavailableToolsStayDisabled)
{
    ToolPanel panel;
    // The panel is sized to its hint so that every button gets real geometry before it is clicked.
    panel.resize(panel.sizeHint());
    std::vector<int> chosen;
    QObject::connect(&panel, &ToolPanel::toolChosen, [&](int tool) { chosen.push_back(tool); });
    EXPECT_EQ(panel.CurrentTool(), ToolSelect);

    // No figure kind exists yet: only selecting and zooming work.
    for (int tool : ToolPanel::Tools())
        EXPECT_EQ(panel.IsToolAvailable(tool), tool == ToolSelect || tool == ToolZoom)
            << tool;
    // The rectangle tool is not available yet, so its disabled button swallows the click and
    // nothing is emitted.
    QTest::mouseClick(panel.Button(ToolRectangle), Qt::LeftButton);
    EXPECT_TRUE(chosen.empty());

    panel.SetToolAvailable(ToolRectangle, true);
    QTest::mouseClick(panel.Button(ToolRectangle), Qt::LeftButton);
    QTest::mouseClick(panel.Button(ToolZoom), Qt::LeftButton);
    EXPECT_EQ(chosen, (std::vector<int> { ToolRectangle, ToolZoom }));
    EXPECT_EQ(panel.CurrentTool(), ToolZoom);
    // Choosing Zoom released Rectangle; only one tool button stays checked.
    EXPECT_FALSE(panel.Button(ToolRectangle)->isChecked());

    // SetTool changes the tool but emits nothing, so two emissions remain.
    panel.SetTool(ToolSelect);
    EXPECT_EQ(panel.CurrentTool(), ToolSelect);
    EXPECT_EQ(chosen.size(), 2u);
}

TEST(ToolPanel, ButtonsStackInTheDesignedOrderAndHiddenOnesTakeNoRoom)
{
    ToolPanel panel;
    panel.resize(panel.sizeHint());
    panel.show();
    const QList<int> tools = ToolPanel::Tools();
    ASSERT_EQ(tools.size(), 14);
    // The first button sits at (2, 4), inside the panel's margins; every later tool must lie lower
    // than the one before it.
    EXPECT_EQ(panel.Button(tools.first())->geometry().topLeft(), QPoint(2, 4));
    for (qsizetype i = 1; i < tools.size(); ++i)
        EXPECT_GT(panel.Button(tools.at(i))->y(), panel.Button(tools.at(i - 1))->y()) << tools.at(i);

    const int barcodeTop = panel.Button(ToolBarcode)->y();
    const int pictureTop = panel.Button(ToolPicture)->y();
    panel.SetToolVisible(ToolPicture, false);
    // Hiding posts layout requests. They are delivered and the layout is activated now, so the new
    // positions can be read without an event loop.
    QCoreApplication::sendPostedEvents();
    panel.layout()->activate();
    // Barcode follows Picture in the order, so it moves up into Picture's old place and the hidden
    // button leaves no gap.
    EXPECT_EQ(panel.Button(ToolBarcode)->y(), pictureTop);
    EXPECT_LT(panel.Button(ToolBarcode)->y(), barcodeTop);
}

TEST(ToolPanel, ShiftClickOnTheFreeAreaAsksForTheDesignedSize)
{
    ToolPanel panel;
    panel.resize(40, 600);
    int requests = 0;
    QObject::connect(&panel, &ToolPanel::designedSizeRequested, [&] { ++requests; });
    // (20, 590) lies near the bottom of the 600-pixel panel, below the buttons. A plain click
    // there does nothing, and only the shift-click raises the request.
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, QPoint(20, 590));
    EXPECT_EQ(requests, 0);
    QTest::mouseClick(&panel, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 590));
    EXPECT_EQ(requests, 1);
}

// The hints are language texts and change with the language.
TEST(ToolPanel, HintsFollowTheLanguage)
{
    TLocalizer localizer;
    // The localizer stays installed for the rest of the test, so panel and column read their texts
    // from it.
    const LocalizerInstallation installed(localizer);
    ToolPanel panel;
    ColorColumn column;
    // Language 0 gives the German text.
    EXPECT_EQ(panel.Button(ToolCircularText)->toolTip(), QStringLiteral("Kreistext"));
    localizer.SwitchLanguage(1); // English
    // Widgets retranslate on LanguageChange, so those events are delivered before the tips are
    // read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(panel.Button(ToolCircularText)->toolTip(), QStringLiteral("Circular text"));
    EXPECT_EQ(panel.Button(ToolSelect)->statusTip(), QStringLiteral("Select"));
    EXPECT_TRUE(column.toolTip().startsWith(QStringLiteral("Click: fill colour")));
    localizer.SwitchLanguage(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(panel.Button(ToolCircularText)->toolTip(), QStringLiteral("Kreistext"));
}

// Every text key of the controls has a text in every language table.
TEST(ControlTexts, ExistInEveryLanguage)
{
    // Tool and style keys, colour column captions and the two entry refusals used by the font size
    // combo.
    const char *const keys[] = { "IDS_TOOLSELECT", "IDS_TOOLZOOM", "IDS_TOOLLINE", "IDS_TOOLRECTANGLE",
        "IDS_TOOLELLIPSE", "IDS_TOOLAUTOSHAPE", "IDS_TOOLRICHTEXT", "IDS_TOOLWORDART", "IDS_TOOLCIRCULARTEXT",
        "IDS_TOOLSYMBOL", "IDS_TOOLPICTURE", "IDS_TOOLBARCODE", "IDS_TOOLDIRLISTING", "IDS_TOOLTITLETABLE",
        "IDS_TOOLBOLD", "IDS_TOOLITALIC", "IDS_TOOLUNDERLINE", "IDS_TOOLHLEFT", "IDS_TOOLHCENTER",
        "IDS_TOOLHRIGHT", "IDS_TOOLHFULL", "IDS_TOOLVTOP", "IDS_TOOLVCENTER", "IDS_TOOLVBOTTOM",
        "IDS_COLORCOLUMN", "cCaptionNoColor", "cCaptionMoreColor", "cCaptionGradient",
        "IDS_NZFalscherEintrag", "IDS_NZOutOfRange" };
    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    for (int language = 0; language < TLocalizer::LanguageCount; ++language) {
        localizer.SwitchLanguage(language);
        for (const char *key : keys) {
            // Each key must exist in the "Default" section of every language table; a failure
            // names the language code and the key.
            EXPECT_TRUE(localizer.LanguageTable().ValueExists(QStringLiteral("Default"), QLatin1String(key)))
                << TLocalizer::Languages[language].code << " " << key;
        }
    }
    localizer.SwitchLanguage(0);
}

} // namespace
