// Every symbology must scan. Symbols are exported at 300 dpi and printed to a
// PDF at 600 dpi (rasterised again at 600 dpi), upright and turned by 90 and
// 180 degrees, and read back by zbar; Industrial 2 of 5, which zbar cannot
// read, is compared bar by bar with the pattern zint makes. Printed Code 128
// bars must be whole multiples of the unit with no grey edges.
#include "ScanSupport.h"
#include "barcode/Barcode.h"
#include "barcode/BarcodeSymbologies.h"
#include "barcode/MatrixSymbologies.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/localisation/Localizer.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "io/FigureKinds.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "platform/printing/PrinterCatalog.h"
#include "print/EtikettPrinter.h"
#include "print/FixedPrintChoices.h"
#include "print/PrinterSupport.h"
#include "support/ImageProbe.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"

#include <QPageSize>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

constexpr double kMMPerInch = 25.4;

struct ScanCase
{
    int kind;
    const char *data;
    bool checkDigit;
    const char *addOn;
    const char *decoded; // "TYPE:data" as zbar reports it; empty: compared with zint
};

// Digits only, mixed, and the longest sensible data of each symbology.
const ScanCase kCases[] = {
    { bkEAN8, "9638507", true, "", "EAN-8:96385074" },
    { bkEAN8, "0000000", true, "", "EAN-8:00000000" },
    { bkEAN8, "1234567", true, "", "EAN-8:12345670" },
    { bkEAN13, "400638133393", true, "", "EAN-13:4006381333931" },
    { bkEAN13, "978020137962", true, "52495", "EAN-13:9780201379624" },
    { bkEAN13, "590123412345", true, "12", "EAN-13:5901234123457" },
    { bkEAN128, "(01)1234", true, "", "CODE-128:011234" },
    { bkEAN128, "(01)09501101530003(17)140704(10)AB-123", true, "",
        "CODE-128:010950110153000317140704" "10AB-123" },
    { bkEAN128, "(00)123456789012345675", true, "", "CODE-128:00123456789012345675" },
    { bkCode25Standard, "123", true, "", "" },
    { bkCode25Standard, "9876543210", false, "", "" },
    { bkCode25Standard, "31415926535897932384", true, "", "" },
    { bkCode25Interleaved, "1234", true, "", "I2/5:012348" },
    { bkCode25Interleaved, "12345", false, "", "I2/5:012345" },
    { bkCode25Interleaved, "123456789012345678901234567890", true, "", "I2/5:01234567890123456789012345678905" },
    { bkCode128, "1234", true, "", "CODE-128:1234" },
    { bkCode128, "A12345", true, "", "CODE-128:A12345" },
    { bkCode128, "Rondisc 2026: label #7, 1234567890 {ok}", true, "",
        "CODE-128:Rondisc 2026: label #7, 1234567890 {ok}" },
    { bkCode39, "CODE39", true, "", "CODE-39:CODE39W" },
    { bkCode39, "12345", false, "", "CODE-39:12345" },
    { bkCode39, "abc-1 $/+%.", true, "", "" }, // decoded below from its human text
    { bkCodabar, "1234", true, "", "" },
    { bkCodabar, "B40156C", true, "", "" },
    { bkCodabar, "31117013206375", true, "", "" },
    { bkCode93, "TEST93", true, "", "CODE-93:TEST93" },
    { bkCode93, "K3", true, "", "CODE-93:K3" },
    { bkCode93, "CODE 93-$/+%. 0123456789", true, "", "CODE-93:CODE 93-$/+%. 0123456789" },
};

