#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace rc {

// A picture's smaller levels, made on the CPU. A software rasteriser makes mipmaps by drawing
// each level, which stalls the frame that uploads a picture; halving here costs a fraction.
class MipChain {
public:
    // The next level of a width x height picture of `channels` bytes a texel (RGBA: 4, a font's
    // coverage: 1): each texel the mean of the 2x2 block above it (at an odd edge the last
    // column or row is used twice). Sizes at least 1.
    static std::vector<uint8_t> Halve(std::span<const uint8_t> texels, int width, int height, int& halfWidth, int& halfHeight, int channels = 4);
};

} // namespace rc
