/*
 * Plays small hand-made clips through an AudioMixer, with no device or engine around it, and
 * compares the mixed samples with sums worked out by hand. Constant and Ramp build the clips, Play
 * turns them into voices, and MixFrames pulls a buffer, which also moves the voices on, so
 * successive calls hear successive frames. Advance moves the voices the same way without producing
 * samples. The last test runs Mix on a second thread while the first one starts and stops voices.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/audio/AudioMixer.h"

using namespace rc;

namespace {

// Samples are interleaved left then right. The right value is read only when there are two
// channels, so a mono caller can leave it out.
std::shared_ptr<const AudioClip> Constant(size_t frames, float value, int channels = 1, float right = 0) {
    std::vector<float> s;
    for (size_t i = 0; i < frames; ++i) {
        s.push_back(value);
        if (channels == 2) s.push_back(right);
    }
    return std::make_shared<AudioClip>("c", channels, std::move(s));
}

// Values a 16-bit clip holds exactly, so mixed sums compare equal.
std::shared_ptr<const AudioClip> Ramp(std::initializer_list<float> values) {
    return std::make_shared<AudioClip>("ramp", 1, std::vector<float>(values));
}

std::vector<float> MixFrames(AudioMixer& m, int frames, int channels = 1) {
    // The buffer starts at 99, a value outside the clamped range, so a sample that Mix leaves
    // unwritten or adds onto shows up in the comparison.
    std::vector<float> out(size_t(frames * channels), 99.f);
    m.Mix(out.data(), frames, channels);
    return out;
}

struct SumCase {
    const char* name;
    std::vector<float> voices;  // one constant mono voice per value
    float master;
    float expected;
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SumCase& c, std::ostream* os) { *os << c.name; }

} // namespace

class MixerSums : public ::testing::TestWithParam<SumCase> {};

TEST_P(MixerSums, SumsThenClamps) {
    AudioMixer m;
    for (float v : GetParam().voices) m.Play({Constant(8, v)});
    m.SetMasterVolume(GetParam().master);
    // Four frames out of eight keep the voices from ending, and the two output channels check both
    // sides of a mono voice.
    for (float s : MixFrames(m, 4, 2)) EXPECT_FLOAT_EQ(s, GetParam().expected);
}

// MasterBeforeClamp fixes the order of the steps: 0.75 + 0.75 = 1.5, times 0.5 gives 0.75.
// Clamping first would give 1 x 0.5 = 0.5.
INSTANTIATE_TEST_SUITE_P(Audio, MixerSums,
                         ::testing::Values(SumCase{"Silence", {}, 1, 0}, SumCase{"One", {0.25f}, 1, 0.25f},
                                           SumCase{"TwoAdd", {0.25f, 0.5f}, 1, 0.75f}, SumCase{"ClampHigh", {0.75f, 0.75f}, 1, 1},
                                           SumCase{"ClampLow", {-0.75f, -0.75f}, 1, -1}, SumCase{"Opposites", {0.5f, -0.5f}, 1, 0},
                                           SumCase{"MasterBeforeClamp", {0.75f, 0.75f}, 0.5f, 0.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMixer, VoiceVolumeOwnerGainAndMasterMultiply) {
    AudioMixer m;
    m.Play({Constant(8, 0.75f), 0.5f, 0.5f, false, 7});
    m.SetMasterVolume(0.5f);
    // 0.75 x 0.5 x 0.5 x 0.5 = 0.09375. Raising the gain of owner 7 from 0.5 to 1 then doubles it
    // to 0.1875.
    EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.09375f);
    m.SetOwnerGain(7, 1);
    EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.1875f) << "owner gain changes a voice already playing";
    m.SetOwnerGain(8, 0);
    EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.1875f) << "another owner's gain leaves it alone";
}

TEST(AudioMixer, ChannelLayouts) {
    AudioMixer m;
    VoiceId stereo = m.Play({Constant(4, 0.5f, 2, -0.25f)});
    auto out = MixFrames(m, 1, 2);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.25f);
    // (0.5 - 0.25) / 2 = 0.125.
    EXPECT_FLOAT_EQ(MixFrames(m, 1, 1)[0], 0.125f) << "stereo into mono averages";
    m.Stop(stereo);
    m.Play({Constant(4, 0.5f)});
    out = MixFrames(m, 1, 2);
    EXPECT_FLOAT_EQ(out[0], 0.5f) << "mono goes to both sides";
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    out = MixFrames(m, 1, 4);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[2], 0.f) << "surround channels stay silent";
}

TEST(AudioMixer, VoiceEndsInsideABufferAndIsGone) {
    AudioMixer m;
    VoiceId v = m.Play({Ramp({0.125f, 0.25f, 0.375f})});
    auto out = MixFrames(m, 5);
    EXPECT_EQ(out, (std::vector<float>{0.125f, 0.25f, 0.375f, 0, 0}));
    EXPECT_FALSE(m.IsPlaying(v));
    EXPECT_EQ(m.voiceCount(), 0);
    EXPECT_EQ(m.Position(v), std::nullopt);
}

TEST(AudioMixer, LoopWrapsAcrossBuffers) {
    AudioMixer m;
    VoiceId v = m.Play({Ramp({0.125f, 0.25f, 0.375f}), 1, 1, true});
    EXPECT_EQ(MixFrames(m, 4), (std::vector<float>{0.125f, 0.25f, 0.375f, 0.125f}));
    EXPECT_EQ(MixFrames(m, 4), (std::vector<float>{0.25f, 0.375f, 0.125f, 0.25f}));
    EXPECT_TRUE(m.IsPlaying(v));
    // The eight frames mixed so far leave the voice at 8 mod 3 = 2. Adding 3000001 makes 3000003,
    // an exact multiple of 3, so one large step must wrap many times and land on frame 0.
    m.Advance(3000001);
    EXPECT_EQ(*m.Position(v), 0.0) << "3000003 frames into a 3-frame loop";
    m.SetLoop(v, false);
    m.Advance(3);
    EXPECT_FALSE(m.IsPlaying(v)) << "a loop switched off ends at its clip's end";
}

TEST(AudioMixer, AdvanceMovesLikeMix) {
    AudioMixer a, b;
    VoiceId va = a.Play({Constant(1000, 0.1f)});
    VoiceId vb = b.Play({Constant(1000, 0.1f)});
    MixFrames(a, 441);
    b.Advance(441);
    EXPECT_EQ(a.Position(va), b.Position(vb));
    // 441 frames at 44100 per second are 0.01 s. The 559 that follow bring the total to exactly
    // 1000, and reaching the length is enough to end the voice.
    EXPECT_DOUBLE_EQ(*b.Position(vb), 0.01);
    b.Advance(559);
    EXPECT_FALSE(b.IsPlaying(vb));
}

TEST(AudioMixer, PausedVoiceIsSilentAndKeepsItsPlace) {
    AudioMixer m;
    VoiceId v = m.Play({Ramp({0.125f, 0.25f, 0.375f})});
    MixFrames(m, 1);
    m.SetPaused(v, true);
    EXPECT_EQ(MixFrames(m, 2), (std::vector<float>{0, 0}));
    // A hundred frames is far more than the two left in the clip. The mixer still reports a paused
    // voice as playing, since the voice exists and can resume.
    m.Advance(100);
    EXPECT_TRUE(m.IsPlaying(v));
    m.SetPaused(v, false);
    EXPECT_EQ(MixFrames(m, 2), (std::vector<float>{0.25f, 0.375f}));
}

TEST(AudioMixer, StopOwnerAndCount) {
    AudioMixer m;
    VoiceId mainVoice = m.Play({Constant(10, 0.1f), 1, 1, true, 1});
    m.Play({Constant(10, 0.1f), 1, 1, false, 1});
    m.Play({Constant(10, 0.1f), 1, 1, false, 1});
    m.Play({Constant(10, 0.1f), 1, 1, false, 2});
    EXPECT_EQ(m.CountOwner(1), 3);
    // The second argument leaves that one voice out of the count, which separates a main voice
    // from the others of its owner.
    EXPECT_EQ(m.CountOwner(1, mainVoice), 2);
    m.StopOwner(1);
    EXPECT_EQ(m.CountOwner(1), 0);
    EXPECT_EQ(m.voiceCount(), 1);
}

TEST(AudioMixer, DegenerateInput) {
    AudioMixer m;
    EXPECT_EQ(m.Play({}), 0u) << "no clip, no voice";
    VoiceId empty = m.Play({std::make_shared<AudioClip>(), 1, 1, true});
    m.Advance(10);  // a looping empty clip must not divide by zero
    EXPECT_FALSE(m.IsPlaying(empty));
    // Zero frames means nothing is written, so the null buffer is acceptable here.
    m.Mix(nullptr, 0, 2);
    m.Advance(-5);
    m.SetMasterVolume(7);
    EXPECT_EQ(m.masterVolume(), 1.f);
}

// A WAV with an empty data chunk makes a clip of no frames; looping it must mix silence
// (there is no first frame to wrap to) and end, not read past the clip.
TEST(AudioMixer, LoopingEmptyClipMixesSilenceAndEnds) {
    AudioMixer m;
    VoiceId empty = m.Play({std::make_shared<AudioClip>("empty", 2, std::vector<int16_t>{}), 1, 1, true});
    // The empty clip goes through Mix here, while DegenerateInput takes it through Advance; both
    // have to end the voice. Six samples are three frames of two channels.
    EXPECT_EQ(MixFrames(m, 3, 2), std::vector<float>(6, 0.f));
    EXPECT_FALSE(m.IsPlaying(empty));
}

// The sound card's thread mixes while the game thread starts and stops voices.
TEST(AudioMixer, MixingWhileTheGameThreadChangesVoices) {
    AudioMixer m;
    // At 64 frames the clip is shorter than the 256-frame buffer, so a voice that does not loop
    // can end inside a Mix call on the card thread while this thread adds or stops others.
    auto clip = Constant(64, 0.01f);
    std::thread card([&] {
        std::vector<float> buf(256 * 2);
        for (int i = 0; i < 2000; ++i) m.Mix(buf.data(), 256, 2);
    });
    for (int i = 0; i < 2000; ++i) {
        VoiceId v = m.Play({clip, 1, 1, i % 3 == 0, uint64_t(i % 4)});
        if (i % 2) m.Stop(v);
        if (i % 7 == 0) m.StopOwner(uint64_t(i % 4));
    }
    card.join();
    // Every third voice loops and would not end by itself, so the count reaches zero only after
    // this call. The join comes first because the lambda uses the mixer by reference.
    m.StopAll();
    EXPECT_EQ(m.voiceCount(), 0);
}