// What zbar must read: the data with the check characters the symbology
// keeps in its data (Code 39's optional one, Codabar's start, check and stop).
QString Expected(const ScanCase &c, const TBarcode &figure)
{
    if (*c.decoded)
        return QString::fromLatin1(c.decoded);
    TCustomNZBarcodeImpl &impl = figure.Barcode().Impl();
    if (c.kind == bkCode39)
        return QStringLiteral("CODE-39:") + impl.GetHumanText();
    if (c.kind == bkCodabar) {
        QString encoded = impl.GetHumanText();
        encoded.insert(encoded.size() - 1, impl.GetCheckDigit(encoded));
        return QStringLiteral("Codabar:") + encoded;
    }
    return QString();
}

void Configure(TBarcode &figure, const ScanCase &c, double angle)
{
    TNZBarcode &barcode = figure.Barcode();
    barcode.SetKind(quint8(c.kind));
    barcode.SetCheckDigit(c.checkDigit);
    barcode.SetText(QString::fromLatin1(c.data));
    barcode.SetAddOn(QString::fromLatin1(c.addOn));
    figure.SetWidth(1); // the smallest unit: the hardest to read
    figure.SetHeight(15);
    figure.SetAngle(angle);
    figure.GeometryChanged();
}

// Industrial 2 of 5 read by its bars: the narrow/wide sequence along the
// middle line equals zint's for the same data (read backwards when turned
// by 180 degrees).
void ExpectZintPattern(const QImage &image, const ScanCase &c, double angle)
{
    const bool vertical = angle == 90 || angle == 270;
    const std::vector<int> runs = ScanSupport::Runs(image, ScanSupport::MiddleLine(image, vertical), vertical);
    ASSERT_FALSE(runs.empty());
    const auto [lo, hi] = std::minmax_element(runs.begin(), runs.end());
    QString ours = ScanSupport::NarrowWide(runs, (*lo + *hi) / 2.0);
    if (angle == 180 || angle == 270)
        std::reverse(ours.begin(), ours.end());
    const std::vector<int> zint = ScanSupport::ZintRuns(QStringLiteral("C25IND"), QString::fromLatin1(c.data), c.checkDigit);
    ASSERT_FALSE(zint.empty()) << "zint is missing";
    EXPECT_EQ(ours, ScanSupport::NarrowWide(zint, 1.5));
}

class BarcodeScanTest : public TempDirTest
{
protected:
    static void SetUpTestSuite() { RegisterAllFigureKinds(); }

    void Check(const QImage &image, const ScanCase &c, const TBarcode &figure, double angle)
    {
        ASSERT_FALSE(image.isNull());
        if (c.kind == bkCode25Standard) {
            ExpectZintPattern(image, c, angle);
            return;
        }
        QStringList found = ScanSupport::Zbar(image, dirPath());
        // zbar reports an EAN add-on as a symbol of its own.
        QStringList expected { Expected(c, figure) };
        const QString addOn = QString::fromLatin1(c.addOn);
        if (addOn.size() == 2 || addOn.size() == 5)
            expected << QStringLiteral("EAN-%1:%2").arg(addOn.size()).arg(addOn);
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected);
    }
};

// |figure| moved to the middle of a white picture at |dpi| with room around
// it, and drawn as a batch export draws it.
QImage ExportPicture(TBarcode &figure, int dpi)
{
    const TBarcodeLayout layout = figure.Barcode().Impl().Layout(dpi);
    const double side = std::max(layout.WidthMM, layout.HeightMM) + 10;
    figure.SetCenterX(side / 2);
    figure.SetCenterY(side / 2);
    figure.GeometryChanged();
    const int pixels = int(std::lround(side * dpi / kMMPerInch));
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    TScaleCanvas scale(&canvas);
    scale.SetPixelsPerMMX(float(dpi / kMMPerInch));
    scale.SetPixelsPerMMY(float(dpi / kMMPerInch));
    figure.Draw(scale, DrawTarget::Plain);
    canvas.end();
    return image;
}

