/*
 * Checks the design window's tab bar and zoom bar. A right click on a tab makes it current before
 * tabMenuRequested carries its index. The zoom bar's buttons report the page or a target index,
 * size themselves to their text and follow language changes.
 */
#include "app/controls/PMTTabSet.h"
#include "app/controls/ZoomBar.h"
#include "core/localisation/Localizer.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DesignTabs, RightClickSelectsTheTabBeforeAskingForItsMenu)
{
    TPMTTabSet tabs;
    for (const char *name : { "Design 1", "Design 2", "Design 3" })
        tabs.addTab(QString::fromLatin1(name));
    tabs.resize(tabs.sizeHint());
    std::vector<int> menus;
    QObject::connect(
        &tabs, &TPMTTabSet::tabMenuRequested, [&](int index, const QPoint &) { menus.push_back(index); });
    QTest::mouseClick(&tabs, Qt::RightButton, Qt::NoModifier, tabs.tabRect(2).center());
    EXPECT_EQ(tabs.currentIndex(), 2);
    // Only the right click asks for a menu; the left click just changes the tab.
    EXPECT_EQ(menus, std::vector<int> { 2 });
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(0).center());
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_EQ(menus.size(), 1u);
}

TEST(ZoomBar, OffersThePageAndEveryTargetInTheLanguage)
{
    TLocalizer localizer;
    const LocalizerInstallation installed(localizer);
    ZoomBar bar;
    bar.SetTargets({ QStringLiteral("Ring"), QStringLiteral("Backside 1-2") });
    ASSERT_EQ(bar.TargetButtons().size(), 2);
    std::vector<int> heard;
    QObject::connect(&bar, &ZoomBar::pageRequested, [&] { heard.push_back(-1); });
    QObject::connect(&bar, &ZoomBar::targetRequested, [&](int index) { heard.push_back(index); });
    QTest::mouseClick(bar.TargetButtons().at(1), Qt::LeftButton);
    QTest::mouseClick(bar.PageButton(), Qt::LeftButton);
    // The page button is logged as -1 to tell it apart from target indexes.
    EXPECT_EQ(heard, (std::vector<int> { 1, -1 }));

    QPushButton *target = bar.TargetButtons().at(1);
    EXPECT_EQ(
        target->width(), target->fontMetrics().horizontalAdvance(target->text()) + ZoomBar::ButtonPadding);
    EXPECT_EQ(bar.PageButton()->text(), QStringLiteral("Seite"));
    localizer.SwitchLanguage(1);
    // The language change reaches the bar as a posted event, so it is delivered before the text is
    // read. Language 1 gives "Page", language 0 gives "Seite".
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(bar.PageButton()->text(), QStringLiteral("Page"));
    localizer.SwitchLanguage(0);

    bar.SetTargets({ QStringLiteral("Label 1") });
    // The replaced buttons are removed by deferred delete, so those events are flushed before
    // counting. Two push buttons remain: the page button and the one target.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(bar.TargetButtons().size(), 1);
    EXPECT_EQ(bar.findChildren<QPushButton *>().size(), 2);
}

} // namespace
