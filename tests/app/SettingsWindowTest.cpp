// The settings panel in a real window under Xvfb, drawn from stored choices: effects muted, the
// music slider at 0.4 and the third track chosen. The panel is opened in a copy of the content
// (the shipped scene with the panel active), so nothing but the start-up decides what shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/WindowShot.h"

namespace {

namespace fs = std::filesystem;
using rc::test::Rgb;
using rc::test::WindowShot;

// The shipped content with the settings panel shown from the start.
void CopyContentWithPanelOpen(const fs::path& to) {
    rc::test::EditedContentCopy(to, "Main Menu", [](nlohmann::json& doc) {
        rc::test::ForEachChildOf(doc, "Canvas", [](nlohmann::json& child) {
            if (child["name"] == "Settings") child["active"] = true;
        });
    });
}

void StoreChoices(const fs::path& dataDir) {
    rc::Log log;
    rc::SystemClock clock;
    auto store = rc::KeyValueStore::Open(dataDir / "settings.db", log, clock);
    store->SetFloat("MusicSlider", 0.4f);
    store->SetInt("_musicDisableBool", 1);
    store->SetFloat("SFXSlider", 0.f);
    store->SetFloat("sfxPreviusValue", 0.8f);
    store->SetInt("_SFXDisableBool", 1);
    store->SetInt("sfxDisable", 0);
    store->SetInt("musicList", 2);
    ASSERT_TRUE(store->Save());
}

WindowShot TakePanel(const rc::test::TempDir& dir) {
    CopyContentWithPanelOpen(dir.path() / "content");
    StoreChoices(dir.path() / "data");
    std::string args = "--scene 'Main Menu' --frames 40 --window 540x960 --content ";
    args.append(rc::test::Quote(dir.path() / "content")).append(" --data-dir ").append(rc::test::Quote(dir.path() / "data"));
    return rc::test::TakeWindowShot(args, dir.path() / "settings.png", true);
}

using SettingsWindow = rc::test::SharedWindowShot<TakePanel>;

bool Green(Rgb c) { return c.g > 140 && c.g > c.r + 50 && c.g > c.b + 50; }
bool Red(Rgb c) { return c.r > 170 && c.g < 110 && c.b < 130; }
bool Cream(Rgb c) { return c.r > 235 && c.g > 225 && c.b > 200 && c.b < 245; }
bool DeepBlue(Rgb c) { return c.b > 90 && c.b > c.r + 40 && c.r < 90; }
bool White(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool Dark(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 120; }

// Where the stored state shows, in window pixels (the 1080x1920 canvas at half size).
constexpr int kMusicRowY = 360, kSfxRowY = 488, kSliderLeft = 170, kSliderRight = 445;

TEST_F(SettingsWindow, DrawsThePanelOverTheMenu) {
    EXPECT_GT(shot().Count(60, 260, 480, 740, Cream), 60000) << "the light card";
    EXPECT_GT(shot().Count(100, 160, 440, 230, Red), 8000) << "the title ribbon";
    EXPECT_GT(shot().Count(60, 610, 480, 690, DeepBlue), 15000) << "the track chooser";
}

TEST_F(SettingsWindow, TheSlidersShowTheStoredVolumes) {
    const int span = kSliderRight - kSliderLeft;
    // Music at 0.4: the green fill covers the left part of the track and stops near 40%.
    const int musicFill = shot().Count(kSliderLeft, kMusicRowY - 6, kSliderRight, kMusicRowY + 6, Green) / 12;
    EXPECT_NEAR(musicFill, span * 0.4, span * 0.12);
    EXPECT_GT(shot().Count(kSliderLeft + span / 2, kMusicRowY - 6, kSliderRight, kMusicRowY + 6, Dark), 300)
        << "the empty right half of the music track";
    // Effects muted: no fill at all.
    EXPECT_LT(shot().Count(kSliderLeft + 30, kSfxRowY - 6, kSliderRight, kSfxRowY + 6, Green), 40);
}

TEST_F(SettingsWindow, DrawsTheChosenTrackTitleAndTheIcons) {
    EXPECT_GT(shot().Count(150, 630, 390, 670, White), 400) << "the title 'Tamzel The worm'";
    EXPECT_GT(shot().Count(75, 330, 135, 390, Green), 1200) << "the music button";
    EXPECT_GT(shot().Count(85, 340, 125, 380, White), 150) << "its glyph";
    EXPECT_GT(shot().Count(85, 468, 125, 508, White), 150) << "the effects button's glyph";
}

} // namespace
