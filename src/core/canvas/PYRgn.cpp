#include "core/canvas/PYRgn.h"

#include "core/canvas/CustomScaler.h"

std::array<int, 4> TPYRgn::DeviceEdges(const TCustomScaler &scaler, float d) const
{
    return { scaler.DeviceX(Left - d), scaler.DeviceY(Top - d), scaler.DeviceX(Right + d) + 1,
        scaler.DeviceY(Bottom + d) + 1 };
}

Region TPYRectRgn::CreateRegion(const TCustomScaler &scaler, float inflate) const
{
    const auto [left, top, right, bottom] = DeviceEdges(scaler, inflate);
    return Region::rectangle(left, top, right, bottom);
}

Region TPYEllipticRgn::CreateRegion(const TCustomScaler &scaler, float inflate) const
{
    const auto [left, top, right, bottom] = DeviceEdges(scaler, inflate);
    return Region::ellipse(left, top, right, bottom);
}