TEST_F(BarcodeScanTest, ExportedAt300DpiEverySymbolScans)
{
    constexpr int dpi = 300;
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    for (const ScanCase &c : kCases) {
        for (const double angle : { 0.0, 90.0, 180.0 }) {
            SCOPED_TRACE(testing::Message() << c.kind << " " << c.data << " at " << angle);
            TBarcode figure(&design);
            Configure(figure, c, angle);
            ASSERT_EQ(figure.Barcode().Impl().Layout(dpi).Shape, TBarcodeLayout::Kind::Symbol);
            Check(ExportPicture(figure, dpi), c, figure, angle);
        }
    }
}

// A one-label stock on the PDF writer at 600 dpi.
class BarcodePrintTest : public BarcodeScanTest
{
protected:
    void SetUp() override
    {
        BarcodeScanTest::SetUp();
        settings = std::make_unique<TNZRegIniFile>(path(QStringLiteral("Rondisc.ini")));
        installed = std::make_unique<SettingsInstallation>(*settings);
        ASSERT_TRUE(support.SelectPrinter(PrinterCatalog::PdfPrinterName));
        ASSERT_TRUE(support.Device().setPageSize(QPageSize(QPageSize::A4)));
        support.Device().setResolution(600);
    }

    static TEtikett Stock()
    {
        TEtikett stock;
        stock.SetLabelWidth(200);
        stock.SetLabelHeight(280);
        stock.SetMarginLeft(5);
        stock.SetMarginTop(5);
        stock.SetColumns(1);
        stock.SetRows(1);
        return stock;
    }

    // Prints |figure|'s design and rasterises the symbol's area at 600 dpi.
    QImage PrintAndRead(LabelDocument &document, const TBarcode &figure)
    {
        const QString file = path(QStringLiteral("barcode.pdf"));
        support.Device().setOutputFileName(file);
        FixedPrintChoices choices;
        choices.singleLabel = SingleLabelPrintChoice {};
        choices.labels = LabelPrintChoice {};
        choices.labels->designs = { 0 };
        TEtikettPrinter job(document, false, choices, support);
        if (job.Execute() != PrintOutcome::Printed)
            return {};
        // The label's top-left corner is at (5, 5) mm on the page.
        const TBarcodeLayout layout = figure.Barcode().Impl().Layout(600);
        const double perMM = 600 / kMMPerInch;
        const double reach = std::max(layout.WidthMM, layout.HeightMM) / 2 + 8;
        const QRect area(int((5 + figure.CenterX() - reach) * perMM), int((5 + figure.CenterY() - reach) * perMM),
            int(2 * reach * perMM), int(2 * reach * perMM));
        return Crop(file, area.intersected(QRect(0, 0, int(210 * perMM), int(297 * perMM))));
    }

    QImage Crop(const QString &file, const QRect &area) const
    {
        return ScanSupport::RasterisePdfArea(file, area, 600, dirPath());
    }

    std::unique_ptr<TNZRegIniFile> settings;
    std::unique_ptr<SettingsInstallation> installed;
    TPrinterSupport support;
};

// Each kind's data strings in turn upright, turned by 90 and by 180 degrees.
TEST_F(BarcodePrintTest, PrintedAt600DpiEverySymbolScans)
{
    int previousKind = -1;
    double angle = 0;
    for (const ScanCase &c : kCases) {
        angle = c.kind == previousKind ? angle + 90 : 0;
        previousKind = c.kind;
        {
            SCOPED_TRACE(testing::Message() << c.kind << " " << c.data << " at " << angle);
            LabelDocument document(Stock());
            TEinzelEtikett &design = *document.AddDesign();
            auto owned = std::make_unique<TBarcode>(&design);
            TBarcode &figure = *owned;
            Configure(figure, c, angle);
            figure.SetCenterX(100);
            figure.SetCenterY(140);
            figure.GeometryChanged();
            design.AddFigure(std::move(owned), false);
            Check(PrintAndRead(document, figure), c, figure, angle);
        }
    }
}

