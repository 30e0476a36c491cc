// The barcode figure: its record, copies, snapshots, area and the edit
// dialog, with pictures of the dialog and of a label for looking at.
#include "barcode/Barcode.h"
#include "barcode/BarcodeRenderer.h"
#include "barcode/BarcodeSymbologies.h"
#include "barcode/DlgBarcode.h"
#include "barcode/MatrixSymbologies.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/view/PYWindow.h"
#include "core/localisation/Localizer.h"
#include "core/stream/TypedValueReader.h"
#include "core/stream/TypedValueWriter.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "figures/FigureHost.h"
#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "io/EtikettFiler.h"
#include "io/FigureKinds.h"
#include "platform/Settings.h"
#include "platform/printing/PrinterCatalog.h"
#include "print/EtikettPrinter.h"
#include "print/FixedPrintChoices.h"
#include "print/PrinterSupport.h"
#include "text/Text.h"
#include "ScanSupport.h"
#include "support/TempDir.h"
#include "platform/Canvas.h"
#include "support/ImageProbe.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Figure kinds are registered once for the suite, so reading records and the barcode tool can find
// the barcode kind.
class BarcodeFigureTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterAllFigureKinds(); }
};

// Writes the figure's typed-value record into a byte array through a QBuffer opened over it.
QByteArray Record(const TFigure &figure)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TypedValueWriter writer(buffer);
    figure.SaveToFiler(writer);
    return bytes;
}

// Reads one figure back with no host; a record cut short throws, as the damaged-record test
// expects.
std::unique_ptr<TFigure> Read(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TypedValueReader reader(buffer);
    return ReadFigure(reader, nullptr);
}

// EAN-13 with twelve digits and a five-digit add-on, turned by 90 degrees, in a 35 x 25 mm box at
// (40, 30). With the text hidden, the last Boolean of its record is false. GeometryChanged comes
// after the box setters so the figure works from the final box.
std::unique_ptr<TBarcode> Ean13WithAddOn(FigureHost *host)
{
    auto figure = std::make_unique<TBarcode>(host);
    figure->SetCenterX(40);
    figure->SetCenterY(30);
    figure->SetWidth(35);
    figure->SetHeight(25);
    figure->SetAngle(90);
    TNZBarcode &barcode = figure->Barcode();
    barcode.SetKind(bkEAN13);
    barcode.SetText(QStringLiteral("400638133393"));
    barcode.SetAddOn(QStringLiteral("52495"));
    barcode.SetShowText(false);
    figure->GeometryChanged();
    return figure;
}

// Compares the symbol's settings and also its own angle and X, so a copy must carry the placement
// of the symbol as well as its kind and texts. Float fields use a float compare.
void ExpectSameBarcode(const TBarcode &a, const TBarcode &b)
{
    EXPECT_EQ(a.Barcode().Kind(), b.Barcode().Kind());
    EXPECT_EQ(a.Barcode().Text(), b.Barcode().Text());
    EXPECT_EQ(a.Barcode().AddOn(), b.Barcode().AddOn());
    EXPECT_EQ(a.Barcode().CheckDigit(), b.Barcode().CheckDigit());
    EXPECT_EQ(a.Barcode().ShowText(), b.Barcode().ShowText());
    EXPECT_DOUBLE_EQ(a.Angle(), b.Angle());
    EXPECT_DOUBLE_EQ(a.Width(), b.Width());
    EXPECT_FLOAT_EQ(a.Barcode().Angle(), b.Barcode().Angle());
    EXPECT_FLOAT_EQ(a.Barcode().X(), b.Barcode().X());
}

TEST_F(BarcodeFigureTest, RecordHoldsKindTextsAndOptionsAfterTheRectangle)
{
    const auto figure = Ean13WithAddOn(nullptr);
    const QByteArray bytes = Record(*figure);
    // The record opens with the byte 19.
    ASSERT_EQ(bytes.at(0), char(19));
    // Integer 1, String "400638133393", String "52495", Boolean true, Boolean false.
    const QByteArray tail = QByteArray::fromHex("0201000000") + QByteArray::fromHex("060c000000") + "400638133393"
        + QByteArray::fromHex("0605000000") + "52495" + QByteArray::fromHex("0001") + QByteArray::fromHex("0000");
    // On failure the actual tail is printed as hex, for comparison with the expected bytes.
    ASSERT_TRUE(bytes.endsWith(tail)) << bytes.right(tail.size()).toHex().toStdString();
    const auto read = Read(bytes);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Kind(), fkBarcode);
    ExpectSameBarcode(*figure, static_cast<const TBarcode &>(*read));
}

TEST_F(BarcodeFigureTest, DamagedKindDrawsNotImplementedAndShortRecordsFail)
{
    QByteArray bytes = Record(*Ean13WithAddOn(nullptr));
    // The kind integer directly followed by the text's string header is searched from the end,
    // past the rectangle fields that come first in the record.
    const qsizetype at = bytes.lastIndexOf(QByteArray::fromHex("0201000000060c"));
    ASSERT_GT(at, 0);
    // The five bytes keep the integer type byte and put 1000 in little-endian order. The record
    // still reads, but the symbol encodes nothing and lays out as a placeholder.
    bytes.replace(at, 5, QByteArray::fromHex("02e8030000")); // kind 1000
    const auto read = Read(bytes);
    ASSERT_TRUE(read);
    const TNZBarcode &barcode = static_cast<const TBarcode &>(*read).Barcode();
    EXPECT_FALSE(barcode.Impl().Encodes());
    EXPECT_EQ(barcode.Impl().Layout(600).Shape, TBarcodeLayout::Kind::Placeholder);
    const QByteArray whole = Record(*Ean13WithAddOn(nullptr));
    // Every cut within the last 12 bytes, from the add-on's string into the Booleans, must make
    // Read throw rather than return a figure.
    for (qsizetype cut = whole.size() - 12; cut < whole.size(); ++cut)
        EXPECT_ANY_THROW(Read(whole.left(cut))) << cut;
}

