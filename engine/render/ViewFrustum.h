#pragma once
#include <array>

#include "engine/core/MathTypes.h"

namespace rc {

// The six planes of what a camera sees, in world space, to leave out objects wholly outside
// it: every object drawn costs its vertices, and a software rasteriser pays for each one.
class ViewFrustum {
public:
    // viewProjection: clip space from world space, depth -1..1 (OpenGL).
    static ViewFrustum FromViewProjection(const Mat4& viewProjection);

    // False only when the sphere lies wholly outside one of the planes.
    bool Touches(Vec3 center, float radius) const;

private:
    std::array<Vec4, 6> planes_{};  // xyz: unit normal pointing in, w: offset
};

} // namespace rc
