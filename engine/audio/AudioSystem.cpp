/*
 * Picks the output device at construction, then passes it each frame's real seconds and the
 * application's pause state.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace rc {

AudioSystem::AudioSystem(Log& log, AudioOutput output) {
    if (output == AudioOutput::Sdl) {
        std::string error;
        device_ = SdlAudioDevice::Open(mixer_, error);
        if (!device_) log.Error("audio: cannot open the sound device (" + error + "); playing silently");
    }
    // Reached when Null was asked for and when opening failed, so device_ is set after
    // construction and the other methods use it without a check.
    if (!device_) device_ = std::make_unique<NullAudioDevice>(mixer_);
}

void AudioSystem::BeginFrame(Engine& engine) { device_->Update(engine.time().unscaledDeltaTime); }

void AudioSystem::ApplicationPause(Engine&, bool paused) { device_->SetPaused(paused); }

} // namespace rc
