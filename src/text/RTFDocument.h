#pragma once

#include "text/RTFWriter.h"

class QTextDocument;

// The rich-text editor's document filled from and read back into runs. The
// editor shows the text at |zoom| (point sizes multiplied), so its sizes are
// divided by the zoom when read back.
namespace RTFDocument {

void Fill(QTextDocument &document, const std::vector<TRTFRun> &runs, double zoom = 1.0);
std::vector<TRTFRun> Runs(const QTextDocument &document, double zoom = 1.0);

// The RTF the editor's document stands for.
QString ToRTF(const QTextDocument &document, double zoom = 1.0);

} // namespace RTFDocument
