#pragma once

// Reading printed and exported barcodes back with independent tools: zbar
// for what it can decode, zint's own patterns for what it cannot, and the
// runs of dark and light pixels along a line through the bars.
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace ScanSupport {

// Every symbol zbarimg finds in |image|, as "TYPE:data" lines. The image is
// written into |folder| first.
QStringList Zbar(const QImage &image, const QString &folder);

// Every Data Matrix dmtxread finds in |image|, one entry each, decoded as
// UTF-8. The image is written into |folder| first.
QStringList Dmtx(const QImage &image, const QString &folder);

// |area| (pixels at |dpi|) of the first page of |pdf| rasterised in grey by
// pdftoppm, as RGB32; null on failure. Works in |folder|.
QImage RasterisePdfArea(const QString &pdf, const QRect &area, int dpi, const QString &folder);

// The runs of dark and light pixels (grey below 128 is dark) along row |y|
// (or column |x| when |vertical|) from the first dark pixel to the last,
// starting with a dark run.
std::vector<int> Runs(const QImage &image, int line, bool vertical);

// The element widths zint makes for |data| in |symbology| (a zint type
// name), from its --dump output; empty when zint is missing.
std::vector<int> ZintRuns(const QString &symbology, const QString &data, bool checkDigit);

// The modules zint makes for |data| in |symbology| with |options|, one
// string of '0' and '1' per row (padded to whole hexadecimal digits); empty
// when zint is missing.
QStringList ZintDump(const QString &symbology, const QString &data, const QStringList &options);

// 'N' or 'W' per run: wider than |threshold| is wide.
QString NarrowWide(const std::vector<int> &runs, double threshold);

// Pixels of row |y| between |x1| and |x2| that are neither black nor white.
int GreyPixels(const QImage &image, int y, int x1, int x2);

// The middle line through the dark pixels of |image|: the row (or column
// when |vertical|) halfway between the first and last dark one.
int MiddleLine(const QImage &image, bool vertical);

} // namespace ScanSupport
