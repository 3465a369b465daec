#pragma once
#include <cstdint>

#include "engine/core/MathTypes.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiComponent.h"

namespace rc {

// Where a UI element sits in its parent's rectangle, in reference pixels.
//
// The anchors are fractions of the parent's rectangle; the element's lower-left corner is
// offsetMin from the anchorMin point and its upper-right corner offsetMax from the anchorMax
// point. With both anchors at one point the offsets alone give the size (sizeDelta); with
// anchors spread the element stretches with its parent. The pivot is the point (as a fraction
// of the element) that anchoredPosition places and that the transform's local scale scales
// about. The transform's local position (x, y, reference pixels) displaces the element and its
// children on top of all that, so tweens move and scale UI elements through the transform
// (MoveLocal, ScaleTo); its rotation and z play no part in UI layout.
class RectTransform : public UiComponent {
public:
    UiRole uiRole() const override { return UiRole::Rect; }
    Vec2 anchorMin{0.5f, 0.5f};  // = centre
    Vec2 anchorMax{0.5f, 0.5f};  // = centre
    Vec2 offsetMin{-50, -50};    // = -50,-50  // reference pixels from the anchorMin point
    Vec2 offsetMax{50, 50};      // = 50,50    // reference pixels from the anchorMax point
    Vec2 pivot{0.5f, 0.5f};      // = centre

    // The size beyond what the anchors span: the size itself when the anchors coincide.
    Vec2 sizeDelta() const { return offsetMax - offsetMin; }
    void SetSizeDelta(Vec2 size);  // keeps the pivot where it is
    // The pivot's place relative to the anchors' reference point (the anchors' span at the pivot).
    Vec2 anchoredPosition() const { return offsetMin + sizeDelta() * pivot; }
    void SetAnchoredPosition(Vec2 position);  // moves, keeping the size

    // The element's rectangle inside a parent rectangle (same units as the parent's).
    Rect RectIn(const Rect& parent) const;

    static void Register(class TypeRegistry& types);
};

} // namespace rc
