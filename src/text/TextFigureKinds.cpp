#include "text/TextFigureKinds.h"

#include "figures/FigureRegistry.h"
#include "figures/FigureTools.h"
#include "text/RichTextFigureKinds.h"

void RegisterTextFigureKinds()
{
    // Rich text last: it reads the plain texts of older files and upgrades them.
    RegisterRichTextFigureKinds();
}
