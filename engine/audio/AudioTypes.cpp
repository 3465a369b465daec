/*
 * Hooks audio into the engine: one function exposes AudioSource's fields and operations to content
 * under a string name, the other registers the clip loader and adds the audio service.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace rc {

void RegisterAudioTypes(TypeRegistry& types) {
    types.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume, FieldRange::Between(0, 1))
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause);
}

void InstallAudio(Engine& engine, bool windowed) {
    AudioClip::RegisterLoader(engine.resources());
    // The service is added in both modes; windowed only chooses which output it is built with.
    engine.AddService(std::make_unique<AudioSystem>(engine.log(), windowed ? AudioOutput::Sdl : AudioOutput::Null));
}

} // namespace rc
