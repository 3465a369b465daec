#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"

namespace rc {

class GameObject;

// Plays a TimelineAsset against the objects around its own: activation tracks show and hide
// targets, animation tracks pose them with clips, signal tracks send an operation by name
// (SendMessage) each time the playhead passes them, once per pass.
//
// It advances in LateUpdate on game time (unscaledTime: real time). Play() poses the targets for
// time 0 at once; signals at 0 fire on the first LateUpdate. At the end, by extrapolationMode:
// None stops (time back to 0, `stopped` called), Hold stays on the last frame and keeps
// playing, Loop starts over and fires the signals again. Disabling the director stops it;
// enabling it with playOnAwake plays from the start, so a held-back player (enabled later)
// starts its sequence then.
class PlayableDirector : public Behaviour {
public:
    enum class WrapMode { None, Hold, Loop };

    std::shared_ptr<const TimelineAsset> playableAsset;  // = none   the sequence
    bool playOnAwake = false;                            // = false  play from the start when enabled
    WrapMode extrapolationMode = WrapMode::None;         // = None   what happens at the end ("None", "Hold", "Loop" or 0..2 in content)
    bool unscaledTime = false;                           // = false  advance by real time
    std::function<void()> stopped;                       // called after each stop (Stop, the end under None, disabling)

    // From the start; a paused director resumes instead; a playing one goes on.
    void Play();
    void Pause();
    void Resume();
    // Back to time 0, not playing; activation targets take their "after" state.
    void Stop();
    double time() const { return time_; }
    double duration() const { return playableAsset ? playableAsset->duration : 0; }
    bool playing() const { return playing_; }
    bool paused() const { return playing_ && paused_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Binding {
        explicit Binding(std::string p = {}) : path(std::move(p)) {}
        std::string path;
        Ref<GameObject> object;
        bool reported = false;
    };
    struct ActivationTarget {
        Binding binding;
        std::vector<size_t> tracks;
        PostPlayback after = PostPlayback::LeaveAsIs;
        bool activeAtPlay = true;
    };
    struct AnimationTarget {
        Binding binding;
        size_t track = 0;
        ClipSampler sampler;
    };

    void Bind();
    GameObject* Resolve(Binding& b, size_t track);
    // Poses activation and animation targets for time t; false when a hook stopped the play.
    bool Evaluate(double t);
    void FireSignals(double from, double to, bool includeFrom);
    std::string Who() const;

    const TimelineAsset* bound_ = nullptr;
    std::shared_ptr<const TimelineAsset> keep_;  // what bound_ points into
    std::vector<ActivationTarget> activations_;
    std::vector<AnimationTarget> animations_;
    std::vector<size_t> signals_;        // track indices in time order
    std::vector<Binding> signalTargets_;  // parallel to signals_
    bool playing_ = false;
    bool paused_ = false;
    bool fresh_ = false;   // signals at 0 are still due
    double clock_ = 0;     // seconds since Play, not wrapped
    double time_ = 0;
    uint64_t plays_ = 0;   // counts plays and stops: a hook that restarts or stops us ends the step
};

// Wrap modes read as names or as their numbers.
template <>
struct FieldCodec<PlayableDirector::WrapMode> {
    static void Decode(const Json& v, PlayableDirector::WrapMode& out, FieldSink& sink, const std::string& path) {
        using W = PlayableDirector::WrapMode;
        if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 2) {
            out = static_cast<W>(v.get<int64_t>());
            return;
        }
        std::string s = v.is_string() ? v.get<std::string>() : "";
        if (s == "None")
            out = W::None;
        else if (s == "Hold")
            out = W::Hold;
        else if (s == "Loop")
            out = W::Loop;
        else
            sink.Fail(path, "expected \"None\", \"Hold\" or \"Loop\"");
    }
};

} // namespace rc
