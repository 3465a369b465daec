/*
 * Converts between anchors with offsets and the size, position and final rectangle they describe.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

namespace rc {

void RectTransform::SetSizeDelta(Vec2 size) {
    // Read before the offsets change, since it is derived from them. With a centred pivot at 0, a
    // width of 200 gives offsets -100 and 100.
    Vec2 p = anchoredPosition();
    offsetMin = p - size * pivot;
    offsetMax = p + size * (Vec2(1) - pivot);
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    Vec2 move = position - anchoredPosition();
    offsetMin += move;
    offsetMax += move;
}

Rect RectTransform::RectIn(const Rect& parent) const {
    // In a parent 1080 wide starting at 0, anchors 0 and 1 with offsets 20 and -20 span 20 to
    // 1060.
    Vec2 lo = parent.min() + parent.size() * anchorMin + offsetMin;
    Vec2 hi = parent.min() + parent.size() * anchorMax + offsetMax;
    // An inverted rectangle (offsets past each other) is empty, not negative.
    return {lo.x, lo.y, std::max(0.f, hi.x - lo.x), std::max(0.f, hi.y - lo.y)};
}

void RectTransform::Register(TypeRegistry& types) {
    types.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("offsetMin", &RectTransform::offsetMin)
        .Field("offsetMax", &RectTransform::offsetMax)
        .Field("pivot", &RectTransform::pivot);
}

} // namespace rc
