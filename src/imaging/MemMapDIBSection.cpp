/*
 * Sets up the printer's off-screen surface and sends parts of it to a canvas. The constructor maps
 * a temporary file, wraps the mapped bytes in a QImage and opens a TCanvas on that image, so
 * drawing through Canvas() writes straight into the file's pages. Transfer passes screen canvases
 * the request unchanged. For a printer it clips the destination to the printable page, scales the
 * source by the same share, and picks TransferGrey or TransferColor by the device's colour
 * ability.
 */
#include "imaging/MemMapDIBSection.h"

#include "core/localisation/Localizer.h"
#include "platform/Canvas.h"
#include "platform/LocalizedError.h"
#include "platform/MulDiv.h"

#include <QDir>
#include <QLoggingCategory>

#include <cmath>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcPageSurface, "rondisc.imaging.pagesurface")

namespace {

constexpr int BytesPerRow = TMemMapDIBSection::Side * 3;
constexpr qint64 SurfaceBytes = qint64(BytesPerRow) * TMemMapDIBSection::Side;

// Above this share of the surface in both directions the surface is sent as
// it is instead of copying the part into a compact picture first.
constexpr double WholeSurfaceShare = 0.95;

// Clips the span [lo, hi) of a destination to [0, limit) and moves the
// matching source span (start, extent) in proportion.
void clipSpan(int &lo, int &hi, int limit, int &sourceStart, int &sourceExtent)
{
    // Cutting the part left of zero keeps the share hi / (hi - lo) of the source, taken from its
    // far end. For lo = -100, hi = 300 and a source extent of 200, 150 source pixels are kept and
    // the start moves on by 50.
    if (lo < 0) {
        const int kept = MulDiv(sourceExtent, hi, hi - lo);
        sourceStart += sourceExtent - kept;
        sourceExtent = kept;
        lo = 0;
    }
    // Runs after the left cut, so the share is taken of what remains: with lo = 0, hi = 300, limit
    // = 250 and extent 150, the extent becomes 125.
    if (hi > limit) {
        sourceExtent = MulDiv(sourceExtent, limit - lo, hi - lo);
        hi = limit;
    }
}

} // namespace

TMemMapDIBSection::TMemMapDIBSection()
    : m_file(QDir::tempPath() + QStringLiteral("/kvdibXXXXXX.tmp"))
{
    if (!m_file.open())
        throw LocalizedError(QStringLiteral("MemDIB: CreateFile ist fehlgeschlagen"));
    // The file is grown to the full size before mapping, because a mapping cannot reach past the
    // file's end.
    if (!m_file.resize(SurfaceBytes) || !(m_bits = m_file.map(0, SurfaceBytes)))
        throw LocalizedError(QStringLiteral("MemDIB: CreateFileMapping ist fehlgeschlagen"));
    m_header.biWidth = Side;
    m_header.biHeight = Side;
    m_header.biBitCount = 24;
    m_header.biSizeImage = quint32(SurfaceBytes);
    // The image works on the mapped bytes in place without owning them; its stride equals
    // BytesPerRow, so the bytes are read as rows from the top.
    m_image = QImage(m_bits, Side, Side, BytesPerRow, QImage::Format_BGR888);
    if (m_image.isNull())
        throw LocalizedError(GetText(QStringLiteral("IDS_DIBERROR")));
    m_canvas = std::make_unique<TCanvas>(&m_image);
    if (!m_canvas->isActive())
        throw LocalizedError(GetText(QStringLiteral("IDS_DIBERROR")));
}

TMemMapDIBSection::~TMemMapDIBSection()
{
    // The canvas paints on the image and the image points into the mapping, so both are released
    // in this order before the bytes are unmapped.
    m_canvas.reset();
    m_image = QImage();
    if (m_bits)
        m_file.unmap(m_bits);
}

bool TMemMapDIBSection::Transfer(TCanvas &canvas, const QRect &destination, const QRect &source)
{
    if (!canvas.isActive())
        return false;
    const DeviceCaps caps = canvas.deviceCaps();
    if (!caps.printer) {
        canvas.StretchDIBits(destination, m_image, source);
        return true;
    }
    int left = destination.x();
    int top = destination.y();
    int right = left + destination.width();
    int bottom = top + destination.height();
    const QSize page = caps.printableSize;
    // An empty or inverted destination is rejected here, before clipSpan divides by its width or
    // height.
    if (right <= 0 || bottom <= 0 || left >= page.width() || top >= page.height() || right <= left
        || bottom <= top)
        return true; // nothing of it lies on the page
    int sx = source.x(), sy = source.y(), sw = source.width(), sh = source.height();
    clipSpan(left, right, page.width(), sx, sw);
    clipSpan(top, bottom, page.height(), sy, sh);
    const QRect clippedDestination(left, top, right - left, bottom - top);
    const QRect clippedSource(sx, sy, sw, sh);
    return caps.monochrome ? TransferGrey(canvas, clippedDestination, clippedSource)
                           : TransferColor(canvas, clippedDestination, clippedSource);
}

bool TMemMapDIBSection::TransferGrey(TCanvas &canvas, const QRect &destination, const QRect &source) const
{
    const QRect part = source & m_image.rect();
    QImage grey(part.size(), QImage::Format_Grayscale8);
    if (part.isEmpty() || grey.isNull()) {
        qCWarning(lcPageSurface) << "StretchGrayscale: Fehler bei StretchDIBits";
        return false;
    }
    for (int y = 0; y < part.height(); ++y) {
        // With blue-green-red order, in[2] is red and in[0] blue. A pure red pixel gives 0.3 * 255
        // = 76.5, which lrint rounds to 76 in the default rounding mode.
        const uchar *in = m_image.constScanLine(part.top() + y) + 3 * part.left();
        uchar *out = grey.scanLine(y);
        for (int x = 0; x < part.width(); ++x, in += 3)
            out[x] = uchar(std::lrint(0.3 * in[2] + 0.59 * in[1] + 0.11 * in[0]));
    }
    canvas.StretchDIBits(destination, grey);
    return true;
}

bool TMemMapDIBSection::TransferColor(TCanvas &canvas, const QRect &destination, const QRect &source) const
{
    const int columns = std::min(source.width(), Side);
    const int rows = std::min(source.height(), Side);
    if (columns <= 0 || rows <= 0) {
        qCWarning(lcPageSurface) << "StretchColor: Fehler bei StretchDIBits";
        return false;
    }
    const QRect part(source.x(), source.y(), columns, rows);
    // With Side 2000, both sides must exceed 1900 pixels. Smaller parts are first copied into an
    // image of their own, so only the part is handed over.
    if (columns > WholeSurfaceShare * Side && rows > WholeSurfaceShare * Side)
        canvas.StretchDIBits(destination, m_image, part);
    else
        canvas.StretchDIBits(destination, m_image.copy(part));
    return true;
}
