#pragma once

#include "core/canvas/ScaleCanvas.h"

#include <QString>

#include <memory>

// A picture that a selection of figures is rendered into: a scale canvas at
// screen resolution and zoom 1 on a surface of Width x Height pixels. The
// renderer sizes the surface to the selection and moves the scale canvas's
// origin to its top-left pixel.
class TExportCanvas
{
public:
    virtual ~TExportCanvas();
    TExportCanvas(const TExportCanvas &) = delete;
    TExportCanvas &operator=(const TExportCanvas &) = delete;

    // The context drawn on; null while the surface has no size.
    virtual TCanvas *GetCanvas() { return nullptr; }
    TScaleCanvas &ScaleCanvas() { return *m_scaleCanvas; }
    // Writes the picture; false when the format is not supported or the file
    // cannot be written. Drawing may go on afterwards.
    virtual bool SaveToFile(const QString &fileName) = 0;
    // Clears the surface to the new size; drawing starts again.
    virtual void SetSize(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Surfaces are limited to this many pixels across and down, so a huge
    // selection cannot ask for unbounded memory.
    static constexpr int kMaxSide = 16384;

protected:
    TExportCanvas() = default;
    // A scale canvas on GetCanvas() at screen resolution; called by the
    // derived constructors once their surface exists.
    void CreateScaleCanvas();
    // Tells the scale canvas that GetCanvas() now answers another context.
    void CanvasReplaced();

private:
    std::unique_ptr<TScaleCanvas> m_scaleCanvas;
    int m_width = 0;
    int m_height = 0;
};
