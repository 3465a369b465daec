/*
 * Tests the effect player, which looks up a requested name in one list and plays the clip at the
 * same position in a second list as a one-shot on a single source. Requests go through a static
 * Play that reaches the player held in the static Instance, and a player takes that place when its
 * Start runs in the first frame. Instance is shared by the whole program, so the order in which
 * players start and go matters. The last test checks a real scene's lists against the name
 * vocabulary.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/Audio.h"
#include "engine/render/RenderSettings.h"
#include "game/GameTypes.h"
#include "game/sound/Audio.h"
#include "game/sound/NewVolumerControllers.h"
#include "tests/support/GameEngine.h"

using namespace rc;
using game::NewVolumerControllers;

namespace {

std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.1f));
}

// An effect player with the names given, each clip as long as its list position in tenths of
// a second, so which one played can be read off the source.
struct Player {
    Log log;
    // Declared after log, whose reference goes into its config: members are destroyed in reverse
    // order, so log outlives the engine.
    Engine engine{test::CapturingConfig(log)};
    NewVolumerControllers* player = nullptr;
    AudioSource* sfx = nullptr;

    // clips caps how many clips are added, which makes the two lists differ in length: two names
    // with clips = 1 leave the second name without a clip. The default gives each name one.
    explicit Player(std::vector<std::string> names, size_t clips = SIZE_MAX) {
        InstallAudio(engine, false);
        GameObject* go = engine.CreateObject("SoundManager");
        sfx = go->AddComponent<AudioSource>();
        player = go->AddComponent<NewVolumerControllers>();
        player->sfx = sfx;
        player->SFX_Names = names;
        for (size_t i = 0; i < names.size() && i < clips; ++i) player->SFX_Clips.push_back(Clip(names[i], 0.1f * (i + 1)));
        engine.Frame(1.0 / 60);  // Start publishes Instance
    }
    // Seconds until the source goes quiet.
    double QuietAfter() {
        int frames = 0;
        // The cap of 600 frames, 10 s, makes a source that never goes quiet fail a check instead
        // of hanging the run.
        while (sfx->isPlaying() && frames < 600) {
            engine.Frame(1.0 / 60);
            ++frames;
        }
        return frames / 60.0;
    }
};

} // namespace

TEST(Audio, VocabularyIsNineteenNamesEachItsOwnValue) {
    std::set<std::string_view> unique(game::Audio::kAll.begin(), game::Audio::kAll.end());
    EXPECT_EQ(unique.size(), 19u);
    EXPECT_EQ(game::Audio::kAll.front(), "COIN");
    EXPECT_EQ(game::Audio::kAll.back(), "NOCOINS");
    EXPECT_EQ(game::Audio::BOWLINGPINNS, "BOWLINGPINNS");
    EXPECT_EQ(game::Audio::PIPEROLLING, "PIPEROLLING");
}

// The clips last 0.1, 0.2 and 0.3 s. The tolerance of two frames, about 0.033 s, is well below the
// 0.1 s between them, so the measured time points to one clip.
TEST(NewVolumerControllers, PlaysTheClipOfTheFirstMatchingName) {
    Player p({"BUTTON", "COIN", "COIN"});
    NewVolumerControllers::Play("COIN");
    EXPECT_EQ(p.sfx->oneShotsPlaying(), 1);
    EXPECT_NEAR(p.QuietAfter(), 0.2, 2.0 / 60) << "the first COIN (0.2 s) plays, not the second (0.3 s)";
}

TEST(NewVolumerControllers, RepeatedRequestsOverlap) {
    Player p({"COIN"});
    NewVolumerControllers::Play(game::Audio::COIN);
    NewVolumerControllers::Play("COIN");
    EXPECT_EQ(p.sfx->oneShotsPlaying(), 2);
}

TEST(NewVolumerControllers, UnknownOrMismatchedNamesPlayNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> names;
        size_t clips;
        const char* request;
    };
    // In MoreNamesThanClips the name is found at position 1 while the clip list ends at 0, so a
    // found position must still be checked against the clips.
    const Case cases[] = {
        {"OtherCase", {"COIN"}, SIZE_MAX, "coin"},
        {"NotListed", {"COIN"}, SIZE_MAX, "WIN"},
        {"MoreNamesThanClips", {"COIN", "WIN"}, 1, "WIN"},
        {"Empty", {}, 0, "COIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player p(c.names, c.clips);
        NewVolumerControllers::Play(c.request);
        EXPECT_FALSE(p.sfx->isPlaying());
        EXPECT_TRUE(p.log.Captured().empty());
    }
}

TEST(NewVolumerControllers, StoppingTheSourceCutsEffectsAndLaterOnesPlay) {
    Player p({"WIN"});
    NewVolumerControllers::Play("WIN");
    // Stop ends one-shots too, and the source can still take the next request.
    p.sfx->Stop();
    EXPECT_FALSE(p.sfx->isPlaying());
    p.sfx->volume = 0;  // muted effects still play, silently
    NewVolumerControllers::Play("WIN");
    EXPECT_TRUE(p.sfx->isPlaying());
}

TEST(NewVolumerControllers, NoPlayerOrAGoneOneIsSafe) {
    NewVolumerControllers::Instance = nullptr;
    NewVolumerControllers::Play("COIN");  // none started yet
    {
        Player p({"COIN"});
        EXPECT_EQ(NewVolumerControllers::Instance.get(), p.player);
        Player later({"COIN"});
        EXPECT_EQ(NewVolumerControllers::Instance.get(), later.player) << "the player that started last";
        // The older player no longer holds Instance, so its end must not clear the entry of the
        // later one.
        p.engine.Destroy(&p.player->gameObject());
        EXPECT_EQ(NewVolumerControllers::Instance.get(), later.player);
    }
    EXPECT_FALSE(NewVolumerControllers::Instance);
    NewVolumerControllers::Play("COIN");  // its scene is gone: nothing happens
}

TEST(NewVolumerControllers, SceneContentNamesEveryEffectItsCodeRequests) {
    test::GameEngine g;
    ASSERT_TRUE(g.engine->scenes().LoadNow("Level1")) << g.FirstLine();
    auto* player = g.engine->FindPath("SoundManager")->GetComponent<NewVolumerControllers>();
    ASSERT_NE(player, nullptr);
    for (std::string_view name : game::Audio::kAll) {
        if (name == game::Audio::BEACHBALL || name == game::Audio::ROLLING) continue;
        auto it = std::find(player->SFX_Names.begin(), player->SFX_Names.end(), name);
        ASSERT_NE(it, player->SFX_Names.end()) << name;
        size_t i = static_cast<size_t>(it - player->SFX_Names.begin());
        // The lists are paired by position, so a name without a clip at its position would play
        // nothing.
        ASSERT_LT(i, player->SFX_Clips.size());
        EXPECT_GT(player->SFX_Clips[i]->length(), 0.f) << name << " must not be silent";
    }
}
