#include "barcode/BarcodeFigureKinds.h"

#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"

void RegisterBarcodeFigureKinds()
{
}
