#pragma once
// The public header of the input layer: what a game file includes.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/FlatMap.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace rc {

class Engine;
class GameObject;
class Log;

// Touches, mouse, keys and named axes, as a per-frame state.
//
// Front ends (desktop window, scenario runner, tests) feed events between frames; BeginFrame
// turns everything fed since the previous frame into this frame's state, so every behaviour of
// a frame sees the same touches. Events are applied in the order they were fed. One finger
// changes phase at most once per frame: a finger that goes down and up (or moves right after
// going down) between two frames is reported Began in one frame and the rest in the next, so no
// press, release or pixel of movement is lost and the deltas of a drag add up to its distance.
//
// Pointer id 0 is also the mouse: it drives mouse button 0, mousePosition and the "Mouse X" /
// "Mouse Y" axes, the way a phone's first finger does.
class Input : public EngineSystem {
public:
    // Lines about unknown axis names and bad touch indexes go to log (none when null).
    // Room for a busy frame's events from the start, so the first presses do not grow lists.
    static constexpr size_t kReservedEvents = 32;
    explicit Input(Log* log = nullptr) : log_(log) {
        pending_.reserve(kReservedEvents);
        deferred_.reserve(kReservedEvents);
        frameEvents_.reserve(kReservedEvents);
    }

    Vec2 screenSize{1080, 1920};   // = 1080x1920   // pixels; set by the front end
    bool multiTouchEnabled = true; // = true        // false: only the lowest fingerId is reported
    float mouseAxisScale = 0.1f;   // = 0.1         // "Mouse X"/"Mouse Y" per pixel of movement
    float keyAxisSensitivity = 3;  // = 3           // per second: how fast a key axis rises to 1
    float keyAxisGravity = 3;      // = 3           // per second: how fast it falls back to 0

    // Touches of this frame, lowest fingerId first. With multi-touch off, at most one: the lowest
    // fingerId, including a finger that ends in this frame (its release is not lost; the next
    // finger takes over from the following frame, with its own delta).
    int touchCount() const;
    Touch GetTouch(int index) const;  // an index out of range gives an error line and a Canceled touch of id -1

    // "Horizontal" (Left/A -1, Right/D +1), "Vertical" (Down/S -1, Up/W +1): GetAxis eases
    // toward the keys at keyAxisSensitivity and back at keyAxisGravity, snapping to 0 when the
    // direction flips; GetAxisRaw is -1, 0 or 1. "Mouse X", "Mouse Y": the mouse movement of
    // this frame in pixels times mouseAxisScale (both calls). An override wins over all of
    // these. Any other name reads 0, with one error line per name.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    void SetAxisOverride(std::string_view name, float value);  // a bot or a test holding an axis
    void ClearAxisOverride(std::string_view name);

    bool GetMouseButton(int button) const;      // held (only button 0 exists: pointer 0)
    bool GetMouseButtonDown(int button) const;  // pressed in this frame
    bool GetMouseButtonUp(int button) const;    // released (or canceled) in this frame
    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseDelta() const { return held_ ? Vec2(0, 0) : mouseDelta_; }  // pixels moved in this frame

    bool GetKey(Key k) const;
    bool GetKeyDown(Key k) const;
    bool GetKeyUp(Key k) const;

    // Where a pointer is as of this frame (none when it is not down).
    std::optional<Vec2> PointerPosition(int id) const;

    // Feeding, between frames.
    void PointerDown(int id, Vec2 position);  // a second down of a finger that is down reads as a move
    void PointerMove(int id, Vec2 position);  // ignored for a finger that is not down
    void PointerUp(int id);
    void MouseMove(Vec2 position);            // a hovering mouse; ignored while pointer 0 is down
    void CancelAll();                         // every finger down is reported Canceled once
    void KeyDown(Key k);                      // a repeat of a held key is ignored
    void KeyUp(Key k);
    void ReleaseAllKeys();

    // Drags over colliders. The input layer does not know physics: whoever can turn a pixel
    // into the object under it (the camera layer's ConnectPointerPicking, with a physics
    // raycast) sets this. When pointer 0 goes down on an object, that object gets the message
    // "OnMouseDown"; each following frame while it stays down, "OnMouseDrag"; on release or
    // cancel, "OnMouseUp" (named operations, see GameObject::SendMessage). Unset: no messages.
    std::function<GameObject*(Vec2 pixel)> pickCollider;
    GameObject* pressedObject() const;

    // A full-screen overlay (an ad, a consent form) holds the input while it is up: the calls
    // above read no touch, key, button or axis (overrides too), and colliders get no drag
    // messages. The holder reads the frame through the Held calls.
    void SetHeld(bool held) { held_ = held; }
    bool held() const { return held_; }
    std::span<const Touch> HeldTouches() const { return touches_; }
    bool HeldKeyDown(Key k) const { return ValidKey(k) && key(k).down; }

    // Turns the events fed since the last call into this frame's state. realSeconds eases the
    // key axes (real time, so menus work while the game is paused).
    void Poll(float realSeconds);

    void BeginFrame(Engine& engine) override;
    // Going to the background cancels the fingers and releases the keys: the system keeps the
    // ups that happen while the app is away.
    void ApplicationPause(Engine& engine, bool paused) override;

private:
    enum class EventKind { Down, Move, Up, Hover, CancelAll, KeyDown, KeyUp };
    struct Event {
        EventKind kind;
        int id = 0;
        Vec2 position{0, 0};
        Key key = Key::Left;
    };
    struct Pointer {
        Vec2 position{0, 0};
        Vec2 delta{0, 0};
        TouchPhase phase = TouchPhase::Began;
    };
    struct KeyState {
        bool held = false;
        bool down = false;  // this frame
        bool up = false;    // this frame
    };

    bool ApplyPointer(const Event& e);  // false: it waits for the next frame
    bool ApplyKey(const Event& e);
    void ApplyCancel();
    void ApplyHover(Vec2 position);
    void MoveTo(int id, Pointer& p, Vec2 position);
    void UpdateKeyAxes(float realSeconds);
    void DispatchColliderDrag();
    float KeyAxisRaw(Key negative, Key negative2, Key positive, Key positive2) const;
    const KeyState& key(Key k) const { return keys_[static_cast<size_t>(k)]; }
    bool ValidKey(Key k) const { return static_cast<int>(k) >= 0 && static_cast<int>(k) < kKeyCount; }
    const float* Override(std::string_view name) const;

    Log* log_;
    std::vector<Event> pending_;   // fed since the last poll
    std::vector<Event> deferred_;  // held back from the last poll, applied first at the next
    FlatMap<int, Pointer> pointers_;  // by finger id
    std::vector<Event> frameEvents_;   // scratch of Poll, kept for its storage
    std::vector<int> waitingPointers_; // scratch of Poll: fingers whose events wait a frame
    std::vector<Touch> touches_;
    std::array<KeyState, kKeyCount> keys_{};
    float horizontal_ = 0;
    float vertical_ = 0;
    Vec2 mousePosition_{0, 0};
    Vec2 mouseDelta_{0, 0};
    std::map<std::string, float, std::less<>> overrides_;
    mutable std::set<std::string, std::less<>> reportedAxes_;
    Ref<GameObject> pressed_;
    bool held_ = false;
};

// Adds the Input service (logging to the engine's log). The input layer has no component types.
void InstallInput(Engine& engine);

} // namespace rc
