#pragma once
#include <string>

#include "engine/core/MathTypes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace rc {

// A filled rectangle, optionally showing a sprite, tinted by colour.
class Image : public Graphic {
public:
    std::string sprite;        // = ""     // sprite resource path; empty: a plain rectangle
    Color color{1, 1, 1, 1};   // = white
    float fillAmount = 1;      // = 1      // 0..1: how much shows, filled from the left

    // The part of rect that shows at fillAmount (clamped to 0..1).
    Rect FilledRect(const Rect& rect) const;

    static void Register(class TypeRegistry& types);
};

} // namespace rc
