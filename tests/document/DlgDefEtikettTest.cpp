/*
 * Tests the dialog that defines a user's label stock: its defaults, the checks run on OK, the
 * character filtering and range checks of its number fields, the check when focus leaves a field,
 * the placement of fields and captions around the stock schematic, and the paper choice. The
 * fixture replaces the dialog's message box with a list that collects the texts. The English
 * locale is set up before the dialog is built. enter loads a definition and clears that list, so
 * each check sees only the messages from its own action.
 */
#include "document/DlgDefEtikett.h"

#include "core/localisation/Localizer.h"
#include "document/DialogNumberField.h"
#include "document/StockSchematicWidget.h"
#include "support/LocaleScope.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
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
        // Message texts are appended to shown instead of being displayed.
        dialog.SetMessageBox([this](const QString &text) { shown << text; });
    }

    void enter(const UserStockDefinition &d)
    {
        dialog.SetDefinition(d);
        shown.clear();
    }

    // The messages of |keys| for a layout on A4: the layout checks name the
    // page's width or height.
    static QStringList texts(const QStringList &keys)
    {
        QStringList result;
        for (const QString &key : keys) {
            if (key == "IDS_DLGDEFETIKETTMSG3")
                result << FormatText("IDS_DLGDEFETIKETTTOOWIDE", { "210" });
            else if (key == "IDS_DLGDEFETIKETTMSG4")
                result << FormatText("IDS_DLGDEFETIKETTTOOTALL", { "297" });
            else
                result << GetText(key);
        }
        return result;
    }

    // Members are built in order, so the locale is in place before the dialog is created and is
    // removed after it.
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
        // -1 marks the dialog as still open. A refused OK leaves it at -1, and an accepted one
        // sets Accepted.
        dialog.setResult(-1);
        dialog.BtnOK->click();
        EXPECT_EQ(shown, texts(c.messages)) << c.d.labelWidth;
        EXPECT_EQ(dialog.result(), c.messages.isEmpty() ? QDialog::Accepted : -1);
    }
    // The fractional width, the top margin, the row count and the name all read back as they were
    // entered.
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
    // The 'a' is dropped and reported once with the wrong-character message. The remaining keys
    // give 70.5.
    QTest::keyClicks(dialog.edX, "7a0.5");
    EXPECT_EQ(dialog.edX->text(), "70.5");
    EXPECT_EQ(shown, texts({ "IDS_NZFalscherBuchstabe" }));
    dialog.edNX->clear();
    // The count field refuses the decimal point, so "2.5" becomes 25.
    QTest::keyClicks(dialog.edNX, "2.5");
    EXPECT_EQ(dialog.edNX->text(), "25");
    {
        const LocaleScope german(QLocale::German);
        dialog.edX->clear();
        // Under the German locale the '.' is refused and ',' is the decimal sign. Value still
        // parses "70,5" as 70.5.
        QTest::keyClicks(dialog.edX, "70.,5");
        EXPECT_EQ(dialog.edX->text(), "70,5");
        EXPECT_EQ(dialog.edX->Value(), 70.5);
    }

    enter({ 70, 50, 0, 0, 0, 0, 3, 5, "A" });
    // setText skips the key filter, so these wrong entries only show up in the check on OK.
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
    // Only one range message appears, and it is recorded on edAY at 297.5. That field's Value is
    // empty while it has a problem.
    EXPECT_EQ(shown, texts({ "IDS_NZOutOfRange" }));
    EXPECT_EQ(dialog.edAY->Problem(), "IDS_NZOutOfRange");
    EXPECT_EQ(dialog.edAY->Value(), std::nullopt);
    dialog.edAY->setText("297");
    // 297 is accepted, so the upper limit of the field is at least 297.
    EXPECT_EQ(dialog.edAY->Value(), 297);
}

