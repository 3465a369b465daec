#pragma once
#include <array>
#include <cstddef>

#include "engine/core/MathTypes.h"

namespace rc {

// One part of a sliced picture: a rectangle in window pixels (top left origin) and the part of
// the sprite it shows (uv from the top left).
struct SliceQuad {
    Vec2 p0{0}, p1{0};
    Vec2 uv0{0}, uv1{0};
};

// Sliced drawing: the four corners keep their drawn size, the edges stretch along one axis and
// the middle along both, so rounded frames stay round at any size.
class NineSlice {
public:
    // box: left, top, width, height in window pixels. border and uvBorder: left, bottom, right,
    // top, the first in window pixels, the second as fractions of the sprite. Where a box is
    // smaller than its two borders, both shrink in proportion (never a negative size). Fills
    // the front of out with the parts that have an area and returns how many.
    static size_t Split(Vec4 box, Vec4 border, Vec4 uvBorder, std::array<SliceQuad, 9>& out);
};

} // namespace rc
