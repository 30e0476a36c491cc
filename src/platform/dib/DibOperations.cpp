#include "platform/dib/DibOperations.h"

#include <QTransform>

#include <cmath>

namespace DibOperations {

PackedDib converted(const PackedDib &dib, int bitCount)
{
    if (dib.isNull())
        return {};
    if (dib.bitCount() == bitCount)
        return dib;
    return PackedDib::fromImage(dib.toImage(), bitCount);
}

PackedDib resampled(const PackedDib &dib, QSize size)
{
    if (dib.isNull() || size.isEmpty() || size.width() > PackedDib::MaxSide
        || size.height() > PackedDib::MaxSide)
        return {};
    const QImage image = dib.toImage();
    if (image.isNull())
        return {};
    // Qt's smooth scaling averages every source pixel a target pixel covers
    // when reducing, so thin lines and text survive a large reduction.
    const QImage scaled = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return PackedDib::fromImage(scaled, dib.bitCount() == 32 ? 32 : 24);
}

PackedDib rotated(const PackedDib &dib, int clockwiseDegrees)
{
    if (dib.isNull() || clockwiseDegrees % 90 != 0)
        return {};
    const int turn = ((clockwiseDegrees % 360) + 360) % 360;
    if (turn == 0)
        return dib;
    QImage image = dib.toImage();
    if (image.format() == QImage::Format_Mono)
        image = image.convertToFormat(QImage::Format_Indexed8);
    // Pure quarter turns are exact pixel moves in QImage (no filtering), and
    // with y pointing down a positive angle turns clockwise.
    const QImage turned = image.transformed(QTransform().rotate(turn));
    if (turned.isNull())
        return {};
    return PackedDib::fromImage(turned, dib.bitCount() == 16 ? 24 : dib.bitCount());
}

QSize fittedInto(QSize size, QSize box)
{
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    if (box.isEmpty())
        return {};
    const double ratio = std::max(double(size.width()) / box.width(), double(size.height()) / box.height());
    const auto side = [ratio](int v) {
        return std::max(1, int(std::lrint(v / ratio)));
    };
    return { side(size.width()), side(size.height()) };
}

} // namespace DibOperations
