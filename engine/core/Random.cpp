/*
 * Generates a repeatable random sequence and shapes it into integers, floats and points. Each draw
 * ends in NextU32, which advances the shared state s_, so the number of earlier draws decides what
 * a later call returns.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace rc {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
} // namespace

// Two mixer steps fill the 128 bits of state. They cannot both give 0, which matters because an
// all-zero state would yield 0 forever.
void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextU32() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, as the full int range spans 4294967295 and would overflow int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    // For a span of 6, 2^32 leaves a remainder of 4, so limit is 4294967292 and the top four
    // values are drawn again.
    uint64_t r;
    do r = NextU32();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::value() {
    // A float holds 24-bit integers exactly; dividing by the largest of them makes 1 reachable.
    constexpr uint32_t kMax = (1u << 24) - 1;
    return static_cast<float>(NextU32() >> 8) / static_cast<float>(kMax);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 p = insideUnitSphere();
        float len = glm::length(p);
        // Points almost at the centre are redrawn, since dividing by a length near 0 loses the
        // direction.
        if (len > 1e-4f) return p / len;
    }
}

} // namespace rc
