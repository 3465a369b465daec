#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace rc {

// Reads a RIFF/WAVE file of 16-bit PCM, mono or stereo, at any common rate (resampled to
// AudioClip::kSampleRate). Null with a one-line reason for anything else: truncated, garbage,
// other encodings. Every read is bounds-checked against the bytes given.
std::shared_ptr<AudioClip> ReadWav(std::span<const uint8_t> bytes, std::string name, std::string& error);

} // namespace rc
