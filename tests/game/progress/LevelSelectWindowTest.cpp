// The level select drawn in a real window under Xvfb (Mesa's software GL), from the shipped
// menu scene with the panel opened in a copy of it, over stored lock states of every kind.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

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
    std::string skipReason, failure, output;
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

// The shipped content with the level select open from the start; every other file is the
// shipped one, through links.
void OpenLevelsCopy(const fs::path& dst) {
    const fs::path src = ROLLCOURSE_CONTENT_DIR;
    fs::create_directories(dst / "scenes");
    for (const auto& e : fs::directory_iterator(src))
        if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), dst / e.path().filename());
    for (const auto& e : fs::directory_iterator(src / "scenes"))
        if (e.path().filename() != "Main Menu.json") fs::create_symlink(e.path(), dst / "scenes" / e.path().filename());
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(src / "scenes" / "Main Menu.json"));
    for (auto& object : doc["objects"]) {
        if (object["name"] != "Canvas") continue;
        for (auto& panel : object["children"])
            if (panel["name"] == "Levels") panel["active"] = true;
    }
    std::ofstream(dst / "scenes" / "Main Menu.json") << doc.dump();
}

// Level 1 completed, level 2 unlocked, level 3 selected, the rest locked.
const char* kStates = R"({"scene": "Main Menu", "store": {"Not First Run": 1, "Level0": 2, "Level1": 1, "Level2": 1, "SelectedLevel": 2,
                          "Level3": 0, "Level4": 0, "Level5": 0}, "steps": [{"frames": 1}]})";

Shot Take(const rc::test::TempDir& dir) {
    Shot shot;
    OpenLevelsCopy(dir.path() / "content");
    dir.Write("states.json", kStates);
    const std::string data = rc::test::Quote(dir.path() / "data");
    rc::test::ProgramResult stored =
        rc::test::RunProgram("--headless --data-dir " + data + " --scenario " + rc::test::Quote(dir.path() / "states.json"));
    if (stored.exitCode != 0) {
        shot.failure = "the stored states were not written:\n" + stored.out;
        return shot;
    }
    const std::string png = (dir.path() / "levels.png").string();
    std::string args = "--content ";
    args.append(rc::test::Quote(dir.path() / "content")).append(" --data-dir ").append(data);
    args.append(" --scene 'Main Menu' --frames 30 --window 540x960 --screenshot ").append(rc::test::Quote(png));
    rc::test::WindowResult ran = rc::test::RunProgramInWindow(args);
    shot.output = ran.out;
    shot.skipReason = ran.skipReason;
    if (!shot.skipReason.empty()) return shot;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 3), stbi_image_free);
    if (!pixels) {
        shot.failure = "no screenshot was saved; the program said:\n" + shot.output;
        return shot;
    }
    shot.pixels.assign(pixels.get(), pixels.get() + static_cast<size_t>(shot.width) * shot.height * 3);
    return shot;
}

class LevelSelectWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<rc::test::TempDir>();
        shot_ = std::make_unique<Shot>(Take(*dir_));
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
        EXPECT_EQ(shot_->output.find("error:"), std::string::npos) << shot_->output;
    }
    static const Shot& shot() { return *shot_; }

private:
    static inline std::unique_ptr<rc::test::TempDir> dir_;
    static inline std::unique_ptr<Shot> shot_;
};

bool White(Rgb c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool Green(Rgb c) { return c.g > 140 && c.g > c.r + 40 && c.g > c.b + 40; }
bool Blue(Rgb c) { return c.b > 150 && c.b > c.r + 60 && c.b > c.g + 20; }
bool Orange(Rgb c) { return c.r > 200 && c.g > 100 && c.g < 200 && c.b < 90; }
bool Grey(Rgb c) { return c.r > 140 && c.r < 225 && std::abs(c.r - c.g) < 16 && c.b >= c.r && c.b - c.r < 30; }
bool Ink(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 120; }
bool Navy(Rgb c) { return c.b > 80 && c.b < 170 && c.r < 80 && c.b > c.r + 40; }

int Colours(const Shot& s) {
    std::set<int> seen;
    for (int y = 0; y < s.height; y += 3)
        for (int x = 0; x < s.width; x += 3) {
            Rgb c = s.at(x, y);
            seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
        }
    return static_cast<int>(seen.size());
}

// Tile centres on the 540x960 window (y down): first row at y 355, second at 570.
constexpr int kLeft = 163, kRight = 378, kTop = 355, kBottom = 570;

int Around(const Shot& s, int x, int y, const std::function<bool(Rgb)>& pick) { return s.Count(x - 50, y - 50, x + 50, y + 50, pick); }

} // namespace

TEST_F(LevelSelectWindow, IsNotBlankAndHasManyColours) {
    EXPECT_GT(Colours(shot()), 60);
}

TEST_F(LevelSelectWindow, TheTitleIsWrittenOnItsRibbon) {
    EXPECT_GT(shot().Count(160, 115, 380, 145, White), 400) << "SELECT LEVEL";
}

TEST_F(LevelSelectWindow, EachStoredStateHasItsLook) {
    EXPECT_GT(Around(shot(), kLeft, kTop, Green), 4000) << "level 1 completed: green";
    EXPECT_GT(Around(shot(), kRight, kTop, Blue), 4000) << "level 2 unlocked: blue";
    EXPECT_GT(Around(shot(), kLeft, kBottom, Orange), 4000) << "level 3 selected: orange";
    EXPECT_GT(Around(shot(), kRight, kBottom, Grey), 4000) << "level 4 locked: grey";
}

TEST_F(LevelSelectWindow, OpenLevelsShowTheirNumberInAFrameLockedOnesHaveNoFrame) {
    for (auto [x, y] : {std::pair{kLeft, kTop}, std::pair{kRight, kTop}, std::pair{kLeft, kBottom}})
        EXPECT_GT(shot().Count(x - 25, y - 35, x + 25, y + 35, White), 300) << "the number on the tile at " << x << "," << y;
    EXPECT_GT(shot().Count(kLeft - 84, kTop - 84, kLeft - 72, kTop + 84, Navy), 800) << "the frame of an open level";
    EXPECT_LT(shot().Count(kRight - 84, kBottom - 84, kRight - 72, kBottom + 84, Navy), 100) << "no frame round a locked one";
}

TEST_F(LevelSelectWindow, NamesAndTheHintAreWritten) {
    EXPECT_GT(shot().Count(110, 458, 220, 480, Ink), 100) << "First Roll";
    EXPECT_GT(shot().Count(300, 672, 460, 694, Ink), 100) << "Ups and Downs, locked but named";
    EXPECT_GT(shot().Count(170, 740, 370, 760, Ink), 100) << "the swipe hint";
}
