/*
 * Turns summed real time into a whole-frame target and advances the mixer by the frames still
 * missing.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

namespace rc {

void NullAudioDevice::Update(double realSeconds) {
    if (paused_ || !(realSeconds > 0)) return;
    seconds_ += realSeconds;
    int64_t target = std::llround(seconds_ * AudioClip::kSampleRate);
    mixer_.Advance(target - framesDone_);
    framesDone_ = target;
}

} // namespace rc
