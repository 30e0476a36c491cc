#include "imaging/ImagingFigureKinds.h"

#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"

void RegisterImagingFigureKinds()
{
}
