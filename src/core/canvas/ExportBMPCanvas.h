#pragma once

#include "core/canvas/ExportCanvas.h"

#include <QImage>

// Export into a white 24-bit picture, saved as PNG or BMP by the file name's
// extension.
class TExportBMPCanvas : public TExportCanvas
{
public:
    explicit TExportBMPCanvas(int width = 0, int height = 0);
    ~TExportBMPCanvas() override;

    TCanvas *GetCanvas() override { return m_canvas.get(); }
    bool SaveToFile(const QString &fileName) override;
    void SetSize(int width, int height) override;

    // The picture as drawn so far.
    QImage Bitmap() const;

private:
    void OpenCanvas();

    QImage m_bitmap;
    std::unique_ptr<TCanvas> m_canvas;
};
