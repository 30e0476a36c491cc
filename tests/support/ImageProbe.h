#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// Helpers for pixel tests: render into a white image, then ask which pixels
// were touched.
namespace ImageProbe {

// A white ARGB32 image of the given size.
QImage blank(int width, int height, QColor fill = Qt::white);

// True when the pixel differs from white (any channel below 255 or alpha < 255).
bool isInked(const QImage &image, int x, int y);

// The bounding box of all non-white pixels; empty when nothing was drawn.
QRect inkedBounds(const QImage &image);

// Number of non-white pixels inside |area| (whole image when empty).
int inkedCount(const QImage &image, QRect area = {});

// Rasterises page |page| (1-based) of a PDF with pdftoppm at |dpi| and returns
// it; a null image when pdftoppm is missing or fails.
QImage rasterisePdf(const QString &pdfPath, int dpi, int page = 1);

} // namespace ImageProbe
