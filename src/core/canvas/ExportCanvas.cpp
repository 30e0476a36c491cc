/*
 * Holds the clamped surface size and a scale canvas that derived exports create after their
 * surface exists and repoint whenever they replace it.
 */
#include "core/canvas/ExportCanvas.h"

#include <algorithm>

TExportCanvas::~TExportCanvas() = default;

void TExportCanvas::CreateScaleCanvas()
{
    m_scaleCanvas = std::make_unique<TScaleCanvas>(GetCanvas());
    m_scaleCanvas->Reset(TCustomScaler::ScreenDevice);
}

void TExportCanvas::CanvasReplaced()
{
    if (m_scaleCanvas)
        m_scaleCanvas->SetCanvas(GetCanvas());
}

void TExportCanvas::SetSize(int width, int height)
{
    // For example, 20000 clamps to 16384 and -5 clamps to 0.
    m_width = std::clamp(width, 0, kMaxSide);
    m_height = std::clamp(height, 0, kMaxSide);
}
