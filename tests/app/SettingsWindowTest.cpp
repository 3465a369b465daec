// The settings panel in a real window under Xvfb, drawn from stored choices: effects muted, the
// music slider at 0.4 and the third track chosen. The panel is opened in a copy of the content
// (the shipped scene with the panel active), so nothing but the start-up decides what shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string skipReason, failure;
    Rgb at(int x, int y) const {
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& pick) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pick(at(x, y));
        return n;
    }
};

// The shipped content with the settings panel shown from the start.
void CopyContentWithPanelOpen(const fs::path& to) {
    fs::copy(ROLLCOURSE_CONTENT_DIR, to, fs::copy_options::recursive);
    const fs::path scene = to / "scenes" / "Main Menu.json";
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(scene));
    for (auto& object : doc["objects"])
        if (object["name"] == "Canvas")
            for (auto& child : object["children"])
                if (child["name"] == "Settings") child["active"] = true;
    std::ofstream(scene) << doc.dump();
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

Shot TakePanel(const rc::test::TempDir& dir) {
    Shot shot;
    CopyContentWithPanelOpen(dir.path() / "content");
    StoreChoices(dir.path() / "data");
    const std::string png = (dir.path() / "settings.png").string();
    std::string args = "--scene 'Main Menu' --frames 40 --window 540x960 --content ";
    args.append(rc::test::Quote(dir.path() / "content")).append(" --data-dir ").append(rc::test::Quote(dir.path() / "data"));
    args.append(" --screenshot ").append(rc::test::Quote(png));
    rc::test::WindowResult ran = rc::test::RunProgramInWindow(args);
    shot.skipReason = ran.skipReason;
    if (!shot.skipReason.empty()) return shot;
    if (ran.exitCode != 0) shot.failure = "exit code " + std::to_string(ran.exitCode) + ":\n" + ran.out;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 3), stbi_image_free);
    if (!data) {
        shot.failure += "no screenshot was saved; the program said:\n" + ran.out;
        return shot;
    }
    shot.pixels.assign(data.get(), data.get() + static_cast<size_t>(shot.width) * shot.height * 3);
    return shot;
}

class SettingsWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<rc::test::TempDir>();
        shot_ = std::make_unique<Shot>(TakePanel(*dir_));
    }
    static void TearDownTestSuite() {
        shot_.reset();
        dir_.reset();
    }
    void SetUp() override {
        if (!shot_->skipReason.empty()) GTEST_SKIP() << shot_->skipReason;
        ASSERT_TRUE(shot_->failure.empty()) << shot_->failure;
        ASSERT_EQ(shot_->width, 540);
        ASSERT_EQ(shot_->height, 960);
    }
    static const Shot& shot() { return *shot_; }

private:
    static inline std::unique_ptr<rc::test::TempDir> dir_;
    static inline std::unique_ptr<Shot> shot_;
};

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
