/*
 * Keeps a white RGB32 image and a TCanvas on it. Every size change rebuilds both and points the
 * scale canvas at the new context. Saving converts a copy to 24 bits and writes it through
 * AtomicFile::Write, which must report FileFault::None.
 */
#include "core/canvas/ExportBMPCanvas.h"

#include "platform/AtomicFile.h"

#include <QFileInfo>

TExportBMPCanvas::TExportBMPCanvas(int width, int height)
{
    TExportCanvas::SetSize(width, height);
    OpenCanvas();
    CreateScaleCanvas();
}

TExportBMPCanvas::~TExportBMPCanvas() = default;

void TExportBMPCanvas::OpenCanvas()
{
    m_canvas.reset();
    m_bitmap = QImage();
    // With a zero side no image or context is made, so GetCanvas() answers null.
    if (Width() > 0 && Height() > 0) {
        m_bitmap = QImage(Width(), Height(), QImage::Format_RGB32);
        if (!m_bitmap.isNull()) {
            m_bitmap.fill(Qt::white);
            m_canvas = std::make_unique<TCanvas>(&m_bitmap);
        }
    }
    CanvasReplaced();
}

void TExportBMPCanvas::SetSize(int width, int height)
{
    TExportCanvas::SetSize(width, height);
    OpenCanvas();
}

QImage TExportBMPCanvas::Bitmap() const
{
    return m_bitmap.copy();
}

bool TExportBMPCanvas::SaveToFile(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (m_bitmap.isNull() || (suffix != QLatin1String("png") && suffix != QLatin1String("bmp")))
        return false;
    // The copy is converted to 24-bit RGB for the file; the drawn image itself stays RGB32.
    const QImage image = m_bitmap.convertToFormat(QImage::Format_RGB888);
    const QByteArray format = suffix.toLatin1();
    return AtomicFile::Write(fileName, [&](QIODevice &file) { return image.save(&file, format.constData()); })
        == FileFault::None;
}
