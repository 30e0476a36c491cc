#pragma once

#include "core/NotingBox.h"

// A figure's frame in device pixels, kept as a cache key: Changed tells that
// the frame (or its angle) moved since the owner last cleared it.
class TPixPos : public TNotingBox<int>
{
public:
    void SetAngle(float degrees) { Store(m_angle, degrees); }
    float Angle() const { return m_angle; }

private:
    float m_angle = 0.0f;
};
