/*
 * Lays the canvases out into a flat list of elements, and turns touches into clicks, slides and
 * drags by testing them against that list. Layout starts from the root canvases, and Visit appends
 * a parent before its children, so a later element counts as lying on top. BeginFrame passes each
 * touch through Dispatch to the pointer methods, while FrameLayout rebuilds the list once per
 * frame. Touches therefore meet the previous layout unless a new canvas or screen size forces a
 * fresh one. The pointer list remembers which control a finger holds, and Visit reads it through
 * Held to tint and shrink that control.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/PanelSwitch.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/PanelTransition.h"

namespace rc {

// screen = origin + scale * p, per axis. Local scales multiply in about each pivot.
struct UiSystem::Map {
    Vec2 origin{0};
    Vec2 scale{1};
    Rect Apply(const Rect& r) const { return Rect::FromMinMax(origin + scale * r.min(), origin + scale * r.max()); }
    // Keeps the pivot at the same screen point. With origin 0, scale 2, pivot 100 and k 0.5, the
    // new origin is 100 and the new scale 1, so the pivot maps to 200 both before and after.
    Map ScaledAbout(Vec2 pivot, Vec2 k) const { return {origin + scale * pivot * (Vec2(1) - k), scale * k}; }
};

// The drawing state a parent hands down. Visit copies it for each object, so changes reach that
// object's subtree but not its siblings. The draw map is kept apart from the layout map because
// pressed and group scales affect only what is drawn.
struct UiSystem::Look {
    Map draw;
    Color tint{1, 1, 1, 1};
    bool blocked = false;  // under a group that takes no touches
    bool clipped = false;  // under a mask: clip and drawClip hold
    Rect clip{};
    Rect drawClip{};
};

Vec2 UiSystem::ScreenFrom(Engine& engine) {
    // Without an Input service, or before it has a usable size, the fallback below keeps the
    // layout from dividing up an empty screen.
    if (const Input* in = engine.Service<Input>(); in && in->screenSize.x > 0 && in->screenSize.y > 0) return in->screenSize;
    return {1080, 1920};
}

void UiSystem::AddCanvas(Canvas& canvas) {
    canvases_.emplace_back(&canvas);
    // Makes the next BeginFrame lay out before it tests touches, so the new canvas can be hit at
    // once.
    stale_ = true;
}

void UiSystem::RemoveCanvas(Canvas&) {
    // Drops the references that no longer resolve instead of searching for the argument.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
}

namespace {
// Stable, in place: std::stable_sort takes a scratch buffer from the heap on every pass, and a
// frame has only a handful of canvases.
void SortBySortingOrder(std::vector<Canvas*>& canvases) {
    for (size_t i = 1; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        size_t j = i;
        // The strict comparison leaves canvases of equal order as they were added: orders 1, 0, 1
        // become 0, 1, 1 with the two ones unswapped.
        for (; j > 0 && canvases[j - 1]->sortingOrder > c->sortingOrder; --j) canvases[j] = canvases[j - 1];
        canvases[j] = c;
    }
}
} // namespace

void UiSystem::Layout(Engine& engine) {
    screen_ = ScreenFrom(engine);
    stale_ = false;
    elements_.clear();
    roots_.clear();
    // Has to come before the loop, which uses each reference without a null test.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        if (!c->gameObject().activeInHierarchy()) continue;
        // A canvas inside another is laid out as an element of the outer one.
        Transform* up = c->transform().parent();
        while (up && !up->gameObject().GetComponent<Canvas>()) up = up->parent();
        if (!up) roots_.push_back(c);
    }
    SortBySortingOrder(roots_);
    for (Canvas* c : roots_) {
        float s = c->ScaleFor(screen_);
        // The screen in canvas units: with s = 2, a 1080 by 1920 screen gives a reference of 540
        // by 960, and the map multiplies it back to pixels.
        Rect reference{0, 0, screen_.x / s, screen_.y / s};
        Visit(c->gameObject(), reference, Map{Vec2(0), Vec2(s)}, Look{Map{Vec2(0), Vec2(s)}}, -1, true);
    }
}

// Appends one element for the object, then recurses into its active children. Children receive the
// layout rectangle in canvas units and the map that turns it into pixels.
void UiSystem::Visit(GameObject& go, const Rect& parentRect, const Map& parentMap, const Look& parentLook, int parent, bool isCanvas) {
    // One walk over the components finds everything the pass needs of this object.
    const RectTransform* rt = nullptr;
    const Selectable* shown = nullptr;  // a control whose state its look shows
    const UiGroup* group = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    bool raycast = false, control = false, mask = false;
    for (const auto& c : go.components()) {
        auto* u = dynamic_cast<UiComponent*>(c.get());
        if (!u || !u->alive()) continue;
        switch (u->uiRole()) {
            case UiRole::Rect: rt = static_cast<const RectTransform*>(u); break;
            case UiRole::Graphic: {
                const auto* g = static_cast<const Graphic*>(u);
                raycast = raycast || (g->enabled && g->raycastTarget);
                break;
            }
            case UiRole::Control:
            case UiRole::Toggle:
            case UiRole::Slider: {
                control = true;
                const auto* sel = static_cast<const Selectable*>(u);
                // The first control that shows a state decides the look, so a DragHandler that
                // shows none does not hide a button on the same object.
                if (!shown && sel->showsState()) shown = sel;
                if (u->uiRole() == UiRole::Toggle) toggle = static_cast<Toggle*>(u);
                if (u->uiRole() == UiRole::Slider) slider = static_cast<Slider*>(u);
                break;
            }
            case UiRole::Group: group = static_cast<const UiGroup*>(u); break;
            case UiRole::Mask: mask = true; break;
        }
    }
    Rect local = parentRect;
    Map map = parentMap;
    Look look = parentLook;
    // A root canvas keeps the whole reference rectangle; its own position and scale do not enter
    // the layout.
    if (!isCanvas) {
        // An object without a RectTransform takes over its parent's rectangle, and its pivot below
        // is the centre.
        if (rt) local = rt->RectIn(parentRect);
        const Transform& t = go.transform();
        Vec3 shift = t.localPosition(), k = t.localScale();
        local.x += shift.x;
        local.y += shift.y;
        const Vec2 pivot = local.min() + local.size() * (rt ? rt->pivot : Vec2(0.5f));
        if (k.x != 1 || k.y != 1) map = parentMap.ScaledAbout(pivot, Vec2(k.x, k.y));
        // The look scales on top of the layout: a held button, an opening panel.
        float drawn = 1;
        if (group) drawn *= group->scale;
        if (shown && !shown->interactable) {
            look.tint *= shown->disabledColor;
        } else if (shown && Held(go)) {
            look.tint *= shown->pressedColor;
            drawn *= shown->pressedScale;
        }
        // Starts from the parent's draw map and applies the object's own scale and the drawn scale
        // together. A held button 200 pixels wide with pressedScale 0.95 is drawn 190 wide, while
        // its touch rectangle stays at 200.
        if (k.x != 1 || k.y != 1 || drawn != 1) look.draw = parentLook.draw.ScaledAbout(pivot, Vec2(k.x, k.y) * drawn);
    }
    if (group) {
        // Nested groups multiply: 0.5 inside 0.5 leaves 0.25 of the opacity.
        look.tint.w *= group->alpha;
        // Once set, this stays set for the whole subtree; an interactable group further down
        // cannot lift it.
        look.blocked = look.blocked || !group->interactable;
    }
    // The element is still appended, so it can be drawn and its children have a parent index, but
    // touches pass through to whatever lies beneath.
    if (look.blocked) raycast = control = false;
    const Rect screenRect = map.Apply(local), drawRect = look.draw.Apply(local);
    if (mask) {
        // A mask inside another can only narrow the area. As this happens before the element is
        // appended, the mask's own element is clipped too.
        look.clip = look.clipped ? look.clip.Intersection(screenRect) : screenRect;
        look.drawClip = look.clipped ? look.drawClip.Intersection(drawRect) : drawRect;
        look.clipped = true;
    }
    // An index rather than a reference, because the recursion below grows the list and may move
    // its elements.
    int index = static_cast<int>(elements_.size());
    // The parent's scale is stored as the element's unit, since localPosition is measured in the
    // parent's space; LocalPositionAt divides by it. A control takes touches even when no graphic
    // on it does.
    elements_.push_back({Ref<GameObject>(&go), &go, screenRect, parent, raycast || control, control, parentMap.scale,
                         drawRect, look.draw.scale, look.tint, look.clipped, look.clip, look.drawClip});
    // Before the children: the graphic and the fill are usually among them.
    if (toggle) toggle->SyncGraphic();
    if (slider) slider->UpdateVisuals();
    // By index: a graphic switched on above runs its OnEnable, which may add objects.
    const Transform& t = go.transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        GameObject& cg = t.GetChild(i)->gameObject();
        if (cg.alive() && cg.activeSelf()) Visit(cg, local, map, look, index, false);
    }
}

bool UiSystem::Held(const GameObject& control) const {
    // A finger that has slid off keeps its control but no longer counts as holding it, so the
    // pressed look goes away until it returns.
    for (const PointerState& p : pointers_)
        if (!p.ended && p.over && p.control.get() == &control) return true;
    return false;
}

// Walks the live hierarchy rather than the element list, so Press and Slide see a group's current
// setting without waiting for a layout.
bool UiSystem::Blocked(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (const auto* g = t->gameObject().GetComponent<UiGroup>(); g && !g->interactable) return true;
    return false;
}

int UiSystem::HitIndex(Vec2 pixel) const {
    // From the back, because the elements appended last lie on top.
    for (int i = static_cast<int>(elements_.size()) - 1; i >= 0; --i) {
        const UiElement& e = elements_[static_cast<size_t>(i)];
        if (!e.raycastTarget || !e.rect.Contains(pixel) || (e.clipped && !e.clip.Contains(pixel))) continue;
        // The layout is the last frame's: skip what was hidden or destroyed since.
        if (const GameObject* go = e.object.get(); go && go->activeInHierarchy()) return i;
    }
    return -1;
}

GameObject* UiSystem::HitTest(Vec2 pixel) const {
    int i = HitIndex(pixel);
    return i < 0 ? nullptr : elements_[static_cast<size_t>(i)].object.get();
}

// Starts with the element itself and climbs the parent indices, so a touch on a button's label
// finds the button.
GameObject* UiSystem::ControlAt(int index) const {
    for (int i = index; i >= 0; i = elements_[static_cast<size_t>(i)].parent)
        if (elements_[static_cast<size_t>(i)].control) return elements_[static_cast<size_t>(i)].object.get();
    return nullptr;
}

std::optional<Rect> UiSystem::ScreenRect(const GameObject& go) const {
    // The stored pointer is a quick filter. The reference must agree as well, because a new object
    // could sit at the address of a destroyed one.
    for (const UiElement& e : elements_)
        if (e.identity == &go && e.object.get() == &go) return e.rect;
    return std::nullopt;
}

// Gives the localPosition that would put the object's pivot at the pixel. Root elements are
// skipped, as their position plays no part in the layout.
std::optional<Vec3> UiSystem::LocalPositionAt(const GameObject& go, Vec2 screenPixel) const {
    for (const UiElement& e : elements_) {
        if (e.identity != &go || e.object.get() != &go || e.parent < 0) continue;
        const auto* rt = go.GetComponent<RectTransform>();
        // The pivot stays put under the element's own scale, so it is found the same either way.
        Vec2 pivot = e.rect.min() + e.rect.size() * (rt ? rt->pivot : Vec2(0.5f));
        // Pixels to parent units: with the pivot at 300, a target of 340 and a unit of 2, the
        // object moves by 20.
        Vec2 move = (screenPixel - pivot) / e.unit;
        return go.transform().localPosition() + Vec3(move, 0);
    }
    return std::nullopt;
}

// Does what a tap would do, without a touch or a layout. An interactable Button is taken before a
// Toggle on the same object, and false means nothing was pressed.
bool UiSystem::Press(GameObject& go) {
    if (!go.alive() || !go.activeInHierarchy() || Blocked(go)) return false;
    if (auto* b = go.GetComponent<Button>(); b && b->interactable) {
        b->Click();
        return true;
    }
    if (auto* t = go.GetComponent<Toggle>(); t && t->interactable) {
        t->SetIsOn(!t->isOn);
        return true;
    }
    return false;
}

bool UiSystem::Slide(GameObject& go, float value) {
    if (!go.alive() || !go.activeInHierarchy() || Blocked(go)) return false;
    auto* s = go.GetComponent<Slider>();
    if (!s || !s->interactable) return false;
    s->SetValue(value);
    return true;
}

bool UiSystem::PointerOverUi(int fingerId) const {
    for (auto it = pointers_.rbegin(); it != pointers_.rend(); ++it)  // the newest press of the finger
        if (it->fingerId == fingerId) return it->overUi;
    return false;
}

// An ended press stays listed until the next BeginFrame, so one finger can have two entries;
// searching from the back finds the current one.
UiSystem::PointerState* UiSystem::FindPointer(int fingerId) {
    for (auto it = pointers_.rbegin(); it != pointers_.rend(); ++it)
        if (it->fingerId == fingerId) return &*it;
    return nullptr;
}

void UiSystem::SlideTo(GameObject& slider, Vec2 pixel) {
    auto* s = slider.GetComponent<Slider>();
    auto rect = ScreenRect(slider);
    // A slider missing from the last layout, or without width, has no place to measure from and is
    // left alone.
    if (!s || !rect || rect->width <= 0) return;
    // A rectangle starting at 100 and 400 wide turns pixel 200 into 0.25. Pixels beyond either end
    // are clamped by SetNormalizedValue.
    s->SetNormalizedValue((pixel.x - rect->x) / rect->width);
}

void UiSystem::PointerDown(const Touch& touch) {
    PointerState state{touch.fingerId, false, false, {}, touch.position};
    int hit = HitIndex(touch.position);
    state.overUi = hit >= 0;
    GameObject* control = hit >= 0 ? ControlAt(hit) : nullptr;
    auto* selectable = control ? control->GetComponent<Selectable>() : nullptr;
    // A button that cannot be pressed still holds the finger, so a drag that starts on it can
    // be handed over; its click does nothing.
    if (selectable && (selectable->interactable || control->GetComponent<Button>())) state.control = control;
    // Recorded before the slider or drag handler runs, so code they call already finds this press
    // through PointerOverUi.
    pointers_.push_back(state);
    if (!selectable || !selectable->interactable) return;
    if (control->GetComponent<Slider>()) SlideTo(*control, touch.position);
    if (auto* d = control->GetComponent<DragHandler>()) d->BeginDrag(touch.fingerId, touch.position);
}

void UiSystem::PointerHeld(PointerState& state, const Touch& touch) {
    GameObject* control = state.control.get();
    if (!control || touch.phase != TouchPhase::Moved) return;
    // Comes first because it replaces the held control; the rest of this method would otherwise go
    // on with the button.
    if (HandOverToDrag(state, touch)) return;
    const int hit = HitIndex(touch.position);
    state.over = hit >= 0 && ControlAt(hit) == control;
    // Not tied to the finger being over the slider, so the value keeps following a finger that
    // strays above or below it.
    if (control->GetComponent<Slider>()) SlideTo(*control, touch.position);
    if (auto* d = control->GetComponent<DragHandler>(); d && d->dragging()) d->Drag(touch.position, touch.deltaPosition);
}

// Turns a button press into a drag of an enclosing handler once the finger has moved far enough.
// The limit is a share of the screen width, so it doubles in pixels on a screen twice as wide.
bool UiSystem::HandOverToDrag(PointerState& state, const Touch& touch) {
    GameObject* control = state.control.get();
    if (!control->GetComponent<Button>() || glm::length(touch.position - state.pressedAt) <= kDragSlop * screen_.x) return false;
    for (Transform* t = control->transform().parent(); t; t = t->parent()) {
        auto* drag = t->gameObject().GetComponent<DragHandler>();
        if (!drag || !drag->interactable || !t->gameObject().activeInHierarchy()) continue;
        // From here the press belongs to the handler, so lifting the finger no longer clicks the
        // button.
        state.control = &t->gameObject();
        drag->BeginDrag(touch.fingerId, state.pressedAt);
        // The drag began where the finger went down, and this first step covers the whole way
        // since, so the distance spent on reaching the limit is not lost. BeginDrag may run code
        // that ends the drag or destroys the handler, hence the test.
        if (drag->alive() && drag->dragging()) drag->Drag(touch.position, touch.position - state.pressedAt);
        return true;
    }
    // With no usable handler above, the press stays with the button.
    return false;
}

void UiSystem::PointerUp(PointerState& state, const Touch& touch) {
    // Set before any action runs, so Held already reports the control as released if an action
    // leads to a layout.
    state.ended = true;
    GameObject* control = state.control.get();
    if (!control) return;
    // A cancelled touch ends its drag too; only the click below is reserved for a real lift.
    if (auto* d = control->GetComponent<DragHandler>(); d && d->dragging()) d->EndDrag(touch.position, touch.deltaPosition);
    // Ending the drag may have hidden or destroyed the control, so it is checked again here.
    if (touch.phase != TouchPhase::Ended || !control->alive() || !control->activeInHierarchy()) return;
    int hit = HitIndex(touch.position);
    if (hit < 0 || ControlAt(hit) != control) return;  // lifted elsewhere: no click
    if (auto* b = control->GetComponent<Button>()) b->Click();
    else if (auto* t = control->GetComponent<Toggle>(); t && t->interactable) t->SetIsOn(!t->isOn);
}

void UiSystem::Dispatch(const Touch& touch) {
    PointerState* state = FindPointer(touch.fingerId);
    if (touch.phase == TouchPhase::Began) {
        if (state) state->ended = true;  // a lift we never saw: forget that press
        PointerDown(touch);
        return;
    }
    // The entry holds no control, so the finger does nothing until it lifts and touches down
    // again.
    if (!state) {
        // Down before the UI saw it (installed mid-press): not the UI's finger.
        pointers_.push_back({touch.fingerId, false, false, {}});
        state = &pointers_.back();
    }
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) PointerUp(*state, touch);
    else PointerHeld(*state, touch);
}

void UiSystem::BeginFrame(Engine& engine) {
    if (stale_ || ScreenFrom(engine) != screen_) Layout(engine);
    // Ended presses are dropped here rather than on the lift, so PointerOverUi still answers for a
    // finger during the frame in which it was lifted.
    std::erase_if(pointers_, [](const PointerState& p) { return p.ended; });
    const Input* in = engine.Service<Input>();
    if (!in) return;
    int n = in->touchCount();
    for (int i = 0; i < n; ++i) Dispatch(in->GetTouch(i));
}

// Later calls in the same frame return the same list without a new pass. The span refers to the
// stored elements, so it must not be kept across another Layout.
std::span<const UiElement> UiSystem::FrameLayout(Engine& engine) {
    if (drawnFrame_ != engine.time().frameCount) {
        Layout(engine);
        drawnFrame_ = engine.time().frameCount;
    }
    return elements_;
}

void UiSystem::Render(Engine& engine) { FrameLayout(engine); }

namespace {
// Takes in canvases on inactive objects as well, since Layout tests activity on each pass.
void CollectCanvases(GameObject& go, UiSystem& ui) {
    for (Canvas* c : go.GetComponents<Canvas>()) ui.AddCanvas(*c);
    for (Transform* child : go.transform().children()) CollectCanvases(child->gameObject(), ui);
}
} // namespace

void InstallUi(Engine& engine) {
    UiSystem& ui = engine.AddService(std::make_unique<UiSystem>());
    // Picks up the canvases that already exist when the service is installed.
    for (GameObject* root : engine.Roots()) CollectCanvases(*root, ui);
}

void RegisterUiTypes(TypeRegistry& types) {
    Canvas::Register(types);
    RectTransform::Register(types);
    Image::Register(types);
    Text::Register(types);
    Button::Register(types);
    Toggle::Register(types);
    Slider::Register(types);
    DragHandler::Register(types);
    PanelSwitch::Register(types);
    UiGroup::Register(types);
    PanelTransition::Register(types);
    RectMask::Register(types);
}

} // namespace rc
