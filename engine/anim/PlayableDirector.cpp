/*
 * Splits a timeline's tracks into lists by kind, then drives them from one clock. Each LateUpdate
 * moves the clock, poses the targets for the new time, and only then sends the signals passed on
 * the way. SetActive and SendMessage can run game code that stops or restarts the director, so
 * plays_ is compared before and after such calls, and a change ends the step. bound_ must be set
 * before Evaluate or FireSignals runs.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ObjectPath.h"
#include "engine/anim/TimeMarks.h"
#include "engine/core/Engine.h"

namespace rc {

std::string PlayableDirector::Who() const { return "PlayableDirector on '" + ObjectPath(gameObject()) + "'"; }

// Does nothing while the asset is unchanged, so found objects and reported errors carry over from
// one play to the next. keep_ owns the asset that bound_ points to.
void PlayableDirector::Bind() {
    const TimelineAsset* asset = playableAsset.get();
    if (asset == bound_) return;
    bound_ = asset;
    keep_ = playableAsset;
    activations_.clear();
    animations_.clear();
    signals_.clear();
    signalTargets_.clear();
    if (!asset) return;
    for (size_t i = 0; i < asset->tracks.size(); ++i) {
        const TimelineTrack& tr = asset->tracks[i];
        switch (tr.type) {
            case TimelineTrackType::Activation: {
                // Tracks with the same target path share one entry, so their spans are combined.
                // As separate entries, the later track would hide what the earlier one shows.
                auto it = std::find_if(activations_.begin(), activations_.end(), [&](const ActivationTarget& a) { return a.binding.path == tr.target; });
                if (it == activations_.end()) {
                    activations_.push_back({Binding{tr.target}, {}, PostPlayback::LeaveAsIs, true});
                    it = activations_.end() - 1;
                }
                it->tracks.push_back(i);
                // The first of a target's tracks that asks for an after state decides it.
                if (it->after == PostPlayback::LeaveAsIs) it->after = tr.after;
                break;
            }
            case TimelineTrackType::Animation:
                animations_.push_back({Binding{tr.target}, i, ClipSampler(tr.clip)});
                break;
            case TimelineTrackType::Signal:
                signals_.push_back(i);
                break;
        }
    }
    // ForEachPassedMark needs sorted times. The stable sort keeps signals with equal times in
    // track order.
    std::stable_sort(signals_.begin(), signals_.end(), [&](size_t a, size_t b) { return asset->tracks[a].time < asset->tracks[b].time; });
    for (size_t i : signals_) signalTargets_.push_back(Binding{asset->tracks[i].target});
}

// Looks the object up once and keeps it in the binding; if the reference becomes empty, the next
// call searches again. A missing object is logged once per binding, but the search is repeated on
// later calls.
GameObject* PlayableDirector::Resolve(Binding& b, size_t track) {
    if (GameObject* go = b.object.get()) return go;
    GameObject* found = nullptr;
    if (b.path.empty())
        found = &gameObject();
    else if (b.path.front() == '/')
        found = engine().FindPath(std::string_view(b.path).substr(1));
    else if (Transform* t = transform().Find(b.path))
        found = &t->gameObject();
    if (!found) {
        if (!b.reported) engine().log().Error(Who() + ": no object '" + b.path + "' for track " + std::to_string(track));
        b.reported = true;
        return nullptr;
    }
    b.object = found;
    return found;
}

bool PlayableDirector::Evaluate(double t) {
    uint64_t play = plays_;
    double end = bound_->duration;
    for (ActivationTarget& a : activations_) {
        GameObject* go = Resolve(a.binding, a.tracks.front());
        if (!go) continue;
        bool on = false;
        for (size_t i : a.tracks) {
            const TimelineTrack& tr = bound_->tracks[i];
            // A track that reaches the end of the timeline still covers its last instant.
            on = on || (t >= tr.start && (t < tr.end || (tr.end >= end && t >= end)));
        }
        go->SetActive(on);
        // A hook may have stopped the director and played another timeline, which rebuilds the
        // list being walked, so leave at once.
        if (plays_ != play || !alive()) return false;
    }
    for (AnimationTarget& a : animations_) {
        const TimelineTrack& tr = bound_->tracks[a.track];
        if (t < tr.start) continue;
        GameObject* go = Resolve(a.binding, a.track);
        if (!go) continue;
        // Past the end, the clip time stays at the track's length. With start 0.5, a looping 2
        // second clip and t = 3, local is 2.5 and wraps to 0.5.
        double local = std::min(t, tr.end) - tr.start;
        if (tr.loop && tr.clip.duration > 0) local = std::fmod(local, double(tr.clip.duration));
        a.sampler.Apply(go->transform(), static_cast<float>(local), engine().log(), [this] { return Who(); });
        if (plays_ != play || !alive()) return false;
    }
    return true;
}

void PlayableDirector::FireSignals(double from, double to, bool includeFrom) {
    uint64_t play = plays_;
    const TimelineAsset* asset = bound_;
    bool loop = extrapolationMode == WrapMode::Loop;
    ForEachPassedMark(
        signals_.size(), [&](size_t i) { return asset->tracks[signals_[i]].time; }, from, to, asset->duration, loop, includeFrom,
        [&](size_t i) {
            if (GameObject* go = Resolve(signalTargets_[i], signals_[i])) go->SendMessage(asset->tracks[signals_[i]].operation);
            // A handler that only pauses leaves playing_ set, so the remaining signals of this
            // step are still sent.
            return alive() && plays_ == play && playing_;
        });
}

void PlayableDirector::Play() {
    if (playing_) {
        Resume();
        return;
    }
    Bind();
    if (!bound_) {
        engine().log().Error(Who() + ": no timeline to play");
        return;
    }
    playing_ = true;
    paused_ = false;
    fresh_ = true;
    clock_ = time_ = 0;
    ++plays_;
    // Must come before Evaluate(0), which already changes the active states that Revert has to
    // restore.
    for (ActivationTarget& a : activations_)
        if (GameObject* go = Resolve(a.binding, a.tracks.front())) a.activeAtPlay = go->activeSelf();
    Evaluate(0);
}

void PlayableDirector::Pause() {
    if (playing_) paused_ = true;
}

void PlayableDirector::Resume() {
    if (playing_) paused_ = false;
}

void PlayableDirector::Stop() {
    if (!playing_) return;
    // Cleared before any hook runs, so a nested Stop returns at once.
    playing_ = paused_ = false;
    ++plays_;
    clock_ = time_ = 0;
    for (ActivationTarget& a : activations_) {
        if (a.after == PostPlayback::LeaveAsIs) continue;
        GameObject* go = Resolve(a.binding, a.tracks.front());
        if (!go) continue;
        go->SetActive(a.after == PostPlayback::Revert ? a.activeAtPlay : a.after == PostPlayback::Active);
    }
    if (stopped) stopped();
}

void PlayableDirector::OnEnable() {
    Bind();
    if (playOnAwake) Play();
}

void PlayableDirector::OnDisable() { Stop(); }

void PlayableDirector::LateUpdate() {
    if (!playing_ || paused_) return;
    // A timeline swapped in during play continues from the current clock, not from 0.
    if (playableAsset.get() != bound_) Bind();
    if (!bound_) return Stop();
    auto hold = keep_;  // hooks run below may swap the timeline; keep this one alive meanwhile
    const Time& t = engine().time();
    double dt = unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    double length = bound_->duration;
    bool loop = extrapolationMode == WrapMode::Loop && length > 0;
    double from = clock_;
    double to = from + dt;
    // With length 3, a step from 2.98 by 0.05 ends at exactly 3, so marks at the end are still
    // reached.
    if (!loop) to = std::min(to, length);
    clock_ = to;
    // clock_ keeps growing under Loop so that passes can be told apart: with length 3, a clock of
    // 7 gives time 1.
    time_ = loop ? std::fmod(to, length) : to;
    bool includeFrom = fresh_;
    // Cleared before the hooks, so that a restart inside one can set it again for its own first
    // step.
    fresh_ = false;
    uint64_t play = plays_;
    if (!Evaluate(time_)) return;
    FireSignals(from, to, includeFrom);
    if (plays_ != play || !alive()) return;
    if (extrapolationMode != WrapMode::Loop && extrapolationMode != WrapMode::Hold && clock_ >= length) Stop();
}

} // namespace rc