TEST_F(BarcodeFigureTest, CopiesSnapshotsAndPasteKeepEverySetting)
{
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    const auto original = Ean13WithAddOn(&design);

    // Three copy paths are checked in turn: Clone, a stream snapshot, and a selection copied out
    // and pasted back.
    const auto clone = original->Clone();
    ExpectSameBarcode(*original, static_cast<const TBarcode &>(*clone));

    QBuffer snapshot;
    snapshot.open(QIODevice::ReadWrite);
    original->WriteToStream(snapshot);
    // The buffer is rewound after writing, or ReadFromStream would start at its end.
    snapshot.seek(0);
    TBarcode restored(&design);
    restored.ReadFromStream(snapshot);
    ExpectSameBarcode(*original, restored);

    // The design takes ownership of what it is given, so it receives a clone while the original
    // stays in use for the comparisons.
    design.AddFigure(original->Clone(), false);
    // Everything is selected so that WriteSelection includes the added figure.
    design.SelectAll();
    const QByteArray copied = TEtikettFiler::WriteSelection(design);
    TEtikettFiler filer;
    const auto pasted = filer.ReadFigureList(copied, &design);
    ASSERT_EQ(pasted.size(), 1u);
    ExpectSameBarcode(*original, static_cast<const TBarcode &>(*pasted.front()));
}

TEST_F(BarcodeFigureTest, RegionAndBoundsTurnWithTheSymbol)
{
    TNZBarcode barcode;
    barcode.SetKind(bkCode128);
    barcode.SetText(QStringLiteral("ABC123"));
    barcode.SetX(50);
    barcode.SetY(50);
    barcode.SetWidth(1);
    barcode.SetHeight(10);
    // At 10 pixels per mm the symbol's centre at (50, 50) mm is pixel (500, 500), and halfW and
    // halfH are half the layout's size in pixels.
    TScaler scaler;
    scaler.SetPixelsPerMMX(10);
    scaler.SetPixelsPerMMY(10);
    const TBarcodeLayout layout = barcode.Impl().Layout(600);
    const int halfW = int(layout.WidthMM * 10 / 2), halfH = int(layout.HeightMM * 10 / 2);
    for (const float angle : { 0.0f, 90.0f, 180.0f, 30.0f }) {
        barcode.SetAngle(angle);
        const Region region = barcode.GetRegion(scaler, 600);
        const QRect bounds = barcode.GetBounds(scaler, 600);
        EXPECT_TRUE(region.contains(500, 500)) << angle;
        EXPECT_TRUE(bounds.contains(region.boundingRect())) << angle;
        const bool across = angle == 90.0f;
        // Just inside the left end of the quiet zone when upright, outside when turned.
        const bool nearEnd = region.contains(500 - halfW + 2, 500);
        EXPECT_EQ(nearEnd, angle == 0.0f || angle == 180.0f) << angle;
        // At 90 degrees the length runs vertically: the point above the centre is inside, and the
        // bounds swap width and height within 3 pixels.
        if (across) {
            EXPECT_TRUE(region.contains(500, 500 - halfW + 2));
            EXPECT_NEAR(bounds.height(), 2 * halfW, 3);
            EXPECT_NEAR(bounds.width(), 2 * halfH, 3);
        }
    }
    barcode.SetText(QString());
    // An empty text yields an empty region.
    EXPECT_TRUE(barcode.GetRegion(scaler, 600).isEmpty()); // an empty text draws nothing
}

// A design with a view of its own, so that figures can be hit on the screen.
class ViewHost : public FigureHost
{
public:
    // An 800 x 600 view showing a 200 x 150 mm template, so the view's scaler maps millimetres to
    // screen points.
    ViewHost()
    {
        view.resize(800, 600);
        view.SetTemplateWidth(200);
        view.SetTemplateHeight(150);
    }
    // The override is const yet must return a mutable pointer, hence the cast.
    TPYWindow *View() const override { return const_cast<TPYWindow *>(&view); }
    const TScaleCanvas *ScreenMapping() const override { return &view.Scaler(); }
    // The remaining overrides do nothing or return empty values: no undo, no label clip and no
    // clip regions, so hit tests depend only on the figure.
    void PushUndoProperty(const QString &) override { }
    bool LabelClipActive() const override { return false; }
    QList<Region> ScreenClipRegions() const override { return {}; }

    TPYWindow view;
};

