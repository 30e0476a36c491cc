#include "shapes/ShapeFigureKinds.h"

#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"

void RegisterShapeFigureKinds()
{
}
