#pragma once

// The most stops a gradient may have: more than the editor's stop bar can
// show apart. The bar adds no more, and a file asking for more is damaged.
constexpr int MaxGradientStops = 1024;
