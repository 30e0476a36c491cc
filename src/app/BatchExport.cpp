/*
 * Exports one design of a design file as a PNG, SVG or PDF picture without a window. Export
 * refuses an output that is the input, loads the document (damaged values become warnings on the
 * error stream), checks the 1-based design number and the picture size, then passes a writer
 * lambda to SafeFileWriter::Save. The writer picks one of three functions by format; each prepares
 * its device and calls DrawDesign, which paints white, scales millimetres to the requested dpi,
 * draws the optional background and then the figures. Run wraps Export and turns its exceptions
 * into the exit codes 2 and 1.
 */
#include "app/BatchExport.h"

#include "core/canvas/ExportCanvas.h"
#include "core/canvas/ScaleCanvas.h"
#include "core/localisation/Localizer.h"
#include "core/stream/StreamError.h"
#include "document/EinzelEtikett.h"
#include "document/LabelDocument.h"
#include "io/EtikettFiler.h"
#include "io/SafeFileWriter.h"
#include "platform/Canvas.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTextStream>

#include <cmath>
#include <functional>

namespace {

// Dividing dpi by this gives pixels per millimetre, e.g. 300 dpi is about 11.81 px/mm.
constexpr double kMMPerInch = 25.4;

// Draws the design on |device|, whose painting area is the design area at
// |dpi|: white, then the label and its guides when asked, then the figures.
void DrawDesign(QPaintDevice &device, const LabelDocument &document, TEinzelEtikett &design,
    const ExportRequest &request, QSize pixels)
{
    TCanvas canvas(&device);
    // The fill runs only when the canvas has a painter; it covers the whole picture so that areas
    // no figure reaches are white, since a new QImage starts with undefined contents.
    if (QPainter *painter = canvas.painter())
        painter->fillRect(QRect(QPoint(0, 0), pixels), Qt::white);
    TScaleCanvas scale(&canvas);
    scale.SetPixelsPerMMX(float(request.dpi / kMMPerInch));
    scale.SetPixelsPerMMY(float(request.dpi / kMMPerInch));
    // The background and guides must come before RenderAll so that the figures are drawn over
    // them.
    if (request.background)
        document.Stock().DrawDesignBackground(scale, false);
    design.RenderAll(scale);
    canvas.end();
}

void WritePng(QIODevice &file, const LabelDocument &document, TEinzelEtikett &design,
    const ExportRequest &request, QSize pixels)
{
    QImage image(pixels, QImage::Format_RGB32);
    // A null image means the pixel buffer could not be allocated; it is reported as a write
    // failure rather than drawn into.
    if (image.isNull())
        throw StreamError::writeFailed();
    // Dots per metre are dpi / 0.0254, e.g. 300 dpi gives 11811 after rounding.
    image.setDotsPerMeterX(int(std::lround(request.dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(request.dpi / 0.0254)));
    DrawDesign(image, document, design, request, pixels);
    if (!image.save(&file, "PNG"))
        throw StreamError::writeFailed();
}

void WriteSvg(QIODevice &file, const LabelDocument &document, TEinzelEtikett &design,
    const ExportRequest &request, QSize pixels)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    // Size and view box are both in pixels, so one drawing unit is one SVG user unit.
    svg.setSize(pixels);
    svg.setViewBox(QRect(QPoint(0, 0), pixels));
    svg.setResolution(request.dpi);
    DrawDesign(svg, document, design, request, pixels);
}

void WritePdf(QIODevice &file, const LabelDocument &document, TEinzelEtikett &design,
    const ExportRequest &request, QSize pixels)
{
    QPdfWriter pdf(&file);
    pdf.setResolution(request.dpi);
    const QSizeF pageMM(document.DesignWidth(), document.DesignHeight());
    // The page is the design area in millimetres with no margins, so the drawing scaled to
    // request.dpi fills exactly one page.
    pdf.setPageLayout(
        QPageLayout(QPageSize(pageMM, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    DrawDesign(pdf, document, design, request, pixels);
}

} // namespace

QSize BatchExport::PixelSize(QSizeF areaMM, int dpi)
{
    const double perMM = dpi / kMMPerInch;
    // Each side is rounded to the nearest pixel, e.g. 120 mm at 300 dpi is 120 × 11.811 = 1417.3,
    // giving 1417.
    return QSize(int(std::lround(areaMM.width() * perMM)), int(std::lround(areaMM.height() * perMM)));
}

void BatchExport::Export(const ExportRequest &request, QTextStream &errors)
{
    SafeFileWriter::RefuseSameFile(request.input, request.output);
    TEtikettFiler filer;
    filer.SetWarningHandler([&errors](const QString &text) {
        errors << "rondisc: " << FormatText(QStringLiteral("IDS_EXPORTDAMAGED"), { text }) << '\n';
    });
    const std::unique_ptr<LabelDocument> document = filer.LoadDocument(request.input);
    // Design numbers are 1-based; any number outside 1 to DesignCount is reported with the file,
    // the number and the count.
    if (request.design < 1 || request.design > document->DesignCount()) {
        throw LocalizedError(FormatText(QStringLiteral("IDS_EXPORTNODESIGN"),
            { QDir::toNativeSeparators(request.input), request.design, document->DesignCount() }));
    }
    TEinzelEtikett &design = document->Design(request.design - 1);
    const QSize pixels = PixelSize(QSizeF(document->DesignWidth(), document->DesignHeight()), request.dpi);
    // A side that rounds to 0 pixels makes the size empty, e.g. a 0.04 mm side at 10 dpi.
    if (pixels.isEmpty()) {
        const QLocale locale;
        throw LocalizedError(FormatText(QStringLiteral("IDS_EXPORTEMPTYLABEL"),
            { locale.toString(document->DesignWidth(), 'f', 1),
                locale.toString(document->DesignHeight(), 'f', 1) }));
    }
    if (pixels.width() > TExportCanvas::kMaxSide || pixels.height() > TExportCanvas::kMaxSide)
        throw LocalizedError(FormatText(QStringLiteral("IDS_EXPORTTOOLARGE"), { request.dpi }));

    // Captures by reference; Save calls it with the file to write into.
    const auto write = [&](QIODevice &file) {
        switch (request.format) {
        case ExportRequest::Format::Png:
            WritePng(file, *document, design, request, pixels);
            break;
        case ExportRequest::Format::Svg:
            WriteSvg(file, *document, design, request, pixels);
            break;
        case ExportRequest::Format::Pdf:
            WritePdf(file, *document, design, request, pixels);
            break;
        }
    };
    SafeFileWriter::Save(request.output, write, SafeFileWriter::Backup::None);
}

int BatchExport::Run(const ExportRequest &request, QTextStream &errors)
{
    try {
        Export(request, errors);
    } catch (const SafeFileWriter::SameFileError &error) {
        errors << "rondisc: " << error.text() << '\n';
        errors.flush();
        return 2;
    } catch (const LocalizedError &error) {
        errors << "rondisc: " << error.text() << '\n';
        errors.flush();
        return 1;
    }
    // Flushed on success too, so that warnings about damaged values reach the stream.
    errors.flush();
    return 0;
}
