#pragma once

#include "core/canvas/ScaleCanvas.h"

#include <QImage>

#include <functional>

// The surface a drag's rubber band is drawn on: a picture of the view taken
// when the drag starts, with the view's millimetre mapping. Feedback is drawn
// in not-XOR mode, so drawing the same shape twice removes it again.
class FeedbackLayer
{
public:
    FeedbackLayer(QImage picture, const TScaleCanvas &mapping);

    // Runs |draw| with a scale canvas on the picture, then tells Changed.
    void Draw(const std::function<void(TScaleCanvas &)> &draw);

    const QImage &Image() const { return m_image; }
    const TScaleCanvas &Mapping() const { return m_mapping; }

    // Called after each drawing (the overlay showing the picture repaints).
    std::function<void()> Changed;

private:
    QImage m_image;
    TScaleCanvas m_mapping;
};
