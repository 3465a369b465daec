#pragma once
#include <string_view>

namespace rc {

// Where mixed sound goes. A device pulls from the AudioMixer it was made for.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Once per frame with the frame's real seconds. A sound card keeps its own time and ignores it.
    virtual void Update(double realSeconds) = 0;
    // Paused: no sound, playback time stands still, and no audio work at all.
    virtual void SetPaused(bool paused) = 0;
    virtual bool paused() const = 0;
    virtual std::string_view name() const = 0;
};

} // namespace rc
