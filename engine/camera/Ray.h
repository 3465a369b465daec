#pragma once
#include "engine/core/MathTypes.h"

namespace rc {

// A half-line in world space; direction is unit length.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace rc