TEST_F(BarcodeFigureTest, HitTestTakesTheBoxAndTheWiderSymbol)
{
    ViewHost host;
    TBarcode figure(&host);
    figure.Barcode().SetKind(bkCode128);
    figure.Barcode().SetText(QStringLiteral("HIT 1234567"));
    figure.SetCenterX(100);
    figure.SetCenterY(75);
    // A 2 mm box is far narrower than the Code 128 symbol, so the hits along x can only come from
    // the symbol.
    figure.SetWidth(2); // the symbol is far wider than the box
    figure.SetHeight(10);
    figure.GeometryChanged();
    const TScaleCanvas &screen = host.view.Scaler();
    // The layout is taken at the printer resolution so the test measures the same symbol that the
    // figure hit-tests.
    const TBarcodeLayout layout = figure.Barcode().Impl().Layout(BarcodePrinterDotsPerInch());
    const int y = screen.DeviceY(75);
    EXPECT_TRUE(figure.HitTest(QPoint(screen.DeviceX(100), y)));
    // Half a millimetre inside the symbol's right end hits, even though it lies far outside the 2
    // mm box. Two millimetres beyond that end misses.
    EXPECT_TRUE(figure.HitTest(QPoint(screen.DeviceX(float(100 + layout.WidthMM / 2 - 0.5)), y)));
    EXPECT_FALSE(figure.HitTest(QPoint(screen.DeviceX(float(100 + layout.WidthMM / 2 + 2)), y)));
    EXPECT_TRUE(figure.GetScaledBounds(screen).contains(
        QPoint(screen.DeviceX(float(100 - layout.WidthMM / 2 + 0.5)), y)));
    // Turned by 90 degrees, the same point along x misses, and the point the same distance below
    // the centre hits.
    figure.SetAngle(90);
    EXPECT_FALSE(figure.HitTest(QPoint(screen.DeviceX(float(100 + layout.WidthMM / 2 - 0.5)), y)));
    EXPECT_TRUE(figure.HitTest(QPoint(screen.DeviceX(100), screen.DeviceY(float(75 + layout.WidthMM / 2 - 0.5)))));
}

TEST_F(BarcodeFigureTest, LongTextShrinksItsFontButNotBelowFourPoints)
{
    TNZBarcode barcode;
    barcode.SetKind(bkCode128);
    barcode.SetWidth(1);
    barcode.SetText(QStringLiteral("AB"));
    // Two characters keep the full 10 points. Forty digits must shrink the font, but never below
    // 4.
    EXPECT_EQ(barcode.Impl().Layout(600).FontPoints, 10);
    barcode.SetText(QString(40, QLatin1Char('7')));
    const TBarcodeLayout layout = barcode.Impl().Layout(600);
    EXPECT_LT(layout.FontPoints, 10);
    EXPECT_GE(layout.FontPoints, 4);
    ASSERT_EQ(layout.Texts.size(), 1u);
    // The shrunk text must fit within the symbol's total units less 40, at the layout's unit size.
    EXPECT_LE(BarcodeRenderer::TextWidthMM(layout.Texts[0].Text, layout.FontPoints),
        (layout.TotalUnits - 40) * layout.UnitMM);
    // Bars stay at least the symbology's least height, whatever the figure's.
    barcode.SetHeight(0.5f);
    // Even with a 0.5 mm figure, each bar is at least 5 mm tall, allowing for rounding.
    for (const TBarcodeBar &bar : barcode.Impl().Layout(600).Bars)
        EXPECT_GE(bar.BottomMM - bar.TopMM, 5 - 1e-9);
}

// Runs |answer| on the dialog once it is shown modally.
void AnswerDialog(std::function<void(TDlgBarcode &)> answer)
{
    // The zero timer runs from the event loop of the modal dialog's exec, so the callback finds
    // the dialog as the active modal widget. answer is captured by value because the callback runs
    // after this function has returned.
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<TDlgBarcode *>(QApplication::activeModalWidget());
        // An ASSERT here leaves only the callback, not the test.
        ASSERT_TRUE(dialog);
        answer(*dialog);
    });
}

TEST_F(BarcodeFigureTest, DialogOkTakesTheSettingsAndTheFigureWrapsItsSymbol)
{
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    TBarcode figure(&design);
    figure.SetWidth(100);
    figure.SetHeight(3);
    AnswerDialog([](TDlgBarcode &dialog) {
        dialog.lbKind->setCurrentRow(bkCode39);
        QTest::keyClicks(dialog.edText, QStringLiteral("ab#c"));
        dialog.cbCheckDigit->setChecked(false);
        dialog.reject();
    });
    // A rejected dialog changes nothing. The kind stays Code 2 of 5 interleaved, the new figure's
    // kind, and the width stays 100.
    EXPECT_FALSE(figure.EditProperties());
    EXPECT_EQ(figure.Barcode().Kind(), bkCode25Interleaved);
    EXPECT_DOUBLE_EQ(figure.Width(), 100);

    AnswerDialog([](TDlgBarcode &dialog) {
        dialog.lbKind->setCurrentRow(bkCode39);
        QTest::keyClicks(dialog.edText, QStringLiteral("ab#c"));
        dialog.cbCheckDigit->setChecked(false);
        dialog.accept();
    });
    ASSERT_TRUE(figure.EditProperties());
    EXPECT_EQ(figure.Barcode().Kind(), bkCode39);
    // Code 39 upper-cases what is typed and drops the '#', so "ab#c" becomes "ABC".
    EXPECT_EQ(figure.Barcode().Text(), QStringLiteral("ABC")); // '#' beeped
    EXPECT_FALSE(figure.Barcode().CheckDigit());
    const TBarcodeLayout layout = figure.Barcode().Impl().Layout(BarcodePrinterDotsPerInch());
    // On accept the figure box is wrapped around the symbol: the width matches the layout within
    // 0.02 mm and the height matches exactly.
    EXPECT_NEAR(figure.Width(), layout.WidthMM, 0.02);
    EXPECT_DOUBLE_EQ(figure.Height(), layout.HeightMM);
    // Wrapping keeps the unit the figure had.
    EXPECT_EQ(figure.Barcode().Impl().Layout(BarcodePrinterDotsPerInch()).Dots, layout.Dots);
}

