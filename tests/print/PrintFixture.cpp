/*
 * Implements the label-printer test helpers: a rectangle that logs the print job's state while
 * drawn, builders for grid stocks, black boxes and missing-label masks, and a fixture that prints
 * a document to PDF and reads it back as images. SetUp must run first, since it installs a
 * per-test settings file and selects the PDF writer at A4. PrintToPdf then points the shared
 * device at a file in the temporary folder and runs one TEtikettPrinter job. Page and PageArea
 * rasterise the result.
 */
#include "PrintFixture.h"

#include "core/canvas/RegionScaleCanvas.h"
#include "support/ImageProbe.h"

#include <QProcess>

// Only drawing for the printer is logged, and screen drawing passes straight through. A log entry
// is pushed even when there is no job or no current design, with its fields at their defaults.
void RecordingBox::DrawShape(TScaleCanvas &canvas, const DrawContext &context)
{
    if (context.Target != DrawTarget::Printer) {
        TRechteck::DrawShape(canvas, context);
        return;
    }
    TEtikettPrinter *job = canvas.Printer();
    SeenLabel seen;
    if (job && job->CurrentDesign()) {
        const TSuchTabelle &table = job->CurrentDesign()->SearchTable();
        // lfdNr and GesNr come from the current design's search table and are empty when absent.
        // onPrint runs after the entry is filled, so the entry holds the state from before the
        // callback.
        seen = { job->Sheet(), job->Position(), job->CurrentDesign(),
            table.LookupEntry(QStringLiteral("lfdNr")).value_or(QString()),
            table.LookupEntry(QStringLiteral("GesNr")).value_or(QString()) };
        if (onPrint)
            onPrint(*job);
    }
    m_log.push_back(seen);
    TRechteck::DrawShape(canvas, context);
}

TEtikett GridStock(
    int columns, int rows, float w, float h, float marginLeft, float marginTop, float gapX, float gapY)
{
    TEtikett stock;
    stock.SetLabelWidth(w);
    stock.SetLabelHeight(h);
    stock.SetMarginLeft(marginLeft);
    stock.SetMarginTop(marginTop);
    stock.SetGapX(gapX);
    stock.SetGapY(gapY);
    stock.SetColumns(columns);
    stock.SetRows(rows);
    return stock;
}

std::unique_ptr<TRechteck> BlackBox(TEinzelEtikett &design, double x, double y, double w, double h)
{
    auto box = std::make_unique<TRechteck>(&design);
    box->SetWidth(w);
    box->SetHeight(h);
    box->SetLeft(x);
    box->SetTop(y);
    box->SetPenWidth(0);
    box->SetFillColor(clBlack);
    return box;
}

// The mask always has 1024 characters, whatever the sheet. Positions are 1-based, so position 1
// clears index 0, and each listed position must lie between 1 and 1024.
QString MaskWithout(std::initializer_list<int> missing)
{
    QString mask(1024, QLatin1Char('1'));
    for (const int position : missing)
        mask[position - 1] = QLatin1Char('0');
    return mask;
}

void PrintFixture::SetUp()
{
    TempDirTest::SetUp();
    // The settings file is created before its installation, which refers to it, and both are
    // created per test.
    settings = std::make_unique<TNZRegIniFile>(path(QStringLiteral("Rondisc.ini")));
    settingsInstalled = std::make_unique<SettingsInstallation>(*settings);
    ASSERT_TRUE(support.SelectPrinter(PrinterCatalog::PdfPrinterName));
    ASSERT_TRUE(support.Device().setPageSize(QPageSize(QPageSize::A4)));
}

PrintOutcome PrintFixture::PrintToPdf(
    LabelDocument &document, PrintChoices &choices, const QString &fileName, bool markOffLabels)
{
    support.Device().setOutputFileName(path(fileName));
    TEtikettPrinter job(document, markOffLabels, choices, support);
    return job.Execute();
}

QImage PrintFixture::Page(const QString &fileName, int dpi, int page) const
{
    return ImageProbe::rasterisePdf(path(fileName), dpi, page);
}

QImage PrintFixture::PageArea(const QString &fileName, int dpi, const QRect &area) const
{
    const QString prefix = path(QStringLiteral("area"));
    QProcess pdftoppm;
    // pdftoppm renders only the crop: -x, -y, -W and -H are pixels at the given resolution.
    // -singlefile writes exactly prefix.png.
    pdftoppm.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-x"),
            QString::number(area.x()), QStringLiteral("-y"), QString::number(area.y()), QStringLiteral("-W"),
            QString::number(area.width()), QStringLiteral("-H"), QString::number(area.height()),
            QStringLiteral("-singlefile"), path(fileName), prefix });
    // A run that does not finish within 60 s, or that exits non-zero, gives a null image.
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_ARGB32);
}
