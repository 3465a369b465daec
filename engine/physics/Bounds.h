/*
 * Stores a box as two corners and derives the rest; points on a face count as contained, and min
 * must not exceed max.
 */
#pragma once
#include "engine/core/MathTypes.h"

namespace rc {

// An axis-aligned box in world space.
struct Bounds {
    Vec3 min{0};
    Vec3 max{0};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool Contains(Vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

} // namespace rc
