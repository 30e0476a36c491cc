/*
 * Turns a label outline in millimetres into a device region. The corners are grown by the inflate
 * margin and mapped through the scaler, and the far edges are widened by a pixel so they are
 * included.
 */
#include "core/canvas/PYRgn.h"

#include "core/canvas/CustomScaler.h"

void TPYRgn::DeviceCorners(const TCustomScaler &scaler, float d, int corners[4]) const
{
    corners[0] = scaler.DeviceX(Left - d);
    corners[1] = scaler.DeviceY(Top - d);
    corners[2] = scaler.DeviceX(Right + d) + 1;
    corners[3] = scaler.DeviceY(Bottom + d) + 1;
}

Region TPYRectRgn::CreateRegion(const TCustomScaler &scaler, float inflate) const
{
    int c[4];
    DeviceCorners(scaler, inflate, c);
    return Region::rectangle(c[0], c[1], c[2], c[3]);
}

Region TPYEllipticRgn::CreateRegion(const TCustomScaler &scaler, float inflate) const
{
    int c[4];
    DeviceCorners(scaler, inflate, c);
    return Region::ellipse(c[0], c[1], c[2], c[3]);
}
