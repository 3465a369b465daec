/*
 * Shrinks a picture to half its size with a 2x2 box filter, channel by channel, into a new buffer.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace rc {

std::vector<uint8_t> MipChain::Halve(std::span<const uint8_t> texels, int width, int height, int& halfWidth, int& halfHeight, int channels) {
    halfWidth = std::max(1, width / 2);
    halfHeight = std::max(1, height / 2);
    const auto n = static_cast<size_t>(std::max(channels, 1));
    std::vector<uint8_t> out(static_cast<size_t>(halfWidth) * halfHeight * n);
    // Too few texels for the stated size give a zeroed picture of the halved size, not a read past
    // the span.
    if (texels.size() < static_cast<size_t>(width) * height * n || width <= 0 || height <= 0) return out;
    auto at = [&](int x, int y, size_t c) {
        // The clamp serves a side of 1 texel, where 2 * x + 1 is 1 and texel 0 is read again.
        return static_cast<int>(texels[(static_cast<size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)) * n + c]);
    };
    for (int y = 0; y < halfHeight; ++y)
        for (int x = 0; x < halfWidth; ++x)
            for (size_t c = 0; c < n; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest: a sum of 7 gives 9 / 4 = 2, not 1.
                out[(static_cast<size_t>(y) * halfWidth + x) * n + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return out;
}

} // namespace rc
