#pragma once

#include "platform/Canvas.h"

#include <vector>

// Keeps a context's pen, brush and font around a drawing pass. Saves do not
// nest per context: a second Save before the Restore keeps the first state.
// The application holds one instance for all its drawing.
class TSaveCanvas
{
public:
    void Save(const TCanvas *canvas);
    // Puts back the state of the pending Save of this context, if any.
    void Restore(TCanvas *canvas);
    bool IsSaved(const TCanvas *canvas) const;

private:
    struct TSaveCanvasEntry
    {
        const TCanvas *Canvas = nullptr;
        TFont Font;
        TPen Pen;
        TBrush Brush;
    };

    std::vector<TSaveCanvasEntry> m_entries;
};
