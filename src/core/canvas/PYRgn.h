#pragma once

#include "platform/Region.h"

#include <QString>

#include <cstdint>
#include <memory>

class TCustomScaler;

// The outline of one label of a stock, in millimetres on the sheet, with what
// it is used for: a clip region for figures, a zoom target of the design
// window, or both.
class TPYRgn
{
public:
    enum Kind : std::uint8_t { RectKind = 1, EllipseKind = 2 };
    enum Flag : std::uint8_t { ClipFlag = 0x01, ZoomFlag = 0x02 };

    virtual ~TPYRgn() = default;

    // The outline grown by inflate mm on every side as a device region; the
    // right and bottom device edges are included.
    virtual Region CreateRegion(const TCustomScaler &scaler, float inflate) const = 0;
    Region CreateRegion(const TCustomScaler &scaler) const { return CreateRegion(scaler, Inflate); }
    virtual std::unique_ptr<TPYRgn> Clone() const = 0;

    bool IsClip() const { return Flags & ClipFlag; }
    bool IsZoomTarget() const { return Flags & ZoomFlag; }

    QString Name;
    float Left = 0.0f;
    float Right = 0.0f;
    float Bottom = 0.0f;
    float Top = 0.0f;
    std::uint8_t Kind = RectKind;
    std::uint8_t Flags = 0;
    float Inflate = 0.0f;

protected:
    // Device corners of the grown outline: (left, top) and (right, bottom),
    // the latter one past the last pixel.
    void DeviceCorners(const TCustomScaler &scaler, float inflate, int corners[4]) const;
};

class TPYRectRgn : public TPYRgn
{
public:
    TPYRectRgn() { Kind = RectKind; }
    Region CreateRegion(const TCustomScaler &scaler, float inflate) const override;
    using TPYRgn::CreateRegion;
    std::unique_ptr<TPYRgn> Clone() const override { return std::make_unique<TPYRectRgn>(*this); }
};

class TPYEllipticRgn : public TPYRgn
{
public:
    TPYEllipticRgn() { Kind = EllipseKind; }
    Region CreateRegion(const TCustomScaler &scaler, float inflate) const override;
    using TPYRgn::CreateRegion;
    std::unique_ptr<TPYRgn> Clone() const override { return std::make_unique<TPYEllipticRgn>(*this); }
};
