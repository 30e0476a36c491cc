#pragma once

#include <QImage>

#include <array>

// The pictures of the bold, italic and underline buttons: 16 x 16 logical
// pixels each, drawn at twice that resolution for high-density screens.
std::array<QImage, 3> paintStyleGlyphs();
