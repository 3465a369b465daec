#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"

namespace rc {

// Plays clips for its object: one main voice (Play/Stop, optionally looping) and any number of
// one-shots mixed over it. The sound goes through the engine's AudioSystem.
//
// Without an AudioSystem (a headless test that installs none) nothing is mixed, but the source
// still keeps honest time by the engine's real-time clock: a clip counts as playing until its
// length of real seconds has passed, a looping one until stopped.
//
// An inactive or disabled source is silent: Play and PlayOneShot do nothing on it, and disabling
// or destroying it stops everything it plays.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;  // = none   what Play plays
    float volume = 1;                       // = 1      0..1; applies live to every voice of this source
    bool loop = false;                      // = false  the main voice starts over at its end
    bool playOnAwake = false;               // = false  Play when the source becomes active
    bool mute = false;                      // = false  voices go on, silently

    // Starts clip from the beginning as the main voice (replacing a main voice already sounding).
    void Play();
    // Stops the main voice and every one-shot still sounding on this source.
    void Stop();
    // Holds the main voice where it is; one-shots run on. UnPause continues it.
    void Pause();
    void UnPause();
    // Plays c once over whatever the source is playing, at volume * volumeScale. Calls in the
    // same frame overlap rather than cut each other off. A clip not held by a shared_ptr is copied.
    void PlayOneShot(const AudioClip& c, float volumeScale = 1);

    // True while the main voice plays (not paused) or any one-shot of this source still sounds,
    // also silently at volume 0 or muted.
    bool isPlaying() const;
    int oneShotsPlaying() const;
    // Seconds into the main voice's clip (0 when it is not playing).
    float time() const;

protected:
    void OnAttached() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDetached() override;

private:
    AudioMixer* mixer() const;
    bool mainPlaying() const;
    float gain() const;
    double now() const;
    int64_t FramesSince(double start) const;
    void PushSettings(AudioMixer& m);
    void PruneOneShots();

    uint64_t owner_ = 0;  // this source's voices in the mixer
    VoiceId main_ = 0;
    bool paused_ = false;
    float pushedGain_ = 1;
    bool pushedLoop_ = false;

    // Without a mixer: real-time bookkeeping only.
    struct ClockShot {
        double start = 0;    // realtimeSinceStartup when it began
        int64_t frames = 0;  // its length
    };
    bool mainOn_ = false;
    double mainStart_ = 0;
    int64_t mainFrames_ = 0;
    double pausedAt_ = 0;
    std::vector<ClockShot> oneShots_;
};

} // namespace rc
