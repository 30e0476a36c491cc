#pragma once

#include "core/NotingBox.h"

// A centre-based box in millimetres that notes when it moved.
class TPYPos : public TNotingBox<float>
{
public:
    float Left() const { return X() - Width() / 2; }
    float Right() const { return X() + Width() / 2; }
    float Top() const { return Y() - Height() / 2; }
    float Bottom() const { return Y() + Height() / 2; }
};
