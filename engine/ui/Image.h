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
    // Sliced drawing: the corners (border wide, in sprite pixels) keep their size and the
    // edges and middle stretch. Zero takes the sprite's own border; a sprite with none stretches.
    Vec4 border{0};            // = 0      // left, bottom, right, top in sprite pixels
    float pixelsPerUnit = 0;   // = 0      // sprite pixels per canvas unit; 0: the sprite's own

    // The part of rect that shows at fillAmount (clamped to 0..1).
    Rect FilledRect(const Rect& rect) const;

    static void Register(class TypeRegistry& types);
};

} // namespace rc
