#include "disc/DiscFigureKinds.h"

#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"

void RegisterDiscFigureKinds()
{
}