// On a 600-dpi page rasterised at 600 dpi every bar and space of a Code 128
// symbol is a whole number of units, upright and turned, without grey.
TEST_F(BarcodePrintTest, PrintedCode128BarsAreWholeUnitsOfPrinterDots)
{
    for (const double width : { 1.0, 60.0 }) {
        for (const double angle : { 0.0, 90.0, 270.0 }) {
            SCOPED_TRACE(testing::Message() << width << " mm at " << angle);
            LabelDocument document(Stock());
            TEinzelEtikett &design = *document.AddDesign();
            auto owned = std::make_unique<TBarcode>(&design);
            TBarcode &figure = *owned;
            Configure(figure, ScanCase { bkCode128, "Whole dots 0123456789", true, "", "" }, angle);
            figure.SetWidth(width);
            figure.SetCenterX(100.03); // off the dot grid on purpose
            figure.SetCenterY(140.07);
            figure.GeometryChanged();
            design.AddFigure(std::move(owned), false);
            const TBarcodeLayout layout = figure.Barcode().Impl().Layout(600);
            ASSERT_GE(layout.Dots, 5);
            if (width == 1.0) {
                EXPECT_EQ(layout.Dots, 5); // Trunc(600 * 0.175 / 25.4) + 1
            }

            const QImage image = PrintAndRead(document, figure);
            ASSERT_FALSE(image.isNull());
            const bool vertical = angle == 90 || angle == 270;
            const int line = ScanSupport::MiddleLine(image, vertical);
            std::vector<int> runs = ScanSupport::Runs(image, line, vertical);
            if (angle == 270) // the start is at the bottom
                std::reverse(runs.begin(), runs.end());
            const std::string pattern = figure.Barcode().Impl().GetPattern(figure.Barcode().Impl().GetHumanText());
            // The pattern's widths, its last space (after the stop) not shown.
            ASSERT_EQ(runs.size(), pattern.size() - 1);
            for (size_t i = 0; i < runs.size(); ++i)
                ASSERT_EQ(runs[i], (pattern[i] - '0') * layout.Dots) << "element " << i;
            if (!vertical) {
                const QRect inked = ImageProbe::inkedBounds(image);
                EXPECT_EQ(ScanSupport::GreyPixels(image, line, inked.left(), inked.right()), 0);
            }
        }
    }
}

// --- QR Code and Data Matrix -------------------------------------------------------

struct MatrixCase
{
    int kind;
    QString data;
    const char *option; // the second text: QR level or Data Matrix shape
};

QString Repeated(const QString &piece, int length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    return text.left(length);
}

// A web address, 200 characters with umlauts and an em dash, digits, and the
// largest payload each QR level and each Data Matrix shape holds (digits,
// the densest mode).
std::vector<MatrixCase> MatrixCases()
{
    const QString url = QStringLiteral("https://rondisc.example/playlist?disc=42&track=7#Grüße");
    const QString text = Repeated(QStringLiteral("Grüße aus Köln — Überraschung für Jürgen, äöü ß! "), 200);
    const QString digits = QStringLiteral("0123456789876543210");
    return {
        { bkQrCode, url, "M" },
        { bkQrCode, text, "Q" },
        { bkQrCode, digits, "H" },
        { bkQrCode, Repeated(QStringLiteral("3141592653"), 7089), "L" },
        { bkQrCode, Repeated(QStringLiteral("2718281828"), 5596), "M" },
        { bkQrCode, Repeated(QStringLiteral("1414213562"), 3993), "Q" },
        { bkQrCode, Repeated(QStringLiteral("1732050807"), 3057), "H" },
        { bkDataMatrix, url, "S" },
        { bkDataMatrix, text, "S" },
        { bkDataMatrix, digits, "R" },
        // libdmtx cannot read the largest square (144 x 144, whose blocks it
        // interleaves differently); 2608 digits take the next, 132 x 132.
        { bkDataMatrix, Repeated(QStringLiteral("5772156649"), 2608), "S" },
        { bkDataMatrix, Repeated(QStringLiteral("6180339887"), 98), "R" },
    };
}

