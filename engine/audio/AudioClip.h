#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rc {

class Resources;

// Decoded sound: interleaved float samples in [-1, 1], mono or stereo, always at kSampleRate.
// Clips are immutable once made and shared between the sources and voices that play them.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    // channels is 1 or 2 (anything else is taken as mono); a trailing partial frame is dropped.
    AudioClip(std::string name, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    float length() const { return static_cast<float>(frames()) / kSampleRate; }  // seconds
    std::span<const float> samples() const { return samples_; }
    // One channel of one frame; a mono clip answers the same for both channels.
    float Sample(size_t frame, int channel) const {
        return samples_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel < channels_ ? channel : 0)];
    }

    // Clips by resource path: "Sounds/Coin" is Sounds/Coin.wav (16-bit PCM) or Sounds/Coin.json,
    // a synthesiser recipe {"kind": "clip", "synth": {...}} (see ClipSynth.h).
    static void RegisterLoader(Resources& resources);

private:
    std::string name_;
    int channels_ = 1;
    std::vector<float> samples_;
};

} // namespace rc
