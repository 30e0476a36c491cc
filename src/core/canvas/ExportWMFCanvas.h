#pragma once

#include "core/canvas/ExportCanvas.h"

#include <QPicture>

// Export into a vector picture. Drawing is recorded (Metafile, a QPicture of
// Width x Height pixels at screen resolution) and written on SaveToFile in the
// format the file name's extension asks for: SVG, PDF or EMF (an enhanced
// metafile of the program's own writer). SaveToFile completes
// the recording, writes it and opens a new recording that continues it, so
// drawing may go on.
class TExportWMFCanvas : public TExportCanvas
{
public:
    explicit TExportWMFCanvas(int width = 0, int height = 0);
    ~TExportWMFCanvas() override;

    TCanvas *GetCanvas() override { return m_metafileCanvas.get(); }
    bool SaveToFile(const QString &fileName) override;
    void SetSize(int width, int height) override;

    // The recording completed so far.
    QPicture Metafile();
    // The recording so far as an enhanced metafile; drawing may go on.
    QByteArray EnhancedMetafile();

private:
    void OpenMetafileCanvas(const QPicture &continueFrom);
    void CloseMetafileCanvas();
    bool WriteSvg(QIODevice &file) const;
    bool WritePdf(QIODevice &file) const;
    bool WriteEmf(QIODevice &file) const;
    QByteArray EnhancedMetafileOf(const QPicture &picture) const;

    QPicture m_metafile;
    std::unique_ptr<TCanvas> m_metafileCanvas;
    int m_resolution = 96;
};
