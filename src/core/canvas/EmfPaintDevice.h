#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>

#include <memory>

class EmfPaintEngine;

// A paint device that writes what is painted on it as an enhanced metafile:
// paths (with Bezier curves), polygons and lines as path records, text as
// the outlines of its glyphs, pictures as stretch-DIB-bits records. The
// picture is Width x Height pixels at |dpi|; coordinates are kept in
// sixteenths of a pixel through an anisotropic mapping. Gradients and
// patterns are written as their average colour, transparency as opaque
// colour; clipping is not kept.
class EmfPaintDevice : public QPaintDevice
{
public:
    explicit EmfPaintDevice(QSize size, int dpi = 96);
    ~EmfPaintDevice() override;

    QPaintEngine *paintEngine() const override;
    // The metafile once painting has ended; empty before.
    QByteArray Data() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<EmfPaintEngine> m_engine;
    QSize m_size;
    int m_dpi;
};
