/*
 * Tests the sound settings object together with the sliders, buttons, sources and stored keys it
 * ties together. A rig builds a panel in code; a slider move or button tap reaches the object by
 * operation name, and the test reads back volumes, sprites and keys. Each channel stores its
 * volume, the last audible volume for the next unmute, an on flag, and a mark that it has been
 * set. Seeds must be stored before the rig's first frame, when Start applies them. Tables cover
 * start-up, controls and track steps; other tests measure the mixed output or drag a slider in the
 * menu scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Ui.h"
#include "game/sound/NewVolumerControllers.h"
#include "game/sound/VolumerControllers.h"
#include "tests/support/GameEngine.h"

using namespace rc;
using game::VolumerControllers;

namespace {

// NaN compares false with everything, so a range check written as v < min or v > max lets it
// through; it has to be caught separately.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// This differs from the effects' volume and from 0 and 1, so a value taken from the wrong channel
// or from a default shows up in the checks.
constexpr float kSceneMusic = 0.8f;  // the music source's own volume in the rig
constexpr float kSceneSfx = 0.9f;    // each effect source's own volume in the rig

std::shared_ptr<const AudioClip> Tone(const std::string& name, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * AudioClip::kSampleRate));
    // One turn of the sine takes about 105 samples, so a window of 4410 holds some 42 turns and
    // reaches the full 0.5 wherever it starts. At the effects' volume of 0.9 that gives about
    // 0.45, above the 0.3 the sound tests ask for.
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.06f);
    return std::make_shared<AudioClip>(name, 1, std::move(s));
}

// A content folder whose seven tracks are short tones (16-bit WAV), made once per test program.
const test::TempDir& TrackContent() {
    // Static, so the folder object outlives every rig that is handed its path.
    static const test::TempDir dir = [] {
        test::TempDir d;
        for (int t = 0; t < 7; ++t) {
            // Four seconds of one channel at two bytes a sample.
            const uint32_t frames = 4 * AudioClip::kSampleRate, bytes = frames * 2;
            std::string wav = "RIFF";
            // WAV numbers are little-endian. Shifting writes the lowest byte first whatever the
            // byte order of the machine.
            auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i))); };
            auto u16 = [&](uint16_t v) { wav.push_back(static_cast<char>(v)); wav.push_back(static_cast<char>(v >> 8)); };
            // This size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8
            // for the data chunk's header make 36, and the samples come on top.
            u32(36 + bytes);
            wav += "WAVEfmt ";
            u32(16), u16(1), u16(1), u32(AudioClip::kSampleRate), u32(AudioClip::kSampleRate * 2), u16(2), u16(16);
            wav += "data";
            u32(bytes);
            // The step grows with the track number, from 0.05 for track 0 to 0.11 for track 6, so
            // the tones differ in pitch. The value goes through int16_t first, because converting
            // a negative floating-point number straight to an unsigned type is undefined.
            for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(16384 * std::sin(i * (0.05f + 0.01f * t)))));
            d.Write("resources/Music/Track" + std::to_string(t) + ".wav", wav);
        }
        return d;
    }();
    return dir;
}

using Stored = std::variant<int32_t, float>;
// The type of the literal decides how the value is stored: 0 goes in as an int and 0.f as a float.
// A volume seeded without the suffix would land in the store as the wrong type.
struct Seed {
    const char* key;
    Stored value;
};

// A settings panel built in code as the scenes build it: sliders and buttons bound to the
// settings object by name, icons on "Icon" children, the chooser's animated background, a
// music source, and three effect sources of which the second is the click.
struct SettingsRig {
    // The first three members must keep this order: g makes the engine, e refers to it, and store
    // is looked up through e.
    test::GameEngine g{TrackContent().path()};
    Engine& e = *g.engine;
    KeyValueStore& store = *e.Service<KeyValueStore>();
    GameObject* root = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    AudioSource* click = nullptr;
    AudioSource* glass = nullptr;
    Slider* musicSlider = nullptr;
    Slider* sfxSlider = nullptr;
    Button* musicBtn = nullptr;
    Button* sfxBtn = nullptr;
    Image* musicIcon = nullptr;
    Image* sfxIcon = nullptr;
    Animator* chooser = nullptr;
    Text* title = nullptr;
    VolumerControllers* vc = nullptr;
    game::NewVolumerControllers* player = nullptr;

    explicit SettingsRig(const std::vector<Seed>& seeds = {}) {
        // Seeds go in before any object exists, because Start reads the store in the frame that
        // ends this constructor.
        for (const Seed& s : seeds) {
            if (std::holds_alternative<int32_t>(s.value))
                store.SetInt(s.key, std::get<int32_t>(s.value));
            else
                store.SetFloat(s.key, std::get<float>(s.value));
        }
        root = e.CreateObject("Settings");
        music = Source("Music", kSceneMusic);
        music->loop = true;
        effects = Source("SFX", kSceneSfx);
        click = Source("Click", kSceneSfx);
        click->clip = Tone("click", 0.2f);
        glass = Source("Glass", kSceneSfx);
        glass->clip = Tone("glass", 0.5f);
        musicSlider = MakeSlider("MusicSlider", "MusicControl", kSceneMusic);
        sfxSlider = MakeSlider("SFXslider", "SfxController", kSceneSfx);
        musicBtn = MakeButton("MusicBtn", "musicDisableFn", musicIcon);
        sfxBtn = MakeButton("SFXBtn", "SFXDisableFn", sfxIcon);
        GameObject* bg = e.CreateObject("MusicListBG", &root->transform());
        Image* bgImage = bg->AddComponent<Image>();
        chooser = bg->AddComponent<Animator>();
        title = e.CreateObject("Title", &root->transform())->AddComponent<Text>();

        player = root->AddComponent<game::NewVolumerControllers>();
        // The player shares this source with the settings object, so the effects volume also
        // governs what it plays.
        player->sfx = effects;
        player->SFX_Names = {"COIN"};
        player->SFX_Clips = {Tone("coin", 0.5f)};

        // All fields are wired before the first frame runs, since Start already works with the
        // sliders, icons and sources.
        vc = root->AddComponent<VolumerControllers>();
        vc->MusicSlider = musicSlider;
        vc->SFXslider = sfxSlider;
        vc->MusicBtn = musicBtn;
        vc->SFXBtn = sfxBtn;
        vc->MusicEnableIcon = "MusicOn";
        vc->MusicDisableIcon = "MusicOff";
        vc->SFXEnableIcon = "SfxOn";
        vc->SFXDisableIcon = "SfxOff";
        vc->EnableBase = "BaseOn";
        vc->DisableBase = "BaseOff";
        vc->Music = music;
        vc->muscAudiSource = &music->gameObject();
        for (int i = 0; i < 7; ++i) vc->Musics.push_back("Music/Track" + std::to_string(i));
        vc->sfx = {effects, click, glass};
        vc->MusicText = title;
        vc->MusicListBG = bgImage;
        Step(1);  // Start applies what is stored
    }

    AudioSource* Source(const std::string& name, float volume) {
        auto* s = e.CreateObject(name, &root->transform())->AddComponent<AudioSource>();
        s->volume = volume;
        return s;
    }
    Slider* MakeSlider(const std::string& name, const std::string& op, float value) {
        auto* s = e.CreateObject(name, &root->transform())->AddComponent<Slider>();
        // Assigned directly, and before the callback is added, so that building the rig does not
        // count as a slider move. Slide goes through SetValue, which does.
        s->value = value;
        s->onValueChanged.push_back({root, op});
        return s;
    }
    // Returns the button and hands its icon back through the reference. Both images begin with a
    // sprite name that is none of the on or off names, so an image the settings never touched can
    // be told from one they set.
    Button* MakeButton(const std::string& name, const std::string& op, Image*& icon) {
        GameObject* go = e.CreateObject(name, &root->transform());
        go->AddComponent<Image>()->sprite = "AsTheSceneMadeIt";
        auto* b = go->AddComponent<Button>();
        b->onClick.push_back({root, op});
        icon = e.CreateObject("Icon", &go->transform())->AddComponent<Image>();
        icon->sprite = "AsTheSceneMadeIt";
        return b;
    }
    void Step(int frames) { test::Frames(e, frames); }
    void Slide(Slider* s, float v) { s->SetValue(v); }
    // Empty when the key is absent, so a test can tell "never written" from a stored 0.
    std::optional<float> Float(const char* key) const {
        if (!store.HasKey(key)) return std::nullopt;
        return store.GetFloat(key);
    }
    std::optional<int32_t> Int(const char* key) const {
        if (!store.HasKey(key)) return std::nullopt;
        return store.GetInt(key);
    }
    // Loudest sample of the next 0.1 s of mixed output, after a frame has handed the sources'
    // volumes to the mixer.
    float Peak() {
        Step(1);
        // 4410 steps of two interleaved channels. Whatever is playing ends up in this mix, so
        // tests that want one sound stop the music or the click first.
        std::vector<float> out(4410 * 2);
        e.Service<AudioSystem>()->mixer().Mix(out.data(), 4410, 2);
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::abs(s));
        return peak;
    }
};

} // namespace

// ---- Start-up: what is stored (or not) decides the volumes, icons, track and animation ----

struct StartCase {
    const char* name;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
    std::vector<Seed> seeds;
    float music;          // music volume and slider after start
    float effects;        // every effect source's volume and the slider after start
    const char* musicIcon;
    const char* sfxIcon;
    // Also the expected mDisable field, which reads the other way round from its name: true means
    // the music is on.
    bool chooserRuns;
    int track;
};

class SettingsStart : public ::testing::TestWithParam<StartCase> {};

// Start must bring the sliders, sources, sprites and track into line with the store, with no input
// from the player. The settings object's own fields are checked as well, since the controls work
// from them later.
TEST_P(SettingsStart, AppliesTheStoredChoices) {
    const StartCase& c = GetParam();
    SettingsRig r(c.seeds);
    EXPECT_FLOAT_EQ(r.music->volume, c.music);
    EXPECT_FLOAT_EQ(r.musicSlider->value, c.music);
    for (AudioSource* s : {r.effects, r.click, r.glass}) EXPECT_FLOAT_EQ(s->volume, c.effects) << s->gameObject().name;
    EXPECT_FLOAT_EQ(r.sfxSlider->value, c.effects);
    EXPECT_EQ(r.musicIcon->sprite, c.musicIcon);
    EXPECT_EQ(r.sfxIcon->sprite, c.sfxIcon);
    EXPECT_EQ(r.chooser->enabled(), c.chooserRuns);
    EXPECT_EQ(r.vc->mDisable, c.chooserRuns);
    EXPECT_EQ(r.vc->musicNo, c.track);
    // Start writes the index back, so a fresh install gets 0 and a damaged 9 is replaced by 0 in
    // the store, not just ignored.
    EXPECT_EQ(r.Int("musicList"), c.track);
    EXPECT_EQ(r.title->text, VolumerControllers::kTitles[static_cast<size_t>(c.track)]);
    EXPECT_TRUE(r.music->isPlaying());
    EXPECT_EQ(r.music->clip->name(), "Music/Track" + std::to_string(c.track));
}

// A channel that sounds and has no mark keeps the sprites the scene gave it; with the mark they
// are set. Each mute row seeds one channel only, so the other must stay as it was. Of the damaged
// values, -3 becomes 0 and therefore looks off, 1e30 becomes 1, and 2.7 stored as a float under
// the track key reads as 2.
const StartCase kStarts[] = {
    {"FreshInstall", {}, kSceneMusic, kSceneSfx, "AsTheSceneMadeIt", "AsTheSceneMadeIt", true, 0},
    {"StoredVolumes",
     {{"MusicSlider", 0.3f}, {"SFXSlider", 0.6f}, {"_musicDisableBool", 1}, {"_SFXDisableBool", 1}, {"mDisable", 1}, {"sfxDisable", 1},
      {"musicList", 4}},
     0.3f, 0.6f, "MusicOn", "SfxOn", true, 4},
    {"MusicMuted", {{"MusicSlider", 0.f}, {"musicPreviusValue", 0.4f}, {"_musicDisableBool", 1}, {"mDisable", 0}, {"musicList", 6}},
     0.f, kSceneSfx, "MusicOff", "AsTheSceneMadeIt", false, 6},
    {"EffectsMuted", {{"SFXSlider", 0.f}, {"sfxPreviusValue", 0.5f}, {"_SFXDisableBool", 1}, {"sfxDisable", 0}},
     kSceneMusic, 0.f, "AsTheSceneMadeIt", "SfxOff", true, 0},
    // Damaged values: volumes clamp to the sliders' range, NaN counts as absent, odd flags follow
    // what is heard, and a track index outside the table plays the first track.
    {"NegativeAndHugeVolumes", {{"MusicSlider", -3.f}, {"SFXSlider", 1e30f}, {"_musicDisableBool", 1}, {"_SFXDisableBool", 1}},
     0.f, 1.f, "MusicOff", "SfxOn", false, 0},
    {"NaNVolumes", {{"MusicSlider", kNaN}, {"SFXSlider", kNaN}}, kSceneMusic, kSceneSfx, "AsTheSceneMadeIt", "AsTheSceneMadeIt", true, 0},
    {"OddOnFlag", {{"mDisable", 7}}, kSceneMusic, kSceneSfx, "AsTheSceneMadeIt", "AsTheSceneMadeIt", true, 0},
    {"NegativeOnFlag", {{"mDisable", -2}}, kSceneMusic, kSceneSfx, "AsTheSceneMadeIt", "AsTheSceneMadeIt", true, 0},
    {"TrackTooHigh", {{"musicList", 9}}, kSceneMusic, kSceneSfx, "AsTheSceneMadeIt", "AsTheSceneMadeIt", true, 0},
    {"TrackNegative", {{"musicList", -1}}, kSceneMusic, kSceneSfx, "AsTheSceneMadeIt", "AsTheSceneMadeIt", true, 0},
    {"TrackStoredAsFloat", {{"musicList", 2.7f}}, kSceneMusic, kSceneSfx, "AsTheSceneMadeIt", "AsTheSceneMadeIt", true, 2},
};

INSTANTIATE_TEST_SUITE_P(Settings, SettingsStart, ::testing::ValuesIn(kStarts), [](const auto& info) { return info.param.name; });

TEST(SettingsStart, AStoredSilenceWithoutASwitchStartsWithTheOffLook) {
    // A slider moved to its end on a fresh install stores the volume but never the switch.
    SettingsRig r({{"MusicSlider", 0.f}, {"SFXSlider", 0.f}});
    EXPECT_EQ(r.musicIcon->sprite, "MusicOff");
    EXPECT_EQ(r.sfxIcon->sprite, "SfxOff");
    // The off look has two parts, the icon and the button's own base image, and both must change.
    EXPECT_EQ(r.musicBtn->gameObject().GetComponent<Image>()->sprite, "BaseOff");
    EXPECT_EQ(r.sfxBtn->gameObject().GetComponent<Image>()->sprite, "BaseOff");
}

// If Start stored the scene's 0.8 and 0.9, they would count as the player's choices from then on.
TEST(SettingsStart, AFreshInstallWritesOnlyTheTrack) {
    SettingsRig r;
    EXPECT_EQ(r.Int("musicList"), 0);
    for (const char* key : {"MusicSlider", "SFXSlider", "musicPreviusValue", "sfxPreviusValue", "_musicDisableBool", "_SFXDisableBool",
                            "mDisable", "sfxDisable"})
        EXPECT_FALSE(r.store.HasKey(key)) << key;
}

// 42 lies outside 0 to 6 and is replaced by 0. The repair is limited to that one key: the coins
// and the sound keys keep their values, and an absent key stays absent.
TEST(SettingsStart, ADamagedTrackIndexTouchesNoOtherKey) {
    SettingsRig r({{"musicList", 42}, {"Coins", 120}, {"MusicSlider", 0.25f}, {"musicPreviusValue", 0.25f}, {"mDisable", 1}});
    EXPECT_EQ(r.Int("musicList"), 0);
    EXPECT_EQ(r.Int("Coins"), 120);
    EXPECT_EQ(r.Float("MusicSlider"), 0.25f);
    EXPECT_EQ(r.Float("musicPreviusValue"), 0.25f);
    EXPECT_EQ(r.Int("mDisable"), 1);
    EXPECT_FALSE(r.store.HasKey("SFXSlider"));
}

// ---- The controls: taps of the on/off buttons and slider moves, from a given start ----

enum class Channel { Music, Effects };
struct Action {
    enum Kind { Tap, Slide } kind;
    // Read for Slide only; a Tap leaves it at 0.
    float value = 0;
};
struct ControlCase {
    const char* name;
    friend void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }
    Channel channel;
    std::vector<Seed> seeds;
    std::vector<Action> actions;
    float volume;                    // the channel's sources and slider afterwards
    const char* icon;
    // 1 means sounding and 0 silent, in spite of the key names: the first tap on a fresh install
    // expects 0.
    int32_t onKey;                   // "mDisable" / "sfxDisable" afterwards
    // The last volume that could be heard, not simply the one before: slides to 0.6 and then 0
    // leave 0.6. Empty would mean the key was never written.
    std::optional<float> previous;   // "musicPreviusValue" / "sfxPreviusValue" afterwards
};

class SettingsControls : public ::testing::TestWithParam<ControlCase> {};

// After the actions, the slider, the sources, the stored volume, both sprites and the on flag must
// all tell the same story. A frame runs after each action, so the next one starts from a state
// that has been applied.
TEST_P(SettingsControls, LeaveVolumeIconAndKeysConsistent) {
    const ControlCase& c = GetParam();
    SettingsRig r(c.seeds);
    const bool music = c.channel == Channel::Music;
    Slider* slider = music ? r.musicSlider : r.sfxSlider;
    for (const Action& a : c.actions) {
        if (a.kind == Action::Tap)
            (music ? r.musicBtn : r.sfxBtn)->Click();
        else
            r.Slide(slider, a.value);
        r.Step(1);
    }
    EXPECT_FLOAT_EQ(slider->value, c.volume);
    if (music) {
        EXPECT_FLOAT_EQ(r.music->volume, c.volume);
        EXPECT_EQ(r.chooser->enabled(), c.volume > 0);
    } else {
        for (AudioSource* s : {r.effects, r.click, r.glass}) EXPECT_FLOAT_EQ(s->volume, c.volume) << s->gameObject().name;
    }
    // The left side is an optional, so a missing key fails here instead of passing for a stored 0.
    EXPECT_EQ(r.Float(music ? "MusicSlider" : "SFXSlider"), c.volume);
    EXPECT_EQ((music ? r.musicIcon : r.sfxIcon)->sprite, c.icon);
    EXPECT_EQ((music ? r.musicBtn : r.sfxBtn)->gameObject().GetComponent<Image>()->sprite, c.volume > 0 ? "BaseOn" : "BaseOff")
        << "a silent channel's button looks off, not only by its glyph";
    EXPECT_EQ(r.Int(music ? "mDisable" : "sfxDisable"), c.onKey);
    EXPECT_EQ(r.Float(music ? "musicPreviusValue" : "sfxPreviusValue"), c.previous);
}

const Action kTap{Action::Tap};
Action SlideTo(float v) { return {Action::Slide, v}; }

// In MusicFreshTapTwiceRestores the first tap remembers 0.8 and drops volume and flag to 0; the
// second brings back 0.8, sets the flag to 1 and keeps the remembered value. The limit for silence
// lies between the slides to 0.03, which becomes 0, and 0.06, which stays and replaces 0.6 as the
// remembered volume. A remembered 50 comes back as 1 and is corrected in the store too.
const ControlCase kControls[] = {
    // A fresh install sounds, so the first tap silences and the second brings back what was heard.
    {"MusicFreshTapSilences", Channel::Music, {}, {kTap}, 0.f, "MusicOff", 0, kSceneMusic},
    {"MusicFreshTapTwiceRestores", Channel::Music, {}, {kTap, kTap}, kSceneMusic, "MusicOn", 1, kSceneMusic},
    {"EffectsFreshTapSilences", Channel::Effects, {}, {kTap}, 0.f, "SfxOff", 0, kSceneSfx},
    {"EffectsFreshTapTwiceRestores", Channel::Effects, {}, {kTap, kTap}, kSceneSfx, "SfxOn", 1, kSceneSfx},
    {"MusicMutedTapRestoresPrevious", Channel::Music, {{"MusicSlider", 0.f}, {"musicPreviusValue", 0.35f}, {"mDisable", 0}}, {kTap},
     0.35f, "MusicOn", 1, 0.35f},
    {"EffectsMutedTapRestoresPrevious", Channel::Effects, {{"SFXSlider", 0.f}, {"sfxPreviusValue", 0.45f}, {"sfxDisable", 0}}, {kTap},
     0.45f, "SfxOn", 1, 0.45f},
    {"MusicSliderToMinKeepsLastAudible", Channel::Music, {}, {SlideTo(0.6f), SlideTo(0.f)}, 0.f, "MusicOff", 0, 0.6f},
    {"MusicSliderToMinThenTap", Channel::Music, {}, {SlideTo(0.6f), SlideTo(0.f), kTap}, 0.6f, "MusicOn", 1, 0.6f},
    {"MusicSliderAboveMin", Channel::Music, {}, {SlideTo(0.5f)}, 0.5f, "MusicOn", 1, 0.5f},
    {"EffectsSliderAboveMin", Channel::Effects, {}, {SlideTo(0.25f)}, 0.25f, "SfxOn", 1, 0.25f},
    {"EffectsSliderToMinThenTap", Channel::Effects, {}, {SlideTo(0.7f), SlideTo(0.f), kTap}, 0.7f, "SfxOn", 1, 0.7f},
    {"MusicSliderUpUnmutes", Channel::Music, {{"MusicSlider", 0.f}, {"mDisable", 0}}, {SlideTo(0.4f)}, 0.4f, "MusicOn", 1, 0.4f},
    // Straight to min on a fresh install leaves nothing audible remembered: on gives the scene's volume.
    {"MusicFreshSliderToMinThenTap", Channel::Music, {}, {SlideTo(0.f), kTap}, kSceneMusic, "MusicOn", 1, kSceneMusic},
    // Damaged values: a remembered volume that cannot be heard or is out of range.
    {"MusicPreviousNaN", Channel::Music, {{"MusicSlider", 0.f}, {"musicPreviusValue", kNaN}, {"mDisable", 0}}, {kTap}, kSceneMusic,
     "MusicOn", 1, kSceneMusic},
    {"EffectsPreviousHuge", Channel::Effects, {{"SFXSlider", 0.f}, {"sfxPreviusValue", 50.f}, {"sfxDisable", 0}}, {kTap}, 1.f, "SfxOn",
     1, 1.f},
    {"EffectsOddOffFlagTapsOn", Channel::Effects, {{"SFXSlider", 0.f}, {"sfxPreviusValue", 0.3f}, {"sfxDisable", -5}}, {kTap}, 0.3f,
     "SfxOn", 1, 0.3f},
    {"MusicOddOnFlagTapsOff", Channel::Music, {{"mDisable", 3}}, {kTap}, 0.f, "MusicOff", 0, kSceneMusic},
    // A drag to the end of the track stops a little short of it: the player meant silence.
    {"MusicSliderJustAboveMinIsSilence", Channel::Music, {}, {SlideTo(0.6f), SlideTo(0.03f)}, 0.f, "MusicOff", 0, 0.6f},
    {"EffectsSliderJustAboveMinIsSilence", Channel::Effects, {}, {SlideTo(0.7f), SlideTo(0.01f)}, 0.f, "SfxOff", 0, 0.7f},
    {"MusicSliderLowButHeardStays", Channel::Music, {}, {SlideTo(0.6f), SlideTo(0.06f)}, 0.06f, "MusicOn", 1, 0.06f},
};

INSTANTIATE_TEST_SUITE_P(Settings, SettingsControls, ::testing::ValuesIn(kControls), [](const auto& info) { return info.param.name; });

TEST(SettingsControls, TheFirstSliderMoveMarksTheChannelAsSet) {
    SettingsRig r;
    // Sliding to silence leaves the mark absent, and only an audible volume writes it. The silent
    // move has to come first, because once the mark exists its absence can no longer be seen.
    r.Slide(r.musicSlider, 0.f);
    EXPECT_FALSE(r.store.HasKey("_musicDisableBool")) << "never written 0";
    r.Slide(r.musicSlider, 0.5f);
    r.Slide(r.sfxSlider, 0.5f);
    EXPECT_EQ(r.Int("_musicDisableBool"), 1);
    EXPECT_EQ(r.Int("_SFXDisableBool"), 1);
}

// ---- Track choice ----

struct TrackCase {
    const char* name;
    friend void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }
    int32_t from;
    bool right;
    int32_t to;
};

class SettingsTrack : public ::testing::TestWithParam<TrackCase> {};

// Indexes wrap within 0 to 6. For the left arrow a plain remainder is not enough, since -1 % 7 is
// -1 in C++ and not 6.
TEST_P(SettingsTrack, ArrowsStepAndWrap) {
    const TrackCase& c = GetParam();
    SettingsRig r({{"musicList", c.from}});
    if (c.right)
        r.vc->RightButton();
    else
        r.vc->LeftButton();
    EXPECT_EQ(r.vc->musicNo, c.to);
    EXPECT_EQ(r.Int("musicList"), c.to);
    EXPECT_EQ(r.music->clip->name(), "Music/Track" + std::to_string(c.to));
    EXPECT_EQ(r.title->text, VolumerControllers::kTitles[static_cast<size_t>(c.to)]);
    EXPECT_TRUE(r.click->isPlaying()) << "each arrow clicks";
}

const TrackCase kTracks[] = {
    {"RightFromFirst", 0, true, 1}, {"RightFromLastWraps", 6, true, 0}, {"LeftFromFirstWraps", 0, false, 6}, {"LeftFromMiddle", 3, false, 2},
};

INSTANTIATE_TEST_SUITE_P(Settings, SettingsTrack, ::testing::ValuesIn(kTracks), [](const auto& info) { return info.param.name; });

TEST(SettingsTrack, ChoosingTheSameTrackStartsItOver) {
    SettingsRig r({{"musicList", 3}});
    // 120 frames are 2 s, about the middle of a 4 s track, so a time near 0 afterwards comes from
    // the restart and not from looping.
    r.Step(120);
    ASSERT_GT(r.music->time(), 1.5f);
    r.vc->ValueChanger();
    EXPECT_EQ(r.music->clip->name(), "Music/Track3");
    EXPECT_LT(r.music->time(), 0.05f);
    EXPECT_TRUE(r.music->isPlaying());
}

// Stepping through the tracks keeps only the one playing in memory: each is megabytes.
TEST(SettingsTrack, ATrackSteppedPastIsFreed) {
    SettingsRig r({{"musicList", 0}});
    // A weak pointer watches the clip without holding it. A shared one would keep it in memory and
    // the check below could not pass.
    std::weak_ptr<const AudioClip> first = r.music->clip;
    r.vc->RightButton();
    r.Step(2);
    EXPECT_TRUE(first.expired()) << "the first track is no longer held once the second plays";
    EXPECT_EQ(r.music->clip->name(), "Music/Track1");
    r.vc->LeftButton();
    EXPECT_EQ(r.music->clip->name(), "Music/Track0") << "and loads again when chosen again";
    EXPECT_TRUE(r.music->isPlaying());
}

TEST(SettingsTrack, AnIndexOutsideTheTableChangesNothing) {
    SettingsRig r({{"musicList", 2}});
    // One past the last index, written directly because the arrows wrap before they get there. The
    // index must be checked before anything is stored, loaded or shown, so the key, clip and title
    // all still belong to track 2.
    r.vc->musicNo = 7;
    r.vc->ValueChanger();
    EXPECT_EQ(r.Int("musicList"), 2);
    EXPECT_EQ(r.music->clip->name(), "Music/Track2");
    EXPECT_EQ(r.title->text, "Tamzel The worm");
}

// ---- What is heard: the mixer's output ----

TEST(SettingsSound, MutedEffectsPlaySilentlyAndComeBackAudible) {
    SettingsRig r;
    r.music->Stop();
    game::NewVolumerControllers::Play("COIN");
    const float loud = r.Peak();
    EXPECT_GT(loud, 0.3f);

    r.sfxBtn->Click();  // off
    // The old coin sound and the click from the tap are both stopped, so that the next peak comes
    // from the new request alone.
    r.effects->Stop();
    r.click->Stop();
    game::NewVolumerControllers::Play("COIN");
    EXPECT_TRUE(r.effects->isPlaying()) << "a muted effect is still requested";
    // Compared exactly: at volume 0 a source adds nothing to the mix, however loud its clip.
    EXPECT_EQ(r.Peak(), 0.f);

    r.sfxBtn->Click();  // on
    r.click->Stop();
    r.effects->Stop();
    game::NewVolumerControllers::Play("COIN");
    EXPECT_NEAR(r.Peak(), loud, 0.02f);
}

TEST(SettingsSound, AHalfSliderHalvesTheMusic) {
    SettingsRig r;
    r.Slide(r.musicSlider, 1.f);
    const float full = r.Peak();
    r.Slide(r.musicSlider, 0.5f);
    const float half = r.Peak();
    // Makes sure the ratio below is taken between real sounds; two nearly silent peaks could give
    // any ratio, and a zero would spoil the division.
    ASSERT_GT(full, 0.3f);
    EXPECT_NEAR(half / full, 0.5f, 0.02f);
    r.musicBtn->Click();
    r.click->Stop();
    EXPECT_EQ(r.Peak(), 0.f);
    EXPECT_TRUE(r.music->isPlaying()) << "muted music plays on silently";
}

TEST(SettingsSound, SwitchingEffectsOffCutsItsClickAndOnPlaysItAudibly) {
    SettingsRig r;
    r.music->Stop();
    r.sfxBtn->Click();  // off: the click starts, then its volume drops
    EXPECT_TRUE(r.click->isPlaying());
    EXPECT_EQ(r.Peak(), 0.f);
    // 30 frames are 0.5 s, longer than the 0.2 s click. The first click is over by then, so one
    // that is playing after the next tap is new.
    r.Step(30);
    r.sfxBtn->Click();  // on: restored first, click last
    EXPECT_TRUE(r.click->isPlaying());
    EXPECT_GT(r.Peak(), 0.3f);
}

TEST(SettingsStart, AnotherSettingsObjectTakesOverTheClick) {
    SettingsRig r;
    EXPECT_EQ(VolumerControllers::Instance.get(), r.vc);
    // The settings object goes with its root, and Instance must then read as empty instead of
    // pointing at a destroyed object.
    r.e.Destroy(r.root);
    r.Step(1);
    EXPECT_FALSE(VolumerControllers::Instance);
}

// In the shipped menu: with music at 0 the slider's handle hangs half outside the slider's own
// rectangle. A finger on that outer half must still take the slider, as a player grabs the knob.
TEST(SettingsMenu, AFingerOnTheOuterHalfOfTheHandleDragsTheSlider) {
    test::GameEngine g;
    // Stored before the scene loads, so that its start-up puts the handle at the left end.
    g.engine->Service<KeyValueStore>()->SetFloat("MusicSlider", 0.f);
    ASSERT_TRUE(g.engine->scenes().LoadNow("Main Menu")) << g.FirstLine();
    GameObject* panel = g.engine->FindPath("Canvas/Settings");
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    test::Frames(*g.engine, 180);  // past the menu's start-up touch blocker
    auto* slider = g.engine->FindPath("Canvas/Settings/Card/MusicRow/MusicSlider")->GetComponent<Slider>();
    ASSERT_FLOAT_EQ(slider->value, 0.f);
    auto* ui = g.engine->Service<UiSystem>();
    auto handle = ui->ScreenRect(*g.engine->FindPath("Canvas/Settings/Card/MusicRow/MusicSlider/Handle"));
    auto zone = ui->ScreenRect(slider->gameObject());
    ASSERT_TRUE(handle && zone);
    // A fifth of the way across the handle. With half of the handle hanging outside, the point
    // lies 0.3 of a handle width left of the slider's edge.
    const Vec2 grab(handle->x + handle->width * 0.2f, handle->y + handle->height / 2);
    // Guards the premise: if a new layout put this point inside the slider, the drag would succeed
    // without testing the outer half.
    ASSERT_LT(grab.x, zone->x) << "the grab point lies outside the slider's own rectangle";
    auto* input = g.engine->Service<Input>();
    input->PointerDown(0, grab);
    test::Frames(*g.engine, 1);
    // Ten moves of 5% each, one per frame, carry the finger over half the slider's width. The 0.3
    // asked for below leaves room for the offset of the grab point.
    for (int i = 1; i <= 10; ++i) {
        input->PointerMove(0, grab + Vec2(zone->width * 0.05f * static_cast<float>(i), 0));
        test::Frames(*g.engine, 1);
    }
    input->PointerUp(0);
    test::Frames(*g.engine, 1);
    EXPECT_GT(slider->value, 0.3f);
    // The scene's music source must follow as well, which shows that the drag reached the settings
    // and did not just move the slider.
    EXPECT_GT(g.engine->FindPath("MusicManager/Music")->GetComponent<AudioSource>()->volume, 0.3f);
}
