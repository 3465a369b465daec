#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <vector>

namespace rc {

namespace {

using Json = nlohmann::json;

constexpr double kMaxSeconds = 30;         // one tone
constexpr double kMaxClipSeconds = 300;    // a whole clip: music tracks run a minute or more
constexpr int kMaxDepth = 8;
constexpr size_t kMaxLayers = 16;          // tones sounding at once in one "layers" list
constexpr size_t kMaxNotes = 4096;         // entries of one "notes" list
// All tones of a clip together, layers counted one by one: rendering costs this much however
// the recipe nests (the music tracks render about 330 seconds).
constexpr double kMaxRenderedSeconds = 1200;

struct Tone {
    std::string wave = "sine";
    double freq = 440, freqEnd = 440, seconds = 0, attack = 0.005, decay = 0.02, volume = 0.8;
    uint32_t seed = 1;
};

size_t FramesOf(double seconds) {
    return std::max<size_t>(1, static_cast<size_t>(std::llround(seconds * AudioClip::kSampleRate)));
}

// The linear fade-in and fade-out of one tone, as a gain per sample.
struct Envelope {
    double perSampleIn = 0, perSampleOut = 0;  // 0: no fade
    size_t frames = 0;

    Envelope(const Tone& t, size_t n) : frames(n) {
        if (t.attack > 0) perSampleIn = 1 / (t.attack * AudioClip::kSampleRate);
        if (t.decay > 0) perSampleOut = 1 / (t.decay * AudioClip::kSampleRate);
    }
    double At(size_t i) const {
        double gain = 1;
        if (perSampleIn > 0) gain = std::min(gain, double(i) * perSampleIn);
        if (perSampleOut > 0) gain = std::min(gain, double(frames - i) * perSampleOut);
        return gain;
    }
};

// A tone where it sounds in the clip, and how far it has been rendered. It renders in pieces
// that continue one another, each sample worked out exactly as in one go.
class ToneVoice {
public:
    size_t start = 0, end = 0;  // frames of the clip

    ToneVoice(const Tone& t, size_t at, size_t frames) : start(at), end(at + frames), tone_(t), env_(t, frames) {
        wave_ = t.wave == "sine"       ? Wave::Sine
                : t.wave == "square"   ? Wave::Square
                : t.wave == "saw"      ? Wave::Saw
                : t.wave == "triangle" ? Wave::Triangle
                                       : Wave::Noise;
        if (wave_ == Wave::Sine && t.freq == t.freqEnd) {
            wave_ = Wave::SteadySine;
            const double step = 2 * std::numbers::pi * t.freq / AudioClip::kSampleRate;
            twiceCos_ = 2 * std::cos(step);
            previous_ = -std::sin(step);
        }
        rng_ = t.seed * 2654435761u ^ 0x9E3779B9u;  // xorshift needs a non-zero state
        if (rng_ == 0) rng_ = 1;
        held_ = NextNoise(rng_);
        sweepPerSample_ = (t.freqEnd - t.freq) / double(frames);
    }

    // Adds the next count samples of the tone to out. The state lives in locals meanwhile: out
    // is a float*, so the compiler would otherwise reload the members after every store.
    void Render(float* out, size_t count) {
        size_t i = i_;
        const double volume = tone_.volume;
        const Envelope env = env_;
        if (wave_ == Wave::SteadySine) {
            double previous = previous_, current = current_;
            const double twiceCos = twiceCos_;
            // A steady sine by the rotation recurrence sin((i+1)w) = 2cos(w) sin(iw) - sin((i-1)w):
            // no sin() per sample, and most music notes are steady.
            for (size_t k = 0; k < count; ++k, ++i) {
                out[k] += static_cast<float>(volume * env.At(i) * current);
                double next = twiceCos * current - previous;
                previous = current;
                current = next;
            }
            previous_ = previous;
            current_ = current;
            i_ = i;
            return;
        }
        const double rate = AudioClip::kSampleRate, freq = tone_.freq, sweepPerSample = sweepPerSample_;
        const Wave wave = wave_;
        double phase = phase_;
        float held = held_;
        uint32_t rng = rng_;
        for (size_t k = 0; k < count; ++k, ++i) {
            double frac = phase - std::floor(phase);
            float v = 0;
            if (wave == Wave::Sine) v = static_cast<float>(std::sin(2 * std::numbers::pi * frac));
            else if (wave == Wave::Square) v = frac < 0.5 ? 1.f : -1.f;
            else if (wave == Wave::Saw) v = static_cast<float>(2 * frac - 1);
            else if (wave == Wave::Triangle) v = static_cast<float>(1 - 4 * std::abs(frac - 0.5));
            else v = held;
            double nextPhase = phase + (freq + sweepPerSample * double(i)) / rate;
            if (wave == Wave::Noise && std::floor(nextPhase) != std::floor(phase)) held = NextNoise(rng);
            phase = nextPhase;
            out[k] += static_cast<float>(volume * env.At(i) * v);
        }
        phase_ = phase;
        held_ = held;
        rng_ = rng;
        i_ = i;
    }

private:
    // The wave is told once, not per sample: minute-long tracks have millions of samples.
    enum class Wave { SteadySine, Sine, Square, Saw, Triangle, Noise };