TEST_F(BarcodeFigureTest, TheBarcodeToolCreatesAfterTheDialogOnly)
{
    // The creator registered for tool 16, the barcode tool.
    const FigureCreator *creator = FigureToolCreator(16);
    ASSERT_TRUE(creator);
    LabelDocument document;
    FigureCreation request;
    request.host = document.AddDesign();
    request.box = QRect(10, 10, 100, 100);
    AnswerDialog([](TDlgBarcode &dialog) { dialog.reject(); });
    // Rejecting the dialog means no figure is created.
    EXPECT_FALSE((*creator)(request));
    AnswerDialog([](TDlgBarcode &dialog) {
        dialog.lbKind->setCurrentRow(bkCode128);
        QTest::keyClicks(dialog.edText, QStringLiteral("Rondisc"));
        dialog.accept();
    });
    const std::unique_ptr<TFigure> made = (*creator)(request);
    ASSERT_TRUE(made);
    EXPECT_EQ(static_cast<TBarcode &>(*made).Barcode().Text(), QStringLiteral("Rondisc"));
}

TEST_F(BarcodeFigureTest, DialogFollowsTheKind)
{
    TDlgBarcode dialog;
    TNZBarcode start;
    start.SetKind(bkEAN13);
    start.SetText(QStringLiteral("400638133393"));
    dialog.SetBarcode(start);
    dialog.show();
    // EAN-13 shows the add-on field. The check digit "1" is computed from the twelve digits, and
    // its checkbox is ticked and disabled.
    EXPECT_TRUE(dialog.edAddOn->isVisible());
    EXPECT_EQ(dialog.lblCheckDigit->text(), QStringLiteral("1"));
    EXPECT_FALSE(dialog.cbCheckDigit->isEnabled());
    EXPECT_TRUE(dialog.cbCheckDigit->isChecked());
    QTest::keyClicks(dialog.edAddOn, QStringLiteral("5x2"));
    // The add-on field accepts only digits, so the 'x' is dropped.
    EXPECT_EQ(dialog.edAddOn->text(), QStringLiteral("52"));

    // Changing the kind clears text and add-on.
    dialog.lbKind->setCurrentRow(bkCode25Standard);
    EXPECT_TRUE(dialog.edText->text().isEmpty());
    EXPECT_TRUE(dialog.Barcode().Text().isEmpty());
    EXPECT_TRUE(dialog.Barcode().AddOn().isEmpty());
    EXPECT_FALSE(dialog.edAddOn->isVisible());
    EXPECT_TRUE(dialog.cbCheckDigit->isEnabled());
    QTest::keyClicks(dialog.edText, QStringLiteral("12a3"));
    // Code 2 of 5 standard takes digits only.
    EXPECT_EQ(dialog.edText->text(), QStringLiteral("123"));

    dialog.lbKind->setCurrentRow(bkCode128);
    // Code 128 keeps lower case and the sharp s, and its list of valid characters includes the
    // section sign.
    QTest::keyClicks(dialog.edText, QStringLiteral("aB\u00DF"));
    EXPECT_EQ(dialog.Barcode().Text(), QStringLiteral("aB\u00DF")); // lower case stays
    EXPECT_TRUE(dialog.lblValidChars->text().contains(QStringLiteral("\u00A7")));
}

TEST_F(BarcodeFigureTest, DialogAndPlaceholderInEveryLanguage)
{
    const struct
    {
        int language;
        const char *caption;
        const char *invalid;
    } cases[] = {
        { 0, "Barcode bearbeiten", "Code ungültig" },
        { 1, "Edit Barcode", "Invalid code" },
        { 2, "Modifier le code-barres", "Code non valide" },
        { 3, "Modifica codice a barre", "Codice non valido" },
        { 4, "Editar código de barras", "Código no válido" },
        { 5, "Editar código de barras", "Código inválido" },
        { 6, "Edytuj kod kreskowy", "Nieprawidłowy kod" },
        { 7, "Vonalkód szerkesztése", "Érvénytelen kód" },
        { 8, "Upravit čárový kód", "Neplatný kód" },
        { 9, "Barcode bewerken", "Ongeldige code" },
    };
    // Each language gets a fresh localizer and dialog, and translateForm is called directly so the
    // caption follows the switch.
    for (const auto &c : cases) {
        TLocalizer localizer;
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(c.language);
        TDlgBarcode dialog;
        dialog.translateForm();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption)) << c.language;
        for (const char *key : { "IDS_BARCODE3", "IDS_BARCODENOTIMPL", "IDS_BARCODE_MATRIXPROMPT",
                 "IDS_BARCODE_ANYTEXT", "IDS_BARCODE_TOOLONG", "IDS_BARCODE_FIRSTLABEL", "IDS_BARCODE_QRLEVEL",
                 "IDS_BARCODE_DMSHAPE", "IDS_BARCODE_DMSQUARE", "IDS_BARCODE_DMRECTANGLE", "IDS_BARCODE_QRLEVELL",
                 "IDS_BARCODE_QRLEVELM", "IDS_BARCODE_QRLEVELQ", "IDS_BARCODE_QRLEVELH" })
            EXPECT_NE(GetText(QString::fromLatin1(key)), QString::fromLatin1(key)) << c.language << key;
        EXPECT_FALSE(dialog.cbShowText->text().isEmpty());
        TNZBarcode invalid;
        invalid.SetKind(bkEAN13);
        invalid.SetText(QStringLiteral("123"));
        // Three digits are not valid EAN-13 data, and the placeholder's message appears in the
        // active language.
        EXPECT_EQ(invalid.Impl().Layout(600).Message, QString::fromUtf8(c.invalid)) << c.language;
    }
}

// --- QR Code, Data Matrix and placeholders ------------------------------------------

