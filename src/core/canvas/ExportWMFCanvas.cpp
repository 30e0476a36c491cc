/*
 * Records drawing into a QPicture through a TCanvas, and on save replays it onto an SVG generator,
 * a PDF writer or the program's EMF device. The recording is complete only after its painter ends.
 * So each reader closes the canvas and then reopens a fresh recording that first replays the
 * finished one, which lets drawing go on. m_resolution, taken from the scale canvas's vertical
 * pixels per millimetre, sets the DPI of every output.
 */
#include "core/canvas/ExportWMFCanvas.h"

#include "core/canvas/EmfPaintDevice.h"
#include "platform/AtomicFile.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

TExportWMFCanvas::TExportWMFCanvas(int width, int height)
{
    TExportCanvas::SetSize(width, height);
    OpenMetafileCanvas(QPicture());
    CreateScaleCanvas();
    // This must follow CreateScaleCanvas, because ScaleCanvas() dereferences the scale canvas it
    // makes; for example, 3.7795 px/mm times 25.4 rounds to 96 dpi.
    m_resolution = int(std::lround(ScaleCanvas().PixelsPerMMY() * 25.4));
}

TExportWMFCanvas::~TExportWMFCanvas()
{
    CloseMetafileCanvas();
}

void TExportWMFCanvas::OpenMetafileCanvas(const QPicture &continueFrom)
{
    m_metafile = QPicture();
    // The bounding rect fixes the picture's extent to the whole surface, whatever is drawn on it.
    m_metafile.setBoundingRect(QRect(0, 0, Width(), Height()));
    m_metafileCanvas = std::make_unique<TCanvas>(&m_metafile);
    // Replaying the finished picture first carries earlier drawing into the new recording.
    if (!continueFrom.isNull() && m_metafileCanvas->painter())
        m_metafileCanvas->painter()->drawPicture(0, 0, continueFrom);
    CanvasReplaced();
}

void TExportWMFCanvas::CloseMetafileCanvas()
{
    if (m_metafileCanvas)
        m_metafileCanvas->end();
    m_metafileCanvas.reset();
}

void TExportWMFCanvas::SetSize(int width, int height)
{
    // The old recording is ended before resizing; its drawing is then dropped, not replayed.
    CloseMetafileCanvas();
    TExportCanvas::SetSize(width, height);
    OpenMetafileCanvas(QPicture());
}

QPicture TExportWMFCanvas::Metafile()
{
    CloseMetafileCanvas();
    const QPicture done = m_metafile;
    OpenMetafileCanvas(done);
    return done;
}

bool TExportWMFCanvas::SaveToFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("pdf") && suffix != QLatin1String("emf"))
        return false;
    // The recording is ended so m_metafile is complete while it is written. It is then reopened,
    // continuing from it, whether or not writing succeeded.
    CloseMetafileCanvas();
    const bool written = AtomicFile::Write(fileName, [&](QIODevice &file) {
        if (suffix == QLatin1String("svg"))
            return WriteSvg(file);
        if (suffix == QLatin1String("pdf"))
            return WritePdf(file);
        return WriteEmf(file);
    }) == FileFault::None;
    const QPicture done = m_metafile;
    OpenMetafileCanvas(done);
    return written;
}

bool TExportWMFCanvas::WriteSvg(QIODevice &file) const
{
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(QSize(Width(), Height()));
    svg.setViewBox(QRect(0, 0, Width(), Height()));
    svg.setResolution(m_resolution);
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    painter.drawPicture(0, 0, m_metafile);
    return painter.end();
}

// One page exactly the size of the picture, without margins, at the
// resolution the picture was recorded in.
bool TExportWMFCanvas::WritePdf(QIODevice &file) const
{
    QPdfWriter pdf(&file);
    pdf.setResolution(m_resolution);
    // The page size in mm comes from pixels: 960 px at 96 dpi gives 254 mm.
    const QSizeF sizeMM(Width() * 25.4 / m_resolution, Height() * 25.4 / m_resolution);
    pdf.setPageLayout(
        QPageLayout(QPageSize(sizeMM, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&pdf))
        return false;
    painter.drawPicture(0, 0, m_metafile);
    return painter.end();
}

QByteArray TExportWMFCanvas::EnhancedMetafile()
{
    return EnhancedMetafileOf(Metafile());
}

QByteArray TExportWMFCanvas::EnhancedMetafileOf(const QPicture &picture) const
{
    // Each side is at least 1 pixel, so a zero-sized surface still yields a 1x1 device.
    EmfPaintDevice emf(QSize(std::max(1, Width()), std::max(1, Height())), m_resolution);
    QPainter painter;
    if (!painter.begin(&emf))
        return {};
    painter.drawPicture(0, 0, picture);
    painter.end();
    return emf.Data();
}

bool TExportWMFCanvas::WriteEmf(QIODevice &file) const
{
    const QByteArray bytes = EnhancedMetafileOf(m_metafile);
    // Fails on an empty result, which EnhancedMetafileOf returns when painting cannot begin, or on
    // a short write.
    return !bytes.isEmpty() && file.write(bytes) == bytes.size();
}
