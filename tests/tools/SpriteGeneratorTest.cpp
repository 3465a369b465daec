/*
 * Runs the Python sprite scripts as child processes and checks the files they leave in a temporary
 * directory. One test compares a decoded PNG with the raw pixels written beside it, the other
 * compares freshly drawn sprites with the committed ones. Both check the exit code before opening
 * any output, so a failed script is reported with its own printed text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

namespace fs = std::filesystem;

// Drops the last two path components, so R/tests/fixtures gives R. A trailing slash would use up
// one of the two steps.
const fs::path kRepo = fs::path(ROLLCOURSE_TEST_FIXTURES).parent_path().parent_path();

// Binary mode keeps the bytes unchanged for exact comparison. A file that can't be opened gives an
// empty string, not an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The generator's own PNG encoder, decoded by the engine's loader, gives back its pixels
// exactly, whichever row filter each row took.
TEST(SpriteGenerator, PngEncoderRoundTripsThroughTheLoader) {
    test::TempDir dir;
    const fs::path out = dir.path() / "Filters";
    test::ProgramResult r = test::RunCommand("python3 " + test::Quote(kRepo / "tests/tools/write_test_png.py") + " " + test::Quote(out));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::string error;
    auto sprite = Sprite::FromFile(out.string() + ".png", error);
    ASSERT_TRUE(sprite) << error;
    EXPECT_EQ(sprite->width, 37);
    EXPECT_EQ(sprite->height, 24);
    const std::string raw = ReadFile(out.string() + ".rgba");
    // Must stop the test on a mismatch, since std::equal below takes its length from raw alone.
    ASSERT_EQ(raw.size(), sprite->rgba.size());
    // Where char is signed, byte 0xFF reads as -1 and would never equal 255 without the cast.
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), sprite->rgba.begin(), [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
}

// The committed sprites are the generator's output, not hand edits: a few of each kind drawn
// again match the committed pictures and sidecars.
TEST(SpriteGenerator, CommittedSpritesAreItsOutput) {
    test::TempDir dir;
    const std::vector<std::string> names{"Panel", "ButtonGreen", "IconPlay", "Coin", "PageDotOn"};
    std::string args;
    // Each name brings its own leading space, so args can directly follow the quoted directory.
    for (const std::string& n : names) args.append(" ").append(n);
    test::ProgramResult r = test::RunCommand("python3 " + test::Quote(kRepo / "tools/spritegen.py") + " --out " + test::Quote(dir.path()) + args);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const fs::path committed = kRepo / "content/resources/Sprites";
    for (const std::string& n : names) {
        std::string error;
        auto fresh = Sprite::FromFile(dir.path() / (n + ".png"), error);
        ASSERT_TRUE(fresh) << error;
        auto shipped = Sprite::FromFile(committed / (n + ".png"), error);
        ASSERT_TRUE(shipped) << error;
        EXPECT_EQ(fresh->width, shipped->width) << n;
        EXPECT_EQ(fresh->height, shipped->height) << n;
        EXPECT_TRUE(fresh->rgba == shipped->rgba) << n << ": run python3 tools/spritegen.py";
        // A sidecar is optional, but both sides must agree on having one.
        EXPECT_EQ(fs::exists(dir.path() / (n + ".json")), fs::exists(committed / (n + ".json"))) << n;
        if (fs::exists(committed / (n + ".json"))) {
            EXPECT_EQ(ReadFile(dir.path() / (n + ".json")), ReadFile(committed / (n + ".json"))) << n;
        }
    }
}

} // namespace
} // namespace rc
