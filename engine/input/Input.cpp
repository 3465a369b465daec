/*
 * Collects pointer, mouse and key events in a queue and, once per Poll, turns them into the state
 * that the queries read. Poll retires finished fingers and clears the one-frame flags, then
 * replays events left over from the last poll ahead of the newly fed ones. An Apply call that
 * answers false puts its event back for the next frame. The touch list, the key axes and the
 * collider messages follow in that order, so a message handler that queries Input sees the
 * finished frame. While held_ is set, polling goes on and the queries themselves answer empty.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace rc {

namespace {

bool Finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Lands exactly on target once it is within maxStep, so it never overshoots: 0.9 toward 1 with a
// step of 0.3 gives 1, not 1.2. The step must not be negative.
float MoveTowards(float value, float target, float maxStep) {
    if (std::fabs(target - value) <= maxStep) return target;
    return value + (target > value ? maxStep : -maxStep);
}

} // namespace

// ---- feeding ----

void Input::PointerDown(int id, Vec2 position) { pending_.push_back({EventKind::Down, id, position}); }
void Input::PointerMove(int id, Vec2 position) { pending_.push_back({EventKind::Move, id, position}); }
void Input::PointerUp(int id) { pending_.push_back({EventKind::Up, id}); }
void Input::MouseMove(Vec2 position) { pending_.push_back({EventKind::Hover, 0, position}); }
void Input::CancelAll() { pending_.push_back({EventKind::CancelAll}); }

void Input::KeyDown(Key k) {
    // ApplyKey uses the key as an array index without a check, so a bad value has to be stopped
    // before it is queued.
    if (!ValidKey(k)) {
        if (log_) log_->Error("input: unknown key " + std::to_string(static_cast<int>(k)));
        return;
    }
    pending_.push_back({EventKind::KeyDown, 0, {0, 0}, k});
}

void Input::KeyUp(Key k) {
    if (!ValidKey(k)) {
        if (log_) log_->Error("input: unknown key " + std::to_string(static_cast<int>(k)));
        return;
    }
    pending_.push_back({EventKind::KeyUp, 0, {0, 0}, k});
}

// Feeds an up for every key, held or not; ApplyKey ignores the up of a key that is not held.
void Input::ReleaseAllKeys() {
    for (int k = 0; k < kKeyCount; ++k) pending_.push_back({EventKind::KeyUp, 0, {0, 0}, static_cast<Key>(k)});
}

void Input::SetAxisOverride(std::string_view name, float value) {
    auto it = overrides_.find(name);
    if (it == overrides_.end())
        overrides_.emplace(std::string(name), value);
    else
        it->second = value;
}

void Input::ClearAxisOverride(std::string_view name) {
    auto it = overrides_.find(name);
    if (it != overrides_.end()) overrides_.erase(it);
}

// ---- the frame's state ----

void Input::Poll(float realSeconds) {
    // Fingers reported finished in the previous frame are gone; the rest start the frame still.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (Finished(it->second.phase)) {
            it = pointers_.erase(it);
            continue;
        }
        it->second.delta = {0, 0};
        // Leaving Began here is also what lets an event deferred behind the press be applied in
        // this frame.
        it->second.phase = TouchPhase::Stationary;
        ++it;
    }
    for (KeyState& k : keys_) k.down = k.up = false;
    mouseDelta_ = {0, 0};

    // Member scratch rather than locals: a steady frame reuses their storage.
    std::vector<Event>& events = frameEvents_;
    events.assign(deferred_.begin(), deferred_.end());
    // Emptied before the loop, which fills it again with whatever has to wait once more.
    deferred_.clear();
    events.insert(events.end(), pending_.begin(), pending_.end());
    pending_.clear();

    // Once an event of a finger or key waits for the next frame, the later ones of the same
    // finger or key wait behind it, so their order is kept.
    std::vector<int>& waitingPointers = waitingPointers_;
    waitingPointers.clear();
    auto waiting = [&](int id) { return std::find(waitingPointers.begin(), waitingPointers.end(), id) != waitingPointers.end(); };
    std::array<bool, kKeyCount> waitingKeys{};
    for (const Event& e : events) {
        switch (e.kind) {
        case EventKind::CancelAll:
            ApplyCancel();
            // At this point deferred_ holds only events fed before the cancel. Pointer events
            // among them are void, while key events stay queued. Clearing waitingPointers lets
            // touches fed after the cancel be judged afresh.
            std::erase_if(deferred_, [](const Event& d) {
                return d.kind == EventKind::Down || d.kind == EventKind::Move || d.kind == EventKind::Up;
            });
            waitingPointers.clear();
            break;
        case EventKind::Hover:
            ApplyHover(e.position);
            break;
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            auto k = static_cast<size_t>(e.key);
            if (waitingKeys[k] || !ApplyKey(e)) {
                waitingKeys[k] = true;
                deferred_.push_back(e);
            }
            break;
        }
        default:
            // The waiting test comes first, so a later event cannot overtake an earlier one. Down,
            // up, down of one finger between two polls gives Began, then Ended, then Began again
            // over three frames.
            if (waiting(e.id) || !ApplyPointer(e)) {
                if (!waiting(e.id)) waitingPointers.push_back(e.id);
                deferred_.push_back(e);
            }
            break;
        }
    }

    touches_.clear();
    for (const auto& [id, p] : pointers_) touches_.push_back({id, p.position, p.delta, p.phase});
    UpdateKeyAxes(realSeconds);
    DispatchColliderDrag();
}

// Returns false only when the event must wait a frame. An event that is ignored, such as the up of
// an unknown finger, returns true and is thereby used up.
bool Input::ApplyPointer(const Event& e) {
    auto it = pointers_.find(e.id);
    bool known = it != pointers_.end();
    // A finger that began or finished in this frame has had its phase for the frame.
    bool decided = known && (it->second.phase == TouchPhase::Began || Finished(it->second.phase));
    switch (e.kind) {
    case EventKind::Down:
        if (!known) {
            pointers_[e.id] = {e.position, {0, 0}, TouchPhase::Began};
            // The position jumps without adding to mouseDelta_, so a tap far from the last one
            // does not read as mouse movement.
            if (e.id == 0) mousePosition_ = e.position;
            return true;
        }
        if (decided) return false;
        MoveTo(e.id, it->second, e.position);
        return true;
    case EventKind::Move:
        if (!known || Finished(it->second.phase)) return true;  // nothing is down to move
        if (decided) return false;
        MoveTo(e.id, it->second, e.position);
        return true;
    case EventKind::Up:
        if (!known || Finished(it->second.phase)) return true;
        if (decided) return false;
        // The delta is left alone: a finger that moved 5 px and lifted in the same frame is
        // reported Ended with those 5 px.
        it->second.phase = TouchPhase::Ended;
        return true;
    default:
        return true;
    }
}

// Sums the steps of several moves in one frame: 10 to 13 to 18 gives a delta of 8. A move to the
// same position leaves the finger Stationary.
void Input::MoveTo(int id, Pointer& p, Vec2 position) {
    if (position == p.position) return;
    Vec2 step = position - p.position;
    p.delta += step;
    p.position = position;
    p.phase = TouchPhase::Moved;
    if (id == 0) {
        mouseDelta_ += step;
        mousePosition_ = position;
    }
}

void Input::ApplyHover(Vec2 position) {
    auto it = pointers_.find(0);
    if (it != pointers_.end() && !Finished(it->second.phase)) return;  // the finger is the mouse now
    mouseDelta_ += position - mousePosition_;
    mousePosition_ = position;
}

void Input::ApplyCancel() {
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        Pointer& p = it->second;
        // Poll has already turned older Began phases into Stationary, so a Began here comes from
        // an event of this same poll.
        if (p.phase == TouchPhase::Began) {  // never reported: it simply did not happen
            it = pointers_.erase(it);
            continue;
        }
        if (!Finished(p.phase)) p.phase = TouchPhase::Canceled;
        ++it;
    }
}

// A key shows at most one edge per frame. A down after an up, or an up after a down, returns false
// and waits, so a quick tap reads down in one frame and up in the next.
bool Input::ApplyKey(const Event& e) {
    KeyState& s = keys_[static_cast<size_t>(e.key)];
    if (e.kind == EventKind::KeyDown) {
        if (s.up) return false;
        if (!s.held) s.held = s.down = true;
        return true;
    }
    if (s.down) return false;
    if (s.held) {
        s.held = false;
        s.up = true;
    }
    return true;
}

// Two keys of one direction count once, and opposite directions cancel out: Left with D gives 0.
float Input::KeyAxisRaw(Key negative, Key negative2, Key positive, Key positive2) const {
    float v = 0;
    if (key(positive).held || key(positive2).held) v += 1;
    if (key(negative).held || key(negative2).held) v -= 1;
    return v;
}

void Input::UpdateKeyAxes(float realSeconds) {
    // A negative time counts as 0, which leaves the axes without a step to take.
    float dt = std::max(0.f, realSeconds);
    auto ease = [&](float value, float target) {
        if (target == 0) return MoveTowards(value, 0, keyAxisGravity * dt);
        // With value 1, target -1, sensitivity 3 and dt 0.1, the value drops to 0 and ends this
        // same frame at -0.3.
        if (value * target < 0) value = 0;  // a flip starts from the middle, not from the far side
        return MoveTowards(value, target, keyAxisSensitivity * dt);
    };
    horizontal_ = ease(horizontal_, KeyAxisRaw(Key::Left, Key::A, Key::Right, Key::D));
    vertical_ = ease(vertical_, KeyAxisRaw(Key::Down, Key::S, Key::Up, Key::W));
}

// Follows pointer 0 from press to release. pressed_ is set only in the Began frame, so a finger
// that slides onto an object later sends it nothing.
void Input::DispatchColliderDrag() {
    auto it = pointers_.find(0);
    if (it == pointers_.end()) {
        pressed_.reset();
        return;
    }
    const Pointer& p = it->second;
    if (p.phase == TouchPhase::Began) {
        pressed_.reset();
        // pressed_ stays empty, so this press sends nothing later either, even if the hold ends
        // before the finger lifts.
        if (held_) return;  // a press on the overlay is no press on what lies under it
        GameObject* hit = pickCollider ? pickCollider(p.position) : nullptr;
        if (!hit) return;
        pressed_ = hit;
        hit->SendMessage("OnMouseDown");
        return;
    }
    GameObject* target = pressed_.get();
    if (!target) return;
    if (Finished(p.phase)) {
        // Cleared before the message goes out, so pressedObject() is already null inside
        // OnMouseUp; target keeps the pointer for the call.
        pressed_.reset();
        target->SendMessage("OnMouseUp");
        return;
    }
    target->SendMessage("OnMouseDrag");
}

void Input::BeginFrame(Engine& engine) { Poll(engine.time().unscaledDeltaTime); }

// Both calls only queue events; the fingers and keys change at the next Poll. Resuming needs no
// work.
void Input::ApplicationPause(Engine&, bool paused) {
    if (!paused) return;
    CancelAll();
    ReleaseAllKeys();
}

// ---- queries ----

int Input::touchCount() const {
    if (held_) return 0;
    int n = static_cast<int>(touches_.size());
    return multiTouchEnabled ? n : std::min(n, 1);
}

Touch Input::GetTouch(int index) const {
    // Checked against touchCount(), not the list size, so a hold or disabled multi-touch also puts
    // the hidden touches out of range.
    if (index < 0 || index >= touchCount()) {
        if (log_)
            log_->Error("input: GetTouch(" + std::to_string(index) + ") with " + std::to_string(touchCount()) +
                        " touches");
        return Touch{};
    }
    return touches_[static_cast<size_t>(index)];
}

// Looks a finger up by id and does not consult multiTouchEnabled, unlike touchCount.
std::optional<Vec2> Input::PointerPosition(int id) const {
    if (held_) return std::nullopt;
    auto it = pointers_.find(id);
    if (it == pointers_.end() || Finished(it->second.phase)) return std::nullopt;
    return it->second.position;
}

// Returns a pointer so that an override of 0 differs from having none. It is valid until that
// entry is erased.
const float* Input::Override(std::string_view name) const {
    auto it = overrides_.find(name);
    return it == overrides_.end() ? nullptr : &it->second;
}

float Input::GetAxis(std::string_view name) const {
    if (held_) return 0;
    if (name == "Horizontal" || name == "Vertical") {
        if (const float* o = Override(name)) return *o;
        return name == "Horizontal" ? horizontal_ : vertical_;
    }
    // Other names have no eased value; GetAxisRaw also checks their overrides.
    return GetAxisRaw(name);
}

float Input::GetAxisRaw(std::string_view name) const {
    if (held_) return 0;
    if (const float* o = Override(name)) return *o;
    if (name == "Horizontal") return KeyAxisRaw(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return KeyAxisRaw(Key::Down, Key::S, Key::Up, Key::W);
    if (name == "Mouse X") return mouseDelta_.x * mouseAxisScale;
    if (name == "Mouse Y") return mouseDelta_.y * mouseAxisScale;
    // insert reports true only for a new name, which limits the error to one line per name.
    if (log_ && reportedAxes_.insert(std::string(name)).second) log_->Error("input: unknown axis '" + std::string(name) + "'");
    return 0;
}

bool Input::GetMouseButton(int button) const {
    if (button != 0 || held_) return false;
    auto it = pointers_.find(0);
    return it != pointers_.end() && !Finished(it->second.phase);
}

bool Input::GetMouseButtonDown(int button) const {
    if (button != 0 || held_) return false;
    auto it = pointers_.find(0);
    return it != pointers_.end() && it->second.phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) const {
    if (button != 0 || held_) return false;
    auto it = pointers_.find(0);
    // A finished finger stays in pointers_ until the next Poll, which makes the release visible
    // for one frame.
    return it != pointers_.end() && Finished(it->second.phase);
}

GameObject* Input::pressedObject() const { return pressed_.get(); }

// ValidKey must run before key(k), which indexes the array unchecked.
bool Input::GetKey(Key k) const { return !held_ && ValidKey(k) && key(k).held; }
bool Input::GetKeyDown(Key k) const { return !held_ && ValidKey(k) && key(k).down; }
bool Input::GetKeyUp(Key k) const { return !held_ && ValidKey(k) && key(k).up; }

void InstallInput(Engine& engine) {
    // Input keeps this pointer, so the log must outlive the service.
    engine.AddService(std::make_unique<Input>(&engine.log()));
    // Sent to colliders under a pointer whether or not anything listens.
    for (const char* message : {"OnMouseDown", "OnMouseUp", "OnMouseDrag"}) engine.types().DeclareMessage(message);
}

} // namespace rc
