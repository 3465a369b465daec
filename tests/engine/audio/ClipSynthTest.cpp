/*
 * Feeds JSON recipes to SynthesizeClip and checks the clips or the errors that come back. Valid
 * recipes are judged by length, repeatability, frequency, envelope and clamping, read straight
 * from the samples. Invalid ones must return no clip and one exact message that begins with the
 * JSON path of the fault. A further group builds recipes that are short to write but long to
 * render and checks the limits on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipSynth.h"

using namespace rc;
using Json = nlohmann::json;

namespace {

// Without errorOut the recipe is expected to render, and a failure is reported here with its
// message. Passing errorOut tells the helper that a null clip may be the right answer. The text
// must still be valid JSON, because Json::parse throws on anything else before the synthesizer
// sees it.
std::shared_ptr<AudioClip> Synth(const char* recipe, std::string* errorOut = nullptr) {
    std::string error;
    auto clip = SynthesizeClip(Json::parse(recipe), "Sounds/T", "/synth", error);
    if (errorOut) *errorOut = error;
    EXPECT_TRUE(clip || errorOut) << error;
    return clip;
}

float Peak(const AudioClip& c) {
    float p = 0;
    for (int16_t s : c.pcm()) p = std::max(p, std::abs(AudioClip::FromPcm(s)));
    return p;
}

struct RecipeCase {
    const char* name;
    const char* recipe;
    size_t frames;
};
void PrintTo(const RecipeCase& c, std::ostream* os) { *os << c.name; }

} // namespace

class SynthRecipes : public ::testing::TestWithParam<RecipeCase> {};

TEST_P(SynthRecipes, LengthAndDeterminism) {
    auto a = Synth(GetParam().recipe);
    auto b = Synth(GetParam().recipe);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->frames(), GetParam().frames);
    EXPECT_EQ(a->channels(), 1);
    EXPECT_EQ(a->name(), "Sounds/T");
    // Checked with ASSERT because std::equal below reads as many samples from b as a holds, and
    // would run past the end of a shorter b.
    ASSERT_EQ(a->pcm().size(), b->pcm().size());
    EXPECT_TRUE(std::equal(a->pcm().begin(), a->pcm().end(), b->pcm().begin())) << "same recipe, same samples";
    EXPECT_LE(Peak(*a), 1.f);
    EXPECT_GT(Peak(*a), 0.f);
}

// Frame counts are seconds times 44100. Notes add up: 0.15 + 0.05 + 0.4 = 0.6 s gives 26460.
// Layers take the longest: in Nested that is 0.2 s, and the 0.1 s note after it makes 0.3 s, or
// 13230. The shortest recipe gives 0.0001 x 44100 = 4.41, cut to 4 frames. Recipes that give only
// seconds rely on the defaults for the other keys and must still be audible.
INSTANTIATE_TEST_SUITE_P(
    Audio, SynthRecipes,
    ::testing::Values(
        RecipeCase{"Sine", R"({"wave":"sine","freq":880,"freqEnd":440,"seconds":0.2,"attack":0.01,"decay":0.15,"volume":0.8})", 8820},
        RecipeCase{"Square", R"({"wave":"square","freq":220,"seconds":0.1})", 4410},
        RecipeCase{"Saw", R"({"wave":"saw","freq":300,"seconds":0.05})", 2205},
        RecipeCase{"Triangle", R"({"wave":"triangle","freq":523,"seconds":0.15})", 6615},
        RecipeCase{"Noise", R"({"wave":"noise","freq":300,"seconds":0.5,"attack":0.001,"decay":0.5})", 22050},
        RecipeCase{"WhiteNoise", R"({"wave":"noise","freq":20000,"seconds":0.01,"seed":9})", 441},
        RecipeCase{"LayersAsLongAsTheLongest",
                   R"({"layers":[{"wave":"noise","seconds":0.5},{"wave":"triangle","freq":450,"seconds":0.3}]})", 22050},
        RecipeCase{"NotesOneAfterAnother",
                   R"({"notes":[{"wave":"triangle","freq":523,"seconds":0.15},{"wave":"rest","seconds":0.05},{"freq":1047,"seconds":0.4}]})",
                   26460},
        RecipeCase{"Nested", R"({"notes":[{"layers":[{"seconds":0.1},{"wave":"saw","seconds":0.2}]},{"seconds":0.1}]})", 13230},
        RecipeCase{"TinyIsOneFrame", R"({"seconds":0.0001})", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipSynth, SineHasItsFrequency) {
    auto clip = Synth(R"({"wave":"sine","freq":441,"seconds":1,"attack":0,"decay":0,"volume":1})");
    ASSERT_TRUE(clip);
    int rises = 0;
    // Counts the steps from negative to non-negative, one per cycle. The clip may start or end on
    // a crossing, hence the tolerance of one.
    for (size_t i = 1; i < clip->frames(); ++i) rises += clip->Sample(i - 1, 0) < 0 && clip->Sample(i, 0) >= 0;
    EXPECT_NEAR(rises, 441, 1);
    EXPECT_NEAR(Peak(*clip), 1.f, 1e-4);
}

TEST(ClipSynth, SweepEndsAtFreqEnd) {
    auto clip = Synth(R"({"wave":"square","freq":100,"freqEnd":1000,"seconds":1,"attack":0,"decay":0})");
    ASSERT_TRUE(clip);
    // With attack and decay at 0 a square wave is flat between its edges, so each change from one
    // sample to the next is an edge. The sweep is linear: the first tenth goes from 100 to 190 Hz,
    // which is 14.5 cycles or 29 edges, and the last from 910 to 1000 Hz, which is 95.5 cycles or
    // 191.
    auto edges = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += clip->Sample(i - 1, 0) != clip->Sample(i, 0);
        return n;
    };
    // Two edges per cycle; the first and last tenth run near 145 Hz and 955 Hz.
    EXPECT_NEAR(edges(0, 4410), 29, 2);
    EXPECT_NEAR(edges(39690, 44100), 191, 2);
}

TEST(ClipSynth, EnvelopeFadesInAndOutAndVolumeIsThePeak) {
    auto clip = Synth(R"({"wave":"square","freq":100,"seconds":0.2,"attack":0.01,"decay":0.05,"volume":0.5})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Sample(0, 0), 0.f) << "no click at the start";
    EXPECT_LT(std::abs(clip->Sample(clip->frames() - 1, 0)), 0.001f) << "none at the end";
    EXPECT_FLOAT_EQ(Peak(*clip), 0.5f);
    // An attack of 0.01 s is 441 frames, so frame 220 stands at about 220/441 of the 0.5 peak, or
    // 0.249. A square wave suits this because its size shows the envelope directly.
    EXPECT_NEAR(std::abs(clip->Sample(220, 0)), 0.25f, 0.001f) << "half way up the attack";
}

TEST(ClipSynth, NoiseDependsOnItsSeed) {
    auto a = Synth(R"({"wave":"noise","freq":20000,"seconds":0.01,"seed":1})");
    auto b = Synth(R"({"wave":"noise","freq":20000,"seconds":0.01,"seed":2})");
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(std::equal(a->pcm().begin(), a->pcm().end(), b->pcm().begin()));
}

TEST(ClipSynth, LayersAreClampedToFullScale) {
    auto clip = Synth(R"({"layers":[{"wave":"square","freq":100,"seconds":0.1,"volume":1,"attack":0,"decay":0},
                                    {"wave":"square","freq":100,"seconds":0.1,"volume":1,"attack":0,"decay":0}]})");
    ASSERT_TRUE(clip);
    // The layers sum to 2 and -2. Both must stop at the ends of the 16-bit range, which reaches
    // one step further down than up; wrapping round would flip the sign.
    EXPECT_EQ(*std::max_element(clip->pcm().begin(), clip->pcm().end()), 32767) << "the 16-bit top";
    EXPECT_EQ(*std::min_element(clip->pcm().begin(), clip->pcm().end()), -32768);
}

struct BadRecipe {
    const char* name;
    const char* recipe;
    const char* error;
};
void PrintTo(const BadRecipe& c, std::ostream* os) { *os << c.name; }

class SynthErrors : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(SynthErrors, NameTheJsonPath) {
    std::string error;
    auto clip = Synth(GetParam().recipe, &error);
    EXPECT_EQ(clip, nullptr);
    // The whole text is compared, so changing the wording of a message means changing the table
    // below.
    EXPECT_EQ(error, GetParam().error);
}

// The numbers in a path count from 0: notes/1/layers/1 is the second layer of the second note. In
// NotesPastFiveMinutes each note stays within the 30 s allowed to a tone, and only the sum, 10 x
// 30 + 1 = 301 s, is refused.
INSTANTIATE_TEST_SUITE_P(
    Audio, SynthErrors,
    ::testing::Values(
        BadRecipe{"NotAnObject", R"([1,2])", "/synth: expected an object"},
        BadRecipe{"UnknownWave", R"({"wave":"sqare","seconds":1})", "/synth/wave: expected one of sine, square, saw, triangle, noise, rest"},
        BadRecipe{"UnknownKey", R"({"wave":"sine","seconds":1,"frequency":3})", "/synth/frequency: unknown key"},
        BadRecipe{"NoSeconds", R"({"wave":"sine"})", "/synth/seconds: required"},
        BadRecipe{"NegativeFreq", R"({"freq":-5,"seconds":1})", "/synth/freq: expected a number from 1 to 20000"},
        BadRecipe{"TextFreq", R"({"freq":"high","seconds":1})", "/synth/freq: expected a number from 1 to 20000"},
        BadRecipe{"LoudVolume", R"({"volume":2,"seconds":1})", "/synth/volume: expected a number from 0 to 1"},
        BadRecipe{"TooLong", R"({"seconds":31})", "/synth/seconds: expected a number from 0.0001 to 30"},
        BadRecipe{"ZeroSeconds", R"({"seconds":0})", "/synth/seconds: expected a number from 0.0001 to 30"},
        BadRecipe{"NegativeSeed", R"({"seconds":1,"seed":-1})", "/synth/seed: expected a whole number"},
        BadRecipe{"EmptyNotes", R"({"notes":[]})", "/synth/notes: expected a non-empty array of recipes"},
        BadRecipe{"LayersWithMore", R"({"layers":[{"seconds":1}],"volume":1})", "/synth: a recipe with \"layers\" has no other keys"},
        BadRecipe{"DeepInANote", R"({"notes":[{"seconds":0.1},{"layers":[{"seconds":0.1},{"freq":0,"seconds":1}]}]})",
                  "/synth/notes/1/layers/1/freq: expected a number from 1 to 20000"},
        BadRecipe{"NotesPastFiveMinutes", R"({"notes":[{"seconds":30},{"seconds":30},{"seconds":30},{"seconds":30},{"seconds":30},{"seconds":30},{"seconds":30},{"seconds":30},{"seconds":30},{"seconds":30},{"seconds":1}]})", "/synth/notes: longer than 300 seconds"},
        BadRecipe{"TooDeep", R"({"notes":[{"notes":[{"notes":[{"notes":[{"notes":[{"notes":[{"notes":[{"notes":[{"notes":[{"seconds":1}]}]}]}]}]}]}]}]}]})",
                  "/synth/notes/0/notes/0/notes/0/notes/0/notes/0/notes/0/notes/0/notes/0/notes/0: nested too deeply"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The result is itself a recipe, so it can be passed back in as the part. That is how a few nested
// calls below describe thousands of tones.
std::string Layers(int n, const std::string& part) {
    std::string out = R"({"layers":[)";
    for (int i = 0; i < n; ++i) {
        if (i) out += ",";
        out += part;
    }
    return out + "]}";
}
std::string Notes(int n, const std::string& part) {
    std::string out = R"({"notes":[)";
    for (int i = 0; i < n; ++i) {
        if (i) out += ",";
        out += part;
    }
    return out + "]}";
}

// Holds std::string where BadRecipe holds pointers: these recipes are built at run time, and a
// pointer into such a temporary would dangle by the time the test runs.
struct HeavyRecipe {
    std::string name;
    std::string recipe;
    std::string error;  // empty: renders
};
void PrintTo(const HeavyRecipe& c, std::ostream* os) { *os << c.name; }

class SynthLimits : public ::testing::TestWithParam<HeavyRecipe> {};

} // namespace

// Recipes small to write but costly to render are refused before any sample is made.
TEST_P(SynthLimits, BoundWhatARecipeMayCost) {
    std::string error;
    auto clip = Synth(GetParam().recipe.c_str(), &error);
    // A clip must be missing exactly when an error is expected, so a clip returned together with
    // an error fails, and so does a null clip without one.
    EXPECT_EQ(clip == nullptr, !GetParam().error.empty());
    EXPECT_EQ(error, GetParam().error);
}

// Sixteen layers sit on the limit and seventeen are over it. TooManyNotes lasts only about 0.41 s,
// so it is refused for its count and not its length. LayersOfLongNotes keeps each layer at the
// permitted 300 s, but 16 x 300 = 4800 s of tones exceeds 1200. The nested case would be a clip of
// just 30 s, yet it holds 16 x 16 x 16 = 4096 tones, or 122880 s of work.
INSTANTIATE_TEST_SUITE_P(
    Audio, SynthLimits,
    ::testing::Values(HeavyRecipe{"SixteenLayers", Layers(16, R"({"seconds":0.01})"), ""},
                      HeavyRecipe{"SeventeenLayers", Layers(17, R"({"seconds":0.01})"), "/synth/layers: more than 16 layers"},
                      HeavyRecipe{"TooManyNotes", Notes(4097, R"({"seconds":0.0001})"), "/synth/notes: more than 4096 notes"},
                      HeavyRecipe{"LayersOfLongNotes", Layers(16, Notes(10, R"({"seconds":30})")),
                                  "/synth: renders more than 1200 seconds of tones in all"},
                      HeavyRecipe{"NestedLayersOfLongTones", Layers(16, Layers(16, Layers(16, R"({"seconds":30})"))),
                                  "/synth: renders more than 1200 seconds of tones in all"}),
    [](const auto& info) { return info.param.name; });

// Tones render piece by piece; a long sine under a saw that starts late must still read as
// one unbroken wave each, everywhere, the pieces' joins included.
TEST(ClipSynth, LayeredTonesStayUnbrokenOverTheWholeClip) {
    auto clip = Synth(R"({"layers":[
        {"notes":[{"wave":"rest","seconds":0.05},{"wave":"saw","freq":441,"seconds":0.3,"attack":0,"decay":0,"volume":0.5}]},
        {"wave":"sine","freq":441,"seconds":0.4,"attack":0,"decay":0,"volume":0.25}]})");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->frames(), 17640u);
    // The rest of 0.05 s is 2205 frames and the saw of 0.3 s is 13230. The sine spans the whole
    // 0.4 s, or 17640 frames.
    const size_t sawFrom = 2205, sawTo = 2205 + 13230;
    for (size_t i = 0; i < clip->frames(); ++i) {
        // 441 Hz at 44100 frames per second gives a cycle of exactly 100 frames, so the frame
        // number modulo 100 is the phase. Computing it afresh for each frame keeps error from
        // building up in the expected value.
        double expected = 0.25 * std::sin(2 * 3.14159265358979 * double(i % 100) / 100);
        if (i >= sawFrom && i < sawTo) expected += 0.5 * (2 * double((i - sawFrom) % 100) / 100 - 1);
        // A saw's step lands within a sample of where it is due, after 130 periods of summing.
        const bool atSawStep = i >= sawFrom && i < sawTo && ((i - sawFrom) % 100 == 0 || (i - sawFrom) % 100 == 99);
        // Around the step the saw jumps from nearly +0.5 to -0.5, so being a single sample early
        // or late would miss the 0.001 tolerance by far.
        if (atSawStep) continue;
        // ASSERT stops at the first bad frame, which shows where the wave broke and avoids
        // thousands of repeated failures.
        ASSERT_NEAR(clip->Sample(i, 0), expected, 0.001) << "frame " << i;
    }
}
