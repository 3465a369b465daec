#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/input/Touch.h"
#include "engine/ui/Rect.h"

namespace rc {

class Canvas;
class Engine;
class TypeRegistry;

// One laid-out element of the frame, in draw order.
struct UiElement {
    Ref<GameObject> object;
    const GameObject* identity = nullptr;  // for lookups only, never read through
    Rect rect;                             // screen pixels, origin bottom left, y up
    int parent = -1;                       // index in the same list; -1 for a canvas
    bool raycastTarget = false;            // a raycast Image or Text, or a control
    bool control = false;                  // has a Button, Toggle, Slider or DragHandler
    Vec2 unit{1};                          // screen pixels per unit of its transform's local position
    // How it is drawn: where (rect, unless a held control or a transition scales its look),
    // at how many screen pixels per reference pixel (text sizes, slice borders), and the tint
    // that multiplies its colours (pressed and disabled controls, fading panels).
    Rect drawRect;
    Vec2 drawScale{1};
    Color tint{1, 1, 1, 1};
    // Under a RectMask: touches meet it only inside clip and it is drawn only inside drawClip
    // (screen pixels, the masks' laid-out and drawn rectangles). Either may be empty: then
    // nothing of it shows or takes touches.
    bool clipped = false;
    Rect clip;
    Rect drawClip;
};

// Lays out every active canvas once per frame and routes touches to the controls.
//
// The layout pass runs in Render, after LateUpdate, so what a frame changed is what it draws;
// the next frame's touches are tested against that same layout: what the player saw. (It also
// runs in BeginFrame when a canvas was added or the screen size changed since the last pass.)
// An object without a RectTransform fills its parent's rectangle (a plain container; a control
// or raycast Image on it covers all of that). Inactive objects are skipped with their whole subtree, so a hidden panel costs one flag test.
// Draw order: canvases by sortingOrder, then each tree depth first, parents before children,
// siblings in order; hit testing takes the last raycast target under the pixel (inside the
// masks above it, RectMask).
//
// Touches come from the Input service in BeginFrame, which must run after Input's own
// BeginFrame: install Input first. A finger that goes down on a raycast target belongs to the
// UI until it lifts: PointerOverUi(fingerId) is true for it (including the frame it ends), and
// gameplay code that reads touches skips such fingers, so pressing a button does not also
// steer. A finger down on a control is captured by it: a Button clicks when the finger lifts
// over it, a Toggle flips, a Slider follows the finger, a DragHandler gets its drag calls. A
// finger that goes down on a Button and then moves further than kDragSlop of the screen width
// is handed to the nearest DragHandler above the button, which starts its drag where the finger
// went down; the button then does not click.
class UiSystem : public EngineSystem {
public:
    // The layout pass (normally called by the frame hooks; tests and tools may call it).
    void Layout(Engine& engine);

    std::span<const UiElement> elements() const { return elements_; }
    // What this frame draws, for a renderer: runs the pass unless the render phase of this frame
    // already did, so whichever of the renderer and the UI's own Render hook comes first lays
    // out and the other reuses it.
    std::span<const UiElement> FrameLayout(Engine& engine);
    // The topmost raycast target under the pixel, or none.
    GameObject* HitTest(Vec2 pixel) const;
    // The element's screen rectangle from the last pass; none when it was not laid out
    // (inactive, not under an active canvas, made since).
    std::optional<Rect> ScreenRect(const GameObject& go) const;
    Vec2 screenSize() const { return screen_; }
    // The transform local position that would put the element's pivot on a screen pixel, by
    // the last pass: where to tween a UI coin to fly it to a counter. None when not laid out.
    std::optional<Vec3> LocalPositionAt(const GameObject& go, Vec2 screenPixel) const;

    // Clicks a Button (or flips a Toggle) as a finger would; false when the object has neither,
    // or is inactive or not interactable.
    bool Press(GameObject& go);
    // Sets a Slider's value as a drag would (notifying); false as for Press.
    bool Slide(GameObject& go, float value);

    // True while the finger that went down on a raycast target is held, and in the frame it ends.
    bool PointerOverUi(int fingerId) const;

    void BeginFrame(Engine& engine) override;
    void Render(Engine& engine) override;

    // Called by Canvas.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    struct Map;  // reference pixels of one subtree -> screen pixels
    struct Look;  // what an element passes down of how it is drawn
    struct PointerState {
        int fingerId = -1;
        bool overUi = false;
        bool ended = false;
        Ref<GameObject> control;
        Vec2 pressedAt{0};  // where the finger went down
        bool over = true;   // the finger is over its control (drawn pressed)
    };
    // Screen pixels a finger on a button must move before a drag handler above the button
    // takes it over (as a row of tiles on a swiped page would): a fraction of the screen width.
    static constexpr float kDragSlop = 0.025f;

    void Visit(GameObject& go, const Rect& parentRect, const Map& map, const Look& look, int parent, bool isCanvas);
    bool Held(const GameObject& control) const;  // a finger that went down on it is over it
    static bool Blocked(const GameObject& go);   // under a group that takes no touches
    int HitIndex(Vec2 pixel) const;
    GameObject* ControlAt(int index) const;  // the nearest control at or above the element
    void Dispatch(const Touch& touch);
    void PointerDown(const Touch& touch);
    void PointerHeld(PointerState& state, const Touch& touch);
    bool HandOverToDrag(PointerState& state, const Touch& touch);
    void PointerUp(PointerState& state, const Touch& touch);
    void SlideTo(GameObject& slider, Vec2 pixel);
    PointerState* FindPointer(int fingerId);
    static Vec2 ScreenFrom(Engine& engine);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> roots_;  // scratch of the pass
    std::vector<UiElement> elements_;
    std::vector<PointerState> pointers_;
    Vec2 screen_{1080, 1920};
    bool stale_ = true;  // a canvas was added since the last pass
    int64_t drawnFrame_ = -1;
};

// Adds the UiSystem service (after InstallInput) and picks up canvases already built.
void InstallUi(Engine& engine);
// Canvas, RectTransform, Image, Text, Button, Toggle, Slider, DragHandler, RectMask and the rest.
void RegisterUiTypes(TypeRegistry& types);

} // namespace rc
