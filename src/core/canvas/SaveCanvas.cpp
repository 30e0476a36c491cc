/*
 * Keeps a snapshot of font, pen and brush for each canvas, at most one per canvas, and restores
 * and removes it on request.
 */
#include "core/canvas/SaveCanvas.h"

#include <algorithm>

bool TSaveCanvas::IsSaved(const TCanvas *canvas) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
        [canvas](const TSaveCanvasEntry &e) { return e.Canvas == canvas; });
}

void TSaveCanvas::Save(const TCanvas *canvas)
{
    // A second Save before Restore is ignored, so the first snapshot survives.
    if (!canvas || IsSaved(canvas))
        return;
    m_entries.push_back(TSaveCanvasEntry { canvas, canvas->Font(), canvas->Pen(), canvas->Brush() });
}

void TSaveCanvas::Restore(TCanvas *canvas)
{
    const auto found = std::find_if(m_entries.rbegin(), m_entries.rend(),
        [canvas](const TSaveCanvasEntry &e) { return e.Canvas == canvas; });
    if (found == m_entries.rend())
        return;
    canvas->setFont(found->Font);
    canvas->setPen(found->Pen);
    canvas->setBrush(found->Brush);
    // base() of the next reverse iterator points at the found entry itself.
    m_entries.erase(std::next(found).base());
}
