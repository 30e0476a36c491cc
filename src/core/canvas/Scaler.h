#pragma once

#include "core/canvas/CustomScaler.h"

// The concrete scaler without a drawing surface.
class TScaler : public TCustomScaler
{
};
