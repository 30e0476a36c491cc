#include "figures/FeedbackLayer.h"

FeedbackLayer::FeedbackLayer(QImage picture, const TScaleCanvas &mapping)
    : m_image(std::move(picture))
    , m_mapping(mapping)
{
    m_mapping.SetCanvas(nullptr);
    if (m_image.format() != QImage::Format_RGB32)
        m_image = m_image.convertToFormat(QImage::Format_RGB32);
}

void FeedbackLayer::Draw(const std::function<void(TScaleCanvas &)> &draw)
{
    if (m_image.isNull())
        return;
    {
        // A painter only for the duration of one drawing, so the overlay can
        // show the picture between them.
        TCanvas canvas(&m_image);
        m_mapping.SetCanvas(&canvas);
        draw(m_mapping);
        m_mapping.SetCanvas(nullptr);
    }
    if (Changed)
        Changed();
}
