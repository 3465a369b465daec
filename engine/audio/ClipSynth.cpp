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
using Samples = std::vector<float>;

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

class Synth {
public:
    std::string error;

    std::optional<Samples> Render(const Json& r, const std::string& path, int depth) {
        if (depth > kMaxDepth) return Fail(path, "nested too deeply");
        if (!r.is_object()) return Fail(path, "expected an object");
        if (r.contains("layers")) return List(r, "layers", path, depth);
        if (r.contains("notes")) return List(r, "notes", path, depth);
        auto tone = ReadTone(r, path);
        if (!tone) return std::nullopt;
        return Generate(*tone);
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

    std::optional<Samples> List(const Json& r, const char* key, const std::string& path, int depth) {
        if (r.size() != 1) return Fail(path, std::string("a recipe with \"") + key + "\" has no other keys");
        const Json& list = r[key];
        std::string listPath = path + "/" + key;
        if (!list.is_array() || list.empty()) return Fail(listPath, "expected a non-empty array of recipes");
        bool layered = std::string_view(key) == "layers";
        if (layered && list.size() > kMaxLayers) return Fail(listPath, "more than " + std::to_string(kMaxLayers) + " layers");
        if (!layered && list.size() > kMaxNotes) return Fail(listPath, "more than " + std::to_string(kMaxNotes) + " notes");
        Samples out;
        for (size_t i = 0; i < list.size(); ++i) {
            auto part = Render(list[i], listPath + "/" + std::to_string(i), depth + 1);
            if (!part) return std::nullopt;
            if (layered) {
                out.resize(std::max(out.size(), part->size()));
                for (size_t s = 0; s < part->size(); ++s) out[s] += (*part)[s];
            } else {
                out.insert(out.end(), part->begin(), part->end());
            }
            if (out.size() > kMaxClipSeconds * AudioClip::kSampleRate) return Fail(listPath, "longer than 300 seconds");
        }
        return out;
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

    static Samples Generate(const Tone& t) {
        const double rate = AudioClip::kSampleRate;
        size_t n = std::max<size_t>(1, static_cast<size_t>(std::llround(t.seconds * rate)));
        Samples out(n);
        if (t.wave == "rest") return out;
        uint32_t rng = t.seed * 2654435761u ^ 0x9E3779B9u;  // xorshift needs a non-zero state
        if (rng == 0) rng = 1;
        auto next = [&rng] {
            rng ^= rng << 13;
            rng ^= rng >> 17;
            rng ^= rng << 5;
            return static_cast<float>(rng) / 2147483648.f - 1;
        };
        float held = next();
        double phase = 0;
        // The wave is told once, not per sample: minute-long tracks have millions of samples.
        enum class Wave { Sine, Square, Saw, Triangle, Other };
        const Wave wave = t.wave == "sine"     ? Wave::Sine
                          : t.wave == "square" ? Wave::Square
                          : t.wave == "saw"    ? Wave::Saw
                          : t.wave == "triangle" ? Wave::Triangle
                                                 : Wave::Other;
        for (size_t i = 0; i < n; ++i) {
            double frac = phase - std::floor(phase);
            float v = 0;
            if (wave == Wave::Sine) v = static_cast<float>(std::sin(2 * std::numbers::pi * frac));
            else if (wave == Wave::Square) v = frac < 0.5 ? 1.f : -1.f;
            else if (wave == Wave::Saw) v = static_cast<float>(2 * frac - 1);
            else if (wave == Wave::Triangle) v = static_cast<float>(1 - 4 * std::abs(frac - 0.5));
            else v = held;
            double f = t.freq + (t.freqEnd - t.freq) * (double(i) / double(n));
            double nextPhase = phase + f / rate;
            if (std::floor(nextPhase) != std::floor(phase)) held = next();
            phase = nextPhase;
            double env = 1;
            if (t.attack > 0) env = std::min(env, double(i) / rate / t.attack);
            if (t.decay > 0) env = std::min(env, double(n - i) / rate / t.decay);
            out[i] = static_cast<float>(t.volume * env * v);
        }
        return out;
    }
};

} // namespace

std::shared_ptr<AudioClip> SynthesizeClip(const Json& recipe, std::string name, const std::string& jsonPath, std::string& error) {
    if (Synth::ToneSeconds(recipe, 0) > kMaxRenderedSeconds) {
        error = jsonPath + ": renders more than " + std::to_string(static_cast<int>(kMaxRenderedSeconds)) + " seconds of tones in all";
        return nullptr;
    }
    Synth synth;
    auto samples = synth.Render(recipe, jsonPath, 0);
    if (!samples) {
        error = synth.error;
        return nullptr;
    }
    for (float& s : *samples) s = std::clamp(s, -1.f, 1.f);  // layers may add up past full scale
    return std::make_shared<AudioClip>(std::move(name), 1, std::move(*samples));
}

} // namespace rc