TEST_F(BarcodeFigureTest, MatrixKindsKeepTheRecordAndTheirOptionInTheSecondText)
{
    const struct
    {
        int kind;
        const char *option;
    } cases[] = { { bkQrCode, "Q" }, { bkDataMatrix, "R" } };
    // Both matrix kinds keep the record layout of the linear kinds, with their option in the
    // add-on string.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        auto figure = Ean13WithAddOn(nullptr);
        figure->Barcode().SetKind(quint8(c.kind));
        figure->Barcode().SetText(QStringLiteral("CD-{lfdNr}"));
        figure->Barcode().SetAddOn(QString::fromLatin1(c.option));
        const QByteArray bytes = Record(*figure);
        // Integer kind, String data, String option, the two Booleans: the
        // fields every reader of barcode records knows.
        const QByteArray tail = QByteArray::fromHex("02") + char(c.kind) + QByteArray::fromHex("000000")
            + QByteArray::fromHex("060a000000") + "CD-{lfdNr}" + QByteArray::fromHex("0601000000") + c.option
            + QByteArray::fromHex("0001") + QByteArray::fromHex("0000");
        ASSERT_TRUE(bytes.endsWith(tail)) << bytes.right(tail.size()).toHex().toStdString();
        ExpectSameBarcode(*figure, static_cast<const TBarcode &>(*Read(bytes)));
        // Text beyond Latin-1 comes back as it was.
        figure->Barcode().SetText(QStringLiteral("Grüße — Łódź {lfdNr}"));
        const auto read = Read(Record(*figure));
        ASSERT_TRUE(read);
        ExpectSameBarcode(*figure, static_cast<const TBarcode &>(*read));
        EXPECT_TRUE(static_cast<const TBarcode &>(*read).Barcode().Impl().Valid());
    }
}

TEST_F(BarcodeFigureTest, MatrixOptionsChooseLevelAndShape)
{
    TNZBarcode barcode;
    barcode.SetKind(bkQrCode);
    barcode.SetText(QStringLiteral("https://rondisc.example/"));
    // The reference stays in use across the option changes below; it is fetched again after the
    // kind changes at the Data Matrix step.
    const auto &qr = static_cast<const TBarcodeMatrixImpl &>(barcode.Impl());
    // More error correction takes a larger symbol for the same data.
    int previous = 0;
    // Columns never shrink from L to M, Q and H; for this data H is strictly larger than L.
    for (const char *level : { "L", "M", "Q", "H" }) {
        barcode.SetAddOn(QString::fromLatin1(level));
        EXPECT_GE(qr.Columns(), previous) << level;
        previous = qr.Columns();
    }
    barcode.SetAddOn(QStringLiteral("L"));
    const int low = qr.Columns();
    barcode.SetAddOn(QStringLiteral("H"));
    EXPECT_GT(qr.Columns(), low);
    // Unknown options, empty or several letters included, fall back to level M.
    for (const char *unknown : { "", "x", "MM" }) {
        EXPECT_EQ(TBarcodeImplQrCode::LevelOf(QString::fromLatin1(unknown)), TBarcodeImplQrCode::LevelM) << unknown;
    }

    barcode.SetKind(bkDataMatrix);
    const auto &matrix = static_cast<const TBarcodeMatrixImpl &>(barcode.Impl());
    // "S" makes a square Data Matrix; "R" makes a rectangle with fewer rows than columns.
    barcode.SetAddOn(QStringLiteral("S"));
    EXPECT_EQ(matrix.Rows(), matrix.Columns());
    barcode.SetAddOn(QStringLiteral("R"));
    EXPECT_LT(matrix.Rows(), matrix.Columns());
    // The module fits the figure both ways, in whole dots, within its limits.
    barcode.SetWidth(100);
    barcode.SetHeight(4);
    const TBarcodeLayout layout = barcode.Impl().Layout(600);
    // The layout adds one module on each side, so rows + 2 and columns + 2.
    EXPECT_EQ(layout.TotalRows, matrix.Rows() + 2);
    EXPECT_EQ(layout.TotalUnits, matrix.Columns() + 2);
    // The module is sized to fit the 4 mm height; the width per unit and the height per row stay
    // equal, so the modules are square.
    EXPECT_LE(layout.HeightMM, 4 + 1e-9);
    EXPECT_DOUBLE_EQ(layout.WidthMM / layout.TotalUnits, layout.HeightMM / layout.TotalRows);
    EXPECT_TRUE(layout.Texts.empty());
    barcode.SetHeight(0.1f);
    // Module sizes at 600 dpi are held between 5 and 59 dots, however small or large the figure.
    EXPECT_EQ(barcode.Impl().Layout(600).Dots, 5); // never below the least module
    barcode.SetHeight(500);
    barcode.SetWidth(500);
    EXPECT_EQ(barcode.Impl().Layout(600).Dots, 59); // nor above the largest
}

// A design with fields, one holding a placeholder itself.
class PlaceholderTest : public BarcodeFigureTest
{
protected:
    void SetUp() override
    {
        // Two fields share the name "Titel", and the first one's value, itself a placeholder, is
        // what expands. A field named lfdNr exists to show that it never hides the counter.
        design = document.AddDesign();
        design->FieldList().Clear();
        design->FieldList().Add(QStringLiteral("Titel"), QStringLiteral("Best of {GesNr}"));
        design->FieldList().Add(QStringLiteral("Titel"), QStringLiteral("second of the name"));
        design->FieldList().Add(QStringLiteral("lfdNr"), QStringLiteral("a field never shadows the counter"));
        design->SearchTable().SetEntry(QStringLiteral("GesNr"), QStringLiteral("10"));
    }

    LabelDocument document;
    TEinzelEtikett *design = nullptr;
};

