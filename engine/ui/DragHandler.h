#pragma once
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

namespace rc {

// Takes a finger that goes down over its rectangle and follows it until it lifts, wherever it
// goes. Sends the operations "OnBeginDrag" (the frame it goes down), "OnDrag" (each frame it
// moves) and "OnEndDrag" (the frame it lifts or is canceled) to the behaviours of its own
// object, then runs the matching bindings. Inside those, dragDelta() is the finger's movement
// of this frame in screen pixels.
class DragHandler : public Selectable {
public:
    std::vector<UiAction> onBeginDrag;  // = none
    std::vector<UiAction> onDrag;       // = none
    std::vector<UiAction> onEndDrag;    // = none
    bool showsState() const override { return false; }  // a page to swipe does not dim or shrink

    Vec2 dragDelta() const { return delta_; }
    Vec2 pointerPosition() const { return position_; }
    bool dragging() const { return fingerId_ >= 0; }
    int fingerId() const { return fingerId_; }  // -1: not dragged

    // Called by the UI system's pointer dispatch.
    void BeginDrag(int fingerId, Vec2 position);
    void Drag(Vec2 position, Vec2 delta);
    void EndDrag(Vec2 position, Vec2 delta);

    static void Register(class TypeRegistry& types);

private:
    Vec2 delta_{0};
    Vec2 position_{0};
    int fingerId_ = -1;
};

} // namespace rc
