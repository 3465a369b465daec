#pragma once
#include <cmath>

namespace rc {

// A heading in degrees brought into [-180, 180); anything not finite becomes 0.
inline float WrapHeading(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    float a = std::fmod(degrees + 180.f, 360.f);
    if (a < 0) a += 360.f;
    return a - 180.f;
}

} // namespace rc
