#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "tests/support/TestEngine.h"

// The music tracks are synthesised from their recipes: each loads, lasts a minute or more,
// and is not silent. One case per track, so ctest runs them side by side.
class MusicTrack : public ::testing::TestWithParam<int> {};

TEST_P(MusicTrack, LoadsAndLastsAMinuteOrMore) {
    rc::Log log;
    rc::Engine engine(rc::test::CapturingConfig(log));
    rc::InstallAudio(engine, false);
    auto clip = engine.resources().Load<rc::AudioClip>("Music/Track" + std::to_string(GetParam()));
    ASSERT_NE(clip, nullptr) << (log.Captured().empty() ? "" : log.Captured().back().text);
    EXPECT_GE(clip->length(), 60.f);
    float peak = 0;
    for (int16_t s : clip->pcm()) peak = std::max(peak, std::abs(rc::AudioClip::FromPcm(s)));
    EXPECT_GT(peak, 0.05f);
    EXPECT_LE(peak, 1.f);
}

INSTANTIATE_TEST_SUITE_P(Content, MusicTrack, ::testing::Range(0, 7));
