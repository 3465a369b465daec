/*
 * Plays a clip and one-shots for one object, either through the mixer or, when there is no
 * AudioSystem, by comparing start times with the real-time clock. Nearly every method asks mixer()
 * first and falls back to the clock fields. With a mixer, main_ names the main voice and owner_
 * ties all of the source's voices together; LateUpdate passes on changes to volume, mute and loop
 * once per frame.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace rc {

// Index in the high half, generation in the low one: index 3, generation 2 gives 0x300000002. The
// index is widened before the shift, or its bits would be lost.
void AudioSource::OnAttached() { owner_ = (uint64_t(id().index) << 32) | id().generation; }

AudioMixer* AudioSource::mixer() const {
    auto* system = engine().Service<AudioSystem>();
    return system ? &system->mixer() : nullptr;
}

float AudioSource::gain() const { return mute ? 0.f : std::clamp(volume, 0.f, 1.f); }

double AudioSource::now() const { return engine().time().realtimeSinceStartup; }

void AudioSource::PushSettings(AudioMixer& m) {
    // Compared with the last value sent, so an unchanged source does not take the mixer's lock
    // every frame.
    if (gain() != pushedGain_) {
        pushedGain_ = gain();
        m.SetOwnerGain(owner_, pushedGain_);
    }
    if (loop != pushedLoop_) {
        pushedLoop_ = loop;
        m.SetLoop(main_, loop);
    }
}

// Real seconds are counted in whole sample frames, rounded as the null device does, so both agree
// on the frame a clip ends (a sum of 1/60 s frames lands a hair short of 0.5 s).
int64_t AudioSource::FramesSince(double start) const { return std::llround((now() - start) * AudioClip::kSampleRate); }

void AudioSource::PruneOneShots() {
    std::erase_if(oneShots_, [this](const ClockShot& s) { return FramesSince(s.start) >= s.frames; });
}

void AudioSource::Play() {
    // Returns before anything is stopped, so a refused Play leaves a main voice that is already
    // sounding alone.
    if (!clip || clip->frames() == 0 || !isActiveAndEnabled()) return;
    paused_ = false;
    if (AudioMixer* m = mixer()) {
        PushSettings(*m);
        m->Stop(main_);
        // The voice's own volume is 1 and the source's volume goes in as gain, the part
        // SetOwnerGain can change later.
        main_ = m->Play({clip, 1, gain(), loop, owner_});
        return;
    }
    mainOn_ = true;
    mainStart_ = now();
    mainFrames_ = static_cast<int64_t>(clip->frames());
}

void AudioSource::Stop() {
    paused_ = false;
    mainOn_ = false;
    oneShots_.clear();
    if (AudioMixer* m = mixer()) m->StopOwner(owner_);
    main_ = 0;
}

void AudioSource::Pause() {
    // A main voice that is not playing cannot be paused, so pausedAt_ is set only for one that
    // UnPause can continue.
    if (paused_ || !mainPlaying()) return;
    paused_ = true;
    pausedAt_ = now();
    if (AudioMixer* m = mixer()) m->SetPaused(main_, true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Moves the start by the length of the pause: started at 10 s, paused at 12, resumed at 15
    // gives a start of 13, still 2 s into the clip.
    mainStart_ += now() - pausedAt_;
    if (AudioMixer* m = mixer()) m->SetPaused(main_, false);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    if (c.frames() == 0 || !isActiveAndEnabled()) return;
    if (AudioMixer* m = mixer()) {
        PushSettings(*m);
        // Shares the clip if a shared_ptr already holds it; otherwise lock() gives null and the
        // voice gets its own copy, as it may outlast the caller's.
        std::shared_ptr<const AudioClip> held = c.weak_from_this().lock();
        if (!held) held = std::make_shared<AudioClip>(c);
        m->Play({std::move(held), std::max(0.f, volumeScale), gain(), false, owner_});
        return;
    }
    PruneOneShots();
    oneShots_.push_back({now(), static_cast<int64_t>(c.frames())});
}

bool AudioSource::mainPlaying() const {
    if (paused_) return false;
    if (AudioMixer* m = mixer()) return main_ && m->IsPlaying(main_);
    return mainOn_ && (loop ? mainFrames_ > 0 : FramesSince(mainStart_) < mainFrames_);
}

bool AudioSource::isPlaying() const { return mainPlaying() || oneShotsPlaying() > 0; }

int AudioSource::oneShotsPlaying() const {
    // Leaves out the main voice by id; when main_ is 0 or has ended, the exclusion matches
    // nothing.
    if (AudioMixer* m = mixer()) return m->CountOwner(owner_, main_);
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [this](const ClockShot& s) { return FramesSince(s.start) < s.frames; }));
}

float AudioSource::time() const {
    if (AudioMixer* m = mixer()) return static_cast<float>(m->Position(main_).value_or(0));
    if (!mainOn_ || mainFrames_ <= 0) return 0;
    // While paused, time is measured up to pausedAt_ and so stands still.
    int64_t at = paused_ ? std::llround((pausedAt_ - mainStart_) * AudioClip::kSampleRate) : FramesSince(mainStart_);
    if (loop) at %= mainFrames_;
    return at < mainFrames_ ? static_cast<float>(at) / AudioClip::kSampleRate : 0.f;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() {
    if (AudioMixer* m = mixer()) return PushSettings(*m);
    PruneOneShots();
    // An ended clip stays ended, even if loop is switched on afterwards (as with a mixer voice).
    if (mainOn_ && !paused_ && !loop && FramesSince(mainStart_) >= mainFrames_) mainOn_ = false;
}

void AudioSource::OnDetached() { Stop(); }

} // namespace rc
