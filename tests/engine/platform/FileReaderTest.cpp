/*
 * Checks that files which cannot be read whole are refused with a reason instead of blocking or
 * filling memory. Two tables, one of file kinds and one of readers, are combined so that every
 * reader meets every kind, and each must report the path followed by the same reason. A last test
 * pins the size limit of FileReader itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "engine/ads/AdProfile.h"
#include "engine/core/Resources.h"
#include "engine/platform/FileReader.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// A file that is no file to read whole: the old readers blocked at a FIFO's open (the program hung
// before its first frame) and read /dev/zero until memory ran out.
struct UnreadableFile {
    const char* name;
    // Creates the file inside the given folder, if it needs creating, and returns its path. The
    // folder must outlive the read.
    std::function<fs::path(const rc::test::TempDir&)> make;
    const char* reason;  // the end of the error
};

// Each reader of outside files, as it reports the file it refused.
struct Reader {
    const char* name;
    std::function<std::string(const fs::path&)> error;
};

const UnreadableFile kFiles[] = {
    {"Fifo",
     [](const rc::test::TempDir& d) {
         // Nothing ever opens this pipe for writing, so a plain blocking open for reading would
         // wait forever.
         fs::path p = d.path() / "pipe.json";
         EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
         return p;
     },
     "not a regular file"},
    {"EndlessDevice", [](const rc::test::TempDir&) { return fs::path("/dev/zero"); }, "not a regular file"},
    {"Folder",
     [](const rc::test::TempDir& d) {
         fs::create_directories(d.path() / "folder.json");
         return d.path() / "folder.json";
     },
     "not a regular file"},
    {"Missing", [](const rc::test::TempDir& d) { return d.path() / "none.json"; }, "cannot be read: No such file or directory"},
};

const Reader kReaders[] = {
    {"ContentJson",
     [](const fs::path& file) {
         std::string error;
         EXPECT_FALSE(rc::Resources::ReadJson(file, error));
         return error;
     }},
    {"AdProfile",
     [](const fs::path& file) {
         rc::Log log;
         log.SetCapture(true);
         rc::AdProfile profile = rc::ad_profile::Load(file.string(), "/nonexistent-content", log);
         // A refused file still yields a profile, the one named fill-all, so the refusal shows
         // only in the log. It has to be the first line there; with no line at all the empty
         // string fails the comparison.
         EXPECT_EQ(profile.name, "fill-all");
         return log.Captured().empty() ? std::string() : log.Captured().front().text;
     }},
};

class OutsideFileRefused : public testing::TestWithParam<std::tuple<Reader, UnreadableFile>> {};

TEST_P(OutsideFileRefused, AtOnceWithTheReason) {
    const auto& [reader, kind] = GetParam();
    rc::test::TempDir dir;
    const fs::path file = kind.make(dir);
    EXPECT_EQ(reader.error(file), file.string() + ": " + kind.reason);
}

// Two readers times four kinds give eight tests, with names such as ContentJson_Fifo.
INSTANTIATE_TEST_SUITE_P(Readers, OutsideFileRefused, testing::Combine(testing::ValuesIn(kReaders), testing::ValuesIn(kFiles)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST(FileReader, RefusesAFilePastItsLimitAndReadsOneAtIt) {
    rc::test::TempDir dir;
    dir.Write("full.json", std::string(100, ' '));
    std::string error;
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
    auto text = rc::FileReader::ReadAll(dir.path() / "full.json", 100, error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(text->size(), 100u);
    EXPECT_FALSE(rc::FileReader::ReadAll(dir.path() / "full.json", 99, error));
    EXPECT_EQ(error, (dir.path() / "full.json").string() + ": larger than 99 bytes");
}

} // namespace
