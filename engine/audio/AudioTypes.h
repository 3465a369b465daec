#pragma once

namespace rc {

class Engine;
class TypeRegistry;

// "AudioSource" for content, with its fields and the operations Play, Stop, Pause, UnPause.
void RegisterAudioTypes(TypeRegistry& types);
// The clip loader and the AudioSystem: the sound card when windowed, the null device otherwise.
void InstallAudio(Engine& engine, bool windowed);

} // namespace rc
