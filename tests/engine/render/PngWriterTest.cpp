#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "engine/render/PngWriter.h"
#include "tests/support/TestEngine.h"

namespace rc {
namespace {

const std::vector<uint8_t> kTwoByOne = {255, 0, 0, 255, 0, 0, 255, 128};

TEST(PngWriter, WritesAPictureThatReadsBack) {
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(PngWriter::Write(dir.path() / "p.png", 2, 1, kTwoByOne, error)) << error;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> back(stbi_load((dir.path() / "p.png").c_str(), &w, &h, &channels, 4), stbi_image_free);
    ASSERT_TRUE(back);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(std::vector<uint8_t>(back.get(), back.get() + 8), kTwoByOne);
}

// Places a picture cannot go, each refused with the reason and no file left that looks saved.
struct WriteFaultCase {
    const char* name;
    friend void PrintTo(const WriteFaultCase& c, std::ostream* os) { *os << c.name; }
    std::string file;    // under the scratch folder unless absolute
    std::string reason;  // what the error line ends with, after the file name
};

class PngWriteFault : public ::testing::TestWithParam<WriteFaultCase> {};

TEST_P(PngWriteFault, IsReportedAndLeavesNoPicture) {
    test::TempDir dir;
    std::filesystem::path file = GetParam().file;
    if (file.is_relative()) file = dir.path() / file;
    std::string error;
    EXPECT_FALSE(PngWriter::Write(file, 2, 1, kTwoByOne, error));
    EXPECT_EQ(error.rfind("cannot ", 0), 0u) << error;
    EXPECT_TRUE(error.ends_with(file.string() + ": " + GetParam().reason)) << error;
    if (file.parent_path() == dir.path()) {
        EXPECT_FALSE(std::filesystem::is_regular_file(file));
    }
}

const WriteFaultCase kWriteFaults[] = {
    // A device that takes no bytes: stb's own writer reported this as saved.
    {"FullDevice", "/dev/full", "No space left on device"},
    {"MissingFolder", "no/such/folder/p.png", "No such file or directory"},
    {"AFolder", ".", "Is a directory"},
};

INSTANTIATE_TEST_SUITE_P(Png, PngWriteFault, ::testing::ValuesIn(kWriteFaults), [](const auto& info) { return info.param.name; });

// A disk that fills part way through the picture, as RLIMIT_FSIZE makes it: the cut-off file
// is removed instead of being left to look like a screenshot.
TEST(PngWriter, ADiskThatFillsMidWayLeavesNoCutOffFile) {
    test::TempDir dir;
    std::vector<uint8_t> noisy(64 * 64 * 4);
    for (size_t i = 0; i < noisy.size(); ++i) noisy[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
    std::string error;
    bool saved = true;
    {
        auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &small);
        saved = PngWriter::Write(dir.path() / "p.png", 64, 64, noisy, error);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, "cannot write " + (dir.path() / "p.png").string() + ": File too large");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "p.png"));
}

TEST(PngWriter, APictureOfTheWrongSizeIsRefused) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(PngWriter::Write(dir.path() / "p.png", 3, 1, kTwoByOne, error));
    EXPECT_EQ(error, "cannot save " + (dir.path() / "p.png").string() + ": the picture has no pixels or the wrong size");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "p.png"));
}

} // namespace
} // namespace rc