TEST_F(PlaceholderTest, DataExpandsFieldsAndCountersLikeTexts)
{
    TBarcode figure(design);
    const struct
    {
        const char *data;
        const char *expanded;
    } cases[] = {
        { "CD-{lfdNr}", "CD-1" },
        { "{titel} / {LFDNR}", "Best of 10 / 1" },
        { "{Xyz}{ lfdNr}{{lfdNr}}", "{Xyz}{ lfdNr}{{lfdNr}}" },
        { "no braces", "no braces" },
        { "open {GesNr", "open 10" },
    };
    for (const auto &c : cases) {
        figure.Barcode().SetText(QString::fromLatin1(c.data));
        EXPECT_EQ(figure.ExpandedData(figure.Barcode().Text(), design->Placeholders()), QString::fromLatin1(c.expanded))
            << c.data;
    }
    figure.Barcode().SetText(QStringLiteral("{Titel}-{lfdNr}"));
    DrawContext screen;
    screen.Target = DrawTarget::Screen;
    screen.Placeholders = design->Placeholders();
    // Only the screen target expands placeholders. Export and a default context return the data as
    // written.
    EXPECT_EQ(figure.DataFor(screen), QStringLiteral("Best of 10-1"));
    DrawContext exported = screen;
    exported.Target = DrawTarget::Export;
    EXPECT_EQ(figure.DataFor(exported), QStringLiteral("{Titel}-{lfdNr}")) << "exports show data as written";
    EXPECT_EQ(figure.DataFor(DrawContext {}), QStringLiteral("{Titel}-{lfdNr}"));
}

TEST_F(PlaceholderTest, AnInvalidExpansionDrawsThePlaceholderForThatLabelOnly)
{
    TBarcode figure(design);
    figure.Barcode().SetKind(bkEAN13);
    // Eleven digits and the counter: counter 9 makes twelve digits and a valid EAN-13, while
    // counter 10 makes thirteen and an invalid one.
    figure.Barcode().SetText(QStringLiteral("40063813339{lfdNr}"));
    figure.SetCenterX(30);
    figure.SetCenterY(20);
    figure.SetWidth(1);
    figure.SetHeight(15);
    figure.GeometryChanged();
    QImage image(600, 400, QImage::Format_RGB32);
    const auto draw = [&] {
        image.fill(Qt::white);
        TCanvas canvas(&image);
        TScaleCanvas scale(&canvas);
        scale.SetPixelsPerMMX(10);
        scale.SetPixelsPerMMY(10);
        figure.Draw(scale, DrawTarget::Plain);
        canvas.end();
        // The shape is read after drawing, so it reflects the data expanded for the label just
        // drawn.
        return figure.Barcode().Impl().Layout(600).Shape;
    };
    // Going back to 1 after 10 draws a symbol again, so the placeholder applies to one label only.
    for (const auto &[number, shape] : { std::pair { "9", TBarcodeLayout::Kind::Symbol },
             std::pair { "10", TBarcodeLayout::Kind::Placeholder }, std::pair { "1", TBarcodeLayout::Kind::Symbol } }) {
        design->SearchTable().SetEntry(QStringLiteral("lfdNr"), QString::fromLatin1(number));
        EXPECT_EQ(draw(), shape) << number;
        // The placeholder's frame and cross are red; a symbol has no red.
        int red = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // A pixel counts as red when its red exceeds 200 and its green is below 80.
                red += qRed(p) > 200 && qGreen(p) < 80 ? 1 : 0;
            }
        }
        EXPECT_EQ(red > 0, shape == TBarcodeLayout::Kind::Placeholder) << number;
    }
    // The stored data stays as written.
    EXPECT_EQ(figure.Barcode().Text(), QStringLiteral("40063813339{lfdNr}"));
    EXPECT_EQ(Read(Record(figure))->Kind(), fkBarcode);
}

TEST_F(PlaceholderTest, DialogShowsTheFirstLabelAndOffersTheMatrixOptions)
{
    TBarcode figure(design);
    AnswerDialog([](TDlgBarcode &dialog) {
        dialog.lbKind->setCurrentRow(bkEAN13);
        // Braces and the name inside them pass the digits-only filter.
        QTest::keyClicks(dialog.edText, QStringLiteral("40063813339{lfdNr}x"));
        EXPECT_EQ(dialog.edText->text(), QStringLiteral("40063813339{lfdNr}"));
        // The expanded line shows the first label, where lfdNr is 1.
        EXPECT_EQ(dialog.lblExpanded->text(), QStringLiteral("400638133391"));
        EXPECT_FALSE(dialog.cbOption->isVisible());

        dialog.lbKind->setCurrentRow(bkQrCode);
        // QR shows the level box with four entries and hides the show-text box; index 1, M, is
        // selected by default.
        EXPECT_TRUE(dialog.cbOption->isVisible());
        EXPECT_FALSE(dialog.cbShowText->isVisible());
        EXPECT_EQ(dialog.cbOption->count(), 4);
        EXPECT_EQ(dialog.cbOption->currentIndex(), 1) << "M by default";
        QTest::keyClicks(dialog.edText, QStringLiteral("{Titel} "));
        dialog.edText->insert(QStringLiteral("—"));
        QTest::keyClicks(dialog.edText, QStringLiteral(" Nr. {lfdNr}"));
        EXPECT_EQ(dialog.lblExpanded->text(), QStringLiteral("Best of 10 — Nr. 1"));
        // Index 3 stores "H" as the add-on.
        dialog.cbOption->setCurrentIndex(3);
        EXPECT_EQ(dialog.Barcode().AddOn(), QStringLiteral("H"));
        dialog.accept();
    });
    ASSERT_TRUE(figure.EditProperties());
    EXPECT_EQ(figure.Barcode().Kind(), bkQrCode);
    EXPECT_EQ(figure.Barcode().Text(), QStringLiteral("{Titel} — Nr. {lfdNr}"));
    EXPECT_EQ(figure.Barcode().AddOn(), QStringLiteral("H"));
    // The figure wraps the square symbol with its quiet zone.
    const TBarcodeLayout layout = figure.Barcode().Impl().Layout(BarcodePrinterDotsPerInch());
    EXPECT_EQ(layout.TotalRows, layout.TotalUnits);
    EXPECT_NEAR(figure.Width(), layout.WidthMM, 0.02);
    EXPECT_NEAR(figure.Height(), layout.HeightMM, 0.02);
    EXPECT_EQ(figure.Barcode().Impl().Layout(BarcodePrinterDotsPerInch()).Dots, layout.Dots);

    AnswerDialog([](TDlgBarcode &dialog) {
        // The dialog reopens with the stored kind and level.
        EXPECT_EQ(dialog.lbKind->currentRow(), bkQrCode);
        EXPECT_EQ(dialog.cbOption->currentIndex(), 3);
        dialog.lbKind->setCurrentRow(bkDataMatrix);
        // Data Matrix offers two shapes; index 1 stores "R".
        EXPECT_EQ(dialog.cbOption->count(), 2);
        dialog.cbOption->setCurrentIndex(1);
        EXPECT_EQ(dialog.Barcode().AddOn(), QStringLiteral("R"));
        dialog.reject();
    });
    // After the reject, the stored level H stays.
    EXPECT_FALSE(figure.EditProperties());
    EXPECT_EQ(figure.Barcode().AddOn(), QStringLiteral("H"));
}

