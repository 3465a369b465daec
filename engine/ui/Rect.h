#pragma once
#include "engine/core/MathTypes.h"

namespace rc {

// An axis-aligned rectangle: screen pixels from the bottom left, y up.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Half-open, so a point on the edge two neighbours share belongs to one of them.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // The part both cover; none (zero size at this rectangle's corner) when they do not meet.
    Rect Intersection(const Rect& o) const {
        Vec2 lo = glm::max(min(), o.min()), hi = glm::min(max(), o.max());
        if (hi.x <= lo.x || hi.y <= lo.y) return {x, y, 0, 0};
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    bool empty() const { return width <= 0 || height <= 0; }
    static Rect FromMinMax(Vec2 a, Vec2 b) {
        Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    bool operator==(const Rect&) const = default;
};

} // namespace rc
