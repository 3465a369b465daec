#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rc {

class Resources;

// Decoded sound: interleaved 16-bit samples, mono or stereo, always at kSampleRate, read back
// as floats in [-1, 1). 16 bits is what a WAV holds, and half of what floats cost: a minute of
// synthesised music is 5 MB instead of 10.
// Clips are immutable once made and shared between the sources and voices that play them.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kFullScale = 32768;  // a 16-bit sample of this size is 1.0

    AudioClip() = default;
    // channels is 1 or 2 (anything else is taken as mono); a trailing partial frame is dropped.
    AudioClip(std::string name, int channels, std::vector<int16_t> pcm);
    // Floats are stored by ToPcm, once.
    AudioClip(std::string name, int channels, std::span<const float> samples);

    // Rounded to the nearest step (halves to even); past full scale clips to the 16-bit range,
    // NaN is silence. Float rounding does it rather than an lrint call per sample: a minute of
    // music is millions of them.
    static int16_t ToPcm(float sample) {
        const float scaled = sample * kFullScale;
        if (scaled > -kFullScale && scaled < kFullScale - 1)  // nearly always; false for NaN
            // Adding and taking away 1.5 * 2^23 leaves no fraction bits: float rounding does the work.
            return static_cast<int16_t>((scaled + 12582912.f) - 12582912.f);
        if (scaled >= kFullScale - 1) return 32767;
        return scaled <= -kFullScale ? int16_t{-32768} : int16_t{0};
    }
    static float FromPcm(int16_t pcm) { return static_cast<float>(pcm) * (1 / kFullScale); }

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    size_t frames() const { return pcm_.size() / static_cast<size_t>(channels_); }
    float length() const { return static_cast<float>(frames()) / kSampleRate; }  // seconds
    std::span<const int16_t> pcm() const { return pcm_; }
    // One channel of one frame; a mono clip answers the same for both channels.
    float Sample(size_t frame, int channel) const {
        return FromPcm(pcm_[frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel < channels_ ? channel : 0)]);
    }

    // Clips by resource path: "Sounds/Coin" is Sounds/Coin.wav (16-bit PCM) or Sounds/Coin.json,
    // a synthesiser recipe {"kind": "clip", "synth": {...}} (see ClipSynth.h).
    static void RegisterLoader(Resources& resources);

private:
    std::string name_;
    int channels_ = 1;
    std::vector<int16_t> pcm_;
};

} // namespace rc
