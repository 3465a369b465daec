#pragma once
#include <cstdint>

#include "engine/core/MathTypes.h"

namespace rc {

// A seedable random source (xoshiro128**), the same sequence on every platform for a seed.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // Integer in [min, max): the maximum is excluded; returns min when max <= min.
    int Range(int min, int max);
    // Float in [min, max]: both ends included.
    float Range(float min, float max);
    float value();  // [0, 1] inclusive
    Vec3 insideUnitSphere();
    Vec3 onUnitSphere();
    uint32_t NextU32();

private:
    uint32_t s_[4];
};

} // namespace rc
