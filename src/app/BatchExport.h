#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

class QTextStream;

// What "rondisc --export" is asked to do.
struct ExportRequest
{
    enum class Format { Png, Svg, Pdf };

    QString input; // the design file
    QString output; // the picture to write
    int design = 1; // 1-based tab number
    Format format = Format::Png;
    int dpi = 300;
    bool background = false; // the label's background and guides under the figures

    static constexpr int MinDpi = 10;
    static constexpr int MaxDpi = 2400;
};

// Renders one design of a design file into a picture without a window. The
// picture covers exactly the label's design area, (0, 0) to (width, height) mm
// (exchanged in landscape), at the requested resolution, white where nothing
// is drawn. The file is replaced only once the picture is complete.
namespace BatchExport {

// Runs the request; messages for the user go to |errors| (damaged values
// as warnings, failures as the reason). Returns the process's exit code:
// 0 on success, 1 when the export failed, 2 when the output is the input.
int Run(const ExportRequest &request, QTextStream &errors);

// The same, throwing LocalizedError with the reason.
void Export(const ExportRequest &request, QTextStream &errors);

// The picture's size in pixels for a design area of |areaMM| at |dpi|.
QSize PixelSize(QSizeF areaMM, int dpi);

} // namespace BatchExport