    static float NextNoise(uint32_t& rng) {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        return static_cast<float>(rng) / 2147483648.f - 1;
    }

    Tone tone_;
    Envelope env_;
    Wave wave_ = Wave::Sine;
    size_t i_ = 0;  // samples rendered
    double phase_ = 0, sweepPerSample_ = 0;
    double twiceCos_ = 0, previous_ = 0, current_ = 0;
    uint32_t rng_ = 1;
    float held_ = 0;
};

// Two passes: Measure checks the whole recipe and tells its length before anything is
// rendered, then Place lists every tone where it starts.
class Synth {
public:
    std::string error;

    std::optional<size_t> Measure(const Json& r, const std::string& path, int depth) {
        if (depth > kMaxDepth) return Fail(path, "nested too deeply");
        if (!r.is_object()) return Fail(path, "expected an object");
        if (r.contains("layers")) return MeasureList(r, "layers", path, depth);
        if (r.contains("notes")) return MeasureList(r, "notes", path, depth);
        auto tone = ReadTone(r, path);
        if (!tone) return std::nullopt;
        return FramesOf(tone->seconds);
    }

    // Appends the tones of a measured recipe that starts at frame start, in the recipe's own
    // order (the order their samples are summed in); returns its length.
    size_t Place(const Json& r, size_t start, std::vector<ToneVoice>& voices) {
        for (const char* key : {"layers", "notes"}) {
            if (!r.contains(key)) continue;
            const bool layered = std::string_view(key) == "layers";
            size_t length = 0;
            for (const Json& part : r[key]) {
                size_t partLength = Place(part, layered ? start : start + length, voices);
                length = layered ? std::max(length, partLength) : length + partLength;
            }
            return length;
        }
        const Tone tone = *ReadTone(r, {});
        const size_t frames = FramesOf(tone.seconds);
        if (tone.wave != "rest") voices.emplace_back(tone, start, frames);
        return frames;
    }

    // Seconds of tones a recipe renders, each layer counted, read before anything is rendered.
    // Parts that are not sound recipes count nothing: rendering reports them.
    static double ToneSeconds(const Json& r, int depth) {
        if (depth > kMaxDepth || !r.is_object()) return 0;
        for (const char* key : {"layers", "notes"}) {
            if (!r.contains(key)) continue;
            const Json& list = r[key];
            double sum = 0;
            if (list.is_array())
                for (const Json& part : list) sum += ToneSeconds(part, depth + 1);
            return sum;
        }
        return r.contains("seconds") && r["seconds"].is_number() ? std::max(0.0, r["seconds"].get<double>()) : 0;
    }

private:
    std::nullopt_t Fail(const std::string& path, const std::string& what) {
        error = path + ": " + what;
        return std::nullopt;
    }

    std::optional<size_t> MeasureList(const Json& r, const char* key, const std::string& path, int depth) {
        if (r.size() != 1) return Fail(path, std::string("a recipe with \"") + key + "\" has no other keys");
        const Json& list = r[key];
        std::string listPath = path + "/" + key;
        if (!list.is_array() || list.empty()) return Fail(listPath, "expected a non-empty array of recipes");
        bool layered = std::string_view(key) == "layers";
        if (layered && list.size() > kMaxLayers) return Fail(listPath, "more than " + std::to_string(kMaxLayers) + " layers");
        if (!layered && list.size() > kMaxNotes) return Fail(listPath, "more than " + std::to_string(kMaxNotes) + " notes");
        size_t length = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            auto part = Measure(list[i], listPath + "/" + std::to_string(i), depth + 1);
            if (!part) return std::nullopt;
            length = layered ? std::max(length, *part) : length + *part;
            if (length > kMaxClipSeconds * AudioClip::kSampleRate) return Fail(listPath, "longer than 300 seconds");
        }
        return length;
    }