// --- pictures for looking at (RONDISC_PICTURE_DIR) --------------------------------

QString PictureFolder()
{
    // Empty when the variable is unset; the picture tests then skip once their checks are done.
    return qEnvironmentVariable("RONDISC_PICTURE_DIR");
}

// A label of 150 x 70 mm with three barcodes, one turned.
std::unique_ptr<LabelDocument> ThreeBarcodeLabel()
{
    TEtikett stock;
    stock.SetLabelWidth(150);
    stock.SetLabelHeight(70);
    stock.SetColumns(1);
    stock.SetRows(1);
    auto document = std::make_unique<LabelDocument>(stock);
    TEinzelEtikett &design = *document->AddDesign();
    const struct
    {
        int kind;
        const char *text;
        const char *addOn;
        double x, y, angle;
    } figures[] = {
        { bkEAN13, "400638133393", "52495", 50, 20, 0 },
        { bkCode128, "Rondisc 2026", "", 50, 52, 0 },
        { bkCode39, "CD42", "", 125, 35, 90 },
    };
    for (const auto &f : figures) {
        auto figure = std::make_unique<TBarcode>(&design);
        figure->Barcode().SetKind(quint8(f.kind));
        figure->Barcode().SetText(QString::fromLatin1(f.text));
        figure->Barcode().SetAddOn(QString::fromLatin1(f.addOn));
        figure->SetCenterX(f.x);
        figure->SetCenterY(f.y);
        // A 1 x 1 mm box, which WrapSymbol then sizes to each symbol.
        figure->SetWidth(1);
        figure->SetHeight(1);
        figure->SetAngle(f.angle);
        figure->WrapSymbol();
        design.AddFigure(std::move(figure), false);
    }
    return document;
}

