/*
 * Builds clips from samples and turns sound files into them. Both constructors settle on one or
 * two channels first and then cut the data to whole frames, so the frame arithmetic in the header
 * divides evenly. The registered loader goes by extension: a .wav is read as bytes and decoded,
 * anything else is parsed as JSON and synthesised. A failed load returns null and leaves its
 * reason in error.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/WavReader.h"
#include "engine/core/Resources.h"
#include "engine/platform/FileReader.h"

namespace rc {

namespace fs = std::filesystem;

AudioClip::AudioClip(std::string name, int channels, std::vector<int16_t> pcm)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), pcm_(std::move(pcm)) {
    // Uses channels_, not the argument, which may be neither 1 nor 2. Five stereo samples become 5
    // - 5 % 2 = 4, two whole frames.
    pcm_.resize(pcm_.size() - pcm_.size() % static_cast<size_t>(channels_));
}

AudioClip::AudioClip(std::string name, int channels, std::span<const float> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1) {
    // Sized before the transform, which writes into existing elements and takes its input end from
    // this size.
    pcm_.resize(samples.size() - samples.size() % static_cast<size_t>(channels_));
    std::transform(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(pcm_.size()), pcm_.begin(), ToPcm);
}

namespace {

// Ten minutes of 48 kHz stereo; a longer sound is not a game clip.
constexpr size_t kMaxWavBytes = 128u << 20;

std::shared_ptr<const AudioClip> LoadWavFile(const fs::path& file, std::string name, std::string& error) {
    std::optional<std::string> text = FileReader::ReadAll(file, kMaxWavBytes, error);
    if (!text) return nullptr;
    // A view into text, not a copy, so text has to stay alive until ReadWav returns.
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text->data()), text->size());
    std::string why;
    auto clip = ReadWav(bytes, std::move(name), why);
    if (!clip) error = file.string() + ": " + why;
    return clip;
}

std::shared_ptr<const AudioClip> LoadRecipeFile(const fs::path& file, std::string name, std::string& error) {
    auto doc = Resources::ReadJson(file, error);
    if (!doc) return nullptr;
    // Templates and materials share the .json extension; only a clip says it is one.
    if (!doc->is_object() || !doc->contains("kind") || (*doc)["kind"] != "clip") {
        error = file.string() + ": not a clip";
        return nullptr;
    }
    if (!doc->contains("synth")) {
        error = file.string() + ": /synth: a clip needs a synth recipe";
        return nullptr;
    }
    std::string why;
    auto clip = SynthesizeClip((*doc)["synth"], std::move(name), "/synth", why);
    if (!clip) error = file.string() + ": " + why;
    return clip;
}

} // namespace

void AudioClip::RegisterLoader(Resources& resources) {
    // The lambda copies root, because it runs after this function has returned.
    fs::path root = resources.resourcesDir();
    resources.RegisterLoader<AudioClip>({".wav", ".json"}, [root](const fs::path& file, std::string& error) -> std::shared_ptr<const AudioClip> {
        std::string name = fs::relative(file, root).replace_extension().generic_string();
        if (file.extension() == ".wav") return LoadWavFile(file, std::move(name), error);
        return LoadRecipeFile(file, std::move(name), error);
    });
}

} // namespace rc