void ConfigureMatrix(TBarcode &figure, const MatrixCase &c, double angle)
{
    TNZBarcode &barcode = figure.Barcode();
    barcode.SetKind(quint8(c.kind));
    barcode.SetText(c.data);
    barcode.SetAddOn(QString::fromLatin1(c.option));
    figure.SetWidth(1); // the smallest module: the hardest to read
    figure.SetHeight(1);
    figure.SetAngle(angle);
    figure.GeometryChanged();
}

QString Shorter(const QString &data)
{
    return data.size() > 40 ? data.left(40) + QStringLiteral("... (%1)").arg(data.size()) : data;
}

// zbar reads QR codes, dmtxread Data Matrix; both must give the data exactly.
void ExpectMatrixDecodes(const QImage &image, const MatrixCase &c, const QString &folder)
{
    ASSERT_FALSE(image.isNull());
    if (c.kind == bkQrCode)
        EXPECT_EQ(ScanSupport::Zbar(image, folder), QStringList { QStringLiteral("QR-Code:") + c.data });
    else
        EXPECT_EQ(ScanSupport::Dmtx(image, folder), QStringList { c.data });
}

TEST_F(BarcodeScanTest, ExportedAt300DpiEveryMatrixSymbolScans)
{
    LabelDocument document;
    TEinzelEtikett &design = *document.AddDesign();
    for (const MatrixCase &c : MatrixCases()) {
        for (const double angle : { 0.0, 90.0 }) {
            SCOPED_TRACE(testing::Message() << c.kind << " " << c.option << " " << Shorter(c.data).toStdString()
                                            << " at " << angle);
            TBarcode figure(&design);
            ConfigureMatrix(figure, c, angle);
            ASSERT_EQ(figure.Barcode().Impl().Layout(300).Shape, TBarcodeLayout::Kind::Symbol);
            ExpectMatrixDecodes(ExportPicture(figure, 300), c, dirPath());
        }
    }
}

// The largest payload of each QR level and Data Matrix shape fills the
// largest symbol; one digit more is refused (a rectangle becomes a square).
// The largest square Data Matrix, which dmtxread cannot read, is compared
// module by module with zint's own dump.
TEST_F(BarcodeScanTest, OneDigitBeyondTheLargestPayloadIsRefused)
{
    const struct
    {
        int kind;
        const char *option;
        int digits;
        int rows, columns;
    } cases[] = {
        { bkQrCode, "L", 7089, 177, 177 },
        { bkQrCode, "M", 5596, 177, 177 },
        { bkQrCode, "Q", 3993, 177, 177 },
        { bkQrCode, "H", 3057, 177, 177 },
        { bkDataMatrix, "S", 3116, 144, 144 },
        { bkDataMatrix, "R", 98, 16, 48 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.option << " " << c.digits);
        const QString digits = Repeated(QStringLiteral("5772156649"), c.digits);
        TNZBarcode barcode;
        barcode.SetKind(quint8(c.kind));
        barcode.SetAddOn(QString::fromLatin1(c.option));
        barcode.SetText(digits);
        ASSERT_TRUE(barcode.Impl().Valid());
        const auto &matrix = static_cast<const TBarcodeMatrixImpl &>(barcode.Impl());
        EXPECT_EQ(matrix.Rows(), c.rows);
        EXPECT_EQ(matrix.Columns(), c.columns);
        if (c.kind == bkDataMatrix && c.rows == 144) {
            const QStringList zint = ScanSupport::ZintDump(
                QStringLiteral("DATAMATRIX"), digits, { QStringLiteral("--square") });
            ASSERT_EQ(zint.size(), matrix.Rows()) << "zint is missing";
            for (int r = 0; r < matrix.Rows(); ++r) {
                QString ours;
                for (int col = 0; col < matrix.Columns(); ++col)
                    ours += matrix.Dark(r, col) ? QLatin1Char('1') : QLatin1Char('0');
                ASSERT_EQ(ours, zint[r].left(matrix.Columns())) << "row " << r;
            }
        }
        barcode.SetText(digits + QLatin1Char('1'));
        if (c.kind == bkDataMatrix && *c.option == 'R') {
            EXPECT_TRUE(barcode.Impl().Valid());
            EXPECT_EQ(matrix.Rows(), matrix.Columns());
            continue;
        }
        EXPECT_FALSE(barcode.Impl().Valid());
        const TBarcodeLayout layout = barcode.Impl().Layout(600);
        EXPECT_EQ(layout.Shape, TBarcodeLayout::Kind::Placeholder);
        EXPECT_EQ(layout.Message, GetText(QStringLiteral("IDS_BARCODE_TOOLONG")));
    }
}

