#include "engine/render/SoftDot.h"

#include <algorithm>
#include <cmath>

namespace rc {

Sprite SoftDot(int size) {
    Sprite dot;
    dot.width = dot.height = std::max(size, 2);
    dot.rgba.resize(static_cast<size_t>(dot.width) * dot.height * 4);
    const float half = 0.5f * static_cast<float>(dot.width);
    for (int y = 0; y < dot.height; ++y)
        for (int x = 0; x < dot.width; ++x) {
            // The distance from the middle, 1 at the rim, measured at the texel's centre.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half, dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // A solid core, then a smooth fall to zero before the rim, so the quad's edge never shows.
            const float t = std::clamp((r - 0.35f) / 0.6f, 0.f, 1.f);
            const float alpha = 1 - t * t * (3 - 2 * t);
            const auto value = static_cast<uint8_t>(std::lround(alpha * 255));
            uint8_t* texel = &dot.rgba[(static_cast<size_t>(y) * dot.width + x) * 4];
            texel[0] = texel[1] = texel[2] = texel[3] = value;
        }
    dot.visible = Sprite::VisibleRect(dot.width, dot.height, dot.rgba);
    return dot;
}

} // namespace rc
