#pragma once
#include "engine/ui/RectTransform.h"

namespace game {

// Moves one edge of a UI rectangle, leaving the other three where they are. Offsets are the
// corners' distances from their anchors in the parent's units; right and top are given as
// inward distances, so they are stored negated.
struct KorvelRectMovements {
    static void SetLeft(rc::RectTransform& rt, float left) { rt.offsetMin.x = left; }
    static void SetRight(rc::RectTransform& rt, float right) { rt.offsetMax.x = -right; }
    static void SetTop(rc::RectTransform& rt, float top) { rt.offsetMax.y = -top; }
    static void SetBottom(rc::RectTransform& rt, float bottom) { rt.offsetMin.y = bottom; }
};

} // namespace game
