#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace rc {

using VoiceId = uint64_t;  // 0 = none

// What to start: the clip is shared, so a voice outlives the source's field changes.
struct VoiceDef {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;    // = 1   the voice's own scale (a one-shot's volumeScale)
    float gain = 1;      // = 1   the owner's volume, changed live for all its voices by SetOwnerGain
    bool loop = false;   // = false  wraps to the start instead of ending
    uint64_t owner = 0;  // = 0   who started it (an AudioSource), for owner-wide stop and count
};

// Sums playing voices into an output buffer. Playback time advances only by what is mixed or
// skipped (Mix, Advance), so a device decides how fast time runs: in real time from the sound
// card's callback, or by the frame's real seconds when there is no sound card.
// Every call locks: the sound callback runs on its own thread.
class AudioMixer {
public:
    // Room for this many voices at once before the list grows: one-shots come and go in play.
    static constexpr size_t kReservedVoices = 64;
    AudioMixer() { voices_.reserve(kReservedVoices); }

    VoiceId Play(VoiceDef def);  // 0 (nothing started) for a missing clip
    void Stop(VoiceId id);
    void StopOwner(uint64_t owner);
    void StopAll();
    void SetPaused(VoiceId id, bool paused);  // a paused voice keeps its place and does not advance
    void SetLoop(VoiceId id, bool loop);
    void SetOwnerGain(uint64_t owner, float gain);
    void SetMasterVolume(float volume);
    float masterVolume() const;

    // Started, and not yet ended or stopped (paused voices count).
    bool IsPlaying(VoiceId id) const;
    // Seconds into the voice's clip; none once it has ended.
    std::optional<double> Position(VoiceId id) const;
    int CountOwner(uint64_t owner, VoiceId except = 0) const;
    int voiceCount() const;

    // Writes frames x channels interleaved samples (overwriting out): the sum of the voices
    // times the master volume, clamped to [-1, 1]; then moves the voices on by frames.
    void Mix(float* out, int frames, int channels);
    // Moves the voices on by frames without producing sound (the null device).
    void Advance(int64_t frames);

private:
    struct Voice {
        VoiceId id = 0;
        VoiceDef def;
        size_t position = 0;  // frames into the clip
        bool paused = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void MixVoice(const Voice& v, float* out, int frames, int channels) const;
    void MoveOn(int64_t frames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float master_ = 1;
};

} // namespace rc
