#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace rc {

// The sound card through SDL2: SDL's audio thread calls back for each buffer and the mixer fills
// it (the mixer locks itself). Opens float stereo at the clip rate; SDL converts if the card wants
// something else.
class SdlAudioDevice final : public AudioDevice {
    struct Key {
        explicit Key() = default;
    };

public:
    // Null with SDL's reason in error when there is no usable device.
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, std::string& error);
    SdlAudioDevice(AudioMixer& mixer, Key) : mixer_(mixer) {}  // through Open only
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Update(double) override {}
    // SDL stops calling back while paused: no sound and no audio-thread work.
    void SetPaused(bool paused) override;
    bool paused() const override { return paused_; }
    std::string_view name() const override { return "sdl"; }
    int channels() const { return channels_; }

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    AudioMixer& mixer_;
    uint32_t device_ = 0;
    int channels_ = 2;
    bool paused_ = false;
};

} // namespace rc
