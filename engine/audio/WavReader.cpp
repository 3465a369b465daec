/*
 * Decodes a WAV image held in memory into a clip. The chunk walk only records views into the
 * caller's bytes; once it ends, the format is validated, the samples are decoded and then
 * resampled to the clip rate. Each failure fills error and returns null, so no partly read clip
 * gets out.
 */
#include "engine/audio/WavReader.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace rc {

namespace {

// Little-endian whatever the host: bytes 44 AC give 0xAC44. None of these three helpers checks
// bounds, so callers must first know that the bytes from at onwards exist.
uint16_t U16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t U32(std::span<const uint8_t> b, size_t at) { return U16(b, at) | (uint32_t(U16(b, at + 2)) << 16); }
bool Tag(std::span<const uint8_t> b, size_t at, const char* tag) { return std::memcmp(b.data() + at, tag, 4) == 0; }

struct Format {
    int channels = 0;
    uint32_t rate = 0;
};

std::optional<Format> ReadFormat(std::span<const uint8_t> fmt, std::string& error) {
    // The fields read below end at byte 15, so 16 bytes cover them all.
    if (fmt.size() < 16) {
        error = "fmt chunk too short";
        return std::nullopt;
    }
    // An extensible chunk shorter than 26 bytes keeps 0xFFFE here and is refused below as
    // unsupported.
    uint16_t encoding = U16(fmt, 0);
    // WAVE_FORMAT_EXTENSIBLE names the real encoding in the first bytes of its sub-format GUID.
    if (encoding == 0xFFFE && fmt.size() >= 26) encoding = U16(fmt, 24);
    Format f{U16(fmt, 2), U32(fmt, 4)};
    uint16_t blockAlign = U16(fmt, 12);
    uint16_t bits = U16(fmt, 14);
    if (encoding != 1 || bits != 16) {
        error = "unsupported encoding (only 16-bit PCM is read)";
        return std::nullopt;
    }
    if (f.channels != 1 && f.channels != 2) {
        error = "unsupported channel count " + std::to_string(f.channels);
        return std::nullopt;
    }
    if (f.rate < 8000 || f.rate > 192000) {
        error = "unsupported sample rate " + std::to_string(f.rate);
        return std::nullopt;
    }
    // One frame is two bytes per channel: 2 for mono, 4 for stereo.
    if (blockAlign != f.channels * 2) {
        error = "inconsistent block alignment";
        return std::nullopt;
    }
    return f;
}

// Linear interpolation is plenty for short effects recorded at 22050 or 48000 Hz.
std::vector<int16_t> Resample(std::vector<int16_t> in, int channels, uint32_t rate) {
    size_t inFrames = in.size() / channels;
    if (rate == AudioClip::kSampleRate || inFrames == 0) return in;
    // The length scales with the rate ratio: 100 frames at half the clip rate become 200, with a
    // step of 0.5 source frames.
    size_t outFrames = static_cast<size_t>(std::llround(double(inFrames) * AudioClip::kSampleRate / rate));
    std::vector<int16_t> out(outFrames * channels);
    double step = double(rate) / AudioClip::kSampleRate;
    for (size_t i = 0; i < outFrames; ++i) {
        double src = double(i) * step;
        // In that example output frame 3 reads source 1.5, halfway between frames 1 and 2. Frame
        // 199 reads 99.5, where both indices clamp to 99 and the last sample is held.
        size_t a = std::min(static_cast<size_t>(src), inFrames - 1);
        size_t b = std::min(a + 1, inFrames - 1);
        float t = static_cast<float>(src - double(a));
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] =
                AudioClip::ToPcm(AudioClip::FromPcm(in[a * channels + c]) * (1 - t) + AudioClip::FromPcm(in[b * channels + c]) * t);
    }
    return out;
}

} // namespace

std::shared_ptr<AudioClip> ReadWav(std::span<const uint8_t> bytes, std::string name, std::string& error) {
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    // The first chunk of each kind wins. An empty optional means the chunk never came, which
    // differs from a data chunk of size zero.
    std::optional<std::span<const uint8_t>> fmt, data;
    // Chunk sizes are untrusted: 64-bit sums so a size near 4 GiB cannot wrap around.
    for (uint64_t pos = 12; pos + 8 <= bytes.size();) {
        uint64_t size = U32(bytes, pos + 4);
        uint64_t body = pos + 8;
        bool isFmt = Tag(bytes, pos, "fmt "), isData = Tag(bytes, pos, "data");
        if (body + size > bytes.size()) {
            if (isFmt || isData) {
                error = std::string("truncated ") + (isFmt ? "fmt" : "data") + " chunk";
                return nullptr;
            }
            break;  // a cut-off trailing chunk we would skip anyway
        }
        auto chunk = bytes.subspan(body, size);
        if (isFmt && !fmt) fmt = chunk;
        if (isData && !data) data = chunk;
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!fmt) {
        error = "no fmt chunk";
        return nullptr;
    }
    // Parsed only after the walk, so fmt and data may come in either order.
    auto format = ReadFormat(*fmt, error);
    if (!format) return nullptr;
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }
    // Rounds down to whole frames: 11 bytes of stereo hold 5 samples, of which 4 are kept.
    // ReadFormat has already limited channels to 1 or 2, so the division is defined.
    size_t count = data->size() / 2 / format->channels * format->channels;
    std::vector<int16_t> pcm(count);
    for (size_t i = 0; i < count; ++i) pcm[i] = static_cast<int16_t>(U16(*data, i * 2));
    return std::make_shared<AudioClip>(std::move(name), format->channels, Resample(std::move(pcm), format->channels, format->rate));
}

} // namespace rc
