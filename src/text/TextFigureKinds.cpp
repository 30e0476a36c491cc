#include "text/TextFigureKinds.h"

#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"

void RegisterTextFigureKinds()
{
}
