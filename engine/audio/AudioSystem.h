#pragma once
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"

namespace rc {

class Log;

enum class AudioOutput {
    Null,  // no sound; playback advances by each frame's real seconds
    Sdl,   // the sound card; falls back to Null with an error line when it cannot be opened
};

// The engine service that owns the mixer and the device. AudioSources find it with
// engine().Service<AudioSystem>().
class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(Log& log, AudioOutput output = AudioOutput::Null);

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }
    AudioDevice& device() { return *device_; }
    void SetMasterVolume(float volume) { mixer_.SetMasterVolume(volume); }  // 0..1, over every voice
    float masterVolume() const { return mixer_.masterVolume(); }
    bool paused() const { return device_->paused(); }

    // Advanced at the start of a frame by that frame's real seconds: the time that passed since
    // the previous frame, when any sound started then has been playing. Real seconds, so a
    // timeScale of 0 (a paused game) does not freeze sounds.
    void BeginFrame(Engine& engine) override;
    // In the background: the device stops (no sound, no audio thread work) until the return.
    void ApplicationPause(Engine& engine, bool paused) override;

private:
    AudioMixer mixer_;  // declared first: the device pulls from it until the device is gone
    std::unique_ptr<AudioDevice> device_;
};

} // namespace rc
