#include "io/FigureKinds.h"

#include "barcode/BarcodeFigureKinds.h"
#include "disc/DiscFigureKinds.h"
#include "imaging/ImagingFigureKinds.h"
#include "shapes/ShapeFigureKinds.h"
#include "text/TextFigureKinds.h"

#include <mutex>

void RegisterAllFigureKinds()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterTextFigureKinds();
        RegisterShapeFigureKinds();
        RegisterBarcodeFigureKinds();
        RegisterImagingFigureKinds();
        RegisterDiscFigureKinds();
    });
}
