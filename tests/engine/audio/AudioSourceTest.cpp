/*
 * Runs AudioSource components inside a real engine and checks what a game sees: whether a source
 * plays, where it is, and how loud it is. Time moves only through test::Frames, at 60 frames to
 * the second, and Level reads the mixer directly. Most behaviour tests run twice, with an
 * AudioSystem and without one, because a source must keep the same timing in both. The last group
 * loads sources from JSON content in a temporary directory, so fields, clip references and error
 * paths go through the resource loader.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "tests/support/TestEngine.h"

using namespace rc;

namespace {

std::shared_ptr<const AudioClip> Clip(double seconds, float value = 0.5f) {
    // Rounding keeps a product such as 0.1 x 44100 from losing a frame to floating-point
    // truncation, which would end the clip early.
    return std::make_shared<AudioClip>("Sounds/Test", 1, std::vector<float>(size_t(std::llround(seconds * AudioClip::kSampleRate)), value));
}

// An engine with or without the audio system (the null device).
struct Rig {
    explicit Rig(bool withSystem) : engine(test::CapturingConfig(log)) {
        if (withSystem) audio = &engine.AddService(std::make_unique<AudioSystem>(engine.log()));
    }
    AudioSource* Source() { return engine.CreateObject("Speaker")->AddComponent<AudioSource>(); }
    // One mono sample of what the mixer would send to the card now.
    float Level() {
        // Mixing consumes the frame it returns, so each call also moves the voices on by 1/44100
        // s. It needs a rig built with the audio system, since the pointer is null otherwise.
        float s = 0;
        audio->mixer().Mix(&s, 1, 1);
        return s;
    }

    // Declared ahead of the engine, whose configuration is built from it. Members are constructed
    // in this order and destroyed in reverse, so the log outlives the engine.
    Log log;
    Engine engine;
    AudioSystem* audio = nullptr;
};

struct Backend {
    const char* name;
    bool withSystem;
};
void PrintTo(const Backend& c, std::ostream* os) { *os << c.name; }

// The flag decides whether Rig adds an AudioSystem. Both rows must give the same answers in the
// SourceBehaviour tests.
const Backend kBackends[] = {{"NullDevice", true}, {"NoAudioSystem", false}};

} // namespace

// Reads like its usage: a source plays a clip, time passes frame by frame, the clip ends.
TEST(AudioSource, HelloSound) {
    Rig rig(true);
    AudioSource* speaker = rig.Source();
    speaker->clip = Clip(0.25);
    speaker->Play();
    EXPECT_TRUE(speaker->isPlaying());
    test::Frames(rig.engine, 6);
    EXPECT_NEAR(speaker->time(), 0.1f, 1e-4);
    EXPECT_FLOAT_EQ(rig.Level(), 0.5f);
    // Six frames and nine more make 15, which is 0.25 s, the whole length of the clip.
    test::Frames(rig.engine, 9);
    EXPECT_FALSE(speaker->isPlaying());
}

class SourceBehaviour : public ::testing::TestWithParam<Backend> {};

TEST_P(SourceBehaviour, OneShotsOverlapAndAreCounted) {
    Rig rig(GetParam().withSystem);
    AudioSource* sfx = rig.Source();
    auto coin = Clip(0.5);
    sfx->PlayOneShot(*coin);
    sfx->PlayOneShot(*coin);
    EXPECT_EQ(sfx->oneShotsPlaying(), 2) << "the second does not cut the first";
    EXPECT_TRUE(sfx->isPlaying());
    // Each 0.5 s clip lasts 30 frames. The first two run from frame 0 to 30 and the third from 15
    // to 45, so the count goes 2, 3, 1, 0 as the frames pass.
    test::Frames(rig.engine, 15);
    sfx->PlayOneShot(*coin);
    EXPECT_EQ(sfx->oneShotsPlaying(), 3);
    test::Frames(rig.engine, 15);
    EXPECT_EQ(sfx->oneShotsPlaying(), 1) << "the first two ended, the late one sounds on";
    test::Frames(rig.engine, 15);
    EXPECT_EQ(sfx->oneShotsPlaying(), 0);
    EXPECT_FALSE(sfx->isPlaying());
}

TEST_P(SourceBehaviour, StopCutsMainVoiceAndOneShots) {
    Rig rig(GetParam().withSystem);
    AudioSource* sfx = rig.Source();
    sfx->clip = Clip(1);
    sfx->loop = true;
    sfx->Play();
    sfx->PlayOneShot(*Clip(0.5));
    sfx->PlayOneShot(*Clip(0.5));
    test::Frames(rig.engine, 3);
    sfx->Stop();
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_EQ(sfx->oneShotsPlaying(), 0);
    EXPECT_EQ(sfx->time(), 0.f);
    // Without an audio system there is no mixer to ask, so only the answers of the source itself
    // are compared.
    if (rig.audio) {
        EXPECT_EQ(rig.audio->mixer().voiceCount(), 0);
    }
    sfx->PlayOneShot(*Clip(0.5));
    EXPECT_TRUE(sfx->isPlaying()) << "effects requested after a stop play again";
}

TEST_P(SourceBehaviour, LoopKeepsPlaying) {
    Rig rig(GetParam().withSystem);
    AudioSource* rolling = rig.Source();
    rolling->clip = Clip(0.25);
    rolling->loop = true;
    rolling->Play();
    // 603 frames are 10.05 s. Forty laps of 0.25 s take 10 s and leave 0.05 s, the time expected
    // below.
    test::Frames(rig.engine, 600 + 3);  // ten seconds and a bit
    EXPECT_TRUE(rolling->isPlaying());
    EXPECT_NEAR(rolling->time(), 0.05f, 1e-4) << "wrapped back to near the start";
    rolling->Stop();
    EXPECT_FALSE(rolling->isPlaying());
}

TEST_P(SourceBehaviour, SilentVolumeStillPlays) {
    Rig rig(GetParam().withSystem);
    AudioSource* sfx = rig.Source();
    sfx->volume = 0;
    sfx->PlayOneShot(*Clip(0.5));
    EXPECT_TRUE(sfx->isPlaying());
    // Mute takes over from zero volume here, so both ways of being silent are covered. The
    // one-shot and the main voice start on the same frame and both end 30 frames later.
    sfx->mute = true;
    sfx->volume = 1;
    sfx->clip = Clip(0.5);
    sfx->Play();
    test::Frames(rig.engine, 10);
    EXPECT_TRUE(sfx->isPlaying());
    EXPECT_EQ(sfx->oneShotsPlaying(), 1);
    test::Frames(rig.engine, 20);
    EXPECT_FALSE(sfx->isPlaying()) << "a silent clip still takes its length";
}

TEST_P(SourceBehaviour, PauseHoldsTheMainVoice) {
    Rig rig(GetParam().withSystem);
    AudioSource* s = rig.Source();
    s->clip = Clip(0.5);
    s->Play();
    test::Frames(rig.engine, 12);
    s->Pause();
    // A paused source reports that it is not playing, unlike AudioMixer::IsPlaying, which stays
    // true for a paused voice.
    EXPECT_FALSE(s->isPlaying());
    test::Frames(rig.engine, 100);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // Twelve frames before the pause and 17 after make 29, one short of the 30 in half a second.
    // The hundred paused frames count for nothing, so the next frame ends the clip.
    test::Frames(rig.engine, 17);
    EXPECT_TRUE(s->isPlaying());
    test::Frames(rig.engine, 1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_P(SourceBehaviour, PlayRestartsFromTheBeginning) {
    Rig rig(GetParam().withSystem);
    AudioSource* s = rig.Source();
    s->clip = Clip(0.5);
    s->Play();
    test::Frames(rig.engine, 20);
    s->Play();
    EXPECT_EQ(s->time(), 0.f);
    // 49 frames have passed since the first Play, well over the 30 the clip lasts, but only 29
    // since the restart.
    test::Frames(rig.engine, 29);
    EXPECT_TRUE(s->isPlaying()) << "the restart counts from its own start";
    EXPECT_EQ(s->oneShotsPlaying(), 0) << "the first play is replaced, not kept";
}

TEST_P(SourceBehaviour, InactiveSourceIsSilent) {
    Rig rig(GetParam().withSystem);
    AudioSource* s = rig.Source();
    s->clip = Clip(0.5);
    s->loop = true;
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying()) << "disabling stops it";
    s->Play();
    s->PlayOneShot(*Clip(0.5));
    EXPECT_FALSE(s->isPlaying()) << "a disabled source plays nothing";
    s->SetEnabled(true);
    // Play is called again so that a voice is running when the object is deactivated; otherwise
    // the last check would pass on a source that was already silent.
    s->Play();
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying()) << "so does deactivating its object";
}

TEST_P(SourceBehaviour, NoClipPlaysNothing) {
    Rig rig(GetParam().withSystem);
    AudioSource* s = rig.Source();
    s->Play();
    // A default clip has no frames, so it is refused in the same quiet way as a source with no
    // clip set.
    s->PlayOneShot(AudioClip());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Audio, SourceBehaviour, ::testing::ValuesIn(kBackends), [](const auto& info) { return std::string(info.param.name); });

struct LengthCase {
    const char* name;
    bool withSystem;
    float timeScale;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class SourceLength : public ::testing::TestWithParam<LengthCase> {};

// Audio runs in real time: a paused game (timeScale 0) does not hold sounds.
TEST_P(SourceLength, EndsAfterItsLengthOfRealTime) {
    Rig rig(GetParam().withSystem);
    // Set before anything plays, so the whole run is under this scale. At 0, 0.25 or 1 the clips
    // must still end on the 30th frame.
    rig.engine.time().timeScale = GetParam().timeScale;
    AudioSource* s = rig.Source();
    s->clip = Clip(0.5);
    s->Play();
    AudioSource* sfx = rig.Source();
    sfx->PlayOneShot(*Clip(0.5));
    test::Frames(rig.engine, 15);
    EXPECT_NEAR(s->time(), 0.25f, 1e-4);
    test::Frames(rig.engine, 14);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(sfx->isPlaying());
    test::Frames(rig.engine, 1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(sfx->isPlaying());
    // A clip that ends by itself puts the time back to 0, as Stop does, instead of leaving it at
    // 0.5.
    EXPECT_EQ(s->time(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Audio, SourceLength,
                         ::testing::Values(LengthCase{"NullDevice", true, 1}, LengthCase{"NullDeviceGamePaused", true, 0},
                                           LengthCase{"NullDeviceSlowMotion", true, 0.25f}, LengthCase{"NoAudioSystem", false, 1},
                                           LengthCase{"NoAudioSystemGamePaused", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioSource, TwoOneShotsInOneFrameBothSound) {
    Rig rig(true);
    AudioSource* sfx = rig.Source();
    auto coin = Clip(0.5, 0.25f);
    sfx->PlayOneShot(*coin);
    sfx->PlayOneShot(*coin);
    // 0.25 + 0.25 = 0.5, so two requests for the same clip in one frame are neither merged nor
    // dropped.
    EXPECT_FLOAT_EQ(rig.Level(), 0.5f);
}

TEST(AudioSource, VolumeAppliesLiveToEveryVoice) {
    Rig rig(true);
    AudioSource* s = rig.Source();
    s->clip = Clip(1, 0.5f);
    s->Play();
    s->PlayOneShot(*Clip(1, 0.5f), 0.5f);
    // The main voice gives 0.5 and the one-shot 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(rig.Level(), 0.75f);
    test::Frames(rig.engine, 1);
    s->volume = 0.5f;
    // Volume and mute are plain fields, so a frame runs to let the source pass the change on to
    // its voices. Halving the volume then gives 0.25 + 0.125 = 0.375.
    test::Frames(rig.engine, 1);
    EXPECT_FLOAT_EQ(rig.Level(), 0.375f) << "main at 0.5 and the one-shot at 0.5 x its scale";
    s->mute = true;
    test::Frames(rig.engine, 1);
    EXPECT_FLOAT_EQ(rig.Level(), 0.f);
    EXPECT_TRUE(s->isPlaying());
    s->mute = false;
    s->volume = 7;
    // No frame runs between the field changes and the reading, so this call itself has to update
    // the voices already playing. At full volume the three add up to 0.5 + 0.25 + 0.25 = 1.
    s->PlayOneShot(*Clip(1, 0.25f));
    EXPECT_FLOAT_EQ(rig.Level(), 1.f) << "a new one-shot brings the change at once; volume is capped at 1";
}

TEST(AudioSource, SilencedEffectsComeBackWhenVolumeReturns) {
    Rig rig(true);
    AudioSource* sfx = rig.Source();
    auto coin = Clip(0.1, 0.5f);
    sfx->volume = 0;
    sfx->PlayOneShot(*coin);
    EXPECT_FLOAT_EQ(rig.Level(), 0.f);
    // Ten frames are about 0.17 s, longer than the 0.1 s clip, so the silent effect is over. The
    // next one must not inherit the zero gain it was played with.
    test::Frames(rig.engine, 10);
    EXPECT_FALSE(sfx->isPlaying());
    sfx->volume = 1;
    sfx->PlayOneShot(*coin);
    EXPECT_FLOAT_EQ(rig.Level(), 0.5f);
}

TEST(AudioSource, SourcesDoNotShareVoices) {
    Rig rig(true);
    AudioSource* a = rig.Source();
    AudioSource* b = rig.Source();
    a->PlayOneShot(*Clip(1));
    b->PlayOneShot(*Clip(1));
    a->volume = 0;
    test::Frames(rig.engine, 1);
    a->Stop();
    EXPECT_TRUE(b->isPlaying());
    // The remaining level belongs to b alone: neither the zero volume of a nor its Stop may reach
    // voices owned by another source.
    EXPECT_FLOAT_EQ(rig.Level(), 0.5f);
}

TEST(AudioSource, DestroyingStopsItsVoices) {
    Rig rig(true);
    AudioSource* s = rig.Source();
    s->clip = Clip(1);
    s->loop = true;
    s->Play();
    s->PlayOneShot(*Clip(1));
    GameObject* other = rig.engine.CreateObject("Other");
    other->AddComponent<AudioSource>()->PlayOneShot(*Clip(1));
    // No frame runs before the count, so the voices have to stop during Destroy itself. Of the
    // three, the one belonging to the other object stays.
    rig.engine.Destroy(&s->gameObject());
    EXPECT_EQ(rig.audio->mixer().voiceCount(), 1);
    // This destroys just the component and leaves its object alive, a second way for a source to
    // go away.
    rig.engine.Destroy(other->GetComponent<AudioSource>());
    EXPECT_EQ(rig.audio->mixer().voiceCount(), 0);
    test::Frames(rig.engine, 1);
}

TEST(AudioSource, ApplicationPauseFreezesPlayback) {
    Rig rig(true);
    AudioSource* s = rig.Source();
    s->clip = Clip(0.5);
    s->Play();
    test::Frames(rig.engine, 10);
    rig.engine.SetApplicationPaused(true);
    EXPECT_TRUE(rig.audio->paused());
    test::Frames(rig.engine, 100);
    // Pausing the application leaves isPlaying true, whereas Pause on the source turns it false.
    // Game code waiting for a sound to end keeps waiting.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.f / 6, 1e-4);
    rig.engine.SetApplicationPaused(false);
    // Ten frames before the pause and 19 after make 29, so the clip needs one more to reach its
    // 30.
    test::Frames(rig.engine, 19);
    EXPECT_TRUE(s->isPlaying());
    test::Frames(rig.engine, 1);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, OneShotOfAPassingClipOutlivesIt) {
    Rig rig(true);
    AudioSource* s = rig.Source();
    {
        AudioClip local("local", 1, std::vector<float>(4410, 0.25f));
        // The argument is a reference to a local that is destroyed at the closing brace, before
        // the level is read. Its 4410 frames last 0.1 s, so the voice is still sounding by then.
        s->PlayOneShot(local);
    }
    EXPECT_FLOAT_EQ(rig.Level(), 0.25f) << "the voice holds its own copy";
}

TEST(AudioSource, MasterVolumeScalesEverything) {
    Rig rig(true);
    AudioSource* s = rig.Source();
    s->PlayOneShot(*Clip(1, 0.5f));
    rig.audio->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(rig.audio->masterVolume(), 0.5f);
    // 0.5 x 0.5 = 0.25, heard without running a frame, since the master volume is set on the
    // system and not through a source.
    EXPECT_FLOAT_EQ(rig.Level(), 0.25f);
}

// ---- content ----

namespace {

struct ContentRig {
    // The clip file is written before anything asks for it, and the audio types are registered
    // before Build instantiates an object that names AudioSource. Passing false to InstallAudio
    // gives the null device, which FieldsAndPlayOnAwake checks.
    ContentRig() {
        dir.Write("resources/Sounds/Beep.json", R"({"kind": "clip", "synth": {"wave": "square", "seconds": 0.5}})");
        engine = std::make_unique<Engine>(test::CapturingConfig(log, dir.path()));
        RegisterAudioTypes(engine->types());
        InstallAudio(*engine, false);
    }
    AudioSource* Build(const std::string& fields) {
        dir.Write("resources/Speaker.json", R"({"name": "Speaker", "components": [{"type": "AudioSource", "fields": )" + fields + "}]}");
        // Each call rewrites the same resource path, so the cache is cleared to keep an earlier
        // Speaker from being handed back.
        engine->resources().ClearCache();
        GameObject* go = engine->Instantiate("Speaker");
        // Content that fails to load gives no object, and callers see that as a null source.
        return go ? go->GetComponent<AudioSource>() : nullptr;
    }

    test::TempDir dir;
    Log log;
    std::unique_ptr<Engine> engine;
};

} // namespace

TEST(AudioSourceContent, FieldsAndPlayOnAwake) {
    ContentRig rig;
    AudioSource* s = rig.Build(R"({"clip": "Sounds/Beep", "volume": 0.5, "loop": true, "playOnAwake": true, "mute": false})");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(rig.log.Count(LogLevel::Error), 0);
    ASSERT_NE(s->clip, nullptr);
    // The clip is named by its resource path, without the resources folder or the .json extension.
    EXPECT_EQ(s->clip->name(), "Sounds/Beep");
    EXPECT_EQ(s->volume, 0.5f);
    EXPECT_TRUE(s->loop);
    // No frame has run yet, so playing has to start within Instantiate.
    EXPECT_TRUE(s->isPlaying()) << "played as it became active";
    ASSERT_NE(rig.engine->Service<AudioSystem>(), nullptr);
    EXPECT_EQ(rig.engine->Service<AudioSystem>()->device().name(), "null");
}

TEST(AudioSourceContent, OperationsByName) {
    ContentRig rig;
    AudioSource* s = rig.Build(R"({"clip": "Sounds/Beep"})");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isPlaying()) << "playOnAwake is off by default";
    // SendMessage finds the operation by its text name, so these strings have to match the names
    // registered for the type.
    s->gameObject().SendMessage("Play");
    EXPECT_TRUE(s->isPlaying());
    s->gameObject().SendMessage("Pause");
    EXPECT_FALSE(s->isPlaying());
    s->gameObject().SendMessage("UnPause");
    s->gameObject().SendMessage("Stop");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
}

TEST(AudioSourceContent, MissingClipIsAContentError) {
    ContentRig rig;
    EXPECT_EQ(rig.Build(R"({"clip": "Sounds/Nope"})"), nullptr);
    // The message gives the file first, then the JSON path of the bad field inside it, so the
    // author of the content can find both.
    EXPECT_TRUE(rig.log.Contains((rig.dir.path() / "resources/Speaker.json").string() +
                                 ": /components/0/fields/clip: no resource at 'Sounds/Nope'"))
        << (rig.log.Captured().empty() ? "" : rig.log.Captured().back().text);
}
