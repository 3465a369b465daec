#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace rc::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A screenshot of a real window, read back for pixel checks (top row first), or why there is none.
struct WindowShot {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::string skipReason, failure, output;

    Rgb at(int x, int y) const {
        const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // Pixels of the box x0..x1 by y0..y1 (ends excluded) that pick accepts.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& pick) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pick(at(x, y));
        return n;
    }
    // Distinct colours (4 bits a channel) over every third pixel: a blank or one-colour screen
    // has a handful, a drawn screen dozens.
    int Colours() const {
        std::set<int> seen;
        for (int y = 0; y < height; y += 3)
            for (int x = 0; x < width; x += 3) {
                Rgb c = at(x, y);
                seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
            }
        return static_cast<int>(seen.size());
    }
};

// Runs the program in a window with args and "--screenshot PNG", then reads the PNG. With
// requireExitZero a non-zero exit code is a failure even when a picture was saved.
inline WindowShot TakeWindowShot(std::string args, const std::filesystem::path& png, bool requireExitZero = false) {
    WindowShot shot;
    args.append(" --screenshot ").append(Quote(png));
    WindowResult ran = RunProgramInWindow(args);
    shot.output = ran.out;
    shot.skipReason = ran.skipReason;
    if (!shot.skipReason.empty()) return shot;
    if (requireExitZero && ran.exitCode != 0) shot.failure = "exit code " + std::to_string(ran.exitCode) + ":\n" + ran.out;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(stbi_load(png.string().c_str(), &shot.width, &shot.height, &channels, 3),
                                                   stbi_image_free);
    if (!data) {
        shot.failure += "no screenshot was saved; the program said:\n" + ran.out;
        return shot;
    }
    shot.pixels.assign(data.get(), data.get() + static_cast<size_t>(shot.width) * shot.height * 3);
    return shot;
}

// A content folder at dst that is the shipped one (through links) except scenes/SCENE.json,
// which is the shipped scene changed by edit: a panel opened from the start, say.
inline void EditedContentCopy(const std::filesystem::path& dst, std::string_view scene,
                              const std::function<void(nlohmann::json&)>& edit) {
    namespace fs = std::filesystem;
    const fs::path src = ROLLCOURSE_CONTENT_DIR;
    const std::string file = std::string(scene) + ".json";
    fs::create_directories(dst / "scenes");
    for (const auto& e : fs::directory_iterator(src))
        if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), dst / e.path().filename());
    for (const auto& e : fs::directory_iterator(src / "scenes"))
        if (e.path().filename() != file) fs::create_symlink(e.path(), dst / "scenes" / e.path().filename());
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(src / "scenes" / file));
    edit(doc);
    std::ofstream(dst / "scenes" / file) << doc.dump();
}

// The children of the scene's root object named root ("Canvas"), for edits.
inline void ForEachChildOf(nlohmann::json& doc, std::string_view root, const std::function<void(nlohmann::json&)>& visit) {
    for (auto& object : doc["objects"])
        if (object["name"] == root)
            for (auto& child : object["children"]) visit(child);
}

// One screenshot per test suite, taken before its first test by Take(folder), shared by its
// tests; each test is skipped where no window can be had and fails where the shot did (and,
// with kErrorFree, where the program logged an error line).
template <WindowShot (*Take)(const TempDir&), bool kErrorFree = false, int kWidth = 540, int kHeight = 960>
class SharedWindowShot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<TempDir>();
        shot_ = std::make_unique<WindowShot>(Take(*dir_));
    }
    static void TearDownTestSuite() {
        shot_.reset();
        dir_.reset();
    }
    void SetUp() override {
        if (!shot_->skipReason.empty()) GTEST_SKIP() << shot_->skipReason;
        ASSERT_TRUE(shot_->failure.empty()) << shot_->failure;
        ASSERT_EQ(shot_->width, kWidth);
        ASSERT_EQ(shot_->height, kHeight);
        if (kErrorFree) {
            EXPECT_EQ(shot_->output.find("error:"), std::string::npos) << shot_->output;
        }
    }
    static const WindowShot& shot() { return *shot_; }
    static const TempDir& dir() { return *dir_; }

private:
    static inline std::unique_ptr<TempDir> dir_;
    static inline std::unique_ptr<WindowShot> shot_;
};

} // namespace rc::test
