/*
 * Cuts draw ranges into runs of quads that read the same mip level. Split walks each range six
 * vertices at a time, gets a level from LevelOf by the quad's texels per pixel, and either
 * lengthens the last output range or starts a new one. The vertices are only read, and the quads
 * keep their order.
 */
#include "engine/render/UiPictureLevels.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"

namespace rc {

namespace {

// A quad with no area (a space), or one that reads a single point of its texture (a solid
// block), looks the same from any level.
bool AnyLevelWillDo(std::span<const TextVertex> quad) {
    if (quad.size() < 3) return true;
    const Vec2 e1 = quad[1].position - quad[0].position, e2 = quad[2].position - quad[0].position;
    // The cross product is twice the triangle's area; ruling out zero here lets LevelOf divide by
    // it.
    if (std::abs(e1.x * e2.y - e1.y * e2.x) < 1e-6f) return true;
    return quad[1].uv == quad[0].uv && quad[2].uv == quad[0].uv;
}

} // namespace

int UiPictureLevels::LastLevel(int width, int height) {
    int level = 0;
    // Halves the longer side, rounding down: 100 x 30 goes 50, 25, 12, 6, 3, 1, so the last level
    // is 6.
    for (int size = std::max(width, height); size > 1; size /= 2) ++level;
    return level;
}

int UiPictureLevels::LevelOf(std::span<const TextVertex> quad, int width, int height, int lastLevel, float bias) {
    if (lastLevel <= 0 || AnyLevelWillDo(quad)) return 0;
    // The quad's texels per pixel from its first triangle: the map from window pixels to
    // texels, inverted from its two edges.
    const Vec2 scale(static_cast<float>(width), static_cast<float>(height));
    const Vec2 e1 = quad[1].position - quad[0].position, e2 = quad[2].position - quad[0].position;
    const Vec2 t1 = (quad[1].uv - quad[0].uv) * scale, t2 = (quad[2].uv - quad[0].uv) * scale;
    const float area = e1.x * e2.y - e1.y * e2.x;  // not 0: AnyLevelWillDo
    const Vec2 perX = (t1 * e2.y - t2 * e1.y) / area;  // texels per pixel along the window's x
    const Vec2 perY = (t2 * e1.x - t1 * e2.x) / area;
    // The more strongly shrunk direction decides, so a picture squeezed one way reads a smaller
    // level.
    const float rho = std::max(std::hypot(perX.x, perX.y), std::hypot(perY.x, perY.y));
    if (!(rho > 0)) return 0;
    const float lod = std::log2(rho) + bias;
    if (lod <= 0.5f) return 0;
    // Rounds to the nearest level, an exact half going down: 256 texels across 64 pixels give rho
    // 4, lod 2 and level 2, or level 1 with a bias of -1; a lod of 1.5 gives 1.
    return std::min(static_cast<int>(std::ceil(lod + 0.5f)) - 1, lastLevel);
}

void UiPictureLevels::Split(std::span<const TextVertex> vertices, std::span<const UiDrawRange> ranges, const FontAtlas& defaultFont,
                            std::vector<UiDrawRange>& out) {
    // ranges must not view out, which is emptied before they are read.
    out.clear();
    constexpr size_t kQuad = 6;
    for (const UiDrawRange& range : ranges) {
        // An empty range, or one reaching past the vertices, is passed on unchanged.
        if (range.count == 0 || range.first + range.count > vertices.size()) {
            out.push_back(range);
            continue;
        }
        const FontAtlas& font = range.font && range.font->loaded() ? *range.font : defaultFont;
        const int width = range.sprite ? range.sprite->width : font.width();
        const int height = range.sprite ? range.sprite->height : font.height();
        const int last = range.sprite ? LastLevel(width, height) : FontAtlas::kMipLevels;
        const float bias = range.sprite ? 0.f : -1.f;
        for (size_t first = range.first; first < range.first + range.count; first += kQuad) {
            const size_t count = std::min(kQuad, range.first + range.count - first);
            const std::span<const TextVertex> quad = vertices.subspan(first, count);
            const UiDrawRange& back = out.empty() ? range : out.back();
            // Only quads that follow on directly can join, since a range is one unbroken stretch
            // of vertices.
            const bool sameRun = !out.empty() && back.sprite == range.sprite && back.font == range.font && back.first + back.count == first;
            // A space or solid block takes the level of the run before it, so it does not split a
            // line of text into extra ranges.
            const int level = sameRun && AnyLevelWillDo(quad) ? back.level : LevelOf(quad, width, height, last, bias);
            if (sameRun && back.level == level) {
                out.back().count += count;
                continue;
            }
            UiDrawRange part = range;
            part.first = first;
            part.count = count;
            part.level = level;
            out.push_back(part);
        }
    }
}

} // namespace rc
