#pragma once

#include "app/CommandLine.h"

class QTextStream;

// "rondisc --thumbnail IN.rdk OUT.png SIZE": the preview of the document's
// first design as a PNG whose longer side is SIZE pixels. Returns the exit
// code: 0 when the picture was written, 1 when the document has no preview
// or the picture could not be written (no file is left then), 2 when OUT
// names IN. The user's thumbnail cache is neither read nor written.
int WriteDesignThumbnailFile(const CommandLine::ThumbnailRequest &request, QTextStream &errors);
