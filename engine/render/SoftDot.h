#pragma once
#include "engine/render/Sprite.h"

namespace rc {

// A white dot of size x size texels, opaque at its middle and fading to nothing at its rim,
// premultiplied: what particles are drawn with, so sparks, trails and fireworks read as round
// glows instead of squares.
Sprite SoftDot(int size);

} // namespace rc