TEST_F(BarcodePrintTest, PrintedAt600DpiEveryMatrixSymbolScans)
{
    for (const MatrixCase &c : MatrixCases()) {
        for (const double angle : { 0.0, 90.0 }) {
            SCOPED_TRACE(testing::Message() << c.kind << " " << c.option << " " << Shorter(c.data).toStdString()
                                            << " at " << angle);
            LabelDocument document(Stock());
            TEinzelEtikett &design = *document.AddDesign();
            auto owned = std::make_unique<TBarcode>(&design);
            TBarcode &figure = *owned;
            ConfigureMatrix(figure, c, angle);
            figure.SetCenterX(100);
            figure.SetCenterY(140);
            figure.GeometryChanged();
            design.AddFigure(std::move(owned), false);
            ExpectMatrixDecodes(PrintAndRead(document, figure), c, dirPath());
        }
    }
}

// On a 600-dpi page rasterised at 600 dpi every module is a square of
// exactly Dots x Dots pixels, black or white, where the matrix says: upright
// and turned, with the centre off the dot grid.
TEST_F(BarcodePrintTest, PrintedMatrixModulesAreWholePrinterDots)
{
    const MatrixCase cases[] = {
        { bkQrCode, QStringLiteral("Whole dots 0123456789"), "H" },
        { bkDataMatrix, QStringLiteral("Whole dots 0123456789"), "R" },
    };
    for (const MatrixCase &c : cases) {
        for (const double angle : { 0.0, 90.0, 270.0 }) {
            SCOPED_TRACE(testing::Message() << c.kind << " at " << angle);
            LabelDocument document(Stock());
            TEinzelEtikett &design = *document.AddDesign();
            auto owned = std::make_unique<TBarcode>(&design);
            TBarcode &figure = *owned;
            ConfigureMatrix(figure, c, angle);
            figure.SetWidth(30);
            figure.SetHeight(12);
            figure.SetCenterX(100.03);
            figure.SetCenterY(140.07);
            figure.GeometryChanged();
            design.AddFigure(std::move(owned), false);
            const auto &matrix = static_cast<const TBarcodeMatrixImpl &>(figure.Barcode().Impl());
            const TBarcodeLayout layout = matrix.Layout(600);
            ASSERT_GT(layout.Dots, 5);

            const QImage image = PrintAndRead(document, figure);
            ASSERT_FALSE(image.isNull());
            const QRect inked = ImageProbe::inkedBounds(image);
            const bool turned = angle != 0;
            const int across = turned ? matrix.Rows() : matrix.Columns();
            const int down = turned ? matrix.Columns() : matrix.Rows();
            ASSERT_EQ(inked.width(), across * layout.Dots);
            ASSERT_EQ(inked.height(), down * layout.Dots);
            int wrong = 0;
            for (int y = inked.top(); y <= inked.bottom(); ++y) {
                for (int x = inked.left(); x <= inked.right(); ++x) {
                    const int i = (x - inked.left()) / layout.Dots, j = (y - inked.top()) / layout.Dots;
                    // Clockwise quarter turns: (row, column) of the upright matrix.
                    int row = j, column = i;
                    if (angle == 90)
                        row = matrix.Rows() - 1 - i, column = j;
                    else if (angle == 270)
                        row = i, column = matrix.Columns() - 1 - j;
                    const int grey = qGray(image.pixel(x, y));
                    const int expected = matrix.Dark(row, column) ? 0 : 255;
                    wrong += grey != expected ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// A sheet of 2 x 5 labels printed with a count of 10: every label's code
// carries its own running number, in label order. An EAN-13 whose number
// grows to 13 digits on the tenth label draws its placeholder there only.
TEST_F(BarcodePrintTest, SheetOfTenNumbersEveryLabel)
{
    TEtikett stock;
    stock.SetLabelWidth(90);
    stock.SetLabelHeight(50);
    stock.SetMarginLeft(10);
    stock.SetMarginTop(20);
    stock.SetGapX(10);
    stock.SetGapY(5);
    stock.SetColumns(2);
    stock.SetRows(5);
    const struct
    {
        int kind;
        const char *data;
    } cases[] = {
        { bkCode128, "CD-{lfdNr}" },
        { bkQrCode, "CD-{lfdNr}" },
        { bkEAN13, "40063813339{lfdNr}" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.data);
        LabelDocument document(stock);
        TEinzelEtikett &design = *document.AddDesign();
        auto figure = std::make_unique<TBarcode>(&design);
        figure->Barcode().SetKind(quint8(c.kind));
        figure->Barcode().SetText(QString::fromLatin1(c.data));
        figure->SetCenterX(45);
        figure->SetCenterY(25);
        figure->SetWidth(1);
        figure->SetHeight(c.kind == bkQrCode ? 1 : 15);
        figure->GeometryChanged();
        design.AddFigure(std::move(figure), false);

        const QString file = path(QStringLiteral("sheet.pdf"));
        support.Device().setOutputFileName(file);
        FixedPrintChoices choices;
        choices.labels = LabelPrintChoice {};
        choices.labels->designs = { 0 };
        choices.labels->designCount = 10;
        TEtikettPrinter job(document, false, choices, support);
        ASSERT_EQ(job.Execute(), PrintOutcome::Printed);

        const double perMM = 600 / kMMPerInch;
        for (int position = 1; position <= 10; ++position) {
            SCOPED_TRACE(position);
            const QPointF origin = stock.LabelOrigin(position);
            const QRect cell(int(origin.x() * perMM), int(origin.y() * perMM), int(90 * perMM), int(50 * perMM));
            const QImage label = ScanSupport::RasterisePdfArea(file, cell, 600, dirPath());
            ASSERT_FALSE(label.isNull());
            const QStringList found = ScanSupport::Zbar(label, dirPath());
            const QString number = QString::number(position);
            if (c.kind == bkCode128) {
                EXPECT_EQ(found, QStringList { QStringLiteral("CODE-128:CD-") + number });
            } else if (c.kind == bkQrCode) {
                EXPECT_EQ(found, QStringList { QStringLiteral("QR-Code:CD-") + number });
            } else if (position < 10) {
                TNZBarcode expected;
                expected.SetKind(bkEAN13);
                expected.SetText(QStringLiteral("40063813339") + number);
                EXPECT_EQ(found, QStringList { QStringLiteral("EAN-13:") + expected.Text() + expected.GetCheckDigit() });
            } else {
                EXPECT_TRUE(found.isEmpty());
                EXPECT_GT(ImageProbe::inkedCount(label), 100) << "the placeholder is drawn";
            }
        }
        // After the job the design shows the first label again.
        EXPECT_EQ(design.SearchTable().LookupEntry(QStringLiteral("lfdNr")), QStringLiteral("1"));
    }
}

} // namespace