    bool Number(const Json& r, const char* key, const std::string& path, double lo, double hi, double& out) {
        if (!r.contains(key)) return true;
        const Json& v = r[key];
        std::string where = path + "/" + key;
        double d = v.is_number() ? v.get<double>() : lo - 1;
        if (!(d >= lo && d <= hi)) {
            std::ostringstream range;
            range << "expected a number from " << lo << " to " << hi;
            Fail(where, range.str());
            return false;
        }
        out = d;
        return true;
    }

    std::optional<Tone> ReadTone(const Json& r, const std::string& path) {
        static const char* const kKeys[] = {"wave", "freq", "freqEnd", "seconds", "attack", "decay", "volume", "seed"};
        for (auto it = r.begin(); it != r.end(); ++it)
            if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }))
                return Fail(path + "/" + it.key(), "unknown key");
        Tone t;
        if (r.contains("wave")) {
            const Json& w = r["wave"];
            static const char* const kWaves[] = {"sine", "square", "saw", "triangle", "noise", "rest"};
            if (!w.is_string() || std::none_of(std::begin(kWaves), std::end(kWaves), [&](const char* k) { return w == k; }))
                return Fail(path + "/wave", "expected one of sine, square, saw, triangle, noise, rest");
            t.wave = w.get<std::string>();
        }
        if (!r.contains("seconds")) return Fail(path + "/seconds", "required");
        bool ok = Number(r, "freq", path, 1, 20000, t.freq);
        t.freqEnd = t.freq;
        ok = ok && Number(r, "freqEnd", path, 1, 20000, t.freqEnd) && Number(r, "seconds", path, 1e-4, kMaxSeconds, t.seconds) &&
             Number(r, "attack", path, 0, kMaxSeconds, t.attack) && Number(r, "decay", path, 0, kMaxSeconds, t.decay) &&
             Number(r, "volume", path, 0, 1, t.volume);
        if (!ok) return std::nullopt;
        if (r.contains("seed")) {
            const Json& s = r["seed"];
            if (!s.is_number_unsigned() || s.get<uint64_t>() > UINT32_MAX) return Fail(path + "/seed", "expected a whole number");
            t.seed = s.get<uint32_t>();
        }
        return t;
    }
};

// Renders block by block: the sounding tones add up in floats (past full scale too) in a block
// that stays in the cache, and only the 16-bit result, clipped there, is kept. A minute of
// music never needs a float buffer of its whole length.
std::vector<int16_t> Render(std::vector<ToneVoice>& voices, size_t frames) {
    constexpr size_t kBlock = 4096;
    std::vector<size_t> byStart(voices.size());
    for (size_t i = 0; i < byStart.size(); ++i) byStart[i] = i;
    std::stable_sort(byStart.begin(), byStart.end(), [&](size_t a, size_t b) { return voices[a].start < voices[b].start; });
    std::vector<size_t> sounding;  // in recipe order, so every sample sums its tones in that order
    std::vector<float> block(kBlock);
    std::vector<int16_t> pcm(frames);
    size_t next = 0;
    for (size_t from = 0; from < frames; from += kBlock) {
        const size_t to = std::min(frames, from + kBlock);
        for (; next < byStart.size() && voices[byStart[next]].start < to; ++next)
            sounding.insert(std::lower_bound(sounding.begin(), sounding.end(), byStart[next]), byStart[next]);
        std::fill(block.begin(), block.end(), 0.f);
        for (size_t v : sounding) {
            ToneVoice& voice = voices[v];
            const size_t lo = std::max(from, voice.start), hi = std::min(to, voice.end);
            if (lo < hi) voice.Render(block.data() + (lo - from), hi - lo);
        }
        std::erase_if(sounding, [&](size_t v) { return voices[v].end <= to; });
        std::transform(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(to - from), pcm.begin() + static_cast<std::ptrdiff_t>(from),
                       AudioClip::ToPcm);
    }
    return pcm;
}

} // namespace

std::shared_ptr<AudioClip> SynthesizeClip(const Json& recipe, std::string name, const std::string& jsonPath, std::string& error) {
    if (Synth::ToneSeconds(recipe, 0) > kMaxRenderedSeconds) {
        error = jsonPath + ": renders more than " + std::to_string(static_cast<int>(kMaxRenderedSeconds)) + " seconds of tones in all";
        return nullptr;
    }
    Synth synth;
    auto frames = synth.Measure(recipe, jsonPath, 0);
    if (!frames) {
        error = synth.error;
        return nullptr;
    }
    std::vector<ToneVoice> voices;
    synth.Place(recipe, 0, voices);
    return std::make_shared<AudioClip>(std::move(name), 1, Render(voices, *frames));
}

} // namespace rc
