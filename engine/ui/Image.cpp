/*
 * Computes the visible part of a partly filled image and registers the fields with their ranges.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"

namespace rc {

Rect Image::FilledRect(const Rect& rect) const {
    Rect r = rect;
    // Only the width shrinks, so the left edge stays put: 200 wide at 0.25 shows 50, and a
    // fillAmount of 1.5 shows 200.
    r.width *= std::clamp(fillAmount, 0.f, 1.f);
    return r;
}

void Image::Register(TypeRegistry& types) {
    types.Add<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount, FieldRange::Between(0, 1))
        .Field("border", &Image::border, FieldRange::AtLeast(0))
        .Field("pixelsPerUnit", &Image::pixelsPerUnit, FieldRange::AtLeast(0))
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("enabled", &Image::enabled);
}

} // namespace rc
