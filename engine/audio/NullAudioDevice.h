#pragma once
#include <cstdint>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace rc {

// No sound card (headless runs, tests, a card that would not open): playback still advances by
// the real time of each frame, so a clip "plays" for exactly its length.
class NullAudioDevice final : public AudioDevice {
public:
    explicit NullAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}

    void Update(double realSeconds) override;
    void SetPaused(bool paused) override { paused_ = paused; }
    bool paused() const override { return paused_; }
    std::string_view name() const override { return "null"; }

private:
    AudioMixer& mixer_;
    bool paused_ = false;
    // Seconds are summed and rounded to whole sample frames once, so 1/60 s frames do not drift.
    double seconds_ = 0;
    int64_t framesDone_ = 0;
};

} // namespace rc