TEST_F(DlgDefEtikettTest, LeavingAWrongFieldReportsAndReturnsToIt)
{
    // The dialog must be shown and active for focus changes to happen.
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.edX->setFocus();
    dialog.edX->setText("500");
    QTest::keyClick(dialog.edX, Qt::Key_Return); // Enter moves on
    EXPECT_TRUE(dialog.edY->hasFocus());
    // The check runs after the focus has moved. Processing events brings up the range message and
    // puts focus back on edX.
    QApplication::processEvents();
    EXPECT_EQ(shown, texts({ "IDS_NZOutOfRange" }));
    EXPECT_TRUE(dialog.edX->hasFocus());

    // Leaving towards Cancel closes without a message.
    shown.clear();
    dialog.edX->setFocus();
    // Moving focus to Cancel skips the check, so the dialog closes as Rejected with no message.
    dialog.BtnCancel->setFocus();
    dialog.BtnCancel->click();
    QApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(DlgDefEtikettTest, EachDistanceFieldSitsBesideItsMarkWithoutOverlap)
{
    // adjustSize lays out the schematic before the geometries are read.
    dialog.adjustSize();
    const StockSchematic &schematic = *dialog.Schematic;
    QList<QRect> boxes;
    for (int m = 0; m < StockSchematic::MeasureCount; ++m) {
        const QWidget *field = schematic.Field(StockSchematic::Measure(m));
        ASSERT_NE(field, nullptr);
        const QRect box = field->geometry();
        const QLine mark = schematic.MarkOf(StockSchematic::Measure(m));
        EXPECT_TRUE(schematic.rect().contains(box)) << m;
        // Measures up to GapX are horizontal: the field sits above its mark and spans the mark's
        // centre x. The rest are vertical: the field sits left of its mark and spans its centre y.
        if (m <= StockSchematic::GapX) {
            EXPECT_LT(box.bottom(), mark.y1()) << m; // above its mark
            EXPECT_TRUE(box.left() < mark.center().x() && mark.center().x() < box.right()) << m;
        } else {
            EXPECT_LT(box.right(), mark.x1()) << m; // left of its mark
            EXPECT_TRUE(box.top() < mark.center().y() && mark.center().y() < box.bottom()) << m;
        }
        // boxes gathers every field, and later every caption, so each new rectangle is checked
        // against all earlier ones.
        for (const QRect &other : boxes)
            EXPECT_FALSE(box.intersects(other)) << m;
        boxes << box;
    }
    EXPECT_EQ(schematic.Field(StockSchematic::LabelWidth), dialog.edX);
    EXPECT_EQ(schematic.Field(StockSchematic::GapY), dialog.edAY);
    // Every distance has a caption of its own right above its field, inside
    // the picture and clear of every field and other caption.
    const char *const captions[] = { "lblRX", "lblX", "lblAX", "lblRY", "lblY", "lblAY" };
    for (int m = 0; m < StockSchematic::MeasureCount; ++m) {
        const auto *caption = dialog.findChild<QLabel *>(QLatin1String(captions[m]));
        ASSERT_NE(caption, nullptr) << captions[m];
        const QWidget *field = schematic.Field(StockSchematic::Measure(m));
        EXPECT_EQ(caption->buddy(), field) << captions[m];
        EXPECT_FALSE(caption->isHidden());
        EXPECT_FALSE(caption->text().isEmpty());
        const QRect box = caption->geometry();
        EXPECT_TRUE(schematic.rect().contains(box)) << captions[m];
        EXPECT_LE(box.bottom(), field->geometry().top()) << captions[m];
        // The caption is centred over its field to within one pixel.
        EXPECT_LE(std::abs(box.center().x() - field->geometry().center().x()), 1) << captions[m];
        // The whole text fits.
        EXPECT_GE(box.width(), caption->fontMetrics().horizontalAdvance(caption->text())) << captions[m];
        for (const QRect &other : boxes)
            EXPECT_FALSE(box.intersects(other)) << captions[m];
        boxes << box;
    }
}

// Every number field of the dialog has a label that names it.
TEST_F(DlgDefEtikettTest, EveryNumberFieldHasAVisibleLabel)
{
    // Showing the dialog is needed for isVisible to report true. The inner loop keeps the last
    // label whose buddy is the field.
    dialog.show();
    for (const NumberField *field : dialog.findChildren<NumberField *>()) {
        const QLabel *named = nullptr;
        for (const QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->buddy() == field)
                named = label;
        }
        ASSERT_NE(named, nullptr) << field->objectName().toStdString();
        EXPECT_TRUE(named->isVisible()) << field->objectName().toStdString();
        EXPECT_FALSE(named->text().isEmpty()) << field->objectName().toStdString();
    }
}

