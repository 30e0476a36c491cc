#include "core/canvas/MeasureCanvas.h"

#include "core/canvas/ScaleCanvas.h"

#include <QCoreApplication>
#include <QImage>

#include <memory>

namespace {

// A small memory surface with its context and scale canvas, in the order they
// must be built and torn down.
struct MeasureSurface
{
    QImage image { 16, 16, QImage::Format_RGB32 };
    TCanvas canvas { &image };
    TScaleCanvas scale { &canvas };

    MeasureSurface()
    {
        scale.Reset(TCustomScaler::ScreenDevice);
        scale.SetZoom(float(2540.0 / (scale.PixelsPerMMY() * 25.4)));
    }
};

std::unique_ptr<MeasureSurface> &Instance()
{
    static std::unique_ptr<MeasureSurface> instance;
    return instance;
}

void FreeMeasureSurface()
{
    Instance().reset();
}

} // namespace

TScaleCanvas &MeasureCanvas()
{
    std::unique_ptr<MeasureSurface> &instance = Instance();
    if (!instance) {
        instance = std::make_unique<MeasureSurface>();
        qAddPostRoutine(FreeMeasureSurface);
    }
    return instance->scale;
}
