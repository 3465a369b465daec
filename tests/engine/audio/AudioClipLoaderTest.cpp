/*
 * Checks how audio clips are loaded from WAV files and JSON synth recipes, and how float samples
 * become 16-bit ones. The loading tests write files into a temporary resources folder, register
 * the clip loader with an engine and load by path without extension. A good file gives a shared
 * clip and a quiet log; a bad one gives null and one error line. The conversion tests build clips
 * directly from floats and compare the stored integers and what Sample reads back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

// The smallest valid file: 16-bit mono at 44100 Hz holding two samples.
const std::string kWav("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\x04\0\0\0\0\x40\0\xc0", 48);

// One file to write and the outcome expected from loading it.
struct LoadCase {
    const char* name;
    const char* file;      // under resources/
    std::string contents;
    const char* error;     // after "Resources: <file>: "; null when it loads
};
// GoogleTest finds this by argument lookup and prints the name; otherwise it would dump the bytes
// of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ClipLoading : public ::testing::TestWithParam<LoadCase> {};

} // namespace

TEST_P(ClipLoading, LoadsOrLogsOneLine) {
    const LoadCase& c = GetParam();
    test::TempDir dir;
    // The file has to exist before the load further down, and it is written below the directory
    // that the engine is configured with.
    dir.Write(std::string("resources/") + c.file, c.contents);
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    AudioClip::RegisterLoader(engine.resources());
    // Resources are asked for without extension: Sounds/Click.wav is loaded as Sounds/Click.
    std::string path = std::filesystem::path(c.file).replace_extension().generic_string();
    auto clip = engine.resources().Load<AudioClip>(path);
    if (!c.error) {
        ASSERT_NE(clip, nullptr) << (log.Captured().empty() ? "" : log.Captured()[0].text);
        EXPECT_EQ(clip->name(), path);
        EXPECT_GT(clip->frames(), 0u);
        EXPECT_EQ(log.Captured().size(), 0u);
        // Comparing the pointers shows that the second load returns the same clip, not an equal
        // copy.
        EXPECT_EQ(engine.resources().Load<AudioClip>(path), clip) << "loaded once, then shared";
        return;
    }
    EXPECT_EQ(clip, nullptr);
    ASSERT_EQ(log.Captured().size(), 1u);
    EXPECT_EQ(log.Captured()[0].level, LogLevel::Error);
    // The whole line is compared, so the full path of the file must appear in it along with the
    // reason.
    EXPECT_EQ(log.Captured()[0].text, "Resources: " + (dir.path() / "resources" / c.file).string() + ": " + c.error);
}

// The cut WAV lacks its last two bytes, so its data chunk promises more than the file holds. A
// different kind, no kind and a document that is not an object share one message, since none of
// them declares a clip.
INSTANTIATE_TEST_SUITE_P(
    Audio, ClipLoading,
    ::testing::Values(LoadCase{"Wav", "Sounds/Click.wav", kWav, nullptr},
                      LoadCase{"Recipe", "Sounds/Coin.json", R"({"kind": "clip", "synth": {"wave": "sine", "freq": 880, "seconds": 0.1}})", nullptr},
                      LoadCase{"TruncatedWav", "Sounds/Cut.wav", kWav.substr(0, 46), "truncated data chunk"},
                      LoadCase{"TextAsWav", "Sounds/Text.wav", "hello", "not a RIFF/WAVE file"},
                      LoadCase{"OtherKind", "Sounds/Day.json", R"({"kind": "material"})", "not a clip"},
                      LoadCase{"NoKind", "Sounds/Level.json", R"({"name": "Level1"})", "not a clip"},
                      LoadCase{"NotAnObject", "Sounds/List.json", "[1, 2]", "not a clip"},
                      LoadCase{"NoRecipe", "Sounds/Empty.json", R"({"kind": "clip"})", "/synth: a clip needs a synth recipe"},
                      LoadCase{"BadRecipe", "Sounds/Bad.json", R"({"kind": "clip", "synth": {"notes": [{"wave": "hum", "seconds": 1}]}})",
                               "/synth/notes/0/wave: expected one of sine, square, saw, triangle, noise, rest"},
                      LoadCase{"HeavyRecipe", "Sounds/Heavy.json",
                               [] {
                                   // Five notes of 30 s make 150 s for each layer.
                                   std::string layer = R"({"notes":[{"seconds":30},{"seconds":30},{"seconds":30},{"seconds":30},{"seconds":30}]})";
                                   std::string all = R"({"kind": "clip", "synth": {"layers": [)" + layer;
                                   // Eight more layers make nine, or 1350 s. Eight in all would be
                                   // exactly 1200 s, which is not more than the limit.
                                   for (int i = 1; i < 9; ++i) {
                                       all += ",";
                                       all += layer;
                                   }
                                   return all + "]}}";
                               }(),
                               "/synth: renders more than 1200 seconds of tones in all"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipLoader, WavWinsOverRecipeOfTheSameName) {
    test::TempDir dir;
    dir.Write("resources/Sounds/Both.wav", kWav);
    dir.Write("resources/Sounds/Both.json", R"({"kind": "clip", "synth": {"seconds": 1}})");
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    AudioClip::RegisterLoader(engine.resources());
    auto clip = engine.resources().Load<AudioClip>("Sounds/Both");
    ASSERT_NE(clip, nullptr);
    // The frame count tells the two sources apart: the WAV holds two samples, while a one-second
    // recipe would render far more.
    EXPECT_EQ(clip->frames(), 2u);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), -0.5f);
}

TEST(ClipLoader, ClipsAndTemplatesShareJsonWithoutConfusion) {
    test::TempDir dir;
    dir.Write("resources/Sounds/Coin.json", R"({"kind": "clip", "synth": {"seconds": 0.1}})");
    Log log;
    Engine engine(test::CapturingConfig(log, dir.path()));
    AudioClip::RegisterLoader(engine.resources());
    EXPECT_NE(engine.resources().Load<AudioClip>("Sounds/Coin"), nullptr);
    // The path has already been loaded as a clip, and asking for it as another type must give null
    // rather than that clip.
    EXPECT_EQ(engine.resources().Load<Prefab>("Sounds/Coin"), nullptr);
}

// Every clip the game ships loads, and none is silent or over-long.
TEST(ClipLoader, ShippedSoundsAllLoad) {
    Log log;
    // No directory is passed here, unlike in the tests above, so the engine uses its configured
    // resources folder.
    Engine engine(test::CapturingConfig(log));
    AudioClip::RegisterLoader(engine.resources());
    auto folder = engine.resources().resourcesDir() / "Sounds";
    // Without the folder the test is skipped instead of failing.
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no " << folder;
    int seen = 0;
    // This iterator does not descend into subfolders, so only files directly in Sounds are
    // covered.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        auto ext = entry.path().extension();
        if (ext != ".json" && ext != ".wav") continue;
        std::string path = "Sounds/" + entry.path().stem().string();
        auto clip = engine.resources().Load<AudioClip>(path);
        // Stops at the first clip that fails, because the checks below use the pointer.
        ASSERT_NE(clip, nullptr) << (log.Captured().empty() ? path : log.Captured().back().text);
        EXPECT_GT(clip->frames(), 0u) << path;
        EXPECT_LE(clip->length(), 30.f) << path;
        ++seen;
    }
    // Keeps the test from passing on a folder without clips, where the loop would check nothing.
    EXPECT_GT(seen, 0);
}

namespace {

// Clips keep 16-bit samples: what each float becomes, and reads back as.
struct PcmCase {
    // Names the test case and is what PrintTo shows on failure.
    const char* name;
    int channels;
    std::vector<float> samples;
    std::vector<int16_t> pcm;
};
void PrintTo(const PcmCase& c, std::ostream* os) { *os << c.name; }

// The float distance between neighbouring 16-bit values, so that 1.4 * kStep lies between the
// integers 1 and 2.
constexpr float kStep = 1 / AudioClip::kFullScale;
constexpr float kInf = std::numeric_limits<float>::infinity();

class ClipPcm : public ::testing::TestWithParam<PcmCase> {};

} // namespace

TEST_P(ClipPcm, StoresSixteenBitsAndReadsThemBack) {
    const PcmCase& c = GetParam();
    AudioClip clip("c", c.channels, c.samples);
    // Stops here on a mismatch, since the loop below indexes the expected values by frame.
    ASSERT_EQ(std::vector<int16_t>(clip.pcm().begin(), clip.pcm().end()), c.pcm);
    ASSERT_EQ(clip.frames(), c.pcm.size() / static_cast<size_t>(c.channels));
    // Each frame is read on two channels even for mono, where channel 1 must repeat channel 0.
    // Exact comparison is possible because a float holds any 16-bit integer and dividing by 32768,
    // a power of two, loses nothing.
    for (size_t f = 0; f < clip.frames(); ++f)
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ(clip.Sample(f, ch), static_cast<float>(c.pcm[f * c.channels + (ch < c.channels ? ch : 0)]) / 32768)
                << "frame " << f << ", channel " << ch;
}

// The range is lopsided: -1 becomes -32768, but 1 would need 32768, which does not fit, so it is
// held at 32767. Halves go to the even neighbour, so 0.5 steps give 0 while 1.5 and 2.5 both give
// 2. Three stereo samples make one whole frame, and the odd one is dropped.
INSTANTIATE_TEST_SUITE_P(
    Audio, ClipPcm,
    ::testing::Values(PcmCase{"Silence", 1, {0.f, -0.f}, {0, 0}},
                      PcmCase{"FullScale", 1, {1.f, -1.f}, {32767, -32768}},
                      PcmCase{"HalfAndQuarterAreExact", 1, {0.5f, -0.25f}, {16384, -8192}},
                      PcmCase{"PastFullScaleClips", 1, {1.5f, -3.f, kInf, -kInf}, {32767, -32768, 32767, -32768}},
                      PcmCase{"NanIsSilence", 1, {std::nanf("")}, {0}},
                      PcmCase{"RoundsToTheNearestStep", 1, {1.4f * kStep, 1.6f * kStep, -1.4f * kStep, -1.6f * kStep, 0.3f * kStep},
                              {1, 2, -1, -2, 0}},
                      PcmCase{"HalvesGoToEven", 1, {0.5f * kStep, 1.5f * kStep, 2.5f * kStep, -1.5f * kStep}, {0, 2, 2, -2}},
                      PcmCase{"StereoStaysInterleaved", 2, {0.5f, -0.25f, 0.25f, -0.5f}, {16384, -8192, 8192, -16384}},
                      PcmCase{"PartialStereoFrameDropped", 2, {0.5f, -0.5f, 0.25f}, {16384, -16384}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a WAV holds survives the trip through floats unchanged, every one of the 65536 values.
TEST(ClipPcm, EverySixteenBitValueRoundTrips) {
    // The counter is an int because an int16_t can never exceed 32767, so the loop would not end.
    for (int v = -32768; v <= 32767; ++v) {
        const auto pcm = static_cast<int16_t>(v);
        // An assertion rather than an expectation, so a broken conversion reports its first bad
        // value and not thousands of them.
        ASSERT_EQ(AudioClip::ToPcm(AudioClip::FromPcm(pcm)), pcm);
    }
}
