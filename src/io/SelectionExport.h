#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

class TEinzelEtikett;
class TExportCanvas;

// Pictures of a design's selected figures, for the export command and for
// other programs on the clipboard. The picture covers the selection's pixel
// bounds on a screen-resolution canvas at zoom 1, the selection's top-left
// pixel at (0, 0).
namespace SelectionExport {

// Sizes |canvas| to the selection's bounds plus |extra| pixels across and
// down (1 for vector pictures, 2 for bitmaps), moves the origin to their
// top-left corner and draws the selected figures in z-order. False, with
// nothing drawn, when nothing is selected.
bool Render(TEinzelEtikett &design, TExportCanvas &canvas, int extra);

// The selection as a white-backed bitmap; null when nothing is selected.
QImage Bitmap(TEinzelEtikett &design);
// The selection as an SVG document; empty when nothing is selected.
QByteArray Svg(TEinzelEtikett &design);
// The selection as an enhanced metafile of the program's own writer; empty
// when nothing is selected.
QByteArray Emf(TEinzelEtikett &design);

// The file extensions (lower case, without dot) ExportToFile writes.
bool IsSupported(const QString &suffix);

// Writes the selection to |fileName| in the format its extension names:
// PNG, BMP, SVG, PDF or EMF. Returns false after telling |warn| "IDS_NOCOPYELEMENT"
// when nothing is selected. Throws LocalizedError ("IDS_CANNOTSAVEFILE" with
// the file name) when the format is unknown or the file cannot be written.
bool ExportToFile(
    TEinzelEtikett &design, const QString &fileName, const std::function<void(const QString &)> &warn);

} // namespace SelectionExport
