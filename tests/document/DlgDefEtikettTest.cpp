#include "document/DlgDefEtikett.h"

#include "core/localisation/Localizer.h"
#include "document/DialogNumberField.h"
#include "document/StockSchematicWidget.h"
#include "support/LocaleScope.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dialog with its error boxes collected instead of shown.
class DlgDefEtikettTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.SetMessageBox([this](const QString &text) { shown << text; });
    }

    void enter(const UserStockDefinition &d)
    {
        dialog.SetDefinition(d);
        shown.clear();
    }

    static QStringList texts(const QStringList &keys)
    {
        QStringList result;
        for (const QString &key : keys)
            result << GetText(key);
        return result;
    }

    const LocaleScope english { QLocale::English };
    TDlgDefEtikett dialog;
    QStringList shown;
};

} // namespace

TEST_F(DlgDefEtikettTest, StartsWithTheDefaults)
{
    EXPECT_EQ(dialog.windowTitle(), "Etiketten definieren");
    for (NumberField *field : { dialog.edX, dialog.edY, dialog.edRX, dialog.edRY, dialog.edAX, dialog.edAY })
        EXPECT_EQ(field->text(), "0") << field->objectName().toStdString();
    EXPECT_EQ(dialog.edNX->text(), "1");
    EXPECT_EQ(dialog.edNY->text(), "1");
    EXPECT_EQ(dialog.edBezeichnung->text(), "");
}

TEST_F(DlgDefEtikettTest, OkShowsEveryFailedCheckInOrderAndStaysOpen)
{
    struct Case
    {
        UserStockDefinition d;
        QStringList messages;
    };
    const Case cases[] = {
        { { 70, 50, 0, 0, 0, 0, 3, 5, "A" }, {} }, // 210 mm across
        { { 70.5, 50, 0, 0, 0, 0, 3, 5, "A" }, { "IDS_DLGDEFETIKETTMSG3" } }, // 211.5 mm
        { { 10, 99.5, 0, 0, 0, 0.5, 1, 3, "A" }, { "IDS_DLGDEFETIKETTMSG4" } }, // 299.5 mm down
        { { 5, 10, 0, 0, 0, 0, 40, 26, "A" }, { "IDS_DLGDEFETIKETTMSG5" } }, // fits, but 1040 labels
        { { 0, 10, 0, 0, 0, 0, 0, 0, "A" }, { "IDS_DLGDEFETIKETTMSG1", "IDS_DLGDEFETIKETTMSG2" } },
    };
    for (const Case &c : cases) {
        enter(c.d);
        dialog.setResult(-1);
        dialog.BtnOK->click();
        EXPECT_EQ(shown, texts(c.messages)) << c.d.labelWidth;
        EXPECT_EQ(dialog.result(), c.messages.isEmpty() ? QDialog::Accepted : -1);
    }
    enter({ 70.25, 50, 0, 1.5, 0, 0, 3, 5, "Adressen" });
    const UserStockDefinition read = dialog.Definition();
    EXPECT_EQ(read.labelWidth, 70.25);
    EXPECT_EQ(read.marginTop, 1.5);
    EXPECT_EQ(read.rows, 5);
    EXPECT_EQ(read.name, "Adressen");
}

TEST_F(DlgDefEtikettTest, NumberFieldsRefuseWrongCharactersAndWrongEntries)
{
    dialog.edX->clear();
    QTest::keyClicks(dialog.edX, "7a0.5");
    EXPECT_EQ(dialog.edX->text(), "70.5");
    EXPECT_EQ(shown, texts({ "IDS_NZFalscherBuchstabe" }));
    dialog.edNX->clear();
    QTest::keyClicks(dialog.edNX, "2.5");
    EXPECT_EQ(dialog.edNX->text(), "25");
    {
        const LocaleScope german(QLocale::German);
        dialog.edX->clear();
        QTest::keyClicks(dialog.edX, "70.,5");
        EXPECT_EQ(dialog.edX->text(), "70,5");
        EXPECT_EQ(dialog.edX->Value(), 70.5);
    }

    enter({ 70, 50, 0, 0, 0, 0, 3, 5, "A" });
    dialog.edAY->setText("297.5");
    dialog.edY->setText("1.2.3"); // pasted
    dialog.setResult(-1);
    dialog.BtnOK->click();
    // The first field in order reports; the checks of the layout wait.
    EXPECT_EQ(shown, texts({ "IDS_NZFalscherEintrag" }));
    EXPECT_EQ(dialog.result(), -1);
    dialog.edY->setText("50");
    dialog.edNY->setText("101");
    shown.clear();
    dialog.BtnOK->click();
    EXPECT_EQ(shown, texts({ "IDS_NZOutOfRange" }));
    EXPECT_EQ(dialog.edAY->Problem(), "IDS_NZOutOfRange");
    EXPECT_EQ(dialog.edAY->Value(), std::nullopt);
    dialog.edAY->setText("297");
    EXPECT_EQ(dialog.edAY->Value(), 297);
}

TEST_F(DlgDefEtikettTest, LeavingAWrongFieldReportsAndReturnsToIt)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.edX->setFocus();
    dialog.edX->setText("500");
    QTest::keyClick(dialog.edX, Qt::Key_Return); // Enter moves on
    EXPECT_TRUE(dialog.edY->hasFocus());
    QApplication::processEvents();
    EXPECT_EQ(shown, texts({ "IDS_NZOutOfRange" }));
    EXPECT_TRUE(dialog.edX->hasFocus());

    // Leaving towards Cancel closes without a message.
    shown.clear();
    dialog.edX->setFocus();
    dialog.BtnCancel->setFocus();
    dialog.BtnCancel->click();
    QApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(DlgDefEtikettTest, EachDistanceFieldSitsBesideItsMarkWithoutOverlap)
{
    dialog.adjustSize();
    const StockSchematic &schematic = *dialog.Schematic;
    QList<QRect> boxes;
    for (int m = 0; m < StockSchematic::MeasureCount; ++m) {
        const QWidget *field = schematic.Field(StockSchematic::Measure(m));
        ASSERT_NE(field, nullptr);
        const QRect box = field->geometry();
        const QLine mark = schematic.MarkOf(StockSchematic::Measure(m));
        EXPECT_TRUE(schematic.rect().contains(box)) << m;
        if (m <= StockSchematic::GapX) {
            EXPECT_LT(box.bottom(), mark.y1()) << m; // above its mark
            EXPECT_TRUE(box.left() < mark.center().x() && mark.center().x() < box.right()) << m;
        } else {
            EXPECT_LT(box.right(), mark.x1()) << m; // left of its mark
            EXPECT_TRUE(box.top() < mark.center().y() && mark.center().y() < box.bottom()) << m;
        }
        for (const QRect &other : boxes)
            EXPECT_FALSE(box.intersects(other)) << m;
        boxes << box;
    }
    EXPECT_EQ(schematic.Field(StockSchematic::LabelWidth), dialog.edX);
    EXPECT_EQ(schematic.Field(StockSchematic::GapY), dialog.edAY);
}