// The paper is chosen from A4, Letter and A5 or typed as a size of one's
// own; the layout is checked against it and the message names its width.
TEST_F(DlgDefEtikettTest, PaperSizeIsShownChosenAndChecked)
{
    // Four entries: A4, Letter, A5, and a size of one's own. The preset paper sizes keep the size
    // fields disabled.
    EXPECT_EQ(dialog.cbPapier->count(), 4);
    EXPECT_EQ(dialog.cbPapier->currentIndex(), 0); // A4 by default
    EXPECT_EQ(dialog.edPapierBreite->text(), "210");
    EXPECT_EQ(dialog.edPapierHoehe->text(), "297");
    EXPECT_FALSE(dialog.edPapierBreite->isEnabled());

    // Letter: three labels of 72 mm fit across, which A4 refuses.
    UserStockDefinition letter { 72, 50, 0, 0, 0, 0, 3, 5, "L" };
    enter(letter);
    dialog.cbPapier->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, because Qt emits it only for user choices. Emitting
    // it by hand runs the dialog's paper handler.
    Q_EMIT dialog.cbPapier->activated(1);
    EXPECT_EQ(dialog.edPapierBreite->text(), "215.9");
    EXPECT_EQ(dialog.edPapierHoehe->text(), "279.4");
    UserStockDefinition read = dialog.Definition();
    EXPECT_DOUBLE_EQ(read.sheetWidth, 215.9);
    EXPECT_DOUBLE_EQ(read.sheetHeight, 279.4);
    dialog.setResult(-1);
    dialog.BtnOK->click();
    EXPECT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A stored Letter stock opens on Letter.
    dialog.SetDefinition(read);
    EXPECT_EQ(dialog.cbPapier->currentIndex(), 1);

    // A5 is too narrow and too short for it; the messages name 148 and 210 mm.
    dialog.cbPapier->setCurrentIndex(2);
    Q_EMIT dialog.cbPapier->activated(2);
    shown.clear();
    dialog.setResult(-1);
    dialog.BtnOK->click();
    EXPECT_EQ(shown,
        QStringList({ FormatText("IDS_DLGDEFETIKETTTOOWIDE", { "148" }),
            FormatText("IDS_DLGDEFETIKETTTOOTALL", { "210" }) }));
    EXPECT_TRUE(shown.value(0).contains("148")) << shown.value(0).toStdString();
    EXPECT_EQ(dialog.result(), -1);

    // A size of one's own opens the fields; the number follows the locale.
    dialog.cbPapier->setCurrentIndex(3);
    // Choosing one's own size enables both size fields for typing.
    Q_EMIT dialog.cbPapier->activated(3);
    EXPECT_TRUE(dialog.edPapierBreite->isEnabled());
    EXPECT_TRUE(dialog.edPapierHoehe->isEnabled());
    {
        const LocaleScope german(QLocale::German);
        dialog.edPapierBreite->setText("200,5");
        dialog.edPapierHoehe->setText("300");
        read = dialog.Definition();
        EXPECT_DOUBLE_EQ(read.sheetWidth, 200.5);
        EXPECT_DOUBLE_EQ(read.sheetHeight, 300);
        shown.clear();
        dialog.BtnOK->click();
        // 200,5 is read as 200.5 under the German locale. The 216 mm row is too wide, while 250 mm
        // down fits in 300. The message writes the width with the German comma.
        EXPECT_EQ(shown, QStringList { FormatText("IDS_DLGDEFETIKETTTOOWIDE", { "200,5" }) });
        EXPECT_TRUE(shown.value(0).contains("200,5")) << shown.value(0).toStdString();
    }
    // A stored size that matches no preset reopens on the own-size entry, with its fields enabled.
    dialog.SetDefinition(read);
    EXPECT_EQ(dialog.cbPapier->currentIndex(), 3);
    EXPECT_TRUE(dialog.edPapierBreite->isEnabled());
}