// The label exported at 200 dpi, its background included.
QImage LabelPicture(LabelDocument &document)
{
    constexpr double dpi = 200;
    // 150 x 70 mm at 200 dpi gives a 1181 x 551 pixel image, the fractions cut off.
    QImage image(int(150 * dpi / 25.4), int(70 * dpi / 25.4), QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    TScaleCanvas scale(&canvas);
    scale.SetPixelsPerMMX(float(dpi / 25.4));
    scale.SetPixelsPerMMY(float(dpi / 25.4));
    // The background is drawn first and the figures over it.
    document.Stock().DrawDesignBackground(scale, false);
    document.Design(0).RenderAll(scale);
    canvas.end();
    return image;
}

TEST_F(BarcodeFigureTest, PicturesOfTheDialogAndALabel)
{
    const auto document = ThreeBarcodeLabel();
    const QImage label = LabelPicture(*document);
    // The label must have ink before any skip, so the drawing is checked even when no pictures are
    // saved.
    EXPECT_GT(ImageProbe::inkedCount(label), 1000);
    const QString folder = PictureFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "RONDISC_PICTURE_DIR not set";
    QDir().mkpath(folder);
    label.save(QDir(folder).filePath(QStringLiteral("barcode-label.png")));
    // The same label as a design file, to open in the program.
    QFile file(QDir(folder).filePath(QStringLiteral("barcodes.rdk")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The design file is written next to the pictures.
    TEtikettFiler::WriteDocument(*document, file);
    for (const int language : { 0, 1 }) {
        TLocalizer localizer;
        const LocalizerInstallation installed(localizer);
        localizer.SwitchLanguage(language);
        TDlgBarcode dialog;
        TNZBarcode barcode;
        barcode.SetKind(bkEAN13);
        barcode.SetText(QStringLiteral("400638133393"));
        barcode.SetAddOn(QStringLiteral("52495"));
        dialog.SetBarcode(barcode);
        dialog.resize(560, 440);
        dialog.show();
        QApplication::processEvents();
        const QString suffix = language == 0 ? QStringLiteral("de") : QStringLiteral("en");
        dialog.grab().save(QDir(folder).filePath(QStringLiteral("barcode-dialog-%1.png").arg(suffix)));

        // Invalid data (13 digits for EAN-13), turned by 30 degrees.
        TNZBarcode invalid;
        invalid.SetKind(bkEAN13);
        invalid.SetText(QStringLiteral("4006381333931"));
        invalid.SetX(30);
        invalid.SetY(20);
        invalid.SetWidth(40);
        invalid.SetHeight(15);
        invalid.SetAngle(30);
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        TCanvas canvas(&image);
        TScaleCanvas scale(&canvas);
        scale.SetPixelsPerMMX(10);
        scale.SetPixelsPerMMY(10);
        // Thirteen digits are invalid for EAN-13, so this draws the placeholder turned by 30
        // degrees.
        invalid.Draw(scale, 600);
        canvas.end();
        image.save(QDir(folder).filePath(QStringLiteral("barcode-invalid-%1.png").arg(suffix)));
    }
}

// A business card (85 x 55 mm) with a name, a line of text and a QR code,
// printed to a PDF at 600 dpi: the code read back from the page, the page
// and the dialog showing the code kept as pictures when asked for.
class BusinessCardTest : public TempDirTest
{
protected:
    // Registers the figure kinds for this suite as well; TempDirTest supplies path() and
    // dirPath().
    static void SetUpTestSuite() { RegisterAllFigureKinds(); }
};

TEST_F(BusinessCardTest, PrintedCardScansAndPicturesOfTheQrDialog)
{
    // The settings file lives in the test's temporary folder and is installed for the test.
    TNZRegIniFile settings(path(QStringLiteral("Rondisc.ini")));
    const SettingsInstallation installed(settings);
    TPrinterSupport support;
    // Print to a PDF on A4 at 600 dpi, so the page can be rasterised and scanned.
    ASSERT_TRUE(support.SelectPrinter(PrinterCatalog::PdfPrinterName));
    ASSERT_TRUE(support.Device().setPageSize(QPageSize(QPageSize::A4)));
    support.Device().setResolution(600);

    TEtikett stock;
    stock.SetLabelWidth(85);
    stock.SetLabelHeight(55);
    // An 85 x 55 mm card at 10 mm from the page's top-left corner.
    stock.SetMarginLeft(10);
    stock.SetMarginTop(10);
    stock.SetColumns(1);
    stock.SetRows(1);
    LabelDocument document(stock);
    TEinzelEtikett &design = *document.AddDesign();
    auto name = std::make_unique<TText>(&design);
    name->Text = QStringLiteral("Jürgen Beispiel\nTontechnik — Mastering\n{Datum}");
    name->SetFontSize(11);
    name->SetCenterX(25);
    name->SetCenterY(27.5);
    name->SetWidth(44);
    name->SetHeight(30);
    name->GeometryChanged();
    design.AddFigure(std::move(name), false);
    auto code = std::make_unique<TBarcode>(&design);
    code->Barcode().SetKind(bkQrCode);
    code->Barcode().SetText(QStringLiteral("https://rondisc.example/juergen-beispiel"));
    code->Barcode().SetAddOn(QStringLiteral("Q"));
    code->SetCenterX(64);
    code->SetCenterY(27.5);
    code->SetWidth(30);
    code->SetHeight(30);
    code->GeometryChanged();
    code->WrapSymbol();
    // The reference is taken before ownership moves to the design, which keeps the figure alive
    // for the dialog expander below.
    TBarcode &qr = *code;
    design.AddFigure(std::move(code), false);

    const QString file = path(QStringLiteral("card.pdf"));
    support.Device().setOutputFileName(file);
    FixedPrintChoices choices;
    // A single-label print of design 0.
    choices.singleLabel = SingleLabelPrintChoice {};
    choices.labels = LabelPrintChoice {};
    choices.labels->designs = { 0 };
    TEtikettPrinter job(document, false, choices, support);
    ASSERT_EQ(job.Execute(), PrintOutcome::Printed);
    const double perMM = 600 / 25.4;
    // At 600 dpi one mm is about 23.62 pixels. The area from (5, 5) mm, 95 x 65 mm large,
    // surrounds the card with 5 mm on every side.
    const QImage card = ScanSupport::RasterisePdfArea(
        file, QRect(int(5 * perMM), int(5 * perMM), int(95 * perMM), int(65 * perMM)), 600, dirPath());
    ASSERT_FALSE(card.isNull());
    // zbar must find exactly one code, a QR code carrying the URL.
    EXPECT_EQ(ScanSupport::Zbar(card, dirPath()),
        QStringList { QStringLiteral("QR-Code:https://rondisc.example/juergen-beispiel") });

    const QString folder = PictureFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "RONDISC_PICTURE_DIR not set";
    QDir().mkpath(folder);
    card.scaled(card.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .save(QDir(folder).filePath(QStringLiteral("business-card-printed.png")));
    for (const int language : { 0, 1 }) {
        TLocalizer localizer;
        const LocalizerInstallation installedLanguage(localizer);
        localizer.SwitchLanguage(language);
        TDlgBarcode dialog;
        // The expander uses the design's placeholders, so the dialog shows the URL as the first
        // label would carry it.
        dialog.SetExpander([&](const QString &data) { return qr.ExpandedData(data, design.Placeholders()); });
        TNZBarcode barcode;
        barcode.SetKind(bkQrCode);
        barcode.SetAddOn(QStringLiteral("Q"));
        barcode.SetText(QStringLiteral("https://rondisc.example/cd/{lfdNr}?date={Datum}"));
        dialog.SetBarcode(barcode);
        dialog.resize(600, 520);
        dialog.show();
        QApplication::processEvents();
        const QString suffix = language == 0 ? QStringLiteral("de") : QStringLiteral("en");
        dialog.grab().save(QDir(folder).filePath(QStringLiteral("barcode-qr-dialog-%1.png").arg(suffix)));
    }
}

} // namespace
